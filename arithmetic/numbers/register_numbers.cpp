/*
 * Enters the number components in the registry, each under a string equal to its class name. The
 * strings are separate from the classes, so renaming a class does not change the registered name.
 */
#include "arithmetic/numbers/register_numbers.h"

#include "arithmetic/numbers/fixed_number.h"
#include "arithmetic/numbers/fixed_number_subtract_borrow.h"
#include "arithmetic/numbers/number_sprite_generator.h"
#include "engine/scene/component_registry.h"

namespace penny {

void RegisterNumbersComponents(engine::ComponentRegistry& registry) {
  registry.Register<FixedNumber>("FixedNumber");
  registry.Register<FixedNumberSubtractBorrowNeighbour>("FixedNumberSubtractBorrowNeighbour");
  registry.Register<FixedNumberSubtractBorrowDiagonal>("FixedNumberSubtractBorrowDiagonal");
  registry.Register<NumberSpriteGenerator>("NumberSpriteGenerator");
  registry.Register<NumberSprite>("NumberSprite");
}

}  // namespace penny
