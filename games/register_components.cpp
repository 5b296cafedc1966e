#include "games/register_components.h"

#include "engine/scene/component_registry.h"

namespace penny {

void RegisterGamesComponents(engine::ComponentRegistry& registry) {
  (void)registry;
}

}  // namespace penny
