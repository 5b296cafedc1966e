#pragma once

#include <string>

namespace engine {

class GameObject;

// Calls the method that the components of `object` declare under `method` in their schemas
// (animation clips call one at their end). False when no component of the object has it.
bool SendMessage(GameObject* object, const std::string& method);

}  // namespace engine
