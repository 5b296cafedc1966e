#pragma once

namespace engine {
class ComponentRegistry;
}  // namespace engine

namespace app {

// Every component type of the app, engine and features alike, under the names scene files use:
// the one list a new layer joins.
void RegisterAllComponents(engine::ComponentRegistry& registry);

}  // namespace app
