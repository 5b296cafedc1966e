/*
 * Counts finished steps and turns their share of the total into the width of a bar sprite. Reset
 * and AddProgress change the count and redraw through UpdateProgress. The redraw also refreshes
 * the position that FillPosition returns.
 */
#include "tracing/pages/letter_tracer_progress.h"

#include <algorithm>
#include <string>

#include "engine/core/transform.h"
#include "engine/platform/platform.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/schema.h"

namespace penny {

void LetterTracerProgress::Fields(engine::Schema& schema) {
  schema.Field("ProgressSprite", &LetterTracerProgress::ProgressSprite)
      .Field("WidthMin", &LetterTracerProgress::WidthMin)
      .Field("WidthMax", &LetterTracerProgress::WidthMax)
      .Field("TotalProgress", &LetterTracerProgress::TotalProgress)
      .Field("Progress", &LetterTracerProgress::Progress)
      .Method("AddProgress", &LetterTracerProgress::AddProgress)
      .Method("Reset", &LetterTracerProgress::Reset);
}

void LetterTracerProgress::Start() { Reset(); }

void LetterTracerProgress::Reset() {
  Progress = 0;
  UpdateProgress();
}

// Does not redraw: the bar keeps its width until the next Reset, UpdateProgress or counted step.
void LetterTracerProgress::SetTotalProgress(int value) { TotalProgress = value; }

void LetterTracerProgress::AddProgress() {
  if (Progress >= TotalProgress) return;
  ++Progress;
  UpdateProgress();
}

void LetterTracerProgress::UpdateProgress() {
  float f = 0.0f;
  if (TotalProgress >= 1) {
    f = std::clamp(static_cast<float>(Progress) / static_cast<float>(TotalProgress), 0.0f, 1.0f);
  } else {
    // 0 of 0 steps has no width; an empty bar beats a NaN one.
    engine::Log("LetterTracerProgress on \"" + gameObject()->Path() + "\": TotalProgress is " +
                std::to_string(TotalProgress) + ", must be at least 1; the bar stays at WidthMin");
  }
  // With WidthMin 1, WidthMax 5 and 2 of 4 steps done, f is 0.5 and the width 3.
  const float width = WidthMin + (WidthMax - WidthMin) * f;
  if (!ProgressSprite) return;
  ProgressSprite->size = glm::vec2(width, ProgressSprite->size.y);
  engine::Transform* bar = ProgressSprite->transform();
  // A snapshot along world x, using the bar's own scale only; moving the bar later does not change
  // it until the next redraw.
  fillPosition_ = bar->position() + glm::vec3(width * bar->localScale.x, 0.0f, 0.0f);
}

}  // namespace penny
