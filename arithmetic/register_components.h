#pragma once

namespace engine {
class ComponentRegistry;
}

namespace penny {

// Every component type of the arithmetic pages, their answer slots, card row, tiles and tray, for scene files.
void RegisterArithmeticComponents(engine::ComponentRegistry& registry);

}  // namespace penny
