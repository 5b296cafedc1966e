#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

class Schema;

// Plays clips from its object. `Play` restarts the source's own voice; `PlayOneShot` overlaps
// it. Volume, pitch and mute apply at once to everything the source is playing, one-shots
// included. Disabling the source or its object, or destroying it, stops its sounds; a source on
// an object that keeps across loads simply plays on. Playing an empty or missing clip is silent.
class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;        // read when the clip starts
  bool playOnAwake = true;  // plays `clip` the first time the source is enabled
  // Plays speech: while it sounds, the music, the loops and (less) every other sound duck under it
  // (read when a clip starts).
  bool speech = false;

  static void Fields(Schema& schema);

  float volume() const { return volume_; }
  void SetVolume(float value);
  float pitch() const { return pitch_; }
  void SetPitch(float value);
  bool mute() const { return mute_; }
  void SetMute(bool value);

  void Play();
  // Volume is the source's volume times `volumeScale`; pitch is the source's.
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
  // Stops the source's voice and its one-shots.
  void Stop();
  // The clip or one of the one-shots is still sounding.
  bool isPlaying() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct OneShot {
    AudioVoice voice;
    float volumeScale;
  };

  Audio& audio() const;
  bool CanPlay() const;
  float PlayedVolume(float scale) const;
  void ApplyVolume();

  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool mute_ = false;
  bool enabledBefore_ = false;
  AudioVoice voice_;
  std::vector<OneShot> oneShots_;
};

}  // namespace engine
