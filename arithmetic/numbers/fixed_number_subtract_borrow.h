#pragma once

#include "engine/core/component.h"
#include "engine/core/notice.h"
#include "engine/core/object.h"
#include "engine/input/touch.h"

namespace engine {
class Collider2D;
class Schema;
}  // namespace engine

namespace penny {

class FixedNumber;
class LetterSlotsManager;
class SoundEffects;

// The borrow aids on a minuend digit. Once the slot row reaches the digit's column and the digit
// is smaller than the one below it, the digit glows; a tap on it borrows ten and draws the marks.
// A display carrying both aids keeps the one of the settings' style (FixedNumber::OnEnable).
//
// Style 0: one is taken from the next column's minuend digit (across a zero, from the column
// after, and the zero becomes 9), and a ten goes before this digit.
class FixedNumberSubtractBorrowNeighbour : public engine::Component {
 public:
  static constexpr float kSoundVolume = 0.3f;
  static constexpr float kSoundDelay = 0.1f;

  engine::Ref<engine::Collider2D> _collider;
  engine::Ref<FixedNumber> fixedNumber;
  int Slot = 1;
  engine::Ref<LetterSlotsManager> slotsManager;
  engine::Ref<SoundEffects> soundEffects;
  engine::Ref<FixedNumber> BorrowDiag_Neighbor1;
  // The minuend digit two columns on, taken from when the next column holds 0.
  engine::Ref<FixedNumber> BorrowDiag_Neighbor2;
  engine::Ref<FixedNumber> BorrowDiag_Bottom;
  bool allowBorrow = false;
  engine::Touch t;
  bool borrowed = false;

  static void Fields(engine::Schema& schema);

  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

  void Initialize();
  void FixedNumber_OnInitialise(void* sender, const engine::EventArgs& e);
  void Borrow10_Diag();

 private:
  engine::Ref<FixedNumber> subscribed_;
  bool started_ = false;
};

// Style 1: a ten goes before this digit and one is added to the next column's subtrahend digit.
class FixedNumberSubtractBorrowDiagonal : public engine::Component {
 public:
  static constexpr float kSoundVolume = 0.3f;
  static constexpr float kSoundDelay = 0.1f;

  engine::Ref<engine::Collider2D> _collider;
  engine::Ref<FixedNumber> fixedNumber;
  engine::Ref<SoundEffects> soundEffects;
  int Slot = 1;
  engine::Ref<LetterSlotsManager> slotsManager;
  engine::Ref<FixedNumber> BorrowDiag_NeighborDiag;
  // Wired by the scenes like the neighbour aid's; the diagonal borrow does not need it.
  engine::Ref<FixedNumber> BorrowDiag_Neighbor;
  engine::Ref<FixedNumber> BorrowDiag_Bottom;
  bool allowBorrow = false;
  engine::Touch t;
  bool borrowed = false;

  static void Fields(engine::Schema& schema);

  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

  void Initialize();
  void FixedNumber_OnInitialise(void* sender, const engine::EventArgs& e);
  void Borrow10_Diag();

 private:
  engine::Ref<FixedNumber> subscribed_;
  bool started_ = false;
};

}  // namespace penny
