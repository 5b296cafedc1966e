#include "tracing/pages/counting_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

#include <glm/glm.hpp>

#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/headless/headless_runner.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

namespace penny {
namespace {

// A die's pips: as many as the count, each in its own cell of the 3 x 3 grid, and the same
// pattern turned half round (a die reads the same either way up).
TEST(DicePattern, ShowsEachCountAsADieDoes) {
  for (int count = 0; count <= 9; ++count) {
    SCOPED_TRACE(count);
    const std::vector<glm::ivec2> cells = DicePattern(count);
    EXPECT_EQ(static_cast<int>(cells.size()), count);
    std::set<std::pair<int, int>> seen, turned;
    for (const glm::ivec2& c : cells) {
      EXPECT_TRUE(glm::all(glm::lessThanEqual(glm::abs(c), glm::ivec2(1))));
      seen.insert({c.x, c.y});
      turned.insert({-c.x, -c.y});
    }
    EXPECT_EQ(seen.size(), cells.size()) << "one picture a cell";
    EXPECT_EQ(seen, turned);
    // Odd counts have the middle pip, even ones do not.
    EXPECT_EQ(seen.count({0, 0}), static_cast<std::size_t>(count % 2));
  }
  EXPECT_TRUE(DicePattern(-1).empty());
  EXPECT_TRUE(DicePattern(10).empty());
}

class CountingPicturesTest : public ::testing::Test {
 protected:
  CountingPicturesTest() {
    runner.platform().SetQuiet(true);
    spot = runner.runtime().CreateGameObject("Clipart")->transform();
    spot->localPosition = {5.0f, 2.0f, 0.0f};
    spot->localScale = {4.0f, 4.0f, 1.0f};
    picture->texture = std::make_shared<engine::Texture>(40, 20);
    picture->rect = {0.0f, 0.0f, 40.0f, 20.0f};
    picture->pivot = {20.0f, 10.0f};
  }

  std::vector<engine::SpriteRenderer*> Shown() const {
    std::vector<engine::SpriteRenderer*> out;
    for (int i = 0; i < spot->childCount(); ++i)
      out.push_back(spot->GetChild(i)->gameObject()->GetComponent<engine::SpriteRenderer>());
    return out;
  }

  engine::HeadlessRunner runner{{1280, 720}, PENNY_TEST_FIXTURES};
  engine::Transform* spot = nullptr;
  std::shared_ptr<engine::Sprite> picture = std::make_shared<engine::Sprite>();
};

// Five pictures 1.2 units apart and 0.8 across, in world units though the spot is scaled by 4;
// asked again, the spot holds the new count only.
TEST_F(CountingPicturesTest, LaysThePicturesOutInWorldUnitsAndReplacesThem) {
  ShowCountingPictures(*spot, picture, 5, 1.2f, 0.8f, 6);
  const std::vector<engine::SpriteRenderer*> shown = Shown();
  ASSERT_EQ(shown.size(), 5u);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    ASSERT_NE(shown[i], nullptr);
    EXPECT_EQ(shown[i]->sprite, picture);
    EXPECT_EQ(shown[i]->sortingOrder, 6);
    const glm::vec2 offset = (glm::vec2(shown[i]->transform()->position()) - glm::vec2(5.0f, 2.0f)) / 1.2f;
    const glm::vec2 cell = glm::vec2(DicePattern(5)[i]);
    EXPECT_NEAR(offset.x, cell.x, 1e-4f);
    EXPECT_NEAR(offset.y, cell.y, 1e-4f);
    EXPECT_NEAR(shown[i]->bounds().size().x, 0.8f, 1e-4f) << "the longer side";
    EXPECT_NEAR(shown[i]->bounds().size().y, 0.4f, 1e-4f);
  }
  ShowCountingPictures(*spot, picture, 2, 1.2f, 0.8f, 6);
  EXPECT_EQ(Shown().size(), 2u);
}

TEST_F(CountingPicturesTest, NothingForZeroANumberNoDieShowsOrNoPicture) {
  ShowCountingPictures(*spot, picture, 3, 1.0f, 1.0f, 0);
  const std::pair<int, std::shared_ptr<engine::Sprite>> cases[] = {
      {0, picture}, {12, picture}, {3, nullptr}, {3, std::make_shared<engine::Sprite>()}};
  for (const auto& [count, shown] : cases) {
    ShowCountingPictures(*spot, shown, count, 1.0f, 1.0f, 0);
    EXPECT_TRUE(Shown().empty()) << count;
  }
}

}  // namespace
}  // namespace penny
