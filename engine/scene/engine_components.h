#pragma once

namespace engine {

class ComponentRegistry;

// The engine layer's component types, under the names scene files use.
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace engine
