#include "shell/register_components.h"

#include "engine/scene/component_registry.h"

namespace penny {

void RegisterShellComponents(engine::ComponentRegistry& registry) {
  (void)registry;
}

}  // namespace penny
