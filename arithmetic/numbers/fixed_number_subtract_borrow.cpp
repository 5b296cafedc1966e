/*
 * Runs two borrow aids for written subtraction. Each frame an aid first handles a press on its
 * digit, using the permission worked out in the frame before, then works out that permission again
 * and starts or stops the display's glow. The borrowed flag blocks a second borrow until the
 * display announces a redraw through OnInitialise. What the two styles share is written once, as
 * templates over the aid type; they differ in the displays that Borrow10_Diag marks and in the
 * neighbour that must be wired for a tap to count.
 */
#include "arithmetic/numbers/fixed_number_subtract_borrow.h"

#include "arithmetic/answer/letter_slots_manager.h"
#include "arithmetic/numbers/fixed_number.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider2d.h"
#include "engine/scene/schema.h"
#include "shell/sound/sound_effects.h"
#include "shell/utils.h"

namespace penny {

namespace {

// The part both styles share: find the collaborators, follow the display's redraws.
template <class Aid>
void StartAid(Aid& aid) {
  aid.soundEffects = engine::FindFirstObjectOfType<SoundEffects>();
  if (!aid.slotsManager) aid.slotsManager = engine::FindFirstObjectOfType<LetterSlotsManager>();
  // The display found here replaces whatever the scene wired into fixedNumber, while a wired slot
  // row is kept.
  aid.fixedNumber = aid.template GetComponent<FixedNumber>();
  aid._collider = aid.template GetComponent<engine::Collider2D>();
  aid.borrowed = false;
}

// Only the display it listens to, so that a rewired aid never leaves a handler behind.
template <class Aid>
void Listen(Aid& aid, engine::Ref<FixedNumber>& listened) {
  // An aid that already listens returns here, so calls from both Start and OnEnable add the
  // handler once.
  if (listened || !aid.fixedNumber) return;
  listened = aid.fixedNumber;
  listened->OnInitialise.Add(&aid, &Aid::FixedNumber_OnInitialise);
}

template <class Aid>
void StopListening(Aid& aid, engine::Ref<FixedNumber>& listened) {
  if (listened) listened->OnInitialise.Remove(&aid, &Aid::FixedNumber_OnInitialise);
  listened = nullptr;
}

// The press, then whether a borrow is possible now, then the glow that says so.
template <class Aid>
void UpdateAid(Aid& aid, FixedNumber* neighbour) {
  // allowBorrow still holds the last frame's result, so a press in the very first Update does
  // nothing. The borrow comes before the test below, which then sees the working values it
  // changed.
  if (aid._collider && Utils::InputDown(aid._collider, aid.t) && aid.allowBorrow && neighbour != nullptr)
    aid.Borrow10_Diag();
  // The comparison is strict and uses working values: 3 over 7 allows a borrow, 7 over 7 does not.
  aid.allowBorrow = aid.slotsManager && aid.slotsManager->current_index >= aid.Slot &&
                    aid.BorrowDiag_Bottom && aid.fixedNumber &&
                    aid.fixedNumber->realNumber < aid.BorrowDiag_Bottom->realNumber;
  if (!aid.fixedNumber) return;
  // Called every frame, not just on a change, so Glow and StopGlow have to tolerate repeated
  // calls.
  if (aid.allowBorrow && !aid.borrowed)
    aid.fixedNumber->Glow();
  else
    aid.fixedNumber->StopGlow();
}

template <class Aid>
void PlayBorrowSound(Aid& aid) {
  if (aid.soundEffects && aid.soundEffects->Correct)
    aid.soundEffects->PlayOnce(aid.soundEffects->Correct, Aid::kSoundVolume, Aid::kSoundDelay);
}

}  // namespace

void FixedNumberSubtractBorrowNeighbour::Fields(engine::Schema& schema) {
  schema.Field("fixedNumber", &FixedNumberSubtractBorrowNeighbour::fixedNumber)
      .Field("Slot", &FixedNumberSubtractBorrowNeighbour::Slot)
      .Field("slotsManager", &FixedNumberSubtractBorrowNeighbour::slotsManager)
      .Field("BorrowDiag_Neighbor1", &FixedNumberSubtractBorrowNeighbour::BorrowDiag_Neighbor1)
      .Field("BorrowDiag_Neighbor2", &FixedNumberSubtractBorrowNeighbour::BorrowDiag_Neighbor2)
      .Field("BorrowDiag_Bottom", &FixedNumberSubtractBorrowNeighbour::BorrowDiag_Bottom);
}

void FixedNumberSubtractBorrowNeighbour::Start() {
  StartAid(*this);
  Listen(*this, subscribed_);
  // Set last: until then OnEnable does not subscribe, because StartAid has yet to find the
  // display.
  started_ = true;
}

void FixedNumberSubtractBorrowNeighbour::OnEnable() {
  if (started_) Listen(*this, subscribed_);
}

void FixedNumberSubtractBorrowNeighbour::OnDisable() { StopListening(*this, subscribed_); }

void FixedNumberSubtractBorrowNeighbour::Update() { UpdateAid(*this, BorrowDiag_Neighbor1); }

void FixedNumberSubtractBorrowNeighbour::Initialize() { borrowed = false; }

void FixedNumberSubtractBorrowNeighbour::FixedNumber_OnInitialise(void*, const engine::EventArgs&) {
  borrowed = false;
}

void FixedNumberSubtractBorrowNeighbour::Borrow10_Diag() {
  if (borrowed) return;
  borrowed = true;
  PlayBorrowSound(*this);
  if (BorrowDiag_Neighbor1) {
    // For 302 - 157 the ones digit 2 is below 7 and the tens hold 0: the hundreds drop to 2, the
    // tens become 9 and the ones count as 12. The value is kept, as 200 + 90 + 12 = 302.
    if (BorrowDiag_Neighbor1->realNumber <= 0) {
      // Across a zero: the next column lends from the one after it and keeps nine.
      if (BorrowDiag_Neighbor2) BorrowDiag_Neighbor2->Remove1();
      BorrowDiag_Neighbor1->Set9();
    } else {
      BorrowDiag_Neighbor1->Remove1();
    }
  }
  if (fixedNumber) fixedNumber->Append10();
}

void FixedNumberSubtractBorrowDiagonal::Fields(engine::Schema& schema) {
  schema.Field("fixedNumber", &FixedNumberSubtractBorrowDiagonal::fixedNumber)
      .Field("Slot", &FixedNumberSubtractBorrowDiagonal::Slot)
      .Field("slotsManager", &FixedNumberSubtractBorrowDiagonal::slotsManager)
      .Field("BorrowDiag_NeighborDiag", &FixedNumberSubtractBorrowDiagonal::BorrowDiag_NeighborDiag)
      .Field("BorrowDiag_Neighbor", &FixedNumberSubtractBorrowDiagonal::BorrowDiag_Neighbor)
      .Field("BorrowDiag_Bottom", &FixedNumberSubtractBorrowDiagonal::BorrowDiag_Bottom);
}

void FixedNumberSubtractBorrowDiagonal::Start() {
  StartAid(*this);
  Listen(*this, subscribed_);
  started_ = true;
}

void FixedNumberSubtractBorrowDiagonal::OnEnable() {
  if (started_) Listen(*this, subscribed_);
}

void FixedNumberSubtractBorrowDiagonal::OnDisable() { StopListening(*this, subscribed_); }

void FixedNumberSubtractBorrowDiagonal::Update() { UpdateAid(*this, BorrowDiag_NeighborDiag); }

void FixedNumberSubtractBorrowDiagonal::Initialize() { borrowed = false; }

void FixedNumberSubtractBorrowDiagonal::FixedNumber_OnInitialise(void*, const engine::EventArgs&) {
  borrowed = false;
}

void FixedNumberSubtractBorrowDiagonal::Borrow10_Diag() {
  if (borrowed) return;
  PlayBorrowSound(*this);
  borrowed = true;
  // Ten more above and one more below in the next column leave the difference unchanged. For 52 -
  // 37 the ones give 12 - 7 = 5 and the tens 5 - (3 + 1) = 1, so 15.
  if (BorrowDiag_NeighborDiag) BorrowDiag_NeighborDiag->Add1();
  if (fixedNumber) fixedNumber->Append10();
}

}  // namespace penny
