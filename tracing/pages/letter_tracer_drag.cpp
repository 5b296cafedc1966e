#include "tracing/pages/letter_tracer_drag.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/clock.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider2d.h"
#include "engine/scene/schema.h"
#include "shell/game_settings.h"

namespace penny {
namespace {

constexpr float kPitchStep = 0.05f;
constexpr float kPitchMin = 1.0f;
constexpr float kPitchMax = 1.3f;
// The scribble swells within a few frames of a stroke and fades as soon as the finger stops;
// below a whisper it is cut to silence.
constexpr float kScribbleAttackSeconds = 0.03f;
constexpr float kScribbleReleaseSeconds = 0.08f;
constexpr float kScribbleSilent = 0.01f;
// Slower than this the handle is only settling on the point it has reached.
constexpr float kRestingSpeed = 0.1f;
// A single frame's move longer than this is a placement, never a stroke.
constexpr float kLongestStroke = 1.5f;

}  // namespace

void LetterTracerDrag::Fields(engine::Schema& schema) {
  schema.Field("audioSource", &LetterTracerDrag::audioSource)
      .Field("collider2d", &LetterTracerDrag::collider2d)
      .Field("Effects", &LetterTracerDrag::Effects)
      .Field("PressEffect", &LetterTracerDrag::PressEffect)
      .Field("ScribbleFullSpeed", &LetterTracerDrag::ScribbleFullSpeed)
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

// A handle switched back on has been placed anew: where it was before is no stroke.
void LetterTracerDrag::OnEnable() { placed_ = false; }

void LetterTracerDrag::LateUpdate() {
  const glm::vec3 position = transform()->position();
  const float dt = engine::Time::deltaTime();
  float target = 0.0f;
  if (placed_ && dt > 0.0f) {
    const float moved = glm::length(position - lastPosition_);
    const float speed = moved / dt;
    // The square root keeps a slow, careful stroke audible.
    if (moved < kLongestStroke && speed > kRestingSpeed && ScribbleFullSpeed > 0.0f)
      target = std::sqrt(std::min(1.0f, speed / ScribbleFullSpeed));
  }
  lastPosition_ = position;
  placed_ = true;
  if (dt > 0.0f) {
    const float period = target > scribbleLevel_ ? kScribbleAttackSeconds : kScribbleReleaseSeconds;
    scribbleLevel_ += (target - scribbleLevel_) * (1.0f - std::exp(-dt / period));
  }
  if (scribbleLevel_ < kScribbleSilent && target == 0.0f) scribbleLevel_ = 0.0f;
  if (audioSource) audioSource->SetVolume(GameSettings::EffectsVolume * scribbleLevel_);
}

}  // namespace penny
