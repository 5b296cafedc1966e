#pragma once

namespace engine {
class ComponentRegistry;
}

namespace penny {

// Every component type of the shell, for scene files.
void RegisterShellComponents(engine::ComponentRegistry& registry);

}  // namespace penny
