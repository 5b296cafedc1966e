#pragma once

namespace engine {
class ComponentRegistry;
}

namespace penny {

// The operand displays, their borrow aids and the counting pictures.
void RegisterNumbersComponents(engine::ComponentRegistry& registry);

}  // namespace penny
