#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/headless/headless_runner.h"
#include "shell/game_settings.h"
#include "shell/register_components.h"

namespace penny::sound_testing {

// Scenes and clips of these tests, in content/ beside this file. The clips were made with sox,
// e.g. `sox -n -r 8000 -c 1 -b 8 -e unsigned-integer launch.wav synth 0.5 sine 300-900 vol 0.4`:
// launch 0.5 s, bangs 1.0 s, cheer 0.6 s, chime 0.3 s, theme and other_theme 1.0 s,
// say_one 0.4 s, say_two 0.5 s, say_three 0.6 s.
inline std::string SoundContent() {
  return (std::filesystem::path(PENNY_TEST_FIXTURES).parent_path() / "shell/sound/content").string();
}

// The volumes the settings hold, put back after each test: they are statics of the app.
class VolumesGuard {
 public:
  VolumesGuard() : effects_(GameSettings::EffectsVolume), voice_(GameSettings::VoiceVolume) {}
  ~VolumesGuard() {
    GameSettings::EffectsVolume = effects_;
    GameSettings::VoiceVolume = voice_;
  }

 private:
  float effects_, voice_;
};

// A headless runtime over the sound content with the shell's components, recording every sound.
class SoundTest : public ::testing::Test {
 protected:
  SoundTest() {
    runner.platform().SetQuiet(true);
    RegisterShellComponents(runner.runtime().registry());
  }

  void Load(const std::string& scene) { ASSERT_TRUE(runner.LoadScene(scene)) << scene; }
  engine::RecordingAudioBackend& recorder() { return runner.runtime().Service<engine::Audio>().recorder(); }
  float Now() { return runner.runtime().clock().time; }
  // Steps until `seconds` of frame time have passed since the call (a frame is 1/30 s).
  void Wait(float seconds) {
    const float until = Now() + seconds - 1e-4f;
    while (Now() < until) runner.Step();
  }

  // The recorded plays of one clip ("clips/launch.wav"), in order.
  std::vector<engine::RecordingAudioBackend::Entry> PlaysOf(const std::string& clip) {
    std::vector<engine::RecordingAudioBackend::Entry> out;
    for (const auto& entry : recorder().plays())
      if (entry.request.clip && entry.request.clip->name() == clip) out.push_back(entry);
    return out;
  }
  // Clip names of every play, in order.
  std::vector<std::string> PlayedClips() {
    std::vector<std::string> out;
    for (const auto& entry : recorder().plays())
      out.push_back(entry.request.clip ? entry.request.clip->name() : "");
    return out;
  }
  bool Sounding(const engine::RecordingAudioBackend::Entry& entry) {
    return recorder().IsPlaying(entry.voice);
  }
  int SoundingCount() {
    int n = 0;
    for (const auto& entry : recorder().plays()) n += recorder().IsPlaying(entry.voice) ? 1 : 0;
    return n;
  }
  int LogCount(const std::string& text) {
    int n = 0;
    for (const std::string& line : runner.platform().logLines())
      n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
  }
  template <class T>
  T* Get(const std::string& object) {
    T* found = runner.Get<T>(object);
    EXPECT_NE(found, nullptr) << object;
    return found;
  }

  VolumesGuard settings;
  engine::HeadlessRunner runner{{1280, 720}, SoundContent()};
};

}  // namespace penny::sound_testing
