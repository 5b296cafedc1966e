/*
 * Swells and shrinks its object's scale in an endless sine loop held by a single sequence handle,
 * so a second start replaces the first and stopping puts the scale back to 1.
 */
#include "tracing/pages/letter_tracer_animator.h"

#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/transform.h"
#include "engine/scene/schema.h"

namespace penny {

// No authored fields; scene events may start and stop the breathing.
void LetterTracerAnimator::Fields(engine::Schema& schema) {
  schema.Method("Animate", &LetterTracerAnimator::Animate).Method("Stop", &LetterTracerAnimator::Stop);
}

void LetterTracerAnimator::Start() { transform()->localScale = glm::vec3(1.0f); }

void LetterTracerAnimator::Animate() {
  StopSequence(_AnimateCoroutine);
  _AnimateCoroutine = StartSequence(AnimateCoroutine());
}

void LetterTracerAnimator::Stop() {
  StopSequence(_AnimateCoroutine);
  _AnimateCoroutine = {};
  transform()->localScale = glm::vec3(1.0f);
}

engine::Sequence LetterTracerAnimator::AnimateCoroutine() {
  while (true) {
    // Ranges from 0.95 to 1.05, one breath in about 3.14 seconds. The phase comes from the clock,
    // so a start may jump in mid-breath.
    transform()->localScale = glm::vec3(1.0f + 0.05f * std::sin(2.0f * engine::Time::time()));
    co_await engine::NextFrame{};
  }
}

}  // namespace penny
