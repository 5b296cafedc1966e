/*
 * Takes one star from idle through pulsing to popped. Start sets the idle look, Prepare begins an
 * endless pulse of scale, colour and rotation, and Pop ends that pulse and begins the final rise.
 * isPopped_ is set once and turns both calls away afterwards, so the pulse and the rise do not
 * fight over the same transform.
 */
#include "tracing/pages/letter_tracer_star.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/clock.h"
#include "engine/core/transform.h"
#include "engine/particles/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/schema.h"

namespace penny {

void LetterTracerStar::Fields(engine::Schema& schema) {
  schema.Field("IdleScale", &LetterTracerStar::IdleScale)
      .Field("PreparedScale", &LetterTracerStar::PreparedScale)
      .Field("IdleColor", &LetterTracerStar::IdleColor)
      .Field("PreparedColor1", &LetterTracerStar::PreparedColor1)
      .Field("PreparedColor2", &LetterTracerStar::PreparedColor2)
      .Field("effects", &LetterTracerStar::effects)
      .Field("trail", &LetterTracerStar::trail)
      .Field("spr", &LetterTracerStar::spr)
      .Field("Index", &LetterTracerStar::Index)
      .Field("SectionIndex", &LetterTracerStar::SectionIndex);
}

void LetterTracerStar::Start() {
  transform()->localScale = glm::vec3(IdleScale);
  spr = GetComponent<engine::SpriteRenderer>();
  if (spr) spr->color = IdleColor;
}

void LetterTracerStar::Prepare() {
  // A collected star stays collected: a pulse would bring it back from its vanishing.
  if (isPopped_) return;
  if (effects) effects->Play();
  StopSequence(_PreparedAnimationCoroutine);
  _PreparedAnimationCoroutine = StartSequence(PreparedAnimation());
}

void LetterTracerStar::Pop(const engine::AnimationCurve& /*curveScale*/) {
  // A second pop would start a second rise on top of the first.
  if (isPopped_) return;
  if (trail) trail->Play();
  isPopped_ = true;
  StopSequence(_PreparedAnimationCoroutine);
  _PreparedAnimationCoroutine = {};
  if (spr) spr->color = PreparedColor1;
  // The handle is not kept: Pop returns at once and no method here cuts the rise short.
  StartSequence(AnimateStarPop());
}

engine::Sequence LetterTracerStar::PreparedAnimation() {
  const float T = kPulseHalfPeriod;
  const glm::vec3 idle(IdleScale);
  const glm::vec3 prepared(PreparedScale);
  const glm::vec3 zAxis(0.0f, 0.0f, 1.0f);
  while (true) {
    // The first half runs from the idle values to the prepared ones and the second half back, so a
    // full pulse lasts about 0.6 seconds.
    for (int half = 0; half < 2; ++half) {
      const bool grow = half == 0;
      const glm::vec3 scaleFrom = grow ? idle : prepared;
      const glm::vec3 scaleTo = grow ? prepared : idle;
      const glm::vec4 tintFrom = grow ? PreparedColor1 : PreparedColor2;
      const glm::vec4 tintTo = grow ? PreparedColor2 : PreparedColor1;
      // In degrees a second: a half of 0.3 seconds turns the star about 54 degrees, and the other
      // half turns it back, so it rocks rather than spins.
      const float turn = grow ? 180.0f : -180.0f;
      float t = 0.0f;
      while (t < T) {
        const float dt = engine::Time::deltaTime();
        t += dt;
        engine::Transform* self = transform();
        self->localRotation = self->localRotation * glm::angleAxis(glm::radians(turn * dt), zAxis);
        // A half's last step usually overshoots T; the cap makes it end on the target scale and
        // colour.
        const float f = std::min(1.0f, t / T);
        self->localScale = scaleFrom + (scaleTo - scaleFrom) * f;
        if (spr) spr->color = tintFrom + (tintTo - tintFrom) * f;
        co_await engine::NextFrame{};
      }
    }
  }
}

engine::Sequence LetterTracerStar::AnimateStarPop() {
  const float T = kPopPeriod;
  float t = 0.0f;
  while (t < T) {
    const float dt = engine::Time::deltaTime();
    t += dt;
    engine::Transform* self = transform();
    // Grows to three times IdleScale: 0.5 becomes 1 after one second and 1.5 at the end of the
    // two. In that time the star climbs about 3 units.
    self->localScale = glm::vec3(IdleScale + 2.0f * IdleScale * std::min(1.0f, t / T));
    // The sideways wobble is a step per frame, not per second.
    self->SetPosition(self->position() + glm::vec3(0.0f, 1.5f * dt, 0.0f) +
                      glm::vec3(0.008f * std::sin(15.0f * t), 0.0f, 0.0f));
    co_await engine::NextFrame{};
  }
  // Only the scale hides the star. Its object is not destroyed here, so lists that hold it keep
  // their entry.
  transform()->localScale = glm::vec3(0.0f);
}

}  // namespace penny
