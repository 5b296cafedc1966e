#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {
class Schema;
}

namespace penny {

// Scene loads by logical name. A component without fields, so scene data may carry it too.
class ButtonActions : public engine::Component {
 public:
  static void Fields(engine::Schema& schema);

  // Replaces all loaded scenes with `name` + "_a". Component code cannot swap scenes in the middle
  // of a frame, so the load happens at the start of the next one. A missing scene is logged by the
  // engine and the current scene stays.
  static void LoadSceneByName(const std::string& name);
};

}  // namespace penny
