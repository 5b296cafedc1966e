#pragma once

namespace penny {

class LetterSlot;

// A slot pops to one status at a time and swallows requests while a pop runs, so a right answer
// given during a wrong one's flash (or while the cards pop to current) would leave the slot
// looking wrong or idle. These end the running pop first, so the right answer always shows.

// The card's correct pop, with its sound.
void PopToCorrectNow(LetterSlot& slot);
// The filled slot's correct look, without the sound its row has already played.
void ShowCorrectNow(LetterSlot& slot);

}  // namespace penny
