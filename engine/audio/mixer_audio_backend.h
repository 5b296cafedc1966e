#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/mix_block.h"

namespace engine {

// The app's sound: opens the device through SDL_mixer and mixes every voice itself in the audio
// callback (MixBlock), so pitch is a real change of playback rate, and the others duck under speech. Calls
// come from the main thread; the callback takes the same lock only to mix one block and never allocates or
// frees.
class MixerAudioBackend : public AudioBackend {
 public:
  // Sounds at once; a play beyond this is dropped with a log line.
  static constexpr std::size_t kMaxVoices = 64;

  // Null, with the reason, when there is no device to open.
  static std::unique_ptr<MixerAudioBackend> Open(std::string& error);
  ~MixerAudioBackend() override;
  MixerAudioBackend(const MixerAudioBackend&) = delete;
  MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

  VoiceId Play(const PlayRequest& request) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetPitch(VoiceId voice, float pitch) override;

  // Adds one block of the device's interleaved stereo to `out`; the audio callback calls it.
  void Render(std::span<float> out);
  int sampleRate() const { return sampleRate_; }
  // Frames the device has taken so far: how far the sound has played, for a loop that keeps
  // step with it.
  std::uint64_t framesRendered() const { return framesRendered_.load(std::memory_order_acquire); }

 private:
  struct Slot {
    VoiceId id = 0;
    std::shared_ptr<const AudioClip> clip;  // keeps the frames a MixVoice reads alive
  };
  using Released = std::vector<std::shared_ptr<const AudioClip>>;

  explicit MixerAudioBackend(int sampleRate) : sampleRate_(sampleRate) {}
  // Index of the voice, or count_; the caller holds the lock.
  std::size_t IndexOf(VoiceId voice) const;
  // Frees the slot; its clip is released by the caller after unlocking, off the audio lock.
  void Remove(std::size_t index, Released& released);

  const int sampleRate_;
  mutable std::mutex mutex_;
  std::array<MixVoice, kMaxVoices> voices_{};
  std::array<Slot, kMaxVoices> slots_{};
  std::size_t count_ = 0;
  Ducking ducking_;
  std::atomic<std::uint64_t> framesRendered_{0};
  VoiceId next_ = 1;
};

}  // namespace engine
