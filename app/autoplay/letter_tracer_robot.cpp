/*
 * Finds the tracing page and passes its current letter, index and scale to ViewOf; without a page
 * there is no view.
 */
#include "app/autoplay/letter_tracer_robot.h"

#include "engine/core/runtime.h"
#include "tracing/pages/letter_tracer.h"

namespace app {

std::optional<TracerView> LetterTracerRobot::Look(engine::Runtime& runtime) const {
  const penny::LetterTracer* page = runtime.FindFirstObjectOfType<penny::LetterTracer>();
  if (!page) return std::nullopt;
  return ViewOf(*page, page->letter.get(), page->letterIndex, page->scale);
}

}  // namespace app
