/*
 * Sets up the answer pieces of a gallery scene in one timed sequence begun by Start. The tray, the
 * slot row and the card row are each looked up in the running scene, and one that is absent is
 * passed over.
 */
#include "app/gallery_answer_pieces.h"

#include <memory>
#include <vector>

#include "arithmetic/answer/draggable_letters_slider.h"
#include "arithmetic/answer/letter_slot.h"
#include "arithmetic/answer/letter_slots_manager.h"
#include "arithmetic/answer/word_guess_letter_slot_manager.h"
#include "engine/core/runtime.h"
#include "engine/scene/schema.h"
#include "records/digits.h"

namespace app {

void GalleryAnswerPieces::Fields(engine::Schema& schema) {
  schema.Field("TrayStart", &GalleryAnswerPieces::TrayStart).Field("TrayEnd", &GalleryAnswerPieces::TrayEnd);
}

void GalleryAnswerPieces::Start() { StartSequence(Show()); }

engine::Sequence GalleryAnswerPieces::Show() {
  // The lookups wait a frame, so they do not run inside this component's own Start.
  co_await engine::NextFrame{};
  if (auto* tray = engine::FindFirstObjectOfType<penny::DraggableLettersSlider>()) {
    tray->StartNumber = TrayStart;
    tray->EndNumber = TrayEnd;
    tray->Initialise();
  }
  auto* row = engine::FindFirstObjectOfType<penny::LetterSlotsManager>();
  if (row) {
    row->Initialise(true);
    // Slot 0 shows the finished sum and the row then moves on to another, so at least two are
    // needed.
    if (row->slots.size() >= 2) {
      // 8 + 6 in the units column: 4 stays, the 1 flies over the tens.
      row->slots[0]->NumberValue = 14;
      row->slots[0]->PopToCorect();
      row->slots[0]->GenerateDigitSplit();
      row->ActivateNextSlot(nullptr);
    }
  }
  if (auto* cards = engine::FindFirstObjectOfType<penny::WordGuessLetterSlotManager>()) {
    std::vector<std::shared_ptr<engine::Sprite>> pictures;
    // Takes the first four pictures, or fewer when the list is shorter.
    if (auto* list = engine::FindFirstObjectOfType<penny::SpritesList>())
      for (std::size_t i = 0; i < list->sprites.size() && pictures.size() < 4; ++i)
        pictures.push_back(list->sprites[i]);
    cards->Initialize(pictures);
    // The cards stand for 0.6 seconds before the first is shown as right and the second as wrong.
    co_await engine::Seconds(0.6f);
    if (cards->letterSlots.size() >= 2) {
      cards->letterSlots[0]->PopToCorect();
      cards->letterSlots[1]->PopToError();
    }
  }
}

}  // namespace app
