#include "play/register_components.h"

#include "engine/scene/component_registry.h"

namespace penny {

void RegisterPlayComponents(engine::ComponentRegistry& registry) {
  (void)registry;
}

}  // namespace penny
