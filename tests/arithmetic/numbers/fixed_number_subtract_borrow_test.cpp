/*
 * Exercises the two borrowing aids of column subtraction by tapping minuend digits and comparing
 * the pictures drawn, the working values and the glow. Build picks the style and creates three
 * wired columns, Show gives them digits, Column moves the row's current index and Tap presses a
 * digit. Column and Tap both run a frame before returning, so the checks that follow see its
 * effects. The style has to be set before a display is activated, because that is when one of its
 * two aids is kept.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arithmetic/answer/letter_slots_manager.h"
#include "arithmetic/numbers/fixed_number.h"
#include "arithmetic/numbers/fixed_number_subtract_borrow.h"
#include "tests/arithmetic/numbers/numbers_fixture.h"

namespace penny::testing {
namespace {

// 503 - 128 in columns, units on the right: every minuend digit carries both aids, wired column by
// column as the subtraction scenes wire them. The digit is tapped through the input queue.
class BorrowTest : public NumbersTest {
 protected:
  enum Column { Units, Tens, Hundreds };

  void Build(int style, int minuend, int subtrahend) {
    GameSettings::SubstractionsStyle = style;
    DigitTable();
    row = Object("Slots")->AddComponent<LetterSlotsManager>();
    for (int c = Units; c <= Hundreds; ++c) {
      // Units sit at x = 2, tens at 0 and hundreds at -2. The colliders are 1.4 wide, so they
      // don't overlap and a tap at one digit's centre can't land on another.
      const float x = 2.0f - 2.0f * static_cast<float>(c);
      bottom[c] = Display("Bottom" + std::to_string(c), {x, -1.0f, 0.0f});
      // Built inactive, as a scene is, so the display sees both aids when it is enabled.
      engine::GameObject* object = Object("Top" + std::to_string(c));
      object->SetActive(false);
      object->transform()->localPosition = {x, 1.0f, 0.0f};
      object->AddComponent<engine::SpriteRenderer>();
      object->AddComponent<engine::BoxCollider2D>()->size = {1.4f, 1.4f};
      top[c] = object->AddComponent<FixedNumber>();
      top[c]->DigitsParents = Object("Digits", object)->transform();
      top[c]->DigitDistance = 0.75f;
      neighbour[c] = object->AddComponent<FixedNumberSubtractBorrowNeighbour>();
      diagonal[c] = object->AddComponent<FixedNumberSubtractBorrowDiagonal>();
    }
    // A second pass, because the links point at columns further left, which must exist first. Each
    // digit is activated only after its own links are set.
    for (int c = Units; c <= Hundreds; ++c) {
      neighbour[c]->Slot = diagonal[c]->Slot = c;
      neighbour[c]->BorrowDiag_Bottom = diagonal[c]->BorrowDiag_Bottom = bottom[c];
      // The hundreds have no column to their left, so their neighbour links stay unset. Only the
      // units have a column two places away.
      if (c + 1 <= Hundreds) {
        neighbour[c]->BorrowDiag_Neighbor1 = top[c + 1];
        diagonal[c]->BorrowDiag_NeighborDiag = bottom[c + 1];
        diagonal[c]->BorrowDiag_Neighbor = top[c + 1];
      }
      if (c + 2 <= Hundreds) neighbour[c]->BorrowDiag_Neighbor2 = top[c + 2];
      top[c]->gameObject()->SetActive(true);
    }
    runner.Step();  // everything starts
    Show(minuend, subtrahend);
  }

  // Replaces the digits without rebuilding the scene, so a second call acts as the next exercise.
  // All six displays are initialised before the frame runs, so the glow is decided on complete
  // columns.
  void Show(int minuend, int subtrahend) {
    for (int c = Units; c <= Hundreds; ++c) {
      const int unit = c == Units ? 1 : c == Tens ? 10 : 100;
      // Division comes first, then the remainder: for 503 the tens digit is 503 / 10 = 50, and 50
      // % 10 = 0. A missing hundreds digit becomes 0.
      top[c]->number = minuend / unit % 10;
      bottom[c]->number = subtrahend / unit % 10;
      top[c]->Initialize();
      bottom[c]->Initialize();
    }
    Column(Units);
  }

  void Column(int column) {
    row->current_index = column;
    runner.Step();
  }

  void Tap(int column) {
    runner.TapAt(glm::vec2(top[column]->transform()->position()));
    runner.Step();
  }

  // Ordered units first, the reverse of how the columns look on screen.
  std::vector<bool> Glowing() const {
    return {top[Units]->IsGlowRunning(), top[Tens]->IsGlowRunning(), top[Hundreds]->IsGlowRunning()};
  }

  LetterSlotsManager* row = nullptr;
  FixedNumber* top[3] = {};
  FixedNumber* bottom[3] = {};
  FixedNumberSubtractBorrowNeighbour* neighbour[3] = {};
  FixedNumberSubtractBorrowDiagonal* diagonal[3] = {};
};

// The aids are added before the display here and after it in Build, so both orders are covered. No
// frame is run: the choice must already be made when SetActive returns.
TEST_F(BorrowTest, TheSettingsStyleKeepsOneAidOnEachMinuendDigit) {
  for (int style : {0, 1, 2}) {
    GameSettings::SubstractionsStyle = style;
    engine::GameObject* object = Object("Digit");
    object->SetActive(false);
    auto* keptNeighbour = object->AddComponent<FixedNumberSubtractBorrowNeighbour>();
    auto* keptDiagonal = object->AddComponent<FixedNumberSubtractBorrowDiagonal>();
    object->AddComponent<FixedNumber>();
    object->SetActive(true);
    EXPECT_EQ(keptNeighbour->enabled(), style == 0) << "style " << style;
    EXPECT_EQ(keptDiagonal->enabled(), style != 0) << "style " << style;
  }
  // A display with one aid keeps it, whatever the style.
  GameSettings::SubstractionsStyle = 1;
  engine::GameObject* single = Object("Single");
  single->SetActive(false);
  auto* only = single->AddComponent<FixedNumberSubtractBorrowNeighbour>();
  single->AddComponent<FixedNumber>();
  single->SetActive(true);
  EXPECT_TRUE(only->enabled());
}

// The units need a ten, the tens hold 0 and the hundreds pay: 5 becomes 4, 0 becomes 9 and 3
// counts as 13. The columns then read 13 - 8, 9 - 2 and 4 - 1, giving 375.
TEST_F(BorrowTest, NeighbourStyleBorrowsAcrossTheZero) {
  Build(0, 503, 128);
  EXPECT_EQ(Glowing(), (std::vector<bool>{true, false, false})) << "3 < 8 in the current units column";

  Tap(Tens);  // not its column yet: nothing
  EXPECT_EQ(ShownOf(*top[Tens]), std::vector<std::string>{"digit 0"});

  Tap(Units);
  EXPECT_EQ(ShownOf(*top[Units]), (std::vector<std::string>{"digit 3", "mark 10"}));
  EXPECT_EQ(DrawnOf(*top[Units])[1].position, top[Units]->transform()->position() - glm::vec3(0.75f, 0, 0));
  EXPECT_EQ(ShownOf(*top[Tens]), std::vector<std::string>{"digit 9"}) << "the 0 turns into a red 9";
  EXPECT_EQ(top[Tens]->realNumber, 9);
  EXPECT_EQ(ShownOf(*top[Hundreds]), (std::vector<std::string>{"digit 5", "mark 12"}));
  EXPECT_EQ(top[Hundreds]->realNumber, 4);
  EXPECT_EQ(top[Units]->realNumber, 3) << "the ten is a mark; the answers do not change";
  EXPECT_TRUE(neighbour[Units]->borrowed);
  EXPECT_EQ(top[Units]->transform()->localScale, glm::vec3(1.0f)) << "the glow stops";

  Tap(Units);  // a second tap does nothing
  EXPECT_EQ(ShownOf(*top[Units]).size(), 2u);
  // A repeated borrow would have taken the 4 down to 3.
  EXPECT_EQ(top[Hundreds]->realNumber, 4);

  // 9 > 2 and 4 > 1: the later columns need no borrow.
  Column(Tens);
  EXPECT_EQ(Glowing(), (std::vector<bool>{false, false, false}));
  Column(Hundreds);
  EXPECT_EQ(Glowing(), (std::vector<bool>{false, false, false}));
}

// Adding ten to the minuend's units and one to the subtrahend's tens leaves the difference
// unchanged: 13 - 8, 10 - 3 and 5 - 2 again give 375.
TEST_F(BorrowTest, DiagonalStyleAddsOneBelowTheNextColumn) {
  Build(1, 503, 128);
  EXPECT_FALSE(neighbour[Units]->enabled());
  EXPECT_EQ(Glowing(), (std::vector<bool>{true, false, false}));

  Tap(Units);
  EXPECT_EQ(ShownOf(*top[Units]), (std::vector<std::string>{"digit 3", "mark 10"}));
  EXPECT_EQ(ShownOf(*bottom[Tens]), (std::vector<std::string>{"digit 2", "mark 11"}));
  EXPECT_EQ(bottom[Tens]->realNumber, 3);
  EXPECT_EQ(ShownOf(*top[Tens]), std::vector<std::string>{"digit 0"}) << "the minuend's 0 is left alone";

  Column(Tens);
  // The 0 would be below the plain 2 as well, so it is the realNumber check above that proves the
  // added one.
  EXPECT_EQ(Glowing(), (std::vector<bool>{false, true, false})) << "0 < 3 now";
  Tap(Tens);
  EXPECT_EQ(ShownOf(*top[Tens]), (std::vector<std::string>{"digit 0", "mark 10"}));
  EXPECT_EQ(ShownOf(*bottom[Hundreds]), (std::vector<std::string>{"digit 1", "mark 11"}));
  EXPECT_EQ(bottom[Hundreds]->realNumber, 2);

  Column(Hundreds);
  EXPECT_EQ(top[Hundreds]->transform()->localScale, glm::vec3(1.0f)) << "5 > 2: no glow";
  EXPECT_FALSE(top[Hundreds]->IsGlowRunning());
}

TEST_F(BorrowTest, EqualDigitsNeverGlowAndANewExerciseBorrowsAgain) {
  for (int style : {0, 1}) {
    Build(style, 444, 444);
    for (int c = Units; c <= Hundreds; ++c) {
      Column(c);
      EXPECT_EQ(Glowing(), (std::vector<bool>{false, false, false})) << "style " << style << " column " << c;
    }
    // 2 < 7, so the units must borrow in either style.
    Show(52, 27);
    EXPECT_TRUE(top[Units]->IsGlowRunning()) << "style " << style;
    Tap(Units);
    Show(52, 27);  // the next exercise: the aid is ready again
    // One of these two aids is the disabled one, so in each style the other check is the one that
    // shows the reset.
    EXPECT_FALSE(neighbour[Units]->borrowed);
    EXPECT_FALSE(diagonal[Units]->borrowed);
    EXPECT_TRUE(top[Units]->IsGlowRunning()) << "style " << style;
    // Clears the scene so the next Build doesn't leave two rows and two sets of digits side by
    // side. The loop walks a copy of the roots, since destroying one changes the list.
    for (engine::GameObject* root : std::vector<engine::GameObject*>(runtime().roots()))
      if (root->name != "Main Camera") runtime().DestroyImmediate(root);
  }
}

}  // namespace
}  // namespace penny::testing
