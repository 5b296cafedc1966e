/*
 * Computes a screen aspect that ignores orientation, blends authored values by it, and fetches the
 * screen size and camera that a component works with.
 */
#include "shell/screen_fit/screen_metrics.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/camera/camera.h"
#include "engine/core/runtime.h"
#include "engine/platform/platform.h"

namespace penny {

float ScreenAspect(glm::ivec2 screenSize) {
  const int shortSide = std::min(screenSize.x, screenSize.y);
  if (shortSide <= 0) return 0.0f;
  return static_cast<float>(std::max(screenSize.x, screenSize.y)) / static_cast<float>(shortSide);
}

float AspectInterpolate(float at4x3, float at16x9, float at19x9, float a) {
  float v = at4x3;
  // An aspect of 1.5 lies (1.5 - 1.3333) / 0.4444 = 0.375 of the way from the 4:3 value to the
  // 16:9 one. At exactly 16:9 both ranges match and give the same result.
  if (a >= kAspect4x3 && a <= kAspect16x9)
    v = glm::mix(at4x3, at16x9, (a - kAspect4x3) / (kAspect16x9 - kAspect4x3));
  if (a >= kAspect16x9 && a <= kAspect19x9)
    v = glm::mix(at16x9, at19x9, (a - kAspect16x9) / (kAspect19x9 - kAspect16x9));
  if (a > kAspect19x9) v = at19x9;
  return v;
}

glm::ivec2 ScreenSizeOf(const engine::Component& component) {
  return component.gameObject()->runtime()->platform().ScreenSize();
}

engine::Camera* TakeMainCamera(engine::Ref<engine::Camera>& cam) {
  if (!cam) cam = engine::Camera::main();
  return cam.get();
}

}  // namespace penny
