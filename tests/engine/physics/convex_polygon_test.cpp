/*
 * Checks two separate tests of polygon points. CheckConvexPolygon judges an outline and returns a
 * message, empty when the outline is fine; UsableWorldPolygon answers yes or no for points at
 * world size. The first accepts a square with sides of 0.0001, while the second refuses points
 * 0.001 apart.
 */
#include "engine/physics/convex_polygon.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

struct OutlineCase {
  const char* outline;
  std::vector<glm::vec2> points;
  // Matched as a substring, so the full wording may change around it.
  const char* problem;  // part of the message; "" when the outline is fine
};

TEST(CheckConvexPolygon, AcceptsConvexOutlinesAndNamesWhatIsWrongWithOthers) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<glm::vec2> octagon, nonagon, pentagram;
  // The steps are 45 degrees for the octagon, 40 for the nonagon and 144 for the star. The star
  // turns the same way at every corner but goes round twice (5 x 144 = 720), so comparing turn
  // directions alone would not expose it.
  for (int i = 0; i < 8; ++i) octagon.push_back({std::cos(i * 0.785398f), std::sin(i * 0.785398f)});
  for (int i = 0; i < 9; ++i) nonagon.push_back({std::cos(i * 0.698132f), std::sin(i * 0.698132f)});
  for (int i = 0; i < 5; ++i) pentagram.push_back({std::cos(i * 2.513274f), std::sin(i * 2.513274f)});
  const std::vector<OutlineCase> cases = {
      {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, ""},
      {"clockwise triangle", {{0, 0}, {0, 1}, {1, 0}}, ""},
      {"a corner in the middle of an edge", {{0, 0}, {0.5f, 0}, {1, 0}, {1, 1}, {0, 1}}, ""},
      {"eight corners", octagon, ""},
      {"tiny square", {{0, 0}, {1e-4f, 0}, {1e-4f, 1e-4f}, {0, 1e-4f}}, ""},
      {"two points", {{0, 0}, {1, 1}}, "needs at least 3"},
      {"nine corners", nonagon, "at most 8"},
      {"a corner twice", {{0, 0}, {1, 0}, {1, 0}, {0, 1}}, "same place"},
      {"points on a line", {{0, 0}, {1, 1}, {2, 2}}, "one line"},
      {"all at one place", {{1, 1}, {1, 1}, {1, 1}}, "one place"},
      {"dented", {{0, 0}, {2, 0}, {1, 0.5f}, {2, 2}, {0, 2}}, "not convex"},
      {"bow tie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, "not convex"},
      {"spike back along an edge", {{0, 0}, {2, 0}, {1, 0}, {1, 1}}, "not convex"},
      {"five-pointed star", pentagram, "crosses itself"},
      {"not a number", {{0, 0}, {1, nan}, {0, 1}}, "finite"},
  };
  for (const OutlineCase& c : cases) {
    SCOPED_TRACE(c.outline);
    const std::string problem = CheckConvexPolygon(c.points);
    // A search for empty text succeeds in any string, so the good outlines need an exact
    // comparison with the empty message.
    if (std::string(c.problem).empty())
      EXPECT_EQ(problem, "");
    else
      EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
  }
}

TEST(UsableWorldPolygon, RefusesWhatBox2DWouldMergeOrFindFlat) {
  EXPECT_TRUE(UsableWorldPolygon(std::vector<glm::vec2>{{0, 0}, {0.1f, 0}, {0, 0.1f}}));
  EXPECT_FALSE(UsableWorldPolygon(std::vector<glm::vec2>{{0, 0}, {0.001f, 0}, {0, 0.1f}}));
  // The corners are at least a unit apart, so distance is not the trouble: the triangle is 0.00001
  // high and its area is about 0.000005.
  EXPECT_FALSE(UsableWorldPolygon(std::vector<glm::vec2>{{0, 0}, {1, 0}, {2, 0.00001f}}));
  EXPECT_FALSE(UsableWorldPolygon(std::vector<glm::vec2>{{0, 0}, {0, 0}, {0, 0}, {0, 0}}));
}

}  // namespace
}  // namespace engine
