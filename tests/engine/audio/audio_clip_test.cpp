/*
 * Checks how audio clips are found by path, decoded, shared and let go, using the headless runner
 * and the fixture clips. Clip() asks the AudioClips service directly, while the scene tests reach
 * the same service through component fields, so comparing pointers shows whether both got one
 * clip. The lifetime test watches clips through weak pointers across a scene change, and the log
 * is read to see that a failure is reported once.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/audio/audio_clip_codec.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/schema.h"
#include "tests/engine/audio/audio_fixture.h"

namespace engine::testing {
namespace {

// Holds a list of clips, to test fields that are vectors rather than single values.
class VoiceList : public Component {
 public:
  std::vector<std::shared_ptr<AudioClip>> lines;
  static void Fields(Schema& schema) { schema.Field("lines", &VoiceList::lines); }
};

using AudioClipTest = AudioTest;

TEST_F(AudioClipTest, DecodesWavAndOggWithoutASoundCard) {
  struct Case {
    const char* path;
    float seconds;
  };
  const Case cases[] = {{"clips/beep.wav", 0.5f}, {"clips/hum.wav", 1.0f}, {"clips/tune.ogg", 0.75f}};
  // The machine's choice of driver must be left as it was: one that cannot exist here.
  ScopedAudioDriver machine("nosuchdriver");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::shared_ptr<AudioClip> clip = Clip(c.path);
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(clip->empty());
    EXPECT_EQ(clip->name(), c.path);
    EXPECT_NEAR(clip->length(), c.seconds, 0.01f);
    EXPECT_GT(clip->sampleRate(), 0);
    // One sample per channel for each frame, so a stereo clip has twice as many samples as frames.
    EXPECT_EQ(clip->samples().size(), clip->frames() * clip->channels());
  }
  // Decoding must not leave a driver hint of its own behind, or later audio start-up would use it.
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_AUDIODRIVER), "nosuchdriver");
  EXPECT_TRUE(runner.platform().logLines().empty());
}

TEST_F(AudioClipTest, TheLengthComesFromTheHeadersAndTheSoundWhenFirstNeeded) {
  for (const char* path : {"clips/beep.wav", "clips/tune.ogg"}) {
    SCOPED_TRACE(path);
    const std::shared_ptr<AudioClip> clip = Clip(path);
    // Read before frames(), which needs the sound itself; the other order would leave nothing to
    // show that the length came from the headers.
    const float fromHeaders = clip->length();
    EXPECT_FALSE(clip->decoded());
    EXPECT_FALSE(clip->empty());
    EXPECT_GT(clip->frames(), 0u);
    EXPECT_TRUE(clip->decoded());
    // After decoding, the length must still agree with what the headers promised.
    EXPECT_NEAR(clip->length(), fromHeaders, 0.01f);
  }
}

TEST_F(AudioClipTest, EachPathIsDecodedOnce) {
  const std::shared_ptr<AudioClip> first = Clip("clips/beep.wav");
  EXPECT_EQ(Clip("clips/beep.wav"), first);
  EXPECT_NE(Clip("clips/hum.wav"), first);
}

TEST_F(AudioClipTest, AClipThatCannotBeHadIsEmptyAndLoggedOnce) {
  struct Case {
    const char* path;
    const char* why;
  };
  const Case cases[] = {{"clips/nothing.wav", "no such file"},
                        {"clips/broken.wav", "cannot decode"},
                        {"../audio/clips/beep.wav", "refused"},
                        {"/etc/hostname", "refused"},
                        {"", "empty"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Cleared for each path, so the count of one below belongs to this case alone.
    runner.platform().ClearLog();
    const std::shared_ptr<AudioClip> clip = Clip(c.path);
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->empty());
    EXPECT_EQ(clip->length(), 0.0f);
    // The failure is remembered: a second request gives the same empty clip and, as the line count
    // shows, logs nothing more.
    EXPECT_EQ(Clip(c.path), clip);
    ASSERT_EQ(runner.platform().logLines().size(), 1u);
    const std::string& line = runner.platform().logLines()[0];
    // Quoted so that even the empty path leaves something to search for, a pair of quotes.
    const std::string quoted = std::string("\"").append(c.path).append("\"");
    EXPECT_NE(line.find(quoted), std::string::npos) << line;
    EXPECT_NE(line.find(c.why), std::string::npos) << line;
  }
}

TEST_F(AudioClipTest, SceneFieldsNameClipsByPath) {
  ASSERT_TRUE(runner.LoadScene("Sounds_a"));
  EXPECT_EQ(SourceOn("Page")->clip, Clip("clips/beep.wav"));
  EXPECT_EQ(SourceOn("Silent")->clip, nullptr);
  // A missing file opens the page anyway, silent, with one line for both sources using it.
  ASSERT_NE(SourceOn("Missing")->clip, nullptr);
  EXPECT_TRUE(SourceOn("Missing")->clip->empty());
  EXPECT_EQ(SourceOn("MissingToo")->clip, SourceOn("Missing")->clip);
  EXPECT_EQ(LogCount("clips/nothing.wav"), 1);
}

// After a scene load the clips nothing holds go; kept music and a voice still playing stay.
TEST_F(AudioClipTest, AfterALoadOnlyClipsSomethingHoldsStay) {
  ASSERT_TRUE(runner.LoadScene("Leaving_a"));
  runner.Step(1);
  // Weak pointers watch the clips without holding them; a shared pointer here would keep each one
  // alive and defeat the test.
  const std::weak_ptr<AudioClip> music = Clip("clips/hum.wav");
  const std::weak_ptr<AudioClip> named = Clip("clips/tune.ogg");
  // A voice line no object names, on the kept source: only the sound playing holds it.
  SourceOn("Music")->PlayOneShot(Clip("clips/beep.wav"));
  // The shared pointers from Clip() are temporaries that end with their statements, so the test
  // itself holds nothing across the load.
  const std::weak_ptr<AudioClip> voice = Clip("clips/beep.wav");

  // The load is only asked for here and happens during the next step.
  runtime().scenes().LoadScene("Arriving_a");
  runner.Step(1);
  EXPECT_TRUE(named.expired());
  ASSERT_EQ(PlaysOf("clips/beep.wav").size(), 1u);
  EXPECT_TRUE(recorder().IsPlaying(PlaysOf("clips/beep.wav")[0].voice));
  ASSERT_FALSE(voice.expired());
  // The same object, not a fresh copy read from the same path.
  EXPECT_EQ(Clip("clips/beep.wav"), voice.lock());
  ASSERT_FALSE(music.expired());
  EXPECT_EQ(Clip("clips/hum.wav"), music.lock());
  EXPECT_EQ(LogCount("clips/nothing.wav"), 1);
  // Asked for again, a clip let go is read again.
  EXPECT_NEAR(Clip("clips/tune.ogg")->length(), 0.75f, 0.01f);
}

TEST_F(AudioClipTest, ListsOfClipsReadElementByElement) {
  // Must come before the load, since the scene names the component by this string.
  runtime().registry().Register<VoiceList>("VoiceList");
  ASSERT_TRUE(runner.LoadScene("Clip_list_a"));
  const VoiceList* list = runner.Get<VoiceList>("Voices");
  ASSERT_EQ(list->lines.size(), 4u);
  EXPECT_EQ(list->lines[0], Clip("clips/beep.wav"));
  // A null element keeps its place, so later clips do not move up.
  EXPECT_EQ(list->lines[1], nullptr);
  EXPECT_EQ(list->lines[2], Clip("clips/tune.ogg"));
  EXPECT_EQ(list->lines[3], list->lines[0]);
}

// The message must lead to the bad value by scene, object and field, both for a single clip and
// for a list.
TEST_F(AudioClipTest, AValueThatIsNotAPathIsALoadError) {
  runtime().registry().Register<VoiceList>("VoiceList");
  struct Case {
    const char* scene;
    const char* object;
    const char* field;
  };
  const Case cases[] = {{"Broken_clip_a", "Speaker", "clip"}, {"Broken_clip_list_a", "Voices", "lines"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    const LoadResult result = runner.LoadScene(c.scene);
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find(c.scene), std::string::npos) << result.error;
    EXPECT_NE(result.error.find(c.object), std::string::npos) << result.error;
    EXPECT_NE(result.error.find(c.field), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("audio clip path"), std::string::npos) << result.error;
  }
}

}  // namespace
}  // namespace engine::testing
