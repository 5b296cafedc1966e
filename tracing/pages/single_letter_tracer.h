#pragma once

#include "engine/core/component.h"

namespace engine {
class Schema;
}

namespace penny {

// Marks a letter tracing page in a scene; it has no fields and no behaviour.
class SingleLetterTracer : public engine::Component {
 public:
  static void Fields(engine::Schema& schema);
};

// Marks a digit tracing page in a scene; it has no fields and no behaviour.
class NumberTracer : public engine::Component {
 public:
  static void Fields(engine::Schema& schema);
};

}  // namespace penny
