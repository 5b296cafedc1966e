#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"

namespace engine {
class AudioSource;
class ParticleSystem;
class Schema;
}  // namespace engine

namespace penny {

// The celebration of a finished exercise: the particle emitter of its own object, a launch
// sound and, 0.8 s later, bangs that loop until it stops by itself or is stopped.
class FireWorks : public engine::Component {
 public:
  static constexpr float kBangsAfter = 0.8f;

  engine::Ref<engine::AudioSource> audioSource1;
  std::shared_ptr<engine::AudioClip> TrailSounds;  // launch
  std::shared_ptr<engine::AudioClip> Explosions;   // bangs
  float SoundVolume = 1.0f;
  engine::Ref<engine::ParticleSystem> particleEffects;
  engine::SequenceHandle timedStop;
  engine::SequenceHandle soundSequence;
  bool Stopped = false;

  static void Fields(engine::Schema& schema);

  // Starts over: particles, launch sound, bangs; with `time` > 0 it stops itself (clearing the
  // sky) that many seconds later.
  void Play(float time);
  // With `clear` the particles in flight vanish; without, they finish their flight.
  void Stop(bool clear);

  void Start() override;

 private:
  void TakeParts();
  engine::Sequence StopAfter(float time);
  engine::Sequence Sounds();
};

}  // namespace penny
