#pragma once

#include <glm/vec4.hpp>

#include "engine/animation/animation_clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"

namespace engine {
class ParticleSystem;
class Schema;
class SpriteRenderer;
}  // namespace engine

namespace penny {

// A collectible star on a stroke: it pulses while it is the next target and rises, grows and
// vanishes when the handle reaches it.
class LetterTracerStar : public engine::Component {
 public:
  float IdleScale = 0.5f;
  float PreparedScale = 1.0f;
  glm::vec4 IdleColor{1.0f};
  glm::vec4 PreparedColor1{1.0f};
  glm::vec4 PreparedColor2{1.0f, 0.0f, 0.0f, 1.0f};
  engine::Ref<engine::ParticleSystem> effects;
  engine::Ref<engine::ParticleSystem> trail;
  engine::Ref<engine::SpriteRenderer> spr;
  int Index = 0;
  int SectionIndex = 0;
  engine::SequenceHandle _PreparedAnimationCoroutine;

  static constexpr float kPulseHalfPeriod = 0.3f;
  static constexpr float kPopPeriod = 2.0f;

  static void Fields(engine::Schema& schema);

  bool isPopped() const { return isPopped_; }

  void Start() override;

  // Becomes the next target: plays `effects` and (re)starts the pulse from its beginning.
  void Prepare();
  // Collected for good; the curve is not used.
  void Pop(const engine::AnimationCurve& curveScale);

 private:
  engine::Sequence PreparedAnimation();
  engine::Sequence AnimateStarPop();

  bool isPopped_ = false;
};

}  // namespace penny
