/*
 * Shrinks a camera's viewport to a reference aspect ratio and centres it, leaving bars at the
 * sides or above and below. Awake and Update size it only when their flags are set; PerformSizing
 * is also exposed through the schema.
 */
#include "shell/screen_fit/letter_boxer.h"

#include <algorithm>

#include "engine/platform/platform.h"
#include "engine/scene/schema.h"
#include "shell/screen_fit/screen_metrics.h"

namespace penny {

void LetterBoxer::Fields(engine::Schema& schema) {
  schema.Field("referenceMode", &LetterBoxer::referenceMode)
      .Field("x", &LetterBoxer::x)
      .Field("y", &LetterBoxer::y)
      .Field("width", &LetterBoxer::width)
      .Field("height", &LetterBoxer::height)
      .Field("onAwake", &LetterBoxer::onAwake)
      .Field("onUpdate", &LetterBoxer::onUpdate)
      .Field("cam", &LetterBoxer::cam)
      .Method("PerformSizing", &LetterBoxer::PerformSizing);
}

void LetterBoxer::Awake() {
  if (onAwake) PerformSizing();
}

void LetterBoxer::Update() {
  if (onUpdate) PerformSizing();
}

void LetterBoxer::PerformSizing() {
  if (!cam) cam = GetComponent<engine::Camera>();
  if (!cam) {
    if (!reported_) engine::Log("LetterBoxer on \"" + gameObject()->Path() + "\": no Camera on its object");
    reported_ = true;
    return;
  }
  // The clamped values are stored back in the fields, and they keep the divisions below away from
  // zero.
  x = std::max(x, 1.0f);
  y = std::max(y, 1.0f);
  width = std::max(width, 1.0f);
  height = std::max(height, 1.0f);
  const glm::ivec2 screen = ScreenSizeOf(*this);
  if (screen.x <= 0 || screen.y <= 0) return;
  const float target = referenceMode == ReferenceMode::OrginalResolution ? width / height : x / y;
  const float r = (static_cast<float>(screen.x) / static_cast<float>(screen.y)) / target;
  // A 2000 by 1000 screen with target 1.6 gives r = 1.25: width 0.8, starting at 0.1.
  if (r >= 1.0f)
    cam->viewportRect = {(1.0f - 1.0f / r) / 2.0f, 0.0f, 1.0f / r, 1.0f};
  else
    cam->viewportRect = {0.0f, (1.0f - r) / 2.0f, 1.0f, r};
}

}  // namespace penny
