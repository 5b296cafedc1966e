#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "answer_fixture.h"

namespace penny::answer_testing {
namespace {

// A row of slots with loose tiles (an owner without copies, as on the compose pages) below it.
class RowTest : public AnswerTest {
 protected:
  void Build(int slots) {
    row = MakeRow(slots, {0.0f, 1.0f, 0.0f});
    engine::GameObject* tiles = rt().CreateGameObject("Tiles");
    owner = tiles->AddComponent<DraggableLettersManager>();
    for (int i = 0; i < 4; ++i) {
      DraggableLetter* tile =
          MakeTile(tiles, "Tile" + std::to_string(i), {-3.0f + 2.0f * i, -2.5f, 0.0f}, 1.2f);
      tile->NumberValue = i + 1;
      this->tiles.push_back(tile);
    }
    row->OnActivateNextSlot.Add(std::function<void(int, int, DraggableLetter*)>(
        [this](int from, int to, DraggableLetter* tile) { accepted.emplace_back(from, to, tile); }));
    row->OnGameComplete.Add(std::function<void(int)>([this](int x) { completed.push_back(x); }));
    Step();
    row->Initialise(true);
    for (std::size_t i = 0; i < row->slots.size(); ++i) row->slots[i]->NumberValue = static_cast<int>(i) + 2;
  }
  // Drops `tile` by dragging it from its place onto `slot` and lets go.
  void DropOn(DraggableLetter* tile, LetterSlot* slot) { Drag(At(tile), At(slot)); }

  LetterSlotsManager* row = nullptr;
  DraggableLettersManager* owner = nullptr;
  std::vector<DraggableLetter*> tiles;
  std::vector<std::tuple<int, int, DraggableLetter*>> accepted;
  std::vector<int> completed;
};

TEST_F(RowTest, RightTileDuringTheIdlePopGoesBackQuietlyThenFillsTheSlot) {
  Build(2);
  const PenFace* faceBefore = FaceObject();
  ASSERT_TRUE(row->slots[0]->StatusPending());  // slot 0 still pops to idle and reports Disabled
  const glm::vec2 home = At(tiles[1]);
  runner.TouchDownAt(home, 3);
  Step();
  runner.TouchMoveAt(At(row->slots[0]), 3);
  Step();
  runner.TouchUpAt(At(row->slots[0]), 3);
  Step();
  EXPECT_TRUE(accepted.empty());
  EXPECT_EQ(PlaysOf("error"), 0);
  EXPECT_EQ(FaceObject(), faceBefore);
  EXPECT_TRUE(tiles[1]->IsReturning());
  EXPECT_FALSE(tiles[1]->canDrag);
  Wait(0.8f);
  EXPECT_NEAR(glm::distance(At(tiles[1]), home), 0.0f, 1e-4f);
  EXPECT_TRUE(tiles[1]->canDrag);

  // Now current: the same tile (value 2) is taken, reported and moved out of view.
  ASSERT_EQ(row->slots[0]->Status(), LetterBorderStatus::Idle);
  DropOn(tiles[1], row->slots[0]);
  ASSERT_EQ(accepted.size(), 1u);
  EXPECT_EQ(accepted[0], std::make_tuple(0, 1, tiles[1]));
  EXPECT_EQ(Face(), PenFaceType::Good);
  EXPECT_FLOAT_EQ(tiles[1]->transform()->position().y, 100.0f);
  EXPECT_EQ(row->current_index, 1);
  Wait(0.6f);
  EXPECT_EQ(row->slots[0]->Status(), LetterBorderStatus::Correct);
  EXPECT_EQ(row->slots[1]->Status(), LetterBorderStatus::Idle);
  // The filled slot refuses tiles without an error pop.
  DropOn(tiles[2], row->slots[0]);
  EXPECT_EQ(accepted.size(), 1u);
  EXPECT_EQ(PlaysOf("error"), 0);
}

TEST_F(RowTest, WrongTileErrorsAndRepopsThenTheRightOneFills) {
  Build(1);
  Wait(0.6f);
  DropOn(tiles[3], row->slots[0]);  // value 4, slot wants 2
  EXPECT_EQ(Face(), PenFaceType::Bad);
  EXPECT_EQ(PlaysOf("error"), 1);
  EXPECT_TRUE(tiles[3]->IsReturning());
  Wait(0.6f);
  EXPECT_EQ(row->slots[0]->Status(), LetterBorderStatus::Error);
  Wait(1.0f);
  DropOn(tiles[0], row->slots[0]);  // value 1: wrong again on an Error slot
  EXPECT_EQ(PlaysOf("error"), 2);
  EXPECT_TRUE(row->slots[0]->StatusPending());
  Wait(0.6f);
  DropOn(tiles[1], row->slots[0]);
  ASSERT_EQ(accepted.size(), 1u);
  EXPECT_EQ(completed, std::vector<int>{0});
  Wait(0.6f);
  EXPECT_EQ(row->slots[0]->Status(), LetterBorderStatus::Correct);
}

// The right tile straight after a wrong one, while the slot still flashes it: the slot is filled
// and shows right, and while it pops to right it takes no second tile.
TEST_F(RowTest, RightTileDuringTheErrorPopFillsTheSlotAndShowsItRight) {
  Build(2);
  Wait(0.6f);
  // Value 3 would fit place 0 too; value 4 is wrong there (it wants 2).
  tiles[2]->SlotIndexes = {0};
  Drag(At(tiles[3]), At(row->slots[0]), 2);
  ASSERT_EQ(row->slots[0]->PendingStatus(), LetterBorderStatus::Error);
  Drag(At(tiles[1]), At(row->slots[0]), 2);
  ASSERT_EQ(accepted.size(), 1u);
  EXPECT_EQ(row->slots[0]->PendingStatus(), LetterBorderStatus::Correct);
  Drag(At(tiles[2]), At(row->slots[0]), 2);
  EXPECT_EQ(accepted.size(), 1u);
  EXPECT_EQ(row->current_index, 1);
  EXPECT_EQ(PlaysOf("error"), 1);
  Wait(0.6f);
  EXPECT_EQ(row->slots[0]->Status(), LetterBorderStatus::Correct);
  EXPECT_EQ(row->slots[0]->spr->color, kCorrectColour);
  EXPECT_EQ(row->slots[1]->Status(), LetterBorderStatus::Idle);
}

TEST_F(RowTest, TilesMatchBySlotIndexByValueOrByTheirExtraPlaces) {
  Build(3);
  Wait(0.6f);
  struct Case {
    int slotIndex;
    int numberValue;
    std::vector<int> extra;
    int slot;
    bool match;
  };
  // Slot i expects the value i + 2.
  const std::vector<Case> cases = {
      {-1, 2, {}, 0, true}, {-1, 3, {}, 0, false}, {2, 9, {}, 2, true},
      {2, 2, {}, 0, false}, {2, 9, {0}, 0, true},  {-1, 7, {1}, 1, true},
  };
  for (const Case& c : cases) {
    LetterSlot* slot = row->slots[c.slot];
    slot->ApplyStatus(LetterBorderStatus::Idle, slot->IdleStatusDetails);
    accepted.clear();
    DraggableLetter* tile = tiles[0];
    tile->SlotIndex = c.slotIndex;
    tile->NumberValue = c.numberValue;
    tile->SlotIndexes = c.extra;
    row->OnDrop(slot, tile, false);
    EXPECT_EQ(accepted.size(), c.match ? 1u : 0u) << c.slotIndex << " " << c.numberValue << " on " << c.slot;
    owner->Initialise();
    row->current_index = 0;
    Wait(0.6f);
  }
}

TEST_F(RowTest, CompletesOnceAfterTheLastActiveSlot) {
  Build(3);
  rowSlots[2]->gameObject()->SetActive(false);
  row->Initialise(true);
  EXPECT_EQ(row->slots.size(), 3u);  // gathered, yet never waited for
  row->Initialise(false);
  EXPECT_EQ(row->slots.size(), 2u);
  for (std::size_t i = 0; i < row->slots.size(); ++i) row->slots[i]->NumberValue = static_cast<int>(i) + 2;
  Wait(0.6f);
  DropOn(tiles[1], row->slots[0]);
  EXPECT_TRUE(completed.empty());
  Wait(0.6f);
  DropOn(tiles[2], row->slots[1]);
  EXPECT_EQ(completed, std::vector<int>{0});
  EXPECT_EQ(accepted.size(), 2u);
  EXPECT_EQ(std::get<0>(accepted[1]), 1);
  EXPECT_EQ(std::get<1>(accepted[1]), 2);
}

TEST_F(RowTest, InitialiseEmptiesEverySlotAndPutsTheTilesBack) {
  Build(2);
  Wait(0.6f);
  DropOn(tiles[1], row->slots[0]);
  row->slots[0]->GenerateDigit();
  row->Initialise(true);
  EXPECT_EQ(row->current_index, 0);
  EXPECT_EQ(row->slots[0]->GetSprite(), nullptr);
  EXPECT_EQ(row->slots[0]->Status(), LetterBorderStatus::Disabled);
  EXPECT_TRUE(row->slots[0]->StatusPending());  // popping to idle again
  EXPECT_NEAR(tiles[1]->transform()->position().y, -2.5f, 1e-4f);
  EXPECT_EQ(Face(), PenFaceType::Idle);
}

TEST_F(RowTest, NearestSlotWinsTheEarlierOnATie) {
  Build(2);
  float d = 0.0f;
  // Halfway between slot 0 (x 0) and slot 1 (x -2).
  EXPECT_EQ(row->GetNearist({-1.0f, 1.0f, 0.0f}, d), row->slots[0].get());
  EXPECT_FLOAT_EQ(d, 1.0f);
  EXPECT_EQ(row->GetNearist({-1.6f, 1.0f, 0.0f}, d), row->slots[1].get());
}

}  // namespace
}  // namespace penny::answer_testing
