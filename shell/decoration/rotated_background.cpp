/*
 * Arranges a set of sprites as a fan once, then spins them all by the same step. Because every ray
 * gets an equal turn, the angles set in Start hold from then on.
 */
#include "shell/decoration/rotated_background.h"

#include "engine/core/clock.h"
#include "engine/core/transform.h"
#include "engine/scene/schema.h"

namespace penny {
namespace {

glm::quat AboutZ(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)); }

}  // namespace

void RotatedBackground::Fields(engine::Schema& schema) {
  schema.Field("rotationSpeed", &RotatedBackground::rotationSpeed)
      .Field("childs", &RotatedBackground::childs);
}

void RotatedBackground::Start() {
  if (childs.empty())
    for (engine::SpriteRenderer* renderer : GetComponentsInChildren<engine::SpriteRenderer>())
      childs.emplace_back(renderer);
  // Integer division leaves any remainder in the last gap: 7 rays stand at 0 to 306 degrees, with
  // 54 between the last and the first.
  const int n = static_cast<int>(childs.size());
  if (n == 0) return;
  // Whole degrees, as the rays are drawn for: 7 rays sit 51 degrees apart.
  const int spacing = 360 / n;
  const glm::vec3 centre = transform()->position();
  for (int i = 0; i < n; ++i) {
    engine::SpriteRenderer* ray = childs[i].get();
    // An empty entry still uses up its index, leaving its place in the fan open.
    if (!ray) continue;
    ray->transform()->SetPosition(centre);
    ray->transform()->localRotation = AboutZ(static_cast<float>(spacing * i));
  }
}

void RotatedBackground::Update() {
  // Scaled by frame time, so the speed holds at any frame rate. Multiplying on the right turns
  // each ray about its own z axis.
  const glm::quat step = AboutZ(rotationSpeed * engine::Time::deltaTime());
  for (engine::SpriteRenderer* ray : childs)
    if (ray) ray->transform()->localRotation = ray->transform()->localRotation * step;
}

}  // namespace penny
