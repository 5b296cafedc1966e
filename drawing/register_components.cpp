#include "drawing/register_components.h"

#include "engine/scene/component_registry.h"

namespace penny {

void RegisterDrawingComponents(engine::ComponentRegistry& registry) {
  (void)registry;
}

}  // namespace penny
