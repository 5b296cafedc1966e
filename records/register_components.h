#pragma once

namespace engine {
class ComponentRegistry;
}

namespace penny {

// Every component type of the records layer, for scene files.
void RegisterRecordsComponents(engine::ComponentRegistry& registry);

}  // namespace penny
