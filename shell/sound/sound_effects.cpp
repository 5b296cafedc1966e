/*
 * Plays clips through one shared audio source, each after its own delay. PlayOnce looks up the
 * source and starts a separate sequence, which sets clip and volume only once its wait is over.
 * Stop cancels the waiting sequences and the sound in progress.
 */
#include "shell/sound/sound_effects.h"

#include "engine/audio/audio_clip_codec.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/platform/platform.h"
#include "engine/scene/schema.h"
#include "shell/game_settings.h"

namespace penny {

void SoundEffects::Fields(engine::Schema& schema) {
  schema.Field("CompleteCheering", &SoundEffects::CompleteCheering)
      .Field("Correct", &SoundEffects::Correct)
      .Field("aus", &SoundEffects::aus)
      .Method("Stop", &SoundEffects::Stop);
}

void SoundEffects::Start() { TakeSource(); }

// Pages may ask before this component's Start has run.
void SoundEffects::TakeSource() {
  if (aus) return;
  aus = GetComponent<engine::AudioSource>();
  // The lookup is repeated on later calls while no source is found, but the log line is written
  // only once.
  if (!aus && !reportedNoSource_) {
    reportedNoSource_ = true;
    engine::Log("SoundEffects on \"" + gameObject()->Path() + "\": no AudioSource, effects are silent");
  }
}

void SoundEffects::PlayOnce(std::shared_ptr<engine::AudioClip> clip, float volume, float delay) {
  TakeSource();
  StartSequence(PlayAfter(std::move(clip), volume, delay));
}

engine::Sequence SoundEffects::PlayAfter(std::shared_ptr<engine::AudioClip> clip, float volume, float delay) {
  co_await engine::Seconds(delay);
  // Tested after the wait, because the source may never have been found or may have gone
  // meanwhile.
  if (!aus) co_return;
  aus->loop = false;
  aus->clip = std::move(clip);
  // The effects volume is read now, so a change reaches the next effect, not one playing.
  aus->SetVolume(volume * GameSettings::EffectsVolume);
  aus->Play();
}

void SoundEffects::Stop() {
  StopAllSequences();
  if (aus) aus->Stop();
}

}  // namespace penny
