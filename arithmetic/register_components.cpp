#include "arithmetic/register_components.h"

#include "arithmetic/numbers/register_numbers.h"
#include "engine/scene/component_registry.h"

namespace penny {

void RegisterArithmeticComponents(engine::ComponentRegistry& registry) {
  RegisterNumbersComponents(registry);
}

}  // namespace penny
