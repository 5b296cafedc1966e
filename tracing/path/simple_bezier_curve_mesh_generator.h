#pragma once

#include "engine/core/component.h"

namespace engine {
class Schema;
}  // namespace engine

namespace penny {

// Kept so that scenes which carry it still load; it has nothing to do at run time.
class SimpleBezierCurveMeshGenerator : public engine::Component {
 public:
  static void Fields(engine::Schema& schema);
};

}  // namespace penny
