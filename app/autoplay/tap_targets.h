#pragma once

#include <optional>
#include <string>

#include <glm/vec2.hpp>

namespace engine {
class Collider2D;
class Runtime;
}  // namespace engine

// What a robot reads of a scene to find where to put its finger. Looking only: nothing here
// changes the scene.
namespace app {

// A world point on screen where a touch lands on `collider` (the front-most there, as the pages'
// hit test decides), trying the middle first and then across the shape; none while the collider
// is off, off screen or covered everywhere.
std::optional<glm::vec2> TapPoint(engine::Runtime& runtime, engine::Collider2D* collider);

// The scene file of a logical scene name is there to open.
bool SceneFileExists(engine::Runtime& runtime, const std::string& logicalName);

// The cloud curtain is closing over the scene: a load is on its way and taps are pointless.
bool CurtainClosing(engine::Runtime& runtime);

}  // namespace app
