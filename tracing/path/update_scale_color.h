#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"
#include "tracing/path/simple_bezier_curve_walker.h"

namespace engine {
class Schema;
}  // namespace engine

namespace penny {

// Eases its sprite's tint towards the colour, and its scale towards `originalScale` times the
// FloatValue, of the curve point `curveWalker` stands on.
class UpdateScaleColor : public engine::Component {
 public:
  engine::Ref<SimpleBezierCurveWalker> curveWalker;
  engine::Ref<engine::SpriteRenderer> spr;
  bool IgnoreAlpha = true;
  float smoothing = 5.0f;
  glm::vec3 originalScale{1.0f};

  static void Fields(engine::Schema& schema);

  void Start() override;
  void Update() override;
};

}  // namespace penny
