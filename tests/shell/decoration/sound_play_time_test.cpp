/*
 * Runs SoundPlayTime on a headless platform and asks the audio service's recorder which clips were
 * played and when. The parameterised test runs the four combinations of playOnAwake and loopCheck;
 * the others hold the component back through its flag or leave out the audio source. Each test
 * owns its platform and runtime, so recorded plays and log lines belong to it alone.
 */
#include "shell/decoration/sound_play_time.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/runtime.h"
#include "engine/platform/headless_platform.h"

namespace penny {
namespace {

constexpr float kPlayStep = 1.0f / 30.0f;

struct TimingCase {
  const char* label;
  bool playOnAwake, loopCheck;
  std::vector<float> plays;  // seconds since start
  bool removed;
};

class SoundPlayTimeTest : public ::testing::TestWithParam<TimingCase> {};

// waitTime 1 and loopWaitTime 0.5, watched for 3.2 seconds.
TEST_P(SoundPlayTimeTest, PlaysAtItsTimesAndRemovesItselfUnlessLooping) {
  const TimingCase& c = GetParam();
  engine::HeadlessPlatform platform;
  platform.SetQuiet(true);
  engine::Runtime runtime(platform);
  // 2205 samples at 22050 a second last 0.1 seconds, so a sound is over long before the 0.5 second
  // loop wait ends.
  auto clip = std::make_shared<engine::AudioClip>("chime", std::vector<float>(2205, 0.1f), 22050, 1);
  engine::GameObject* o = runtime.CreateGameObject("Chime");
  auto* source = o->AddComponent<engine::AudioSource>();
  // Off, so that a true found at the source afterwards can only have come from the timer.
  source->playOnAwake = false;
  auto* timer = o->AddComponent<SoundPlayTime>();
  timer->playOnAwake = c.playOnAwake;
  timer->loopCheck = c.loopCheck;
  timer->loopWaitTime = 0.5f;
  timer->sound01 = clip;
  // The five waits up to the play at 3.0 may each end a frame late, at worst 3.17 seconds, and 96
  // frames still cover that; the next play, at 3.5, is out of reach.
  for (int i = 0; i < 96; ++i) runtime.Frame(kPlayStep);

  const auto& plays = runtime.Service<engine::Audio>().recorder().plays();
  ASSERT_EQ(plays.size(), c.plays.size());
  for (std::size_t i = 0; i < plays.size(); ++i) {
    // Each wait may end a frame late; measured from the play before, that never adds up.
    const float since = i == 0 ? 0.0f : plays[i - 1].time;
    // Plays at 1.033 and 1.567 are 0.533 apart and pass for a wanted 0.5, though the second is two
    // frames from its 1.5.
    const float wanted = i == 0 ? c.plays[0] : c.plays[i] - c.plays[i - 1];
    EXPECT_NEAR(plays[i].time - since, wanted, kPlayStep * 1.01f) << "play " << i;
    EXPECT_EQ(plays[i].request.clip, clip);
  }
  EXPECT_EQ(o->GetComponent<SoundPlayTime>() == nullptr, c.removed);
  EXPECT_EQ(source->playOnAwake, c.playOnAwake) << "handed to the source";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoundPlayTimeTest,
    ::testing::Values(
        TimingCase{"once after the wait", false, false, {1.0f}, true},
        TimingCase{"after the wait, then every loop", false, true, {1.0f, 1.5f, 2.0f, 2.5f, 3.0f}, false},
        TimingCase{"at once", true, false, {kPlayStep}, true},
        TimingCase{
            "at once, then from the wait on", true, true, {kPlayStep, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f}, false}),
    [](const auto& info) {
      std::string name = info.param.label;
      // gtest allows only letters, digits and underscores in a test name; the cast is there
      // because isalnum is undefined for a negative char.
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST(SoundPlayTimeAloneTest, HeldBackByItsFlag) {
  engine::HeadlessPlatform platform;
  platform.SetQuiet(true);
  engine::Runtime runtime(platform);
  engine::GameObject* o = runtime.CreateGameObject("Chime");
  o->AddComponent<engine::AudioSource>()->playOnAwake = false;
  auto* timer = o->AddComponent<SoundPlayTime>();
  timer->sound01 = std::make_shared<engine::AudioClip>("chime", std::vector<float>(2205, 0.1f), 22050, 1);
  timer->flag = true;
  // 45 frames are 1.5 seconds, past the wait of 1, so only the flag can be holding the sound; the
  // wait has run out by then and one more frame is enough.
  for (int i = 0; i < 45; ++i) runtime.Frame(kPlayStep);
  EXPECT_TRUE(runtime.Service<engine::Audio>().recorder().plays().empty());
  timer->flag = false;
  runtime.Frame(kPlayStep);
  EXPECT_EQ(runtime.Service<engine::Audio>().recorder().plays().size(), 1u)
      << "plays as soon as it is let go";
}

TEST(SoundPlayTimeAloneTest, WithoutAnAudioSourceItSaysSoAndGoes) {
  engine::HeadlessPlatform platform;
  platform.SetQuiet(true);
  engine::Runtime runtime(platform);
  engine::GameObject* o = runtime.CreateGameObject("Mute");
  o->AddComponent<SoundPlayTime>()->playOnAwake = true;
  for (int i = 0; i < 40; ++i) runtime.Frame(kPlayStep);
  EXPECT_EQ(o->GetComponent<SoundPlayTime>(), nullptr);
  ASSERT_EQ(platform.logLines().size(), 1u);
  EXPECT_NE(platform.logLines()[0].find("\"Mute\""), std::string::npos);
}

}  // namespace
}  // namespace penny
