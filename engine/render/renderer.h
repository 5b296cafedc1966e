#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace engine {

class Schema;
class RenderContext;

// An axis-aligned box in world space.
struct Bounds {
  glm::vec3 center{0.0f};
  glm::vec3 extents{0.0f};  // half the size

  static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max);
  glm::vec3 min() const { return center - extents; }
  glm::vec3 max() const { return center + extents; }
  glm::vec3 size() const { return extents * 2.0f; }
};

// Base of everything that draws. Its sorting order places it in the draw order (draw_order.h),
// which the touch hit test shares.
class Renderer : public Component {
 public:
  int sortingOrder = 0;

  static void Fields(Schema& schema);

  // What it covers in world space, where its object is now.
  virtual Bounds bounds() const = 0;
  // Emits its triangles; called back to front in the draw order, only when enabled and active.
  virtual void Draw(RenderContext& context) const = 0;
};

}  // namespace engine
