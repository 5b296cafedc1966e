#pragma once

#include "engine/core/component.h"

namespace engine {
class Schema;
}

namespace penny {

// Base of every exercise page manager; the next and previous buttons drive a page through it.
// Each step does nothing here, so a page overrides only the ones it has.
class INextPrevious : public engine::Component {
 public:
  // No fields of its own; a page manager calls this first from its own Fields.
  static void Fields(engine::Schema& schema);

  virtual void Restart() {}
  virtual void GoNext() {}
  virtual void GoPrevious() {}
};

}  // namespace penny
