#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"

namespace engine {
class AudioSource;
class Schema;
}  // namespace engine

namespace penny {

// One-shot effects of a page (the completion cheer, the chime of a correct step) after a short
// delay, on the audio source of its own object, scaled by GameSettings::EffectsVolume.
class SoundEffects : public engine::Component {
 public:
  std::shared_ptr<engine::AudioClip> CompleteCheering;
  std::shared_ptr<engine::AudioClip> Correct;
  engine::Ref<engine::AudioSource> aus;  // its own object's source unless authored

  static void Fields(engine::Schema& schema);

  // Each call waits on its own; a later one takes the source over from an earlier one.
  void PlayOnce(std::shared_ptr<engine::AudioClip> clip, float volume, float delay);
  // Silences the source and drops every sound still waiting out its delay.
  void Stop();

  void Start() override;

 private:
  void TakeSource();
  engine::Sequence PlayAfter(std::shared_ptr<engine::AudioClip> clip, float volume, float delay);

  bool reportedNoSource_ = false;
};

}  // namespace penny
