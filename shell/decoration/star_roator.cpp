/*
 * Gathers the transforms to turn once at start, keeping a list that scene data already filled,
 * then adds a small local z rotation to each every frame; a 0.02 s frame turns them 1 degree.
 */
#include "shell/decoration/star_roator.h"

#include "engine/core/clock.h"
#include "engine/scene/schema.h"

namespace penny {

void StarRoator::Fields(engine::Schema& schema) { schema.Field("childs", &StarRoator::childs); }

void StarRoator::Start() {
  if (!childs.empty()) return;
  for (engine::Transform* t : GetComponentsInChildren<engine::Transform>(true))
    if (t != transform()) childs.emplace_back(t);
}

void StarRoator::Update() {
  const glm::quat step = glm::angleAxis(glm::radians(kDegreesPerSecond * engine::Time::deltaTime()),
                                        glm::vec3(0.0f, 0.0f, 1.0f));
  for (engine::Transform* child : childs)
    if (child) child->localRotation = child->localRotation * step;
}

}  // namespace penny
