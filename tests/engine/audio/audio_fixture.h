#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/headless/headless_runner.h"

namespace engine::testing {

// The clips under tests/fixtures/audio/clips were made with sox, e.g.
//   sox -n -r 8000 -c 1 -b 8 -e unsigned-integer beep.wav synth 0.5 sine 660 vol 0.5
// beep.wav 0.5 s, hum.wav 1.0 s, tune.ogg 0.75 s; broken.wav is text.
inline const std::string kAudioFixtures = std::string(PENNY_TEST_FIXTURES) + "/audio";

// Chooses SDL's audio driver for one test, over any SDL_AUDIODRIVER of the machine.
class ScopedAudioDriver {
 public:
  explicit ScopedAudioDriver(const char* driver) {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
  }
  ~ScopedAudioDriver() { SDL_ResetHint(SDL_HINT_AUDIODRIVER); }
  ScopedAudioDriver(const ScopedAudioDriver&) = delete;
  ScopedAudioDriver& operator=(const ScopedAudioDriver&) = delete;
};

// Frames of `value` in mono, for clips made in code.
inline std::shared_ptr<AudioClip> ConstantClip(const std::string& name, float value, std::size_t frames,
                                               int rate = 48000) {
  return std::make_shared<AudioClip>(name, std::vector<float>(frames, value), rate, 1);
}

// A headless runtime over the audio fixtures, quiet, recording every sound.
class AudioTest : public ::testing::Test {
 protected:
  AudioTest() { runner.platform().SetQuiet(true); }

  Runtime& runtime() { return runner.runtime(); }
  Audio& audio() { return runtime().Service<Audio>(); }
  RecordingAudioBackend& recorder() { return audio().recorder(); }
  std::shared_ptr<AudioClip> Clip(const std::string& path) {
    return runtime().Service<AudioClips>().Get(path);
  }
  AudioSource* SourceOn(const std::string& name) { return runner.Get<AudioSource>(name); }

  // The recorded plays of one clip, in order.
  std::vector<RecordingAudioBackend::Entry> PlaysOf(const std::string& clipPath) {
    std::vector<RecordingAudioBackend::Entry> out;
    for (const auto& entry : recorder().plays())
      if (entry.request.clip && entry.request.clip->name() == clipPath) out.push_back(entry);
    return out;
  }
  int LogCount(const std::string& text) {
    const auto& lines = runner.platform().logLines();
    return static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
  }

  HeadlessRunner runner{{1280, 720}, kAudioFixtures};
};

}  // namespace engine::testing
