#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class GameObject;
class Transform;

// Copies an object and its subtree: names, active and keep-across-loads flags, local transforms,
// and every component of a registered type with its enabled flag and all its schema fields.
// References inside the copy that pointed into the original subtree point at their counterparts;
// those to outside stay. A component of an unregistered type is skipped with one log line.
//
// The copy is live at once (its components wake now) under `parent`, or as the last root.
// With `worldPositionStays`, or without a parent, it keeps the original's world placement;
// otherwise the original's local values are taken relative to `parent`. Cloning a detached
// template gives a live copy.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
// Placed at a world position and rotation, keeping the original's local scale.
GameObject* Instantiate(GameObject* original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);

// The same copy, left detached and inert at the original's local placement (scene loading).
GameObject* CloneDetached(GameObject* original);

}  // namespace engine
