#include "tracing/pages/letter_tracer_drag.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider2d.h"
#include "engine/scene/schema.h"
#include "shell/game_settings.h"

namespace penny {
namespace {

constexpr float kPitchStep = 0.05f;
constexpr float kPitchMin = 1.0f;
constexpr float kPitchMax = 1.3f;

}  // namespace

void LetterTracerDrag::Fields(engine::Schema& schema) {
  schema.Field("audioSource", &LetterTracerDrag::audioSource)
      .Field("collider2d", &LetterTracerDrag::collider2d)
      .Field("Effects", &LetterTracerDrag::Effects)
      .Field("PressEffect", &LetterTracerDrag::PressEffect)
      .Method("IncreasePicth", &LetterTracerDrag::IncreasePicth)
      .Method("DecreasePicth", &LetterTracerDrag::DecreasePicth);
}

void LetterTracerDrag::Initialize() {
  // Inactive children count too: the page may set the handle up while it is hidden.
  audioSource = GetComponentInChildren<engine::AudioSource>(true);
  if (audioSource) audioSource->SetVolume(GameSettings::EffectsVolume);
  collider2d = GetComponent<engine::Collider2D>();
}

void LetterTracerDrag::EnableEffects() {
  if (Effects) Effects->gameObject()->SetActive(true);
}

void LetterTracerDrag::DisableEffects() {
  if (Effects) Effects->gameObject()->SetActive(false);
}

void LetterTracerDrag::PressEffectPlay() {
  if (PressEffect) PressEffect->Play(true);
}

// A page may ask while the handle is switched off between moves; it plays again once live.
void LetterTracerDrag::PlaySound() {
  if (audioSource && audioSource->isActiveAndEnabled()) audioSource->Play();
}

void LetterTracerDrag::StopSound() {
  if (audioSource) audioSource->Stop();
}

void LetterTracerDrag::IncreasePicth() {
  if (audioSource) audioSource->SetPitch(std::clamp(audioSource->pitch() + kPitchStep, kPitchMin, kPitchMax));
}

void LetterTracerDrag::DecreasePicth() {
  if (audioSource) audioSource->SetPitch(std::clamp(audioSource->pitch() - kPitchStep, kPitchMin, kPitchMax));
}

}  // namespace penny
