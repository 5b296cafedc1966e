/*
 * Checks when an audio source starts, changes and stops sounds, by reading what the recording
 * backend noted instead of listening. A source has one voice of its own, started by Play, and any
 * number of one-shots from PlayOneShot; both take its volume, pitch and mute. Each start adds an
 * entry to recorder().plays(), and later changes or stops show up in that same entry, so tests
 * remember an index or a voice and look again. Time moves only through runner.Step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/instantiate.h"
#include "engine/scene/send_message.h"
#include "tests/engine/audio/audio_fixture.h"

namespace engine::testing {
namespace {

using Entry = RecordingAudioBackend::Entry;

class AudioSourceTest : public AudioTest {
 protected:
  // Sounds_a loaded: every source but Quiet played (or tried to) on awake.
  void LoadSounds() { ASSERT_TRUE(runner.LoadScene("Sounds_a")); }
  // Needs at least one recorded play. It means the newest entry, so its result changes with each
  // sound started.
  const Entry& Last() { return recorder().plays().back(); }
  std::size_t Plays() { return recorder().plays().size(); }
};

TEST_F(AudioSourceTest, PlayOnAwakeStartsSourcesWithTheirFieldsAsTheSceneLoads) {
  LoadSounds();
  struct Case {
    const char* object;
    bool playing;
  };
  const Case cases[] = {{"Music", true},    {"Page", true},        {"Quiet", false}, {"Muted", true},
                        {"Missing", false}, {"MissingToo", false}, {"Silent", false}};
  for (const Case& c : cases) EXPECT_EQ(SourceOn(c.object)->isPlaying(), c.playing) << c.object;

  // Music, Page and Muted start. Quiet does not play on awake, Silent has no clip, and the clip of
  // Missing and MissingToo is empty, so none of these reaches the recorder.
  ASSERT_EQ(Plays(), 3u);
  const std::vector<Entry> music = PlaysOf("clips/hum.wav");
  ASSERT_EQ(music.size(), 1u);
  EXPECT_TRUE(music[0].request.loop);
  EXPECT_FLOAT_EQ(music[0].request.volume, 0.4f);
  EXPECT_FALSE(music[0].request.oneShot);
  const std::vector<Entry> beeps = PlaysOf("clips/beep.wav");
  ASSERT_EQ(beeps.size(), 2u);
  EXPECT_FLOAT_EQ(beeps[0].request.pitch, 1.25f);  // Page
  EXPECT_FLOAT_EQ(beeps[0].request.volume, 1.0f);
  // A muted source does start, at volume 0, so that unmuting can bring the sound in midway.
  EXPECT_FLOAT_EQ(beeps[1].request.volume, 0.0f);  // Muted
  EXPECT_TRUE(PlaysOf("clips/tune.ogg").empty());  // Sleeping is inactive
}

TEST_F(AudioSourceTest, ASourceWokenLaterPlaysOnItsFirstEnableOnly) {
  LoadSounds();
  // Moves the clock off zero, so a play on waking can be told from one made at load.
  runner.Step(3);
  GameObject* sleeping = nullptr;
  for (GameObject* root : runtime().roots())
    if (root->name == "Sleeping") sleeping = root;
  ASSERT_NE(sleeping, nullptr);

  sleeping->SetActive(true);
  ASSERT_EQ(PlaysOf("clips/tune.ogg").size(), 1u);
  EXPECT_FLOAT_EQ(PlaysOf("clips/tune.ogg")[0].time, runtime().clock().time);
  EXPECT_GT(PlaysOf("clips/tune.ogg")[0].time, 0.0f);
  sleeping->SetActive(false);
  EXPECT_TRUE(PlaysOf("clips/tune.ogg")[0].stopped);
  // Enabling again neither resumes the stopped sound nor starts a new one.
  sleeping->SetActive(true);
  EXPECT_EQ(PlaysOf("clips/tune.ogg").size(), 1u);
}

TEST_F(AudioSourceTest, VolumePitchAndMuteReachEverySoundOfTheSourceAtOnce) {
  LoadSounds();
  AudioSource* source = SourceOn("Quiet");
  source->Play();
  // Plays are kept by index, so the loop below can read their current state after each change.
  const std::size_t main = Plays() - 1;
  source->PlayOneShot(Clip("clips/hum.wav"), 0.5f);
  const std::size_t shot = Plays() - 1;

  struct Step {
    const char* what;
    std::function<void(AudioSource&)> change;
    float mainVolume, shotVolume, pitch;
  };
  // The steps build on each other. A one-shot's volume is its own scale times the source's: 0.6 *
  // 0.5 = 0.3. Volume set while muted stays silent but is remembered, so unmuting gives 0.8 and
  // 0.8 * 0.5 = 0.4.
  const Step steps[] = {
      {"volume", [](AudioSource& s) { s.SetVolume(0.6f); }, 0.6f, 0.3f, 1.0f},
      {"pitch", [](AudioSource& s) { s.SetPitch(1.5f); }, 0.6f, 0.3f, 1.5f},
      {"mute", [](AudioSource& s) { s.SetMute(true); }, 0.0f, 0.0f, 1.5f},
      {"volume while muted", [](AudioSource& s) { s.SetVolume(0.8f); }, 0.0f, 0.0f, 1.5f},
      {"unmute", [](AudioSource& s) { s.SetMute(false); }, 0.8f, 0.4f, 1.5f},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change(*source);
    const auto& plays = recorder().plays();
    EXPECT_FLOAT_EQ(plays[main].request.volume, step.mainVolume);
    EXPECT_FLOAT_EQ(plays[shot].request.volume, step.shotVolume);
    EXPECT_FLOAT_EQ(plays[main].request.pitch, step.pitch);
    EXPECT_FLOAT_EQ(plays[shot].request.pitch, step.pitch);
  }
  EXPECT_EQ(Plays(), shot + 1);  // changes start nothing new
}

TEST_F(AudioSourceTest, OneShotsOverlapTakeTheSourceSettingsAndStopWithIt) {
  LoadSounds();
  AudioSource* source = SourceOn("Quiet");
  source->SetVolume(0.8f);
  source->SetPitch(1.2f);
  const std::size_t first = Plays();
  source->Play();
  source->PlayOneShot(Clip("clips/hum.wav"));
  source->PlayOneShot(Clip("clips/hum.wav"), 0.5f);
  ASSERT_EQ(Plays(), first + 3);
  const auto& plays = recorder().plays();
  const bool oneShot[] = {false, true, true};
  // The source's 0.8 for its own clip and the unscaled one-shot, then 0.8 * 0.5 = 0.4.
  const float volume[] = {0.8f, 0.8f, 0.4f};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(plays[first + i].request.oneShot, oneShot[i]);
    EXPECT_FLOAT_EQ(plays[first + i].request.volume, volume[i]);
    EXPECT_FLOAT_EQ(plays[first + i].request.pitch, 1.2f);
    EXPECT_TRUE(recorder().IsPlaying(plays[first + i].voice));
  }

  // Stop covers the one-shots too, unlike a second Play, which replaces only the source's own
  // voice.
  source->Stop();
  for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(plays[first + i].stopped) << i;
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsTheSourcesOwnVoiceAndLeavesItsOneShots) {
  LoadSounds();
  AudioSource* source = SourceOn("Quiet");
  source->Play();
  // Copied now, because Last() will mean another sound after the next play.
  const VoiceId firstMain = Last().voice;
  source->PlayOneShot(Clip("clips/hum.wav"));
  const VoiceId shot = Last().voice;
  source->Play();
  EXPECT_FALSE(recorder().IsPlaying(firstMain));
  EXPECT_TRUE(recorder().IsPlaying(shot));
  EXPECT_TRUE(recorder().IsPlaying(Last().voice));
  EXPECT_NE(Last().voice, firstMain);
}

TEST_F(AudioSourceTest, ASoundEndsAfterItsLengthAtItsPitchUnlessItLoops) {
  struct Case {
    const char* what;
    bool oneShot;
    bool loop;
    float pitch;
    int stillPlaying;  // frames of 1/30 s after the play of a 0.5 s clip
    int ended;         // < 0: never
  };
  // At 30 frames a second, 0.5 s is 15 frames, checked at 14 and 16 to leave a frame either side.
  // Pitch divides the time: at 2 it is 7.5 frames, at 0.5 it is 30. The loop is followed for 90
  // frames, six times the clip's length.
  const Case cases[] = {{"clip", false, false, 1.0f, 14, 16},
                        {"clip at pitch 2", false, false, 2.0f, 7, 9},
                        {"looping clip", false, true, 1.0f, 90, -1},
                        {"one-shot", true, false, 1.0f, 14, 16},
                        {"one-shot at pitch 0.5", true, false, 0.5f, 29, 31}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioSource* source = runtime().CreateGameObject(c.what)->AddComponent<AudioSource>();
    source->loop = c.loop;
    source->SetPitch(c.pitch);
    if (c.oneShot)
      source->PlayOneShot(Clip("clips/beep.wav"));
    else {
      source->clip = Clip("clips/beep.wav");
      source->Play();
    }
    EXPECT_EQ(Last().request.loop, c.loop);
    runner.Step(c.stillPlaying);
    EXPECT_TRUE(source->isPlaying());
    if (c.ended >= 0) {
      // Steps only the difference, since the earlier frames have already run.
      runner.Step(c.ended - c.stillPlaying);
      EXPECT_FALSE(source->isPlaying());
    }
    source->Stop();
  }
}

TEST_F(AudioSourceTest, LeavingTheActiveSceneStopsEverySoundOfTheSource) {
  struct Case {
    const char* what;
    std::function<void(Runtime&, GameObject& parent, GameObject& object, AudioSource&)> leave;
  };
  // Each entry is one way for a source to stop being active, from disabling it to replacing its
  // scene. All must silence both its looping clip, which would never end by itself, and its
  // one-shot.
  const Case cases[] = {
      {"source disabled", [](Runtime&, GameObject&, GameObject&, AudioSource& s) { s.SetEnabled(false); }},
      {"object deactivated", [](Runtime&, GameObject&, GameObject& o, AudioSource&) { o.SetActive(false); }},
      {"parent deactivated", [](Runtime&, GameObject& p, GameObject&, AudioSource&) { p.SetActive(false); }},
      {"source destroyed", [](Runtime& r, GameObject&, GameObject&, AudioSource& s) { r.Destroy(&s); }},
      {"object destroyed", [](Runtime& r, GameObject&, GameObject& o, AudioSource&) { r.Destroy(&o); }},
      {"parent destroyed at once",
       [](Runtime& r, GameObject& p, GameObject&, AudioSource&) { r.DestroyImmediate(&p); }},
      {"scene replaced",
       [](Runtime& r, GameObject&, GameObject&, AudioSource&) { r.scenes().LoadScene("Next_a"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts the count afresh, so the two plays expected below are this case's own.
    recorder().Clear();
    GameObject* parent = runtime().CreateGameObject("Parent");
    const Ref<GameObject> kept = parent;  // gone once a destroy took effect
    GameObject* object = runtime().CreateGameObject("Speaker", parent->transform());
    AudioSource* source = object->AddComponent<AudioSource>();
    source->clip = Clip("clips/hum.wav");
    source->loop = true;
    source->Play();
    source->PlayOneShot(Clip("clips/beep.wav"));
    ASSERT_EQ(Plays(), 2u);

    c.leave(runtime(), *parent, *object, *source);
    // Destroy and LoadScene are requests carried out with the frame, so the result is read only
    // after a step.
    runner.Step();
    for (const Entry& entry : recorder().plays()) EXPECT_TRUE(entry.stopped) << entry.request.clip->name();
    // Some ways leave the parent alive. Removing it here keeps objects from piling up under the
    // same names in the next case.
    if (kept) runtime().DestroyImmediate(kept);
  }
}

TEST_F(AudioSourceTest, ASourceThatKeepsAcrossLoadsPlaysOn) {
  struct Case {
    const char* how;
    std::function<void(HeadlessRunner&)> load;
  };
  // The runner's own load finishes within the call; the one asked of the runtime waits for the
  // step.
  const Case cases[] = {{"between frames", [](HeadlessRunner& r) { ASSERT_TRUE(r.LoadScene("Next_a")); }},
                        {"asked for by a component", [](HeadlessRunner& r) {
                           r.runtime().scenes().LoadScene("Next_a");
                           r.Step();
                         }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // Clears what the previous case left, above all the music that survives loads and would
    // otherwise exist twice. The list is copied because destroying roots changes the one being
    // walked.
    for (GameObject* root : std::vector<GameObject*>(runtime().roots())) runtime().DestroyImmediate(root);
    recorder().Clear();
    LoadSounds();
    runner.Step(3);
    c.load(runner);
    runner.Step(3);

    // Shows that the new scene really arrived, without which the music playing on would prove
    // nothing.
    ASSERT_NE(runner.Find("Other"), nullptr);
    AudioSource* music = SourceOn("Music");
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->isPlaying());
    const std::vector<Entry> hums = PlaysOf("clips/hum.wav");
    // One entry, not stopped, means the music went on without a restart.
    ASSERT_EQ(hums.size(), 1u);
    EXPECT_FALSE(hums[0].stopped);
    // Sources that do not survive the load must fall silent with their scene.
    for (const Entry& beep : PlaysOf("clips/beep.wav")) EXPECT_TRUE(beep.stopped);
  }
}

TEST_F(AudioSourceTest, NoClipOrAnEmptyOnePlaysNothing) {
  LoadSounds();
  const std::size_t before = Plays();
  SourceOn("Silent")->Play();
  SourceOn("Missing")->Play();
  SourceOn("Missing")->PlayOneShot(SourceOn("Missing")->clip);
  SourceOn("Quiet")->PlayOneShot(nullptr);
  // A clip with no frames counts as empty even though no file failed to load.
  SourceOn("Quiet")->PlayOneShot(ConstantClip("made/empty", 0.0f, 0));
  runner.Step();
  EXPECT_EQ(Plays(), before);
  for (const char* name : {"Silent", "Missing", "Quiet"}) EXPECT_FALSE(SourceOn(name)->isPlaying()) << name;
  // The missing file is reported when first asked for, not again on each attempt to play it.
  EXPECT_EQ(LogCount("clips/nothing.wav"), 1);
}

TEST_F(AudioSourceTest, ADisabledSourceDoesNotPlayAndSaysSo) {
  LoadSounds();
  AudioSource* source = SourceOn("Quiet");
  source->SetEnabled(false);
  const std::size_t before = Plays();
  source->Play();
  source->PlayOneShot(Clip("clips/beep.wav"));
  EXPECT_EQ(Plays(), before);
  // One line for each refused call, Play and PlayOneShot, so repeats are not merged.
  EXPECT_EQ(LogCount("AudioSource on \"Quiet\": not played, the source is disabled"), 2);
}

TEST_F(AudioSourceTest, PlayAndStopAnswerByName) {
  LoadSounds();
  GameObject* quiet = runner.Find("Quiet");
  // SendMessage picks the method by its name as a string and returns true when something answered,
  // so renaming Play or Stop would break such callers.
  ASSERT_TRUE(SendMessage(quiet, "Play"));
  EXPECT_TRUE(SourceOn("Quiet")->isPlaying());
  ASSERT_TRUE(SendMessage(quiet, "Stop"));
  EXPECT_FALSE(SourceOn("Quiet")->isPlaying());
}

TEST_F(AudioSourceTest, ACloneCarriesEveryField) {
  LoadSounds();
  // Changed at run time, so the clone must copy the current state and not what the scene file
  // says.
  SourceOn("Page")->SetVolume(0.7f);
  SourceOn("Page")->SetMute(true);
  SourceOn("Page")->loop = true;
  GameObject* copy = Instantiate(runner.Find("Page"));
  const AudioSource* clone = copy->GetComponent<AudioSource>();
  // The clip is shared with the original, not duplicated.
  EXPECT_EQ(clone->clip, Clip("clips/beep.wav"));
  EXPECT_FLOAT_EQ(clone->volume(), 0.7f);
  EXPECT_FLOAT_EQ(clone->pitch(), 1.25f);
  EXPECT_TRUE(clone->mute());
  EXPECT_TRUE(clone->loop);
  // Its own play on awake, with the copied settings.
  EXPECT_TRUE(Last().request.loop);
  EXPECT_FLOAT_EQ(Last().request.pitch, 1.25f);
  // The mute wins over the copied volume: the clone keeps 0.7 as its setting but starts its sound
  // at 0.
  EXPECT_FLOAT_EQ(Last().request.volume, 0.0f);
}

}  // namespace
}  // namespace engine::testing
