#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class AudioSource;
class Collider2D;
class ParticleSystem;
class Schema;
}  // namespace engine

namespace penny {

// The handle the child drags along a stroke; the page moves it and asks it for its effects. Its
// sound is a scribble that follows the handle: as loud as the handle is fast (up to
// `ScribbleFullSpeed`), silent while it rests, always scaled by the effects volume.
class LetterTracerDrag : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> audioSource;  // first among its children, at Initialize
  engine::Ref<engine::Collider2D> collider2d;    // its own, at Initialize: the press target
  engine::Ref<engine::ParticleSystem> Effects;   // its object is on while the handle is live
  engine::Ref<engine::ParticleSystem> PressEffect;
  float ScribbleFullSpeed = 4.0f;  // world units a second

  static void Fields(engine::Schema& schema);

  void Initialize();
  void EnableEffects();
  void DisableEffects();
  void PressEffectPlay();
  void PlaySound();
  void StopSound();
  // Pitch of the handle's sound by 0.05, kept within [1, 1.3]; for scene events.
  void IncreasePicth();
  void DecreasePicth();
  // Share of the effects volume the scribble plays at now, from 0 (at rest) to 1.
  float scribbleLevel() const { return scribbleLevel_; }

  void OnEnable() override;
  void LateUpdate() override;

 private:
  glm::vec3 lastPosition_{0.0f};
  bool placed_ = false;
  float scribbleLevel_ = 0.0f;
};

}  // namespace penny
