#include "shell/sound/fire_works.h"

#include "engine/audio/audio_clip_codec.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/schema.h"
#include "shell/game_settings.h"

namespace penny {

void FireWorks::Fields(engine::Schema& schema) {
  schema.Field("audioSource1", &FireWorks::audioSource1)
      .Field("TrailSounds", &FireWorks::TrailSounds)
      .Field("Explosions", &FireWorks::Explosions)
      .Field("SoundVolume", &FireWorks::SoundVolume)
      .Field("particleEffects", &FireWorks::particleEffects)
      .Field("Stopped", &FireWorks::Stopped);
}

// Pages may celebrate before this component's Start has run.
void FireWorks::TakeParts() {
  if (!audioSource1) audioSource1 = GetComponent<engine::AudioSource>();
  if (!particleEffects) particleEffects = GetComponent<engine::ParticleSystem>();
}

void FireWorks::Start() { TakeParts(); }

void FireWorks::Play(float time) {
  TakeParts();
  Stopped = false;
  if (particleEffects) particleEffects->Play();
  // Whatever an earlier Play left running goes, its timer too: a celebration started again
  // must not be cut short by the old one's end.
  StopSequence(soundSequence);
  StopSequence(timedStop);
  timedStop = {};
  if (time > 0.0f) timedStop = StartSequence(StopAfter(time));
  soundSequence = StartSequence(Sounds());
}

engine::Sequence FireWorks::StopAfter(float time) {
  co_await engine::Seconds(time);
  Stop(true);
}

engine::Sequence FireWorks::Sounds() {
  if (!audioSource1) co_return;
  audioSource1->loop = false;
  audioSource1->clip = TrailSounds;
  audioSource1->SetVolume(SoundVolume * GameSettings::EffectsVolume);
  audioSource1->Play();
  co_await engine::Seconds(kBangsAfter);
  if (!audioSource1) co_return;
  audioSource1->loop = true;
  audioSource1->clip = Explosions;
  audioSource1->SetVolume(SoundVolume * GameSettings::EffectsVolume);
  audioSource1->Play();
}

void FireWorks::Stop(bool clear) {
  TakeParts();
  Stopped = true;
  if (particleEffects) particleEffects->Stop(true, clear);
  // The sound stops even without an emitter: looping bangs would otherwise never end.
  StopSequence(soundSequence);
  if (audioSource1) audioSource1->Stop();
}

}  // namespace penny
