#include "engine/render/sorting_group.h"
#include "tests/engine/render/render_fixture.h"

namespace engine::testing {
namespace {

struct OrderCase {
  const char* name;
  int orderA, orderB;
  float zA, zB;
  Color32 onTop;  // A is red, B green; A comes first in the hierarchy
};

TEST_F(RenderTest, OverlapIsDecidedByOrderThenDepthThenHierarchy) {
  const OrderCase cases[] = {
      {"same order and depth: later in the hierarchy wins", 0, 0, 0, 0, kGreen},
      {"higher sorting order wins", 1, 0, 0, 0, kRed},
      {"nearer the camera wins at the same order", 0, 0, 0, 1, kRed},
      {"sorting order beats depth", 0, 1, -5, 0, kGreen},
      {"negative orders count too", -2, -1, 0, 0, kGreen},
  };
  SpriteRenderer* a = AddSprite("A", SpriteOf(SolidTexture(20, 20, kRed)));
  SpriteRenderer* b = AddSprite("B", SpriteOf(SolidTexture(20, 20, kGreen)), {0.5f, 0.0f, 0.0f});
  for (const OrderCase& c : cases) {
    a->sortingOrder = c.orderA;
    b->sortingOrder = c.orderB;
    a->transform()->localPosition.z = c.zA;
    b->transform()->localPosition.z = c.zB;
    Render();
    EXPECT_TRUE(Near(At({0.0f, 0.0f}), c.onTop)) << c.name;
    // Where they do not overlap each shows whatever the order.
    EXPECT_TRUE(Near(At({-0.8f, 0.0f}), kRed)) << c.name;
    EXPECT_TRUE(Near(At({1.3f, 0.0f}), kGreen)) << c.name;
  }
}

TEST_F(RenderTest, SortingGroupDrawsItsMembersAsOneBlock) {
  // The group (order 0) holds a high-order red sprite over a low-order blue one; a yellow
  // sprite outside it at order 5 goes over the whole group, red sprite included.
  GameObject* group = runtime.CreateGameObject("Group");
  group->AddComponent<SortingGroup>();
  SpriteRenderer* red = AddSprite("Red", SpriteOf(SolidTexture(20, 20, kRed)), {}, group->transform());
  red->sortingOrder = 10;
  SpriteRenderer* blue =
      AddSprite("Blue", SpriteOf(SolidTexture(20, 20, kBlue)), {1, 0, 0}, group->transform());
  blue->sortingOrder = -10;
  SpriteRenderer* yellow = AddSprite("Yellow", SpriteOf(SolidTexture(20, 20, kYellow)), {-1, 0, 0});
  yellow->sortingOrder = 5;
  Render();
  EXPECT_TRUE(Near(At({0.5f, 0.0f}), kRed));      // inside the group, order 10 over -10
  EXPECT_TRUE(Near(At({-0.5f, 0.0f}), kYellow));  // outside order 5 over the group's 0
  EXPECT_TRUE(Near(At({1.5f, 0.0f}), kBlue));

  // Raising the group lifts every member over the yellow sprite.
  group->GetComponent<SortingGroup>()->sortingOrder = 6;
  Render();
  EXPECT_TRUE(Near(At({-0.5f, 0.0f}), kRed));
  // A disabled group stops being a block: members sort on their own orders again.
  group->GetComponent<SortingGroup>()->SetEnabled(false);
  Render();
  EXPECT_TRUE(Near(At({-0.5f, 0.0f}), kRed));  // 10 over 5
  EXPECT_TRUE(Near(At({0.5f, 0.0f}), kRed));
  red->sortingOrder = 0;
  Render();
  EXPECT_TRUE(Near(At({-0.5f, 0.0f}), kYellow));
  EXPECT_TRUE(Near(At({0.5f, 0.0f}), kRed));  // still over blue (-10)
}

}  // namespace
}  // namespace engine::testing
