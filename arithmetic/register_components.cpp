/*
 * Binds the answer-side component classes to the string names scene files use for them, then
 * passes the same registry to the numbers module, so one call covers the operand displays as well.
 */
#include "arithmetic/register_components.h"

#include "arithmetic/answer/draggable_letter.h"
#include "arithmetic/answer/draggable_letters_manager.h"
#include "arithmetic/answer/draggable_letters_slider.h"
#include "arithmetic/answer/letter_slot.h"
#include "arithmetic/answer/letter_slot_status_details.h"
#include "arithmetic/answer/letter_slots_manager.h"
#include "arithmetic/answer/word_guess_letter_slot_manager.h"
#include "arithmetic/numbers/register_numbers.h"
#include "engine/scene/component_registry.h"

namespace penny {

void RegisterArithmeticComponents(engine::ComponentRegistry& registry) {
  // Answer slots, card row, tiles and tray.
  registry.Register<LetterSlotStatusDetails>("LetterSlotStatusDetails");
  // The string, not the C++ class name, is the key given to the registry: a class can be renamed
  // freely while its string stays, but a changed string no longer matches scenes that use the old
  // one.
  registry.Register<LetterSlot>("LetterSlot");
  registry.Register<LetterSlotsManager>("LetterSlotsManager");
  registry.Register<WordGuessLetterSlotManager>("WordGuessLetterSlotManager");
  registry.Register<DraggableLetter>("DraggableLetter");
  registry.Register<DraggableLettersManager>("DraggableLettersManager");
  registry.Register<DraggableLettersSlider>("DraggableLettersSlider");
  registry.Register<DraggableLettersSliderButton>("DraggableLettersSliderButton");
  // Operand displays, borrow aids and counting pictures.
  RegisterNumbersComponents(registry);
}

}  // namespace penny
