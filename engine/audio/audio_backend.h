#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// One sound started on the backend.
struct PlayRequest {
  std::string clip;  // the clip's asset path
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool oneShot = false;  // overlaps whatever its source already plays
};

using VoiceId = std::uint64_t;

// Where audio sources send their sounds: the mixer in the app, a recorder in tests.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual VoiceId Play(const PlayRequest& request) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual bool IsPlaying(VoiceId voice) const = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
};

// Plays nothing and remembers every request with the time it came at.
class RecordingAudioBackend : public AudioBackend {
 public:
  struct Entry {
    PlayRequest request;
    float time;
    VoiceId voice;
    bool stopped = false;
  };

  // The clock the entries are stamped with; the owner sets it each frame.
  void SetTime(float seconds) { time_ = seconds; }

  VoiceId Play(const PlayRequest& request) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetVolume(VoiceId voice, float volume) override;

  const std::vector<Entry>& plays() const { return plays_; }
  void Clear() { plays_.clear(); }

 private:
  Entry* Find(VoiceId voice);
  std::vector<Entry> plays_;
  float time_ = 0.0f;
  VoiceId next_ = 1;
};

}  // namespace engine
