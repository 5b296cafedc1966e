/*
 * Maps points between screen pixels, viewport fractions and world units for an orthographic
 * camera. Each conversion starts from pixelRect, recomputed from the current screen size on every
 * call, so nothing goes stale after a resize. pixelsPerUnit turns that rectangle into the one
 * scale used on both axes, which keeps ScreenToWorldPoint and worldToScreenMatrix inverse to each
 * other.
 */
#include "engine/camera/camera.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/platform/platform.h"
#include "engine/scene/schema.h"

namespace engine {

void Camera::Fields(Schema& schema) {
  schema.Field("orthographicSize", &Camera::orthographicSize);
  schema.Field("viewportRect", &Camera::viewportRect);
  schema.Field("backgroundColor", &Camera::backgroundColor);
}

Camera* Camera::main() {
  if (!Runtime::HasCurrent()) return nullptr;
  for (Camera* camera : Runtime::Current().FindObjectsOfType<Camera>())
    if (camera->enabled()) return camera;
  return nullptr;
}

glm::vec4 Camera::pixelRect() const {
  const glm::vec2 screen(gameObject()->runtime()->platform().ScreenSize());
  // Clamping the edges, not the width, keeps just the on-screen part: x -0.25 with width 0.5 gives
  // edges 0 and 0.25, a quarter of the screen.
  const float left = std::clamp(viewportRect.x, 0.0f, 1.0f);
  const float bottom = std::clamp(viewportRect.y, 0.0f, 1.0f);
  const float right = std::clamp(viewportRect.x + viewportRect.z, 0.0f, 1.0f);
  const float top = std::clamp(viewportRect.y + viewportRect.w, 0.0f, 1.0f);
  return {left * screen.x, bottom * screen.y, std::max((right - left) * screen.x, 1.0f),
          std::max((top - bottom) * screen.y, 1.0f)};
}

float Camera::aspect() const {
  const glm::vec4 rect = pixelRect();
  return rect.z / rect.w;
}

float Camera::pixelsPerUnit(const glm::vec4& rect) const {
  // A size of zero would put the whole world on one point.
  return rect.w / (2.0f * std::max(orthographicSize, 1e-4f));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  const glm::vec4 rect = pixelRect();
  const float scale = pixelsPerUnit(rect);
  const glm::vec3 eye = transform()->position();
  // On a 1920x1080 full viewport with size 5 the scale is 108, so pixel x 1500 is 540 from the
  // centre and lands 5 units right of the eye.
  const glm::vec2 fromCentre =
      glm::vec2(screen) - (glm::vec2(rect.x, rect.y) + glm::vec2(rect.z, rect.w) * 0.5f);
  return {glm::vec2(eye) + fromCentre / scale, eye.z + screen.z};
}

glm::mat4 Camera::worldToScreenMatrix() const {
  const glm::vec4 rect = pixelRect();
  const float scale = pixelsPerUnit(rect);
  const glm::vec3 eye = transform()->position();
  const glm::vec2 centre = glm::vec2(rect.x, rect.y) + glm::vec2(rect.z, rect.w) * 0.5f;
  glm::mat4 m(1.0f);
  m[0][0] = scale;
  m[1][1] = scale;
  // Column 3 is the translation: it puts the eye on the viewport's centre, and z, left unscaled,
  // becomes world z minus the eye's.
  m[3] = glm::vec4(centre - glm::vec2(eye) * scale, -eye.z, 1.0f);
  return m;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  return glm::vec3(worldToScreenMatrix() * glm::vec4(world, 1.0f));
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
  const glm::vec4 rect = pixelRect();
  return {(screen.x - rect.x) / rect.z, (screen.y - rect.y) / rect.w, screen.z};
}

}  // namespace engine
