#pragma once

namespace engine {
class ComponentRegistry;
}  // namespace engine

namespace penny {

// The tracing layer's component types, under the names scene files use.
void RegisterTracingComponents(engine::ComponentRegistry& registry);

}  // namespace penny
