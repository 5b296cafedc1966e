#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/audio_backend.h"

namespace engine {

class Runtime;

// A sound started through Audio. It belongs to the backend that was active then: once the app
// changes backend, older voices read as finished and stopping them does nothing.
struct AudioVoice {
  VoiceId id = 0;
  std::uint32_t backend = 0;
  explicit operator bool() const { return id != 0; }
};

// The runtime's link to its sound output (`runtime.Service<Audio>()`). Until the app sets a
// backend, every sound goes to a recorder owned here, so tests and headless runs can read what
// played and when.
class Audio {
 public:
  explicit Audio(Runtime& runtime);
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  AudioBackend& backend() { return *backend_; }
  RecordingAudioBackend& recorder() { return recorder_; }

  // Not owned: it must outlive this runtime, or be replaced first. Null goes back to the recorder.
  void SetBackend(AudioBackend* backend);
  // Opens the sound device and makes the mixer the backend, owned here (so it closes after every
  // source has stopped). Without a device, logs once "no audio device: running silently (why)"
  // and keeps the recorder; false then.
  bool OpenDevice();

  AudioVoice Play(const PlayRequest& request);
  void Stop(AudioVoice voice);
  bool IsPlaying(AudioVoice voice) const;
  void SetVolume(AudioVoice voice, float volume);
  void SetPitch(AudioVoice voice, float pitch);

 private:
  bool Current(AudioVoice voice) const { return voice && voice.backend == generation_; }

  RecordingAudioBackend recorder_;
  std::unique_ptr<AudioBackend> owned_;
  AudioBackend* backend_;
  std::uint32_t generation_ = 1;
  bool reportedNoDevice_ = false;
};

}  // namespace engine
