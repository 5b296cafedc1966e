#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class AudioClip;
struct Clock;

// One sound started on the backend. Sources never send a null or empty clip.
struct PlayRequest {
  std::shared_ptr<const AudioClip> clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool oneShot = false;  // overlaps whatever its source already plays
  bool speech = false;   // the mixer ducks every other sound while it sounds
};

// 0 is never a voice: a play that was refused.
using VoiceId = std::uint64_t;

// The pitch range every backend plays at. A zero, negative or NaN pitch would make a voice that
// never ends (or reads backwards out of its clip), so it plays at the slowest rate instead.
inline constexpr float kMinPitch = 0.05f;
inline constexpr float kMaxPitch = 8.0f;
float PlaybackPitch(float pitch);
// Volume as played: never below 0, NaN as silence.
float PlaybackVolume(float volume);

// Where audio sources send their sounds: the mixer in the app, a recorder in tests.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual VoiceId Play(const PlayRequest& request) = 0;
  virtual void Stop(VoiceId voice) = 0;
  // A voice plays until stopped or, unless it loops, until the end of its clip.
  virtual bool IsPlaying(VoiceId voice) const = 0;
  // Both take effect at once on a playing voice.
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual void SetPitch(VoiceId voice, float pitch) = 0;
};

// Plays nothing and remembers every request with the time it came at. A recorded sound "plays"
// for its clip's length at its pitch, measured on the clock, so pages that wait for a voice line
// to finish behave headless as they do with a sound card.
class RecordingAudioBackend : public AudioBackend {
 public:
  struct Entry {
    PlayRequest request;  // volume and pitch as last set
    float time;           // when it was played: the clock's time since start
    VoiceId voice;
    bool stopped = false;
  };

  // With a clock, entries are stamped with its time and sounds end by its unscaled time (sound
  // does not slow down with the time scale); without one, by SetTime.
  explicit RecordingAudioBackend(const Clock* clock = nullptr) : clock_(clock) {}

  void SetTime(float seconds) { time_ = seconds; }

  VoiceId Play(const PlayRequest& request) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetPitch(VoiceId voice, float pitch) override;

  const std::vector<Entry>& plays() const { return plays_; }
  void Clear() {
    plays_.clear();
    progress_.clear();
  }

 private:
  struct Progress {
    double played = 0.0;  // seconds of the clip behind the voice at `since`
    float since = 0.0f;
  };
  float Now() const;
  std::size_t IndexOf(VoiceId voice) const;

  const Clock* clock_;
  std::vector<Entry> plays_;
  std::vector<Progress> progress_;  // beside plays_, so that Entry stays what tests read
  float time_ = 0.0f;
  VoiceId next_ = 1;
};

}  // namespace engine
