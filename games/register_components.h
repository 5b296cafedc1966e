#pragma once

namespace engine {
class ComponentRegistry;
}

namespace penny {

// Every component type of the games layer, for scene files.
void RegisterGamesComponents(engine::ComponentRegistry& registry);

}  // namespace penny
