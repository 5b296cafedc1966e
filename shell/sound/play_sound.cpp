#include "shell/sound/play_sound.h"

#include "engine/audio/audio_clip_codec.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/input/touch.h"
#include "engine/physics/collider2d.h"
#include "engine/scene/schema.h"
#include "shell/utils.h"

namespace penny {

void PlaySound::Fields(engine::Schema& schema) {
  schema.Field("audioSource", &PlaySound::audioSource)
      .Field("Sounds", &PlaySound::Sounds)
      .Field("interval", &PlaySound::interval)
      .Field("collider2", &PlaySound::collider2)
      .Method("Initialise", &PlaySound::Initialise)
      .Method("Stop", &PlaySound::Stop);
}

void PlaySound::TakeParts() {
  if (!collider2) collider2 = GetComponent<engine::Collider2D>();
  if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
  // The child must hear the prompt over everything else.
  if (audioSource) audioSource->speech = true;
}

void PlaySound::Start() { TakeParts(); }

void PlaySound::Initialise() {
  TakeParts();
  if (!audioSource) return;
  audioSource->loop = false;
  audioSource->playOnAwake = false;
  audioSource->SetVolume(1.0f);
  audioSource->SetPitch(1.0f);
}

void PlaySound::Update() {
  engine::Touch touch;
  if (collider2 && Utils::InputDown(collider2.get(), touch)) GOPlaySound(0.0f);
}

void PlaySound::GOPlaySound(float delay) {
  StopSequence(playSequence);
  playSequence = StartSequence(PlayList(delay));
}

engine::Sequence PlaySound::PlayList(float delay) {
  co_await engine::NextFrame();
  if (delay > 0.0f) co_await engine::Seconds(delay);
  if (!audioSource) co_return;
  audioSource->SetVolume(1.0f);
  // By index: the page may change the list while it is being said.
  for (std::size_t i = 0; i < Sounds.size(); ++i) {
    const std::shared_ptr<engine::AudioClip> clip = Sounds[i];
    // A clip whose file is missing reads as an empty clip: skipped like an empty entry, so the
    // child hears no gap where it would have been.
    if (!clip || clip->empty()) continue;
    audioSource->clip = clip;
    audioSource->Play();
    co_await engine::Seconds(clip->length() + interval);
    if (!audioSource) co_return;
  }
  audioSource->Stop();
}

void PlaySound::Stop() {
  StopSequence(playSequence);
  if (audioSource) audioSource->Stop();
}

}  // namespace penny
