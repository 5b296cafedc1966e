/*
 * Checks a row of picture cards: which slots it gathers and in what order, how it hands out
 * pictures, and how a tap on a card reaches the listener. SetUp makes the slots first, hides one,
 * adds the row component and its listener, and then steps once, after which letterSlots is filled.
 * The tests use `made` for the order of creation and `letterSlots` for the order by Index, and the
 * two differ on purpose.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "answer_fixture.h"
#include "arithmetic/answer/word_guess_letter_slot_manager.h"

namespace penny::answer_testing {
namespace {

// Four cards made in the order 2, 0, 1, 0 of their Index, with a hidden fifth.
class CardRowTest : public AnswerTest {
 protected:
  void SetUp() override {
    engine::GameObject* o = rt().CreateGameObject("Cards");
    const int indices[] = {2, 0, 1, 0};
    // The cards stand 3 apart, at x -4.5, -1.5, 1.5 and 4.5, so the tap at x -3 further down falls
    // midway between the first two.
    for (int i = 0; i < 4; ++i) made.push_back(MakeSlot(o, indices[i], {-4.5f + 3.0f * i, 0.0f, 0.0f}));
    // Both cards have Index 0, so only their names can show which of them comes first.
    made[1]->gameObject()->name = "first zero";
    made[3]->gameObject()->name = "second zero";
    hidden = MakeSlot(o, 3, {0.0f, 3.0f, 0.0f});
    hidden->gameObject()->SetActive(false);
    cards = o->AddComponent<WordGuessLetterSlotManager>();
    cards->SpriteScale = 2.5f;
    cards->SpriteColor = {0.2f, 0.3f, 0.4f, 1.0f};
    cards->OnPressLetterSlot.Add(
        std::function<void(LetterSlot*)>([this](LetterSlot* s) { pressed.push_back(s); }));
    Step();
  }
  static std::shared_ptr<engine::Sprite> Picture(const std::string& name) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    return sprite;
  }

  WordGuessLetterSlotManager* cards = nullptr;
  std::vector<LetterSlot*> made;
  LetterSlot* hidden = nullptr;
  std::vector<LetterSlot*> pressed;
};

// The sort has to be stable: the indexes 2, 0, 1, 0 become 0, 0, 1, 2 with the two zeros still in
// the order they were made. The inactive card with Index 3 is left out.
TEST_F(CardRowTest, GathersTheActiveCardsByIndexKeepingTiesInOrder) {
  std::vector<std::string> names;
  for (auto& slot : cards->letterSlots) names.push_back(slot->gameObject()->name);
  EXPECT_EQ(names, (std::vector<std::string>{"first zero", "second zero", "Slot1", "Slot2"}));
}

TEST_F(CardRowTest, InitializeLaysThePicturesInOrderAndPopsEveryCardToIdle) {
  // This card comes third in the row, so finding "sun" there later proves that an earlier picture
  // is replaced.
  made[2]->GenerateSprite(Picture("old"));
  cards->Initialize({Picture("cat"), Picture("dog"), Picture("sun")});
  ASSERT_EQ(cards->letterSlots.size(), 4u);
  EXPECT_EQ(cards->letterSlots[0]->GetSprite()->name, "cat");
  EXPECT_EQ(cards->letterSlots[1]->GetSprite()->name, "dog");
  EXPECT_EQ(cards->letterSlots[2]->GetSprite()->name, "sun");
  EXPECT_EQ(cards->letterSlots[3]->GetSprite(), nullptr);  // beyond the list: emptied, no new picture
  auto* shown = cards->letterSlots[0]->SpritesParent->GetComponentInChildren<engine::SpriteRenderer>();
  EXPECT_FLOAT_EQ(shown->transform()->localScale.x, 2.5f);
  EXPECT_EQ(shown->color, cards->SpriteColor);
  for (auto& slot : cards->letterSlots) EXPECT_TRUE(slot->StatusPending());
  Wait(0.6f);
  for (auto& slot : cards->letterSlots) EXPECT_EQ(slot->Status(), LetterBorderStatus::Idle);
  EXPECT_EQ(hidden->GetSprite(), nullptr);

  // Without a list the row only empties its cards and disables them; no pop to Idle follows.
  cards->Initialize();
  for (auto& slot : cards->letterSlots) EXPECT_EQ(slot->Status(), LetterBorderStatus::Disabled);
  EXPECT_EQ(cards->letterSlots[0]->GetSprite(), nullptr);
}

TEST_F(CardRowTest, APressedCardIsReportedWithItself) {
  cards->Initialize({Picture("cat")});
  runner.TapAt(At(made[2]));
  ASSERT_EQ(pressed.size(), 1u);
  // The listener receives the very slot that was tapped, not its place in the row.
  EXPECT_EQ(pressed[0], made[2]);
  // Presses go on while a card pops; the page decides what they mean.
  made[2]->PopToError();
  runner.TapAt(At(made[0]));
  ASSERT_EQ(pressed.size(), 2u);
  EXPECT_EQ(pressed[1], made[0]);
  // Between the cards nothing is pressed.
  runner.TapAt({-3.0f, 0.0f});
  EXPECT_EQ(pressed.size(), 2u);
}

// The loose slot has its own parent without a row component, so its tap must not reach the
// listener of the card row.
TEST_F(CardRowTest, ASlotOutsideACardRowIgnoresPresses) {
  LetterSlot* loose = MakeSlot(rt().CreateGameObject("Loose"), 0, {0.0f, -3.0f, 0.0f});
  Step();
  runner.TapAt(At(loose));
  EXPECT_TRUE(pressed.empty());
  // And a row with no listener raises nothing.
  cards->OnPressLetterSlot.Clear();
  runner.TapAt(At(made[0]));
  EXPECT_TRUE(pressed.empty());
}

}  // namespace
}  // namespace penny::answer_testing
