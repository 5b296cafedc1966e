/*
 * Samples Random::Range for integers and floats after seeding the shared static state with
 * InitState. The fixed seeds make the loops repeatable, so a bound that holds once holds on each
 * run.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace engine {
namespace {

TEST(RandomTest, IntegerRangesExcludeTheUpperBound) {
  Random::InitState(3);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = Random::Range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    seen.insert(v);
  }
  // From -2 up to but not including 3 there are five integers, so the 2000 draws must reach both
  // -2 and 2.
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(Random::Range(4, 4), 4) << "an empty range gives its lower bound";
  EXPECT_EQ(Random::Range(4, 1), 4);
  // With a 32-bit int this width is 4294967295, more than a signed int can hold.
  const int wide = Random::Range(INT_MIN, INT_MAX);
  EXPECT_LT(wide, INT_MAX);
}

TEST(RandomTest, FloatRangesStayWithinBothEnds) {
  Random::InitState(5);
  float lo = 1.0f, hi = 0.0f;
  for (int i = 0; i < 5000; ++i) {
    const float v = Random::Range(0.0f, 1.0f);
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_LT(lo, 0.01f);
  EXPECT_GT(hi, 0.99f);
  EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
  auto draw = [] {
    std::vector<int> out;
    for (int i = 0; i < 20; ++i) out.push_back(Random::Range(0, 1000));
    return out;
  };
  Random::InitState(42);
  const std::vector<int> first = draw();
  Random::InitState(42);
  EXPECT_EQ(draw(), first);
}

}  // namespace
}  // namespace engine
