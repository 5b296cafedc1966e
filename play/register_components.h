#pragma once

namespace engine {
class ComponentRegistry;
}

namespace penny {

// Every component type of the memory and puzzle pages, for scene files.
void RegisterPlayComponents(engine::ComponentRegistry& registry);

}  // namespace penny
