#include "arithmetic/register_components.h"

#include "engine/scene/component_registry.h"

namespace penny {

void RegisterArithmeticComponents(engine::ComponentRegistry& registry) {
  (void)registry;
}

}  // namespace penny
