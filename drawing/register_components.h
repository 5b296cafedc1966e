#pragma once

namespace engine {
class ComponentRegistry;
}

namespace penny {

// Every component type of the drawing page, for scene files.
void RegisterDrawingComponents(engine::ComponentRegistry& registry);

}  // namespace penny
