#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"

namespace engine {

class Schema;

// An orthographic camera looking along +z from its object's world position. Its rotation and
// scale are ignored: the app never turns a camera, and a turned one would break every
// screen-to-world placement that assumes x right and y up.
//
// Screen points are in pixels of the platform's screen with the origin at the bottom-left. The
// camera draws into its viewport rectangle, given in fractions of the screen (x, y, width,
// height) and cut to the screen; the orthographic size is half the viewport's height in world
// units, and the width follows from the viewport's aspect.
class Camera : public Component {
 public:
  float orthographicSize = 5.0f;
  glm::vec4 viewportRect{0.0f, 0.0f, 1.0f, 1.0f};
  glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

  static void Fields(Schema& schema);

  // The first enabled camera on an active object of the loaded scenes, in hierarchy order.
  static Camera* main();

  // The viewport in screen pixels: x, y of its bottom-left corner, width, height. A viewport cut
  // down to nothing counts as one pixel, so the conversions below stay finite.
  glm::vec4 pixelRect() const;
  // Viewport width over height.
  float aspect() const;

  // x, y in pixels to world x, y; the world z is the camera's own z plus screen.z.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  // World to pixels; z is the distance in front of the camera along +z.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  // Pixels to fractions of the viewport (0 to 1 inside it); z is kept.
  glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
  // The mapping of WorldToScreenPoint as one matrix, for drawing.
  glm::mat4 worldToScreenMatrix() const;

 private:
  float pixelsPerUnit(const glm::vec4& rect) const;
};

}  // namespace engine
