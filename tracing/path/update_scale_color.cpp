/*
 * Each frame this takes the curve point at the walker's current index and moves the sprite's
 * colour and local scale part of the way towards it. Start has to run first, since it finds the
 * sprite and records the scale that FloatValue multiplies.
 */
#include "tracing/path/update_scale_color.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/platform.h"
#include "engine/scene/schema.h"

namespace penny {

void UpdateScaleColor::Fields(engine::Schema& schema) {
  schema.Field("curveWalker", &UpdateScaleColor::curveWalker)
      .Field("spr", &UpdateScaleColor::spr)
      .Field("IgnoreAlpha", &UpdateScaleColor::IgnoreAlpha)
      .Field("smoothing", &UpdateScaleColor::smoothing)
      .Field("originalScale", &UpdateScaleColor::originalScale);
}

void UpdateScaleColor::Start() {
  spr = GetComponent<engine::SpriteRenderer>();
  if (!spr) {
    engine::Log("UpdateScaleColor on \"" + gameObject()->Path() + "\": no SpriteRenderer on the object");
    return;
  }
  originalScale = spr->transform()->localScale;
}

void UpdateScaleColor::Update() {
  if (!spr || !curveWalker || !curveWalker->curve) return;
  const std::vector<SimpleBezierCurvePoint>& points = curveWalker->curve->CurvePoints;
  const int index = curveWalker->CurrentPositionIndex();
  if (index < 0 || index >= static_cast<int>(points.size())) return;
  const SimpleBezierCurvePoint& point = points[static_cast<std::size_t>(index)];

  // The clamp keeps a long frame from overshooting: at smoothing 5, a 0.02 s frame closes 0.1 of
  // the gap, and one of 0.2 s or more lands on the target.
  const float blend = std::clamp(engine::Time::deltaTime() * smoothing, 0.0f, 1.0f);
  // With IgnoreAlpha set, alpha heads for 1 whatever the point holds.
  const glm::vec4 colour(glm::vec3(point.ColorValue), IgnoreAlpha ? 1.0f : point.ColorValue.a);
  spr->color = glm::mix(spr->color, colour, blend);
  engine::Transform* target = spr->transform();
  target->localScale = glm::mix(target->localScale, originalScale * point.FloatValue, blend);
}

}  // namespace penny
