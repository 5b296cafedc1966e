/*
 * Exercises the generator that lays out counting pictures under a parent and grows them from
 * nothing, and the small component that shows one digit from the scene's table. Layout tests call
 * the generator directly and compare world positions in creation order. Growth tests pass a final
 * scale and a duration, then step frames until the pictures reach full size. Both kinds read the
 * generator's sprites list, which the layout tests empty between cases so that only the latest
 * call is compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "arithmetic/numbers/number_sprite_generator.h"
#include "tests/arithmetic/numbers/numbers_fixture.h"

namespace penny::testing {
namespace {

// Gives each test its own generator and parent. The parent stays at the origin unless a test moves
// it, and the row test relies on that.
class NumberSpriteGeneratorTest : public NumbersTest {
 protected:
  NumberSpriteGeneratorTest() {
    generator = Object("Generator")->AddComponent<NumberSpriteGenerator>();
    parent = Object("Pictures");
  }

  // Offsets of the pictures from `centre`, in units of `unit`, in creation order.
  std::vector<glm::vec2> Offsets(glm::vec3 centre, float unit) const {
    // Works from world positions, so the parent's scale doesn't cancel out. With centre x = 2 and
    // unit 1.5, a picture at x = 3.5 has offset 1.
    std::vector<glm::vec2> out;
    for (const auto& picture : generator->sprites) {
      const glm::vec3 at = picture->transform()->position();
      out.push_back(glm::vec2(at - centre) / unit);
    }
    return out;
  }

  static void ExpectOffsets(const std::vector<glm::vec2>& got, const std::vector<glm::vec2>& want,
                            const std::string& what) {
    // A failed ASSERT returns from this helper only, so the caller goes on to its next case. It
    // also keeps the loop from reading past the end of the shorter list.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < want.size(); ++i) {
      EXPECT_NEAR(got[i].x, want[i].x, 1e-4f) << what << ", picture " << i;
      EXPECT_NEAR(got[i].y, want[i].y, 1e-4f) << what << ", picture " << i;
    }
  }

  NumberSpriteGenerator* generator = nullptr;
  engine::GameObject* parent = nullptr;
};

// Fractions of the picture distance for the table below. Thirds aren't exact in floating point,
// which is why offsets are compared with a tolerance.
constexpr float a = 1.0f / 2, b = 1.0f / 3, c = 2.0f / 3, q = 1.0f / 4, r = 3.0f / 4;

TEST_F(NumberSpriteGeneratorTest, DotPatternsInCreationOrderAroundAMovedParent) {
  struct Case {
    int number;
    std::vector<glm::vec2> offsets;
  };
  const std::vector<glm::vec2> nine = {{-1, b}, {-1, -b}, {-b, b}, {-b, -b}, {-c, 0},
                                       {b, b},  {b, -b},  {1, b},  {1, -b}};
  // Ten is nine plus one picture at +2/3, the mirror of nine's lone middle picture at -2/3, so ten
  // is symmetrical where nine is not.
  std::vector<glm::vec2> ten = nine;
  ten.push_back({c, 0});
  // The order of the offsets matters, since pictures are compared by index. Numbers below 1 or
  // above 10 have no pattern and must produce nothing.
  const Case cases[] = {
      {1, {{0, 0}}},
      {2, {{q, 0}, {-q, 0}}},
      {3, {{b, 0}, {0, b}, {-b, 0}}},
      {4, {{q, q}, {-q, q}, {-q, -q}, {q, -q}}},
      {5, {{b, b}, {-b, b}, {-b, -b}, {b, -b}, {0, 0}}},
      {6, {{a, b}, {-a, b}, {0, b}, {0, -b}, {-a, -b}, {a, -b}}},
      // Seven and nine keep their middle picture left of centre.
      {7, {{c, b}, {-c, b}, {0, b}, {0, -b}, {-b, 0}, {-c, -b}, {c, -b}}},
      {8, {{-r, b}, {-r, -b}, {-q, b}, {-q, -b}, {q, b}, {q, -b}, {r, b}, {r, -b}}},
      {9, nine},
      {10, ten},
      {0, {}},
      {11, {}},
      {-3, {}},
  };
  const glm::vec3 centre(2.0f, -1.0f, 0.0f);
  parent->transform()->localPosition = centre;
  // The pattern is laid out along the world's axes, whatever the parent's own scale.
  parent->transform()->localScale = glm::vec3(3.0f);
  const auto apple = Picture("apple");
  for (const Case& each : cases) {
    // Empties only the list. The new pictures are then the only entries, starting at index 0.
    generator->sprites.clear();
    generator->GenerateSprites(each.number, apple, parent->transform(), 1.5f);
    ExpectOffsets(Offsets(centre, 1.5f), each.offsets, "pattern of " + std::to_string(each.number));
    for (const auto& picture : generator->sprites) {
      EXPECT_EQ(picture->sprite, apple);
      EXPECT_EQ(picture->transform()->parent(), parent->transform());
      // Scale zero is the starting point of the growth.
      EXPECT_EQ(picture->transform()->localScale, glm::vec3(0.0f));
    }
  }
}

TEST_F(NumberSpriteGeneratorTest, RowsOfFiveFromTheParentToTheRight) {
  struct Case {
    int number;
    std::vector<glm::vec2> at;  // world positions with distance 1 around the origin
  };
  // Neighbours are half the distance apart. Up to five pictures form one row at the parent's
  // height; with more, the first five move up a quarter and the rest go a quarter below, so 7
  // splits into 5 and 2.
  const Case cases[] = {
      {7, {{0, 0.25f}, {0.5f, 0.25f}, {1, 0.25f}, {1.5f, 0.25f}, {2, 0.25f}, {0, -0.25f}, {0.5f, -0.25f}}},
      {3, {{0, 0}, {0.5f, 0}, {1, 0}}},
      {5, {{0, 0}, {0.5f, 0}, {1, 0}, {1.5f, 0}, {2, 0}}},
      {0, {}},
      {-1, {}},
  };
  for (const Case& each : cases) {
    generator->sprites.clear();
    generator->GenerateSpritesHorizontal(each.number, Picture("cat"), parent->transform(), 1.0f);
    ExpectOffsets(Offsets(glm::vec3(0.0f), 1.0f), each.at, "rows of " + std::to_string(each.number));
  }
  // Twelve: the lower row is as long as it needs to be.
  generator->sprites.clear();
  // The lower row holds 12 - 5 = 7 pictures, so index 11 is its seventh: x = 6 * 0.5 * 2 = 6 and y
  // = -0.25 * 2 = -0.5.
  generator->GenerateSpritesHorizontal(12, Picture("cat"), parent->transform(), 2.0f);
  ASSERT_EQ(generator->sprites.size(), 12u);
  EXPECT_EQ(generator->sprites[11]->transform()->position(), glm::vec3(6.0f, -0.5f, 0.0f));
}

TEST_F(NumberSpriteGeneratorTest, PicturesAreInvisibleForAFrameThenGrowToTheirScale) {
  generator->GenerateSprites(4, Picture("dog"), parent->transform(), 1.0f, false, 0.75f, 0.4f);
  ASSERT_EQ(generator->sprites.size(), 4u);
  auto scale = [&] { return generator->sprites[0]->transform()->localScale.x; };
  EXPECT_EQ(scale(), 0.0f);  // drawn invisible in the frame that builds them
  // Then linear growth by the frame time.
  for (int frame = 1; frame <= 3; ++frame) {
    runner.Step();
    // Each frame adds the same share: the final 0.75 times the frame time over the 0.4 duration.
    // The formula holds only while the growth is still under way.
    EXPECT_NEAR(scale(), 0.75f * frame * engine::HeadlessRunner::kStep / 0.4f, 1e-5f) << "frame " << frame;
  }
  // Enough frames to pass the end of the growth. The exact comparison shows that it stops at the
  // target and doesn't overshoot.
  runner.Step(20);
  for (const auto& picture : generator->sprites)
    EXPECT_EQ(picture->transform()->localScale, glm::vec3(0.75f));
}

TEST_F(NumberSpriteGeneratorTest, ANewBuildReplacesThePicturesAtOnce) {
  generator->GenerateSprites(9, Picture("dog"), parent->transform(), 1.0f, false, 1.0f, 0.4f);
  // Leaves the nine pictures in mid-growth, so the next build has to replace them while they are
  // still changing.
  runner.Step(3);
  Object("Authored", parent);  // everything under the parent goes
  generator->GenerateSprites(2, Picture("cat"), parent->transform(), 1.0f, true, 1.0f, 0.4f);
  // Checked before any frame runs: the nine pictures and the authored child are already gone,
  // leaving only the two new ones.
  EXPECT_EQ(parent->children().size(), 2u);
  ASSERT_EQ(generator->sprites.size(), 2u);
  // The old growth must not disturb these frames, in which the new pictures reach full size.
  runner.Step(20);
  for (const auto& picture : generator->sprites) EXPECT_EQ(picture->transform()->localScale, glm::vec3(1.0f));
}

// Covers a count of zero and a null parent. Frames are run after each call so that a growth
// started with no pictures would also be exercised.
TEST_F(NumberSpriteGeneratorTest, NothingToBuildEndsQuietly) {
  generator->GenerateSprites(0, Picture("dog"), parent->transform(), 1.0f, false, 1.0f, 0.4f);
  runner.Step(2);
  EXPECT_TRUE(generator->sprites.empty());
  EXPECT_TRUE(parent->children().empty());
  generator->GenerateSprites(3, Picture("dog"), nullptr, 1.0f, false, 1.0f, 0.4f);
  runner.Step(2);
  EXPECT_TRUE(generator->sprites.empty());
}

TEST_F(NumberSpriteGeneratorTest, NumberSpriteShowsItsDigitWhenTheSceneHasATable) {
  Digits* table = DigitTable();
  auto* glyph = Object("Seven")->AddComponent<engine::SpriteRenderer>();
  // Number is set after the component is added, so the picture has to be chosen during the step
  // that follows.
  glyph->gameObject()->AddComponent<NumberSprite>()->Number = 7;
  auto* outOfTable = Object("Forty")->AddComponent<engine::SpriteRenderer>();
  outOfTable->gameObject()->AddComponent<NumberSprite>()->Number = 40;
  runner.Step();
  EXPECT_EQ(glyph->sprite, table->DigitsSprites[7]);
  // 40 has no entry in the table, so the renderer keeps no picture.
  EXPECT_EQ(outOfTable->sprite, nullptr);
}

// Only the table is absent here; the number 7 is the same one that gets a picture above.
TEST_F(NumberSpriteGeneratorTest, NumberSpriteWithoutATableShowsNothing) {
  auto* glyph = Object("Seven")->AddComponent<engine::SpriteRenderer>();
  glyph->gameObject()->AddComponent<NumberSprite>()->Number = 7;
  runner.Step();
  EXPECT_EQ(glyph->sprite, nullptr);
}

}  // namespace
}  // namespace penny::testing
