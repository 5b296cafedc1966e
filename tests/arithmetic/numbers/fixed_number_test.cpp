/*
 * Exercises a single number display: its digit layout, listeners, glow, counting pictures and
 * borrow marks. A test sets the public fields, calls Initialize to redraw from them, then reads
 * the holders' children or the summaries from DrawnOf and ShownOf. Initialize is also the reset
 * between exercises: it takes the working value from the number again, drops the marks and lets a
 * stopped glow start again. Marks and glow therefore have to be applied after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "arithmetic/numbers/fixed_number.h"
#include "arithmetic/numbers/number_sprite_generator.h"
#include "engine/core/clock.h"
#include "tests/arithmetic/numbers/numbers_fixture.h"

namespace penny::testing {
namespace {

using FixedNumberTest = NumbersTest;

// One display goes through all the cases, so leftovers from an earlier number would show up in the
// next. The centre is away from the origin to prove that offsets are taken from the display.
TEST_F(FixedNumberTest, DigitLayoutsAroundTheCentre) {
  struct Case {
    int number;
    std::vector<std::pair<int, float>> digits;  // picture and x offset, in creation order
    int realNumber;
  };
  // Digits are created units first, from right to left: 305 gives 5 at +1, 0 at 0 and 3 at -1. Two
  // digits use +1 and -1 and leave the middle empty. Outside 0 to 999 nothing is drawn, yet 1000
  // is still kept as the working value while -1 becomes 0.
  const Case cases[] = {
      {-1, {}, 0},
      {0, {{0, 0.0f}}, 0},
      {7, {{7, 0.0f}}, 7},
      {40, {{0, 1.0f}, {4, -1.0f}}, 40},
      {305, {{5, 1.0f}, {0, 0.0f}, {3, -1.0f}}, 305},
      {999, {{9, 1.0f}, {9, 0.0f}, {9, -1.0f}}, 999},
      {1000, {}, 1000},
  };
  DigitTable();
  const glm::vec3 centre(3.0f, -2.0f, 0.0f);
  FixedNumber* display = Display("Display", centre);
  display->digitColor = {0.1f, 0.2f, 0.3f, 1.0f};
  display->DigitScale = 0.6f;
  for (const Case& each : cases) {
    display->number = each.number;
    display->Initialize();
    const std::string what = "number " + std::to_string(each.number);
    EXPECT_EQ(display->realNumber, each.realNumber) << what;
    const auto drawn = DrawnOf(*display);
    // Must stop the test on a mismatch, as the loop below indexes both lists by the same counter.
    ASSERT_EQ(drawn.size(), each.digits.size()) << what;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      EXPECT_EQ(drawn[i].picture, "digit " + std::to_string(each.digits[i].first)) << what;
      EXPECT_EQ(drawn[i].position, centre + glm::vec3(each.digits[i].second, 0.0f, 0.0f)) << what;
    }
    // Redrawn, never piled up: the holder has only this number's digits.
    EXPECT_EQ(display->DigitsParents->gameObject()->children().size(), each.digits.size()) << what;
  }
  display->number = 28;
  display->Initialize();
  for (engine::GameObject* child : display->DigitsParents->gameObject()->children()) {
    auto* renderer = child->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(child->name, "GenerateSpriteDigit");
    EXPECT_EQ(renderer->color, display->digitColor);
    EXPECT_EQ(child->transform()->localScale, glm::vec3(0.6f));
    EXPECT_EQ(renderer->sortingOrder, 5);  // one above the display's own picture
  }
}

TEST_F(FixedNumberTest, WithoutAHolderOrADigitTableNothingIsDrawn) {
  // Created and initialised before DigitTable is called, because a table in the scene would make
  // this digit appear. The working value is set even though nothing is drawn.
  FixedNumber* noTable = Display("NoTable", {0, 0, 0}, 5);
  noTable->Initialize();
  EXPECT_TRUE(DrawnOf(*noTable).empty());
  EXPECT_EQ(noTable->realNumber, 5);

  DigitTable();
  FixedNumber* noHolder = Display("NoHolder", {0, 0, 0}, 5);
  noHolder->DigitsParents = nullptr;
  noHolder->Initialize();
  EXPECT_EQ(noHolder->GenerateSpriteDigit(3, {0, 0, 0}, glm::vec3(1.0f), glm::vec4(1.0f)), nullptr);
}

TEST_F(FixedNumberTest, InitializeTellsItsListenersEveryTime) {
  DigitTable();
  FixedNumber* display = Display("Display", {0, 0, 0}, 5);
  int told = 0;
  void* sender = nullptr;
  // The lambda writes to locals by reference, so it must not be called after this test body ends.
  display->OnInitialise.Add([&](void* from, const engine::EventArgs&) {
    ++told;
    sender = from;
  });
  display->Initialize();
  // The number hasn't changed, yet the listeners are told again: the event reports the call, not a
  // change.
  display->Initialize();
  EXPECT_EQ(told, 2);
  EXPECT_EQ(sender, display);
}

TEST_F(FixedNumberTest, GlowPulsesTheDisplayAndShowsTheHaloUntilStopped) {
  DigitTable();
  FixedNumber* display = Display("Display", {0, 0, 0}, 3);
  // A starting scale other than 1 shows that the pulse multiplies the authored size and that
  // stopping returns to it.
  display->transform()->localScale = glm::vec3(2.0f);
  auto* halo = Object("Halo", display->gameObject())->AddComponent<engine::SpriteRenderer>();
  halo->color = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
  display->GlowSprite = halo;
  display->Initialize();

  display->Glow();
  EXPECT_TRUE(display->isGlowing);
  EXPECT_EQ(display->originalScale, glm::vec3(2.0f));
  EXPECT_EQ(halo->color, glm::vec4(1.0f, 1.0f, 1.0f, 0.5f));
  for (int frame = 0; frame < 12; ++frame) {
    runner.Step();
    // The clock is read after the step, so the expected value belongs to the frame just run. The
    // scale swings between 1.9 and 2.1, five per cent either side of 2.
    const float expected = 2.0f * (1.0f + 0.05f * std::sin(5.0f * engine::Time::time()));
    EXPECT_NEAR(display->transform()->localScale.x, expected, 1e-5f) << "frame " << frame;
  }
  display->Glow();  // a second call starts no second pulse
  runner.Step();

  display->StopGlow();
  // Compared exactly, because the remembered scale is put back. Had the second Glow remembered a
  // size in mid-pulse, this would be slightly off 2.
  EXPECT_EQ(display->transform()->localScale, glm::vec3(2.0f));
  EXPECT_EQ(halo->color.a, 0.0f);
  // Further frames show that no pulse is still running and writing the scale.
  runner.Step(3);
  EXPECT_EQ(display->transform()->localScale, glm::vec3(2.0f));

  // Stopped for this exercise: only the next Initialize lets it glow again.
  display->Glow();
  runner.Step(3);
  EXPECT_EQ(display->transform()->localScale, glm::vec3(2.0f));
  display->Initialize();
  EXPECT_FALSE(display->isGlowing);
  display->Glow();
  runner.Step(3);
  EXPECT_NE(display->transform()->localScale, glm::vec3(2.0f));
}

// No glow has remembered a scale yet, so restoring one here would overwrite the authored 1.5.
TEST_F(FixedNumberTest, StopGlowBeforeAnyGlowLeavesTheScaleAlone) {
  FixedNumber* display = Display("Display", {0, 0, 0}, 3);
  display->transform()->localScale = glm::vec3(1.5f);
  display->StopGlow();
  display->Initialize();
  EXPECT_EQ(display->transform()->localScale, glm::vec3(1.5f));
}

TEST_F(FixedNumberTest, CountingPicturesNeedAPictureAGeneratorAndASceneList) {
  DigitTable();
  FixedNumber* display = Display("Display", {0, 0, 0}, 4);
  display->gameObject()->AddComponent<NumberSpriteGenerator>();
  const auto apple = Picture("apple");
  // Counts afresh on each call, since every Initialize may change the holder's children.
  auto pictures = [&] { return display->SpritesParents->gameObject()->children().size(); };

  display->Initialize(apple);
  EXPECT_EQ(pictures(), 0u) << "no SpritesList in the scene";

  CountingPictures();
  display->Initialize(apple);
  EXPECT_EQ(pictures(), 4u);
  display->number = 6;
  display->DrawSpritesHorizontal = true;
  display->Initialize(apple);
  // Six and not ten: the four earlier pictures are gone.
  EXPECT_EQ(pictures(), 6u);
  // Pictures start at scale zero, so they need these frames to reach SpriteScale.
  runner.Step(20);
  for (engine::GameObject* picture : display->SpritesParents->gameObject()->children())
    EXPECT_EQ(picture->transform()->localScale, glm::vec3(display->SpriteScale));

  // Six pictures are still there before this call, so it also shows that old ones are removed when
  // none replace them.
  display->Initialize();
  EXPECT_EQ(pictures(), 0u) << "no picture given";
  display->DrawSprites = false;
  display->Initialize(apple);
  EXPECT_EQ(pictures(), 0u) << "DrawSprites off";
}

// Only x changes sign. Starting from 0.5 shows that the size is kept and not reset to 1.
TEST_F(FixedNumberTest, FilpSpritesParentsMirrorsThePictures) {
  FixedNumber* display = Display("Display", {0, 0, 0}, 4);
  display->SpritesParents->localScale = {0.5f, 0.5f, 1.0f};
  display->FilpSpritesParents();
  EXPECT_EQ(display->SpritesParents->localScale, glm::vec3(-0.5f, 0.5f, 1.0f));
}

TEST_F(FixedNumberTest, BorrowMarksChangeTheWorkingValueAndDrawInRed) {
  DigitTable();
  const glm::vec3 centre(1.0f, 1.0f, 0.0f);
  FixedNumber* display = Display("Display", centre, 5);
  display->Initialize();

  display->Remove1();
  display->Append10();
  // Remove1 takes 5 to 4 and Append10 leaves it there, as the ten is only a mark. Add1 then brings
  // it back to 5.
  EXPECT_EQ(display->realNumber, 4);
  EXPECT_TRUE(display->removed1);
  EXPECT_TRUE(display->added10);
  EXPECT_FALSE(display->added1);
  display->Add1();
  EXPECT_EQ(display->realNumber, 5);
  EXPECT_TRUE(display->added1);

  // The digit comes first, then the marks in the order of the calls. Each call adds a picture and
  // leaves the digit in place.
  const auto drawn = DrawnOf(*display);
  ASSERT_EQ(drawn.size(), 4u);
  EXPECT_EQ(drawn[1].picture, "mark 12");
  EXPECT_EQ(drawn[1].position, centre + glm::vec3(0.15f, 0.2f, 0.0f));
  EXPECT_EQ(drawn[2].picture, "mark 10");
  EXPECT_EQ(drawn[2].position, centre + glm::vec3(-1.0f, 0.0f, 0.0f));
  EXPECT_EQ(drawn[3].picture, "mark 11");
  // Starts at 1 because child 0 is the digit itself, which isn't part of the red check.
  for (std::size_t i = 1; i < drawn.size(); ++i)
    EXPECT_EQ(
        display->DigitsParents->gameObject()->children()[i]->GetComponent<engine::SpriteRenderer>()->color,
        glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));

  // A new exercise forgets the marks.
  display->Initialize();
  EXPECT_EQ(display->realNumber, 5);
  EXPECT_FALSE(display->added1 || display->removed1 || display->added10);
  EXPECT_EQ(ShownOf(*display), std::vector<std::string>{"digit 5"});
}

// Unlike the other marks, this one swaps the digit's picture, so a single picture remains. It
// counts as having given one away: a 0 that received ten and lent one is 9.
TEST_F(FixedNumberTest, SetNineReplacesTheZero) {
  DigitTable();
  FixedNumber* display = Display("Display", {0, 0, 0}, 0);
  display->Initialize();
  display->Set9();
  EXPECT_EQ(display->realNumber, 9);
  EXPECT_TRUE(display->removed1);
  EXPECT_EQ(ShownOf(*display), std::vector<std::string>{"digit 9"});
}

// Without the mark pictures each of the four calls must do nothing at all, so value and flags
// never disagree with what is drawn. That includes Set9, although it ends up showing a digit.
TEST_F(FixedNumberTest, MarksNeedTheWholeTable) {
  DigitTable(/*marks=*/false);
  FixedNumber* display = Display("Display", {0, 0, 0}, 5);
  display->Initialize();
  display->Add1();
  display->Remove1();
  display->Set9();
  display->Append10();
  EXPECT_EQ(display->realNumber, 5);
  EXPECT_FALSE(display->added1 || display->removed1 || display->added10);
  EXPECT_EQ(ShownOf(*display), std::vector<std::string>{"digit 5"});
}

}  // namespace
}  // namespace penny::testing
