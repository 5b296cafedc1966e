/*
 * Tests the flood fill on small textures, without an engine or canvas. Shapes written as rows of
 * characters show by eye which area is filled: Picture turns rows into a texture and Rows turns
 * the result back, both with the top row first. Separate tests cover fills that must change
 * nothing, starts off the texture, and walls. Finally ReferenceFill, a slow and plain version of
 * the same fill, is run beside FloodFillArea on thousands of random pictures, and the pixels must
 * agree exactly.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "drawing/texture_extension.h"

namespace penny {
namespace {

using engine::Color32;
using engine::Texture;

constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kNavy{29, 53, 87, 255};
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

// The fill read straight off its description: float colours, a first-in first-out queue of
// 16-bit points with duplicates, scans right then left from each point.
void ReferenceFill(Texture& tex, int ax, int ay, glm::vec4 fill, const std::vector<std::uint8_t>& walls) {
  const int w = tex.width(), h = tex.height();
  // The whole fill works on this copy; the texture is written once at the end.
  std::vector<glm::vec4> colors(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) colors[y * w + x] = glm::vec4(tex.GetPixel(x, y)) / 255.0f;
  // A wall reads as a colour no pixel has.
  const glm::vec4 wall(-1.0f);
  for (std::size_t i = 0; i < walls.size(); ++i)
    if (walls[i]) colors[i] = wall;
  // The limit is on the squared distance, so colours up to 0.00001 apart count as equal. One step
  // of an 8-bit channel is about 0.0039, or 0.000015 squared, so two different pixel colours never
  // match.
  const auto same = [](glm::vec4 a, glm::vec4 b) {
    const glm::vec4 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z + d.w * d.w < 1e-10f;
  };
  // Read before anything is painted. If the start were a wall this would be the wall colour and
  // the fill would run along the walls, so callers must not start on one.
  const glm::vec4 ref = colors[ay * w + ax];
  std::deque<TextureExtension::Point> queue;
  queue.push_back({static_cast<std::int16_t>(ax), static_cast<std::int16_t>(ay)});
  // Paints one pixel and queues its matching neighbours above and below. It returns false where
  // the scan has to stop: at another colour, a wall or a pixel already painted. A fill equal to
  // the area's own colour also stops here, at the first pixel.
  const auto visit = [&](int X, int y) {
    glm::vec4& c = colors[y * w + X];
    if (!same(c, ref) || same(c, fill)) return false;
    // Painted before the queue grows, so a point queued twice finds the new colour the second time
    // and the loop comes to an end.
    c = fill;
    if (y + 1 < h) {
      const glm::vec4 up = colors[(y + 1) * w + X];
      if (same(up, ref) && !same(up, fill))
        queue.push_back({static_cast<std::int16_t>(X), static_cast<std::int16_t>(y + 1)});
    }
    if (y >= 1) {
      const glm::vec4 down = colors[(y - 1) * w + X];
      if (same(down, ref) && !same(down, fill))
        queue.push_back({static_cast<std::int16_t>(X), static_cast<std::int16_t>(y - 1)});
    }
    return true;
  };
  while (!queue.empty()) {
    const TextureExtension::Point p = queue.front();
    queue.pop_front();
    for (int X = p.x; X < w && visit(X, p.y); ++X) {
    }
    // Runs even when the point itself was already painted: the point was in the area when it was
    // queued, so its left neighbour still touches the area.
    if (p.x >= 1)
      for (int X = p.x - 1; X >= 0 && visit(X, p.y); --X) {
      }
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * w + x;
      if (i < walls.size() && walls[i]) continue;  // a wall keeps its pixel
      // Pixels the fill did not reach are written too, so turning bytes into floats and back must
      // give the same bytes.
      tex.SetPixel(x, y, TextureExtension::ToColor32(colors[i]));
    }
}

// A picture from rows of characters, top row first: '.' white, '#' navy, 'o' orange.
Texture Picture(const std::vector<std::string>& rows) {
  // The width is that of the first row, so all rows must be equally long.
  const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
  Texture tex(w, h);
  for (int r = 0; r < h; ++r)
    for (int x = 0; x < w; ++x) {
      const char c = rows[r][x];
      // Texture rows count from the bottom, so text row r goes to h - 1 - r; in a six-row picture
      // row 0 lands at y 5.
      tex.SetPixel(x, h - 1 - r, c == '#' ? kNavy : c == 'o' ? Color32(255, 159, 28, 255) : kWhite);
    }
  return tex;
}

std::vector<std::string> Rows(const Texture& tex, Color32 filled) {
  std::vector<std::string> rows;
  for (int y = tex.height() - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < tex.width(); ++x) {
      const Color32 c = tex.GetPixel(x, y);
      // The fill colour is tested first, and whatever is neither navy nor white comes out as an o.
      row += c == filled ? 'R' : c == kNavy ? '#' : c == kWhite ? '.' : 'o';
    }
    rows.push_back(row);
  }
  return rows;
}

struct ShapeCase {
  const char* name;
  std::vector<std::string> picture;
  // In the six-row ring picture, (3, 2) is the fourth string from the top, since 6 - 1 - 2 = 3.
  glm::ivec2 start;  // from the bottom-left
  std::vector<std::string> expected;
};

class FillShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(FillShapeTest, FillsExactlyTheFourConnectedArea) {
  const ShapeCase& c = GetParam();
  Texture tex = Picture(c.picture);
  const engine::TexelRect changed = TextureExtension::FloodFillArea(tex, c.start.x, c.start.y, kRed);
  EXPECT_EQ(Rows(tex, Color32(255, 0, 0, 255)), c.expected);
  // The rectangle reported holds every changed pixel.
  const Texture before = Picture(c.picture);
  for (int y = 0; y < tex.height(); ++y)
    for (int x = 0; x < tex.width(); ++x)
      if (tex.GetPixel(x, y) != before.GetPixel(x, y)) {
        // The far edges are exclusive: x + w and y + h are the first column and row outside. A
        // rectangle that is too small would leave painted pixels out of whatever is redrawn from
        // it.
        EXPECT_TRUE(x >= changed.x && x < changed.x + changed.w && y >= changed.y &&
                    y < changed.y + changed.h);
      }
}

// The corner and diagonal cases have areas meeting only at corners, where paint must not slip
// through; the diagonal leaves a triangle of 1 + 2 + 3 + 4 + 5 = 15 pixels. The spiral makes the
// fill turn back over rows it has already scanned. Names become part of the test names, so they
// keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Shapes, FillShapeTest,
    ::testing::Values(ShapeCase{"inside_a_one_pixel_ring",
                                {"........", ".######.", ".#....#.", ".#....#.", ".######.", "........"},
                                {3, 2},
                                {"........", ".######.", ".#RRRR#.", ".#RRRR#.", ".######.", "........"}},
                      ShapeCase{"outside_the_ring",
                                {"........", ".######.", ".#....#.", ".######.", "........"},
                                {0, 0},
                                {"RRRRRRRR", "R######R", "R#....#R", "R######R", "RRRRRRRR"}},
                      ShapeCase{"not_through_a_corner",
                                {"...#....", "...#....", "####....", "....####", "....#...", "....#..."},
                                {0, 5},
                                {"RRR#....", "RRR#....", "####....", "....####", "....#...", "....#..."}},
                      ShapeCase{"a_diagonal_line_holds_it",
                                {"#.....", ".#....", "..#...", "...#..", "....#.", ".....#"},
                                {0, 0},
                                {"#.....", "R#....", "RR#...", "RRR#..", "RRRR#.", "RRRRR#"}},
                      ShapeCase{
                          "round_a_spiral",
                          {"#######", "......#", "#####.#", "#...#.#", "#.###.#", "#.....#", "#######"},
                          {2, 3},
                          {"#######", "RRRRRR#", "#####R#", "#RRR#R#", "#R###R#", "#RRRRR#", "#######"}},
                      ShapeCase{"a_single_pixel", {"###", "#.#", "###"}, {1, 1}, {"###", "#R#", "###"}}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

TEST(FloodFillAreaTest, TheAreasOwnColourChangesNothing) {
  const std::vector<std::string> picture{"....", ".##.", "...."};
  // The second colour differs by 0.000001, inside the float tolerance. The third is outside it,
  // but 0.999 * 255 = 254.7 rounds to 255, so painting it would write white over white.
  struct Case {
    const char* name;
    glm::vec4 color;
  } cases[] = {{"white", glm::vec4(1.0f)},
               {"within the float tolerance", glm::vec4(1.0f, 1.0f - 1e-6f, 1.0f, 1.0f)},
               {"rounding to white", glm::vec4(1.0f, 0.999f, 1.0f, 1.0f)}};
  for (const Case& c : cases) {
    Texture tex = Picture(picture);
    const std::uint64_t version = tex.version();
    EXPECT_TRUE(TextureExtension::FloodFillArea(tex, 0, 0, c.color).empty()) << c.name;
    EXPECT_EQ(Rows(tex, Color32(255, 0, 0, 255)), picture) << c.name;
    // An unchanged version shows that no pixel was written, not even with its own value.
    EXPECT_EQ(tex.version(), version) << c.name;
  }
}

TEST(FloodFillAreaTest, StartOffTheTextureChangesNothing) {
  Texture tex = Picture({"...", "..."});
  // The texture is 3 by 2, so x 3 and y 2 are the first positions past its edges.
  for (const glm::ivec2 start : {glm::ivec2(-1, 0), glm::ivec2(3, 0), glm::ivec2(0, 2), glm::ivec2(0, -5)})
    EXPECT_TRUE(TextureExtension::FloodFillArea(tex, start.x, start.y, kRed).empty());
  EXPECT_EQ(Rows(tex, Color32(255, 0, 0, 255)), (std::vector<std::string>{"...", "..."}));
}

TEST(FloodFillAreaTest, WallsHoldThePaintAndKeepTheirPixels) {
  Texture tex = Picture({"......", "......", "......"});
  // A wall down the third column.
  std::vector<std::uint8_t> walls(18, 0);
  // Cells are stored row by row from the bottom at y * width + x, one byte for each of the 18
  // pixels.
  for (int y = 0; y < 3; ++y) walls[y * 6 + 2] = 1;
  TextureExtension::FloodFillArea(tex, 0, 1, kRed, walls);
  // The third column holds the paint back and stays white itself, and nothing beyond it is
  // reached.
  EXPECT_EQ(Rows(tex, Color32(255, 0, 0, 255)), (std::vector<std::string>{"RR....", "RR....", "RR...."}));
  // A start on a wall fills nothing.
  EXPECT_TRUE(TextureExtension::FloodFillArea(tex, 2, 0, kRed, walls).empty());
}

// The fast fill against the reference on many random small pictures, pixel for pixel: few
// colours, so areas meet at edges and corners; fills with a palette colour, a colour between
// palette colours, the area's own; now and then a wall pattern.
TEST(FloodFillAreaTest, MatchesTheStraightforwardFillOnRandomPictures) {
  // The seed is fixed and the raw numbers are reduced with a remainder, so every run tests the
  // same pictures and a failing round can be repeated.
  std::mt19937 random(20240611);
  // The last colour is half transparent, so alpha takes part in the comparisons as well.
  const Color32 palette[] = {kWhite, kNavy, Color32(255, 0, 0, 255), Color32(0, 200, 0, 128)};
  const glm::vec4 fills[] = {kRed, glm::vec4(1.0f), glm::vec4(0.5f, 0.25f, 0.125f, 1.0f),
                             glm::vec4(0.0f, 200.0f / 255.0f, 0.0f, 128.0f / 255.0f),
                             glm::vec4(29.0f / 255, 53.0f / 255, 87.0f / 255, 1)};
  for (int round = 0; round < 3000; ++round) {
    // Sizes run from 1 to 14, which includes single rows, single columns and a single pixel.
    const int w = 1 + static_cast<int>(random() % 14), h = 1 + static_cast<int>(random() % 14);
    const int colours = 2 + static_cast<int>(random() % 3);
    Texture fast(w, h), reference(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Color32 c = palette[random() % colours];
        fast.SetPixel(x, y, c);
        reference.SetPixel(x, y, c);
      }
    // Left empty in about three rounds out of four, which stands for no walls at all; otherwise
    // about one cell in five is a wall.
    std::vector<std::uint8_t> walls;
    if (random() % 4 == 0) {
      walls.resize(static_cast<std::size_t>(w) * h);
      for (auto& cell : walls) cell = random() % 5 == 0;
    }
    const int x = static_cast<int>(random() % w), y = static_cast<int>(random() % h);
    const glm::vec4 fill = fills[random() % std::size(fills)];
    if (!walls.empty() && walls[y * w + x]) continue;  // the fast fill leaves a wall start alone
    TextureExtension::FloodFillArea(fast, x, y, fill, walls);
    ReferenceFill(reference, x, y, fill, walls);
    // An assert, so the run stops at the first picture that differs and names its round, size and
    // start.
    ASSERT_EQ(fast.pixels(), reference.pixels())
        << "round " << round << ": " << w << "x" << h << " from (" << x << ", " << y << ")";
  }
}

}  // namespace
}  // namespace penny
