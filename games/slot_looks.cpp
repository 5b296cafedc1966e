/*
 * Brings a slot to its correct look even while another status change is pending.
 */
#include "games/slot_looks.h"

#include "arithmetic/answer/letter_slot.h"

namespace penny {

void PopToCorrectNow(LetterSlot& slot) {
  if (slot.StatusPending()) slot.ForceDisabled();
  slot.PopToCorect();
}

void ShowCorrectNow(LetterSlot& slot) {
  // A slot already settled on Correct is left alone, so a repeated call doesn't restart its pop.
  if (slot.Status() == LetterBorderStatus::Correct && !slot.StatusPending()) return;
  slot.ForceDisabled();
  slot.PopTo(LetterBorderStatus::Correct, slot.CorrectStatusDetails.get());
}

}  // namespace penny
