#include "app/autoplay/word_tracer_robot.h"

#include "engine/core/runtime.h"
#include "tracing/pages/word_tracer.h"

namespace app {

std::optional<TracerView> WordTracerRobot::Look(engine::Runtime& runtime) const {
  const penny::WordTracer* page = runtime.FindFirstObjectOfType<penny::WordTracer>();
  if (!page) return std::nullopt;
  // The word page lays its letters out unscaled.
  return ViewOf(*page, page->word.get(), page->wordIndex, 1.0f);
}

}  // namespace app
