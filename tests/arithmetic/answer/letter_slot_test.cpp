/*
 * Drives a single LetterSlot through its digit display, the flight of a carried ten, its status
 * pops, its sounds and its resets. The fixture builds the slot and its carry place under one
 * holder, steps the engine once and only then initialises the slot. A pop or a flight runs over
 * several steps, so the tests make a request, check what holds at once, advance with Step or Wait
 * and check again. Status, PendingStatus, colour and scale are compared separately because they do
 * not change at the same moment.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "answer_fixture.h"

namespace penny::answer_testing {
namespace {

class SlotTest : public AnswerTest {
 protected:
  // A lone slot with a carry place three units up and two to the left.
  void SetUp() override {
    engine::GameObject* holder = rt().CreateGameObject("Holder");
    slot = MakeSlot(holder, 1, {0.0f, 0.0f, 0.0f});
    carry = Child(holder, "Carry");
    carry->transform()->localPosition = {-2.0f, 3.0f, 0.0f};
    slot->carryPosition = carry;
    Step();
    slot->Initialise();
  }

  struct Shown {
    std::string sprite;
    float x;
  };
  // Reads the digits back from the renderers under SpritesParent, in the order the search returns
  // them, which the tests expect to be units first. A renderer without a sprite still yields an
  // entry with an empty name, so it counts towards the size instead of going unnoticed.
  std::vector<Shown> ShownDigits() {
    std::vector<Shown> out;
    for (auto* r : slot->SpritesParent->GetComponentsInChildren<engine::SpriteRenderer>(true))
      out.push_back({r->sprite ? r->sprite->name : "", r->transform()->localPosition.x});
    return out;
  }

  LetterSlot* slot = nullptr;
  engine::GameObject* carry = nullptr;
};

// One digit sits in the middle, two sit DigitDistance to either side: 10 puts digit0 at +d and
// digit1 at -d. Values outside 0 to 99 show nothing. The cases share one slot, so 100 coming after
// 99 also proves that the old digits are taken away.
TEST_F(SlotTest, GenerateDigitLaysOutOneOrTwoDigits) {
  struct Case {
    int value;
    std::vector<std::string> sprites;  // units first
    std::vector<float> xs;
  };
  // Taken from the slot, so the expected places follow a change of the spacing.
  const float d = slot->DigitDistance;
  const std::vector<Case> cases = {
      {0, {"digit0"}, {0.0f}},
      {7, {"digit7"}, {0.0f}},
      {10, {"digit0", "digit1"}, {d, -d}},
      {99, {"digit9", "digit9"}, {d, -d}},
      {100, {}, {}},
      {-1, {}, {}},
  };
  for (const Case& c : cases) {
    slot->NumberValue = c.value;
    slot->GenerateDigit();
    const auto shown = ShownDigits();
    // Must stop the test on a mismatch, since the loop below uses the index of a shown digit to
    // read the expected lists.
    ASSERT_EQ(shown.size(), c.sprites.size()) << c.value;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(shown[i].sprite, c.sprites[i]) << c.value;
      EXPECT_FLOAT_EQ(shown[i].x, c.xs[i]) << c.value;
    }
  }
  // What is shown is one above the slot and takes the slot's look.
  slot->NumberValue = 3;
  slot->GenerateDigit();
  auto* shown = slot->SpritesParent->GetComponentInChildren<engine::SpriteRenderer>();
  EXPECT_EQ(shown->sortingOrder, 2);
  EXPECT_FLOAT_EQ(shown->transform()->localScale.x, slot->DigitScale);
  EXPECT_EQ(slot->GetSprite()->name, "digit3");
}

// With 7 there is no ten, so the carry place stays empty. With 14 the slot keeps digit4 and digit1
// becomes a child of the carry place at once, before any step has moved it there.
TEST_F(SlotTest, SplitKeepsTheUnitsAndFliesTheTensToTheCarryPlace) {
  slot->NumberValue = 7;
  slot->GenerateDigitSplit();
  EXPECT_EQ(ShownDigits().size(), 1u);
  EXPECT_EQ(carry->transform()->childCount(), 0);

  slot->NumberValue = 14;
  slot->GenerateDigitSplit();
  const auto shown = ShownDigits();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].sprite, "digit4");
  ASSERT_EQ(carry->transform()->childCount(), 1);
  engine::Transform* one = carry->transform()->GetChild(0);
  EXPECT_EQ(one->gameObject()->GetComponent<engine::SpriteRenderer>()->sprite->name, "digit1");

  // Halfway through the flight it is between the slot and the carry place, and shrinking.
  Step(6);
  // The scale must lie strictly between both ends, which fails if the digit jumps to its goal or
  // has not begun to shrink. The distance check does the same for its position.
  EXPECT_GT(one->localScale.x, slot->Carryscale);
  EXPECT_LT(one->localScale.x, slot->DigitScale);
  EXPECT_GT(glm::distance(At(one), At(carry->transform())), 0.1f);
  // 0.4 s: exactly at the carry place at the carry scale.
  Step(7);
  EXPECT_NEAR(glm::distance(At(one), At(carry->transform())), 0.0f, 1e-5f);
  EXPECT_FLOAT_EQ(one->localScale.x, slot->Carryscale);

  // The next exercise takes the carried digit away.
  slot->Initialise();
  // The carried digit hangs under the carry place and not under SpritesParent, so both places have
  // to be checked after a reset.
  EXPECT_EQ(carry->transform()->childCount(), 0);
  EXPECT_TRUE(ShownDigits().empty());
}

// A requested status stays pending until its pop ends, and Status keeps the old value meanwhile. A
// request for the status already held is ignored, except for Error, which pops again so that a
// second wrong answer is visible.
TEST_F(SlotTest, PopsChangeTheStatusAtTheirEndAndOnlyErrorRepops) {
  EXPECT_EQ(slot->Status(), LetterBorderStatus::Disabled);
  slot->PopToIdle();
  EXPECT_TRUE(slot->StatusPending());
  // A running pop swallows another request (the sound still plays).
  slot->PopToError();
  EXPECT_EQ(PlaysOf("error"), 1);
  // In the middle of the pop the colour is already the new one and the slot is enlarged, while
  // Status still says Disabled. Code that reads Status alone would miss the change under way.
  Wait(0.25f);
  EXPECT_EQ(slot->Status(), LetterBorderStatus::Disabled);
  EXPECT_EQ(slot->spr->color, kIdleColour);
  EXPECT_GT(slot->transform()->localScale.x, 1.0f);
  // Together with the wait before it this makes 0.6 s, by which time the pop is over and the scale
  // is back at exactly 1.
  Wait(0.35f);
  EXPECT_EQ(slot->Status(), LetterBorderStatus::Idle);
  EXPECT_FALSE(slot->StatusPending());
  EXPECT_FLOAT_EQ(slot->transform()->localScale.x, 1.0f);

  slot->PopToIdle();  // already idle: no pop
  EXPECT_FALSE(slot->StatusPending());
  slot->PopToError();
  Wait(0.6f);
  EXPECT_EQ(slot->Status(), LetterBorderStatus::Error);
  slot->PopToError();  // error again pops again
  EXPECT_TRUE(slot->StatusPending());
  Wait(0.6f);
  EXPECT_EQ(slot->Status(), LetterBorderStatus::Error);
  EXPECT_EQ(slot->spr->color, kErrorColour);
}

// An answer taken while the slot still pops to current or flashes a wrong one shows as right, and
// nothing asked for after it takes its place.
TEST_F(SlotTest, ACorrectPopTakesOverARunningPopAndHoldsOn) {
  struct Case {
    // Used only to label failures; the flag below chooses the pop.
    const char* running;
    bool error;
  };
  const std::vector<Case> cases = {{"idle", false}, {"error", true}};
  for (const Case& c : cases) {
    // Clears the Correct status left by the previous case, so that each one starts from Disabled.
    slot->Initialise();
    if (c.error)
      slot->PopToError();
    else
      slot->PopToIdle();
    // Long enough for the pop to be under way but not finished; the assertion after it makes sure
    // that a running pop is what gets taken over.
    Step(4);
    ASSERT_TRUE(slot->StatusPending()) << c.running;
    slot->PopToCorect();
    // The pending status switches in the call itself, before any step.
    EXPECT_EQ(slot->PendingStatus(), LetterBorderStatus::Correct) << c.running;
    Step(2);
    EXPECT_EQ(slot->spr->color, kCorrectColour) << c.running;
    // Neither request may replace the pending Correct, or a filled slot would end up shown as
    // wrong or waiting.
    slot->PopToError();
    slot->PopToIdle();
    EXPECT_EQ(slot->PendingStatus(), LetterBorderStatus::Correct) << c.running;
    Wait(0.6f);
    EXPECT_EQ(slot->Status(), LetterBorderStatus::Correct) << c.running;
    EXPECT_FALSE(slot->StatusPending()) << c.running;
    EXPECT_EQ(slot->spr->color, kCorrectColour) << c.running;
    EXPECT_FLOAT_EQ(slot->transform()->localScale.x, 1.0f) << c.running;
  }
}

TEST_F(SlotTest, PopSoundsRiseFromSlotToSlotAndFollowTheEffectsVolume) {
  GameSettings::EffectsVolume = 0.5f;
  struct Case {
    char pop;  // c, e, i
    int index;
    const char* clip;
    float volume;
    float pitch;
  };
  const std::vector<Case> cases = {
      {'c', 0, "correct", 0.5f, 1.0f}, {'c', 1, "correct", 0.5f, 1.06f}, {'c', 2, "correct", 0.5f, 1.12f},
      {'e', 2, "error", 0.5f, 1.0f},   {'i', 2, "idle", 0.25f, 1.0f},
  };
  // No time passes between the cases, so later requests meet a pop that is still running. Each
  // must start its sound all the same, and the newest play of the clip is the one examined.
  for (const Case& c : cases) {
    slot->Index = c.index;
    if (c.pop == 'c') slot->PopToCorect();
    if (c.pop == 'e') slot->PopToError();
    if (c.pop == 'i') slot->PopToIdle();
    const auto* play = LastPlayOf(c.clip);
    ASSERT_NE(play, nullptr) << c.clip;
    EXPECT_FLOAT_EQ(play->request.volume, c.volume) << c.clip << " " << c.index;
    EXPECT_FLOAT_EQ(play->request.pitch, c.pitch) << c.clip << " " << c.index;
  }
}

TEST_F(SlotTest, InitialiseDropsAPopOfTheLastExercise) {
  slot->PopToCorect();
  Step(3);
  slot->Initialise();
  // Longer than a whole pop, so a pop that had survived the reset would have set Correct by now.
  Wait(0.7f);
  EXPECT_EQ(slot->Status(), LetterBorderStatus::Disabled);
  EXPECT_FALSE(slot->CanAcceptDrop());
}

// Unlike a pop, this takes effect in the call itself and clears the pending status. The wait then
// shows that the stopped pop neither sets Error later nor leaves the slot enlarged.
TEST_F(SlotTest, ForceDisabledStopsAPopAtOnce) {
  slot->PopToError();
  Step(2);
  slot->ForceDisabled();
  EXPECT_EQ(slot->Status(), LetterBorderStatus::Disabled);
  EXPECT_FALSE(slot->StatusPending());
  Wait(0.7f);
  EXPECT_EQ(slot->Status(), LetterBorderStatus::Disabled);
  EXPECT_FLOAT_EQ(slot->transform()->localScale.x, 1.0f);
}

}  // namespace
}  // namespace penny::answer_testing
