#pragma once

namespace engine {
class ComponentRegistry;
}

namespace penny {

// Every component type of the letter, word and number games, for scene files.
void RegisterGamesComponents(engine::ComponentRegistry& registry);

}  // namespace penny
