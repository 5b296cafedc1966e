#pragma once

#include "engine/core/component.h"

namespace engine {
class Schema;
}

namespace penny {

// What a page of the menu knows of its balloons: whether they take taps, and their bobbing.
class Ballon : public engine::Component {
 public:
  bool AllowClick = true;

  static void Fields(engine::Schema& schema);

  virtual void FixFloating() {}
  virtual void RestartFloating() {}
};

}  // namespace penny
