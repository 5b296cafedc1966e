/*
 * Puts four loose tiles under one DraggableLettersManager and checks how it orders, dresses and
 * moves them. SetUp creates the tiles with shuffled slot indices, hides one, lets a frame pass and
 * calls Initialise, after which owner->childs is in slot order while made keeps the order of
 * creation. The drag tests then lead one tile away with a finger and follow it back home.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "answer_fixture.h"

namespace penny::answer_testing {
namespace {

// Loose letter tiles as the compose pages have them: no tray, no copies.
class OwnerTest : public AnswerTest {
 protected:
  void SetUp() override {
    engine::GameObject* o = rt().CreateGameObject("Tiles");
    owner = o->AddComponent<DraggableLettersManager>();
    // Tiles 0 to 3 stand at x -3, -1, 1 and 3. Sorted by these indices the order is tile 1 (-1),
    // tile 2 (0), tile 3 (1), tile 0 (2).
    const int slotIndices[] = {2, -1, 0, 1};
    for (int i = 0; i < 4; ++i) {
      DraggableLetter* tile = MakeTile(o, "Tile" + std::to_string(i), {-3.0f + 2.0f * i, -2.0f, 0.0f}, 1.2f);
      tile->SlotIndex = slotIndices[i];
      made.push_back(tile);
    }
    made[3]->gameObject()->SetActive(false);
    Step();
    owner->Initialise();
  }
  static std::shared_ptr<engine::Sprite> Letter(const std::string& name) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    return sprite;
  }

  DraggableLettersManager* owner = nullptr;
  std::vector<DraggableLetter*> made;
};

TEST_F(OwnerTest, InitialiseWakesEveryTileInSlotOrder) {
  ASSERT_EQ(owner->childs.size(), 4u);
  EXPECT_EQ(owner->childs[0].get(), made[1]);  // -1
  EXPECT_EQ(owner->childs[1].get(), made[2]);  // 0
  EXPECT_EQ(owner->childs[2].get(), made[3]);  // 1, hidden until now
  EXPECT_EQ(owner->childs[3].get(), made[0]);  // 2
  EXPECT_TRUE(made[3]->gameObject()->activeSelf());
  for (DraggableLetter* tile : made) {
    EXPECT_TRUE(tile->canDrag);
    EXPECT_EQ(tile->GetComponent<engine::SortingGroup>()->sortingOrder, 2);
  }
}

TEST_F(OwnerTest, SetSpriteReplacesATilesPictureAndPlaceWithinRange) {
  owner->SetSprite(1, Letter("a"), 0, 1.4f, {0.1f, 0.2f, 0.3f, 1.0f});
  owner->SetSprite(1, Letter("b"), 3, 1.4f, {0.1f, 0.2f, 0.3f, 1.0f});
  DraggableLetter* tile = owner->childs[1].get();
  // One child after two calls: the second picture takes the place of the first instead of lying on
  // top of it.
  EXPECT_EQ(tile->transform()->childCount(), 1);
  EXPECT_EQ(tile->GetSprite()->name, "b");
  EXPECT_EQ(tile->SlotIndex, 3);
  auto* picture = tile->transform()->GetChild(0);
  EXPECT_FLOAT_EQ(picture->localScale.x, 1.4f);
  EXPECT_EQ(picture->gameObject()->GetComponent<engine::SpriteRenderer>()->color,
            glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
  // Beyond the tiles nothing changes.
  owner->SetSprite(4, Letter("c"), 1, 1.0f, glm::vec4(1.0f));
  // With four tiles, 4 is the first index past the end and -1 the last before the start; both
  // leave the tiles alone.
  owner->SetSprite(-1, Letter("c"), 1, 1.0f, glm::vec4(1.0f));
  for (DraggableLetter* t : made) EXPECT_TRUE(!t->GetSprite() || t->GetSprite()->name != "c");
  EXPECT_EQ(owner->childs[0]->GetSprite(), nullptr);
}

TEST_F(OwnerTest, AHeldTileRisesFollowsTheFingerAndFliesHomeAtItsSpeed) {
  DraggableLetter* tile = made[0];
  const glm::vec2 home = At(tile);
  runner.TouchDownAt(home, 3);
  Step();
  EXPECT_EQ(tile->GetComponent<engine::SortingGroup>()->sortingOrder, 3);
  runner.TouchMoveAt(home + glm::vec2(1.0f, 2.0f), 3);
  Step();
  EXPECT_NEAR(glm::distance(At(tile), home + glm::vec2(1.0f, 2.0f)), 0.0f, 1e-4f);
  runner.TouchMoveAt(home + glm::vec2(3.0f, 4.0f), 3);
  Step();
  runner.TouchUpAt(home + glm::vec2(3.0f, 4.0f), 3);
  Step();
  EXPECT_EQ(tile->GetComponent<engine::SortingGroup>()->sortingOrder, 2);
  // Five units away: a second's flight, untouchable on the way.
  EXPECT_TRUE(tile->IsReturning());
  // The finger let go with the tile (3, 4) from home, a distance of 5. After 0.9 seconds it is
  // still flying, and 0.2 later, at 1.1, it has landed.
  Wait(0.9f);
  EXPECT_TRUE(tile->IsReturning());
  runner.TapAt(At(tile), 4);
  EXPECT_FALSE(tile->dragging);
  Wait(0.2f);
  EXPECT_FALSE(tile->IsReturning());
  EXPECT_NEAR(glm::distance(At(tile), home), 0.0f, 1e-4f);
  EXPECT_TRUE(tile->canDrag);
}

TEST_F(OwnerTest, ATileWhoseFingerVanishesIsLetGo) {
  DraggableLetter* tile = made[0];
  const glm::vec2 home = At(tile);
  runner.TouchDownAt(home, 3);
  Step();
  runner.TouchMoveAt(home + glm::vec2(2.0f, 0.0f), 3);
  Step();
  // Without this, the check for a released tile below would also pass for one that was never
  // picked up.
  ASSERT_TRUE(tile->dragging);
  // The next frames carry no record of finger 3 at all.
  rt().input().Clear();
  Step(2);
  EXPECT_FALSE(tile->dragging);
  // Home is 2 units away, 0.4 seconds at 5 units a second, so one second is enough.
  Wait(1.0f);
  EXPECT_NEAR(glm::distance(At(tile), home), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace penny::answer_testing
