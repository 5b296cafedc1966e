#pragma once

namespace engine {
class ComponentRegistry;
class Runtime;
}  // namespace engine

namespace app {

// Every component type of the features and the app under the names scene files use: the one list
// a new layer joins. The engine's own types are left to whoever makes the runtime.
void RegisterFeatureComponents(engine::ComponentRegistry& registry);
// The same with the engine's types: for a runtime made bare.
void RegisterAllComponents(engine::ComponentRegistry& registry);
// The pictures the app makes in code rather than reads from files: glyphs, whole words, the
// puzzle's composed illustrations.
void AddPictureSources(engine::Runtime& runtime);

}  // namespace app
