/*
 * Loads small scenes into a running game, steps it frame by frame, and checks the one ThemeMusic
 * that lives on across scene loads. The tests watch three things that outlast a scene:
 * ThemeMusic::instance, the static volumes and update events in GameSettings, and the recorded
 * plays of each clip. Volume always travels the same way here: a setting is written, its update is
 * announced, and the source's volume is read back.
 */
#include "shell/sound/theme_music.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/platform/settings_store.h"
#include "tests/shell/sound/sound_fixture.h"

namespace penny {
namespace {

using sound_testing::SoundTest;

constexpr const char* kTheme = "clips/theme.wav";
constexpr const char* kOtherTheme = "clips/other_theme.wav";

class ThemeMusicTest : public SoundTest {
 protected:
  // The stored setting is in place before a test loads its first scene, which is where the 0.5
  // expected below comes from.
  void SetUp() override { runner.platform().settings().SetFloat("VoiceVolume", 0.5f); }
  ThemeMusic* Music() { return ThemeMusic::instance.get(); }
  // Follows the instance without a null check, so call it only once a scene with music has been
  // stepped.
  float SourceVolume() { return Music()->aus->volume(); }
};

TEST_F(ThemeMusicTest, TheFirstMusicReadsTheSettingsCapsTheFrameRateAndPlaysAtTheMusicVolume) {
  ASSERT_EQ(runner.platform().targetFrameRate(), -1);
  Load("MusicA_a");
  runner.Step();
  ASSERT_NE(Music(), nullptr);
  EXPECT_EQ(Music()->gameObject()->name, "Music");
  EXPECT_TRUE(Music()->gameObject()->keepAcrossLoads());
  EXPECT_EQ(runner.platform().targetFrameRate(), 30);
  EXPECT_FLOAT_EQ(GameSettings::VoiceVolume, 0.5f);
  EXPECT_FLOAT_EQ(Music()->volume, 0.5f);
  EXPECT_FLOAT_EQ(SourceVolume(), 0.5f);
  ASSERT_EQ(PlaysOf(kTheme).size(), 1u);
  EXPECT_TRUE(PlaysOf(kTheme)[0].request.loop) << "the scene's source plays and loops by itself";
}

// Whether a later scene's music object lists its source before or after ThemeMusic, its music
// is never left sounding and the first music plays on, never restarted.
TEST_F(ThemeMusicTest, ASecondSceneWithItsOwnMusicKeepsTheFirstPlaying) {
  Load("MusicA_a");
  runner.Step(3);
  ThemeMusic* first = Music();
  // Kept as a copy, so the same play can be asked about after later scenes have loaded.
  const auto theme = PlaysOf(kTheme);
  ASSERT_EQ(theme.size(), 1u);
  // The scenes follow one another in the same run, so each is loaded on top of what the one before
  // left behind.
  for (const char* scene : {"MusicB_a", "MusicC_a", "Plain_a"}) {
    SCOPED_TRACE(scene);
    Load(scene);
    runner.Step(40);  // past the other clip's second
    EXPECT_EQ(Music(), first);
    EXPECT_EQ(runner.Find("Music B"), nullptr);
    EXPECT_EQ(runner.Find("Music C"), nullptr);
    EXPECT_NE(runner.Find("Music"), nullptr);
    EXPECT_EQ(PlaysOf(kTheme).size(), 1u) << "no restart";
    EXPECT_TRUE(Sounding(theme[0]));
    for (const auto& other : PlaysOf(kOtherTheme)) EXPECT_FALSE(Sounding(other));
  }
  EXPECT_TRUE(PlaysOf(kOtherTheme).size() <= 1u) << "a source listed first may start, and is stopped at once";
  EXPECT_EQ(GameSettings::updateVoiceVolume.handlerCount(), 1u) << "only the first music listens";
}

TEST_F(ThemeMusicTest, TheMusicVolumeFollowsTheSliderTurnedDownOrNot) {
  Load("MusicA_a");
  runner.Step();
  struct Step {
    const char* what;
    float voiceVolume;  // < 0: leave as it is
    int turn;           // +1 ResetVolume, -1 LowerVolume, 0 nothing
    bool lowered;
    float expected;
  };
  // The rows build on each other. Turned down means a fifth of the setting: 0.5 gives 0.1, 0.7
  // gives 0.14 and 0.9 gives 0.18.
  const Step steps[] = {
      {"as read", -1, 0, false, 0.5f},
      {"turned down", -1, -1, true, 0.1f},
      {"slider while down", 0.7f, 0, true, 0.14f},
      {"slider to 0.5 while down", 0.5f, 0, true, 0.1f},
      {"back up", -1, +1, false, 0.5f},
      {"slider while up", 0.9f, 0, false, 0.9f},
      {"down again uses the new volume", -1, -1, true, 0.18f},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.voiceVolume >= 0) {
      // Written before the update is announced, so handlers that read the setting find the new
      // value.
      GameSettings::VoiceVolume = s.voiceVolume;
      GameSettings::UpdateVoiceVolume();
    }
    if (s.turn < 0) Music()->LowerVolume();
    if (s.turn > 0) Music()->ResetVolume();
    EXPECT_NEAR(SourceVolume(), s.expected, 1e-6f);
    EXPECT_EQ(Music()->lower, s.lowered);
  }
}

TEST_F(ThemeMusicTest, TheEffectsVolumeLeavesTheMusicAlone) {
  Load("MusicA_a");
  runner.Step();
  // Far from 0.5, so a mix-up of the two volumes would show in the source.
  GameSettings::EffectsVolume = 0.05f;
  GameSettings::UpdateEffectsVolume();
  EXPECT_FLOAT_EQ(SourceVolume(), 0.5f);
  EXPECT_FLOAT_EQ(GameSettings::VoiceVolume, 0.5f);
}

TEST_F(ThemeMusicTest, EachSceneCanTurnTheMusicDownOrUpAndOneWithoutKeepsTheLevel) {
  Load("MusicA_a");
  runner.Step();
  struct Visit {
    const char* scene;
    bool lowered;
  };
  // Plain_a comes after Quiet_a to show that the lowered level is kept, and the second Quiet_a
  // comes after Loud_a, so the music has to be turned down again.
  for (const Visit v :
       {Visit{"Quiet_a", true}, Visit{"Plain_a", true}, Visit{"Loud_a", false}, Visit{"Quiet_a", true}}) {
    SCOPED_TRACE(v.scene);
    Load(v.scene);
    runner.Step(2);  // the turn waits one frame after the scene starts
    EXPECT_EQ(Music()->lower, v.lowered);
    EXPECT_NEAR(SourceVolume(), v.lowered ? 0.1f : 0.5f, 1e-6f);
  }
}

TEST_F(ThemeMusicTest, ASceneThatAsksForQuietWithNoMusicDoesNothing) {
  Load("Quiet_a");
  runner.Step(3);
  EXPECT_EQ(Music(), nullptr);
  EXPECT_EQ(runner.Get<ThemeMusicVolume>("Quiet please")->themeMusic.get(), nullptr);
}

// A plain TEST, because the runner has to be destroyed in the middle of the test.
TEST(ThemeMusicLifetime, TheMusicStopsListeningAndStepsDownWhenItGoes) {
  // The event is static and outlives a runner, so the count is compared with its starting value
  // and not with a fixed number.
  const std::size_t before = GameSettings::updateVoiceVolume.handlerCount();
  // Declared outside the inner block, so it is destroyed after the runner.
  sound_testing::VolumesGuard settings;
  {
    engine::HeadlessRunner runner({1280, 720}, sound_testing::SoundContent());
    runner.platform().SetQuiet(true);
    RegisterShellComponents(runner.runtime().registry());
    ASSERT_TRUE(runner.LoadScene("MusicA_a"));
    runner.Step();
    EXPECT_EQ(GameSettings::updateVoiceVolume.handlerCount(), before + 1);
  }
  EXPECT_EQ(GameSettings::updateVoiceVolume.handlerCount(), before);
  EXPECT_EQ(ThemeMusic::instance.get(), nullptr);
  GameSettings::UpdateVoiceVolume();  // nothing left to call into
}

}  // namespace
}  // namespace penny
