/*
 * Plays the number guessing page headlessly: a number is asked by counted pictures, answered on
 * digit cards, then spoken before the page moves on. Build lays out the digit table, the pictures
 * and the card row and lets the first deal settle, so every test starts with it. Tests deal by
 * GoNext, or by setting gameIndex and calling GenerateGame, and read the recorder to learn when a
 * digit was spoken.
 */
#include "games/number_guess_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "arithmetic/numbers/number_sprite_generator.h"
#include "records/digits.h"
#include "tests/games/games_fixture.h"

namespace penny {
namespace {

class NumberGuessTest : public GamesTest {
 protected:
  void Build(int cards) {
    auto* table = Object("Digits")->AddComponent<Digits>();
    // The index in both lists is the digit itself; Shown and the sound checks rely on that.
    for (int d = 0; d < 10; ++d) {
      table->DigitsSprites.push_back(Picture("digit " + std::to_string(d)));
      table->DigitsAudio.push_back(Clip("say " + std::to_string(d)));
    }
    digits = table;
    Object("Pictures")->AddComponent<SpritesList>()->sprites = {Picture("apple"), Picture("star")};

    engine::GameObject* pageObject = Object("Page");
    pageObject->AddComponent<engine::AudioSource>()->playOnAwake = false;
    pictures = Object("Counted", pageObject);
    pictures->transform()->localPosition = {0.0f, 2.0f, 0.0f};
    Object("Generator", pageObject)->AddComponent<NumberSpriteGenerator>();
    row = CardRow(pageObject, cards);
    page = pageObject->AddComponent<NumberGuessManager>();
    page->spiteParentTransform = pictures->transform();
    runner.Step(3);
    Wait(0.6f);
  }

  // Card(true) gives the first card with the asked number, Card(false) the first with another;
  // null if there is none.
  LetterSlot* Card(bool right) {
    for (const auto& slot : page->letterSlots)
      if ((slot->NumberValue == page->number) == right) return slot.get();
    return nullptr;
  }
  // The digit a card shows, by its picture; -1 for none.
  int Shown(const LetterSlot& card) {
    const auto sprite = card.GetSprite();
    for (int d = 0; d < 10; ++d)
      if (sprite && sprite == digits->DigitsSprites[d]) return d;
    return -1;
  }

  Digits* digits = nullptr;
  engine::GameObject* pictures = nullptr;
  WordGuessLetterSlotManager* row = nullptr;
  NumberGuessManager* page = nullptr;
};

TEST_F(NumberGuessTest, EachNumberComesOnceWithFourDistinctDigitCardsOneOfThemRight) {
  Build(4);
  // A sorted copy, so the page keeps its own order.
  std::vector<int> sorted = page->numbers;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  std::set<int> asked;
  for (int n = 0; n < 10; ++n) {
    asked.insert(page->number);
    std::set<int> shown;
    for (const auto& card : page->letterSlots) {
      EXPECT_EQ(Shown(*card), card->NumberValue);
      shown.insert(card->NumberValue);
    }
    EXPECT_EQ(shown.size(), 4u);
    EXPECT_TRUE(shown.count(page->number));
    page->GoNext();
  }
  EXPECT_EQ(asked.size(), 10u);
  // Ten steps from index 0 wrap round to 0 again.
  EXPECT_EQ(page->gameIndex, 0);
}

TEST_F(NumberGuessTest, TheCountedPicturesSproutAndZeroShowsNone) {
  Build(4);
  for (int n = 0; n < 10; ++n) {
    // Sets the index directly so that every number is dealt, 0 included, without answering any.
    page->gameIndex = n;
    page->GenerateGame();
    Wait(0.5f);
    EXPECT_EQ(static_cast<int>(pictures->children().size()), page->number) << page->number;
  }
  // Looks up where 0 landed in the page's order; the list holds each digit once, so it is found.
  page->gameIndex =
      static_cast<int>(std::find(page->numbers.begin(), page->numbers.end(), 0) - page->numbers.begin());
  page->GenerateGame();
  Wait(0.5f);
  EXPECT_TRUE(pictures->children().empty());
  LetterSlot* zero = Card(true);
  ASSERT_NE(zero, nullptr);
  EXPECT_EQ(zero->NumberValue, 0);
  Press(zero);
  EXPECT_TRUE(page->GameFinished);
}

TEST_F(NumberGuessTest, ARightCardSaysTheNumberAndMovesOnWrongOnesOnlyFlash) {
  Build(4);
  LetterSlot* wrong = Card(false);
  Press(wrong);
  EXPECT_FALSE(page->GameFinished);
  Wait(0.6f);
  EXPECT_EQ(wrong->Status(), LetterBorderStatus::Error);

  const int asked = page->number;
  Press(Card(true));
  ASSERT_TRUE(page->GameFinished);
  // The delay is measured from here, after the tap's own frames, hence the tolerance of 0.1 s
  // around 0.7 s.
  const float pressed = Now();
  Press(wrong);  // ignored now
  Wait(0.9f);
  const std::vector<float> said = PlaysOf(digits->DigitsAudio[asked]);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NEAR(said[0] - pressed, 0.7f, 0.1f);
  // 0.9 + 4.2 = 5.1 s after the press, when the page has moved on.
  Wait(4.2f);
  EXPECT_EQ(page->gameIndex, 1);
  EXPECT_FALSE(page->GameFinished);
}

TEST_F(NumberGuessTest, PreviousOnTheFirstNumberGoesToTheTenth) {
  Build(4);
  page->GoPrevious();
  EXPECT_EQ(page->gameIndex, 9);
  EXPECT_EQ(page->number, page->numbers[9]);
}

TEST_F(NumberGuessTest, NextBeforeTheNumberIsSaidSilencesIt) {
  Build(4);
  const int asked = page->number;
  Press(Card(true));
  // 0.3 s is before the number is due at about 0.7 s, and 0.3 + 1.0 = 1.3 s is well after it, so a
  // clip left pending would be recorded.
  Wait(0.3f);
  page->GoNext();
  Wait(1.0f);
  EXPECT_EQ(PlaysOf(digits->DigitsAudio[asked]), std::vector<float>{});
}

}  // namespace
}  // namespace penny
