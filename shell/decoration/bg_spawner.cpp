/*
 * Moves a set of background strips by the same step each frame and wraps them round on x. Start
 * settles which strips take part, and Update then works from that list alone.
 */
#include "shell/decoration/bg_spawner.h"

#include "engine/core/clock.h"
#include "engine/scene/schema.h"

namespace penny {

void BGSpawner::Fields(engine::Schema& schema) {
  schema.Field("Speed", &BGSpawner::Speed)
      .Field("minX", &BGSpawner::minX)
      .Field("maxX", &BGSpawner::maxX)
      .Field("childs", &BGSpawner::childs)
      .Field("direction", &BGSpawner::direction);
}

void BGSpawner::Start() {
  // A list given by the scene wins over the children.
  if (!childs.empty()) return;
  for (int i = 0; i < transform()->childCount(); ++i) childs.emplace_back(transform()->GetChild(i));
}

void BGSpawner::Update() {
  const glm::vec3 step = direction * Speed * engine::Time::deltaTime();
  for (engine::Transform* child : childs) {
    if (!child) continue;
    const glm::vec3 moved = child->position() + step;
    // The strip lands exactly on maxX, whatever its overshoot: with the defaults, -2.01 becomes 2.
    // Its y is kept, while z is set to 0.
    child->SetPosition(moved.x < minX ? glm::vec3(maxX, moved.y, 0.0f) : moved);
  }
}

}  // namespace penny
