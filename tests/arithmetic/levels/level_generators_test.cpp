/*
 * Checks the exercise generators against rules that must hold for whatever is drawn, and against
 * fixed examples. FillCouples makes the list of couples for a level, ExerciseOf turns one couple
 * into displayed numbers and expected slot values, and DrawExercise makes an exercise directly for
 * levels that keep no list. The random sources are passed in through LevelDraws, so a test can
 * replay a list from its seed or script the draws. The table of promises drives the broad check
 * over many seeds; the later tests pin down exact sets, proportions and layouts.
 */
#include <algorithm>
#include <deque>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "arithmetic/levels/couple.h"
#include "arithmetic/levels/level_generators.h"
#include "arithmetic/levels/number_game_type.h"

namespace penny {
namespace {

// Both sources from seeded generators of their own, so a seed replays a whole list.
class SeededDraws : public LevelDraws {
 public:
  // The second seed is derived from the first, so one number fixes both sources while they start
  // from different seeds: 1 gives 1 and 7920. The arithmetic is unsigned, so a large seed wraps
  // around without harm.
  explicit SeededDraws(std::uint32_t seed) : r_(seed), g_(seed * 7919u + 1u) {}
  int r(int a, int b) override { return r_.Next(a, b); }
  int g(int a, int b) override { return g_.Next(a, b); }

 private:
  PageRandom r_;
  PageRandom g_;
};

// r answers from a script, g from a seeded generator.
class ScriptedDraws : public LevelDraws {
 public:
  explicit ScriptedDraws(std::deque<int> rs) : rs_(std::move(rs)) {}
  // Hands out the scripted values in order and checks each against the range asked for, with `b`
  // excluded; when both bounds are equal only that value fits. An exhausted script fails the test
  // but returns the lower bound, so the code under test can still finish.
  int r(int a, int b) override {
    EXPECT_FALSE(rs_.empty()) << "more r draws than scripted";
    if (rs_.empty()) return a;
    const int v = rs_.front();
    rs_.pop_front();
    EXPECT_TRUE(v >= a && (v < b || (a == b && v == a))) << v << " outside [" << a << ", " << b << ")";
    return v;
  }
  int g(int a, int b) override { return g_.Next(a, b); }

 private:
  std::deque<int> rs_;
  // A fixed seed keeps the unscripted source the same in each run.
  PageRandom g_{5};
};

constexpr std::uint32_t kSeeds = 40;

// Looks for a mirrored pair such as {3, 7} and {7, 3} without using RemoveDuplicates, so the two
// can be checked against each other. All pairs are collected first, because the mirror may stand
// later in the list.
bool HasBothOrders(const std::vector<couple>& list) {
  std::set<std::pair<int, int>> seen;
  for (const couple& c : list) seen.insert({c.number1, c.number2});
  for (const couple& c : list) {
    // A pair of equal numbers is its own mirror and would otherwise be reported at once.
    if (c.number1 != c.number2 && seen.count({c.number2, c.number1})) return true;
  }
  return false;
}

TEST(Couple, SwitcheTextAndComparer) {
  couple c(3, 7);
  EXPECT_EQ(c.ToString(), "3,7");
  c.Switche();
  EXPECT_EQ(c, couple(7, 3));
  EXPECT_EQ(couplef(2.5f, 1.0f).ToString(), "2.5,1");
  coupleComparer eq;
  EXPECT_TRUE(eq.Equals({3, 7}, {7, 3}));
  EXPECT_TRUE(eq.Equals({3, 7}, {3, 7}));
  EXPECT_FALSE(eq.Equals({3, 7}, {3, 8}));
  // Couples that compare equal must hash alike, or a hashed container would treat {3, 7} and {7,
  // 3} as different.
  EXPECT_EQ(eq.GetHashCode({3, 7}), eq.GetHashCode({7, 3}));
}

// Order within a couple does not count, so {2, 1} goes as a repeat of {1, 2}, and the first one
// stays as it was written.
TEST(Couple, RemoveDuplicatesKeepsTheFirstOfEachPairInOrder) {
  std::vector<couple> list = {{1, 2}, {3, 4}, {2, 1}, {5, 5}, {4, 3}, {5, 5}, {0, 9}};
  RemoveDuplicates(list);
  EXPECT_EQ(list, (std::vector<couple>{{1, 2}, {3, 4}, {5, 5}, {0, 9}}));
}

TEST(NumberGameTypeNames, RoundTripAndRejectOthers) {
  for (int i = 0; i < kNumberGameTypeCount; ++i) {
    const auto type = static_cast<NumberGameType>(i);
    EXPECT_EQ(NumberGameTypeFromName(NumberGameTypeName(type)), type);
    // Catches an info table whose entries are out of step with the enum.
    EXPECT_EQ(InfoOf(type).type, type);
  }
  EXPECT_EQ(NumberGameTypeName(NumberGameType::Div_Level3), "Div_Level3");
  // A value outside the enum gives an empty name, and the lookup by name is case-sensitive:
  // "Add_Level1" is not "Add_level1".
  EXPECT_EQ(NumberGameTypeName(static_cast<NumberGameType>(23)), "");
  EXPECT_FALSE(NumberGameTypeFromName("Add_Level1").has_value());
}

// What every listed exercise of a level must satisfy, whatever the draws.
struct LevelPromise {
  NumberGameType type;
  int minSize, maxSize;  // list size after de-duplication
  bool noBothOrders;     // duplicates removed
  // A plain function pointer, so the lambdas in the table cannot capture anything and judge only
  // the couple and the exercise made from it.
  bool (*ok)(const couple&, const LevelExercise&);
};

bool SingleDigitSlots(const LevelExercise& e) {
  return std::all_of(e.values.begin(), e.values.end(), [](int v) { return v >= 0 && v <= 9; });
}

// The meaning of a couple depends on the level, so the rules cannot be copied from one to another.
// Sub_level1 and Sub_level2 hold the number to take away first, the later subtraction levels hold
// it second. Div_Level1 and Div_Level2 start with the dividend, Div_Level3 with the quotient.
const LevelPromise kPromises[] = {
    {NumberGameType::Add_level1, 35, 35, true,
     [](const couple& c, const LevelExercise& e) {
       return c.number1 + c.number2 <= 10 && e.numbers == std::vector<int>{c.number1, c.number2} &&
              e.values[0] == c.number1 + c.number2;
     }},
    {NumberGameType::Add_level1b, 35, 35, true,
     [](const couple& c, const LevelExercise& e) {
       return e.numbers == std::vector<int>{c.number1, c.number1 + c.number2} && e.values[0] == c.number2;
     }},
    {NumberGameType::Add_level2, 25, 25, true,
     [](const couple& c, const LevelExercise& e) {
       // Two single digits reach at most 9 + 9 = 18, and there are 25 such pairs with a sum of at
       // least 10 when order is ignored.
       return c.number1 + c.number2 >= 10 && c.number1 <= 9 && c.number2 <= 9 && e.values[0] <= 18;
     }},
    {NumberGameType::Add_level2b, 55, 55, true,
     [](const couple& c, const LevelExercise& e) { return e.numbers[1] == c.number1 + c.number2; }},
    {NumberGameType::Add_level3, 20, 301, true,
     [](const couple& c, const LevelExercise& e) {
       // No carry anywhere, first operand two-digit and the larger.
       return c.number1 >= 10 && c.number1 >= c.number2 && SingleDigitSlots(e) &&
              e.values[0] + 10 * e.values[1] == c.number1 + c.number2;
     }},
    {NumberGameType::Add_level4, 20, 301, true,
     [](const couple& c, const LevelExercise& e) {
       // The units slot holds the whole column sum and the tens slot the final tens with the carry
       // added: 9 + 9 gives 18 and 1.
       const int s = c.number1 + c.number2;
       return s >= 18 && s <= 98 && c.number2 >= 1 && e.values[0] == c.number1 % 10 + c.number2 % 10 &&
              e.values[1] == s / 10;
     }},
    {NumberGameType::Add_level5, 20, 301, true,
     [](const couple& c, const LevelExercise& e) {
       // The lower slots keep their carry, so it is cut off with % 10 before the sum is rebuilt.
       // For 456 + 278 the slots are 14, 13 and 7, giving 4 + 30 + 700 = 734. The tens may reach
       // 19, from 9 + 9 plus a carry of 1.
       const int s = c.number1 + c.number2;
       return s >= 100 && s <= 998 && e.values[0] % 10 + 10 * (e.values[1] % 10) + 100 * e.values[2] == s &&
              e.values[0] <= 18 && e.values[1] <= 19 && e.values[2] <= 9;
     }},
    {NumberGameType::Comp_level1, 20, 66, true,
     [](const couple& c, const LevelExercise& e) {
       // The upper size is the number of unordered pairs: 0 to 10 gives 11 * 12 / 2 = 66, and 0 to
       // 20 in the next level gives 21 * 22 / 2 = 231.
       return c.number1 <= 10 && c.number2 <= 10 && e.values[0] == ComparisonCode(c.number1, c.number2);
     }},
    {NumberGameType::Comp_level2, 60, 231, true,
     [](const couple& c, const LevelExercise&) { return c.number1 <= 20 && c.number2 <= 20; }},
    {NumberGameType::Sub_level1, 85, 85, false,
     [](const couple& c, const LevelExercise& e) {
       // The whole set has 85 couples: 0 can be taken from 13 numbers, 1 from 12, and so on down
       // to 9 from 4.
       return c.number1 <= c.number2 && c.number1 <= 9 && c.number2 <= 12 &&
              e.numbers == std::vector<int>{c.number2, c.number1} && e.values[0] == c.number2 - c.number1;
     }},
    {NumberGameType::Sub_level2, 45, 80, false,
     [](const couple& c, const LevelExercise& e) {
       return c.number1 <= 14 && c.number2 >= 10 && c.number2 <= 18 && e.values[0] >= 0 && e.values[0] <= 9;
     }},
    {NumberGameType::Sub_level3, 201, 201, false,
     [](const couple& c, const LevelExercise& e) {
       // No column borrows: each digit of the subtrahend is at most the one above it.
       return c.number2 != 0 && c.number1 - c.number2 >= 6 && c.number2 % 10 <= c.number1 % 10 &&
              c.number2 / 10 <= c.number1 / 10 && e.values[0] + 10 * e.values[1] == c.number1 - c.number2;
     }},
    {NumberGameType::Sub_level4, 20, 201, true,
     [](const couple& c, const LevelExercise& e) {
       // Borrowing is already worked out in the slots, so they hold the digits of the result,
       // units first: 52 - 27 gives 5 and 2.
       return c.number1 > c.number2 && c.number1 <= 99 && SingleDigitSlots(e) &&
              e.values[0] + 10 * e.values[1] == c.number1 - c.number2;
     }},
    {NumberGameType::Sub_level5, 20, 201, true,
     [](const couple& c, const LevelExercise& e) {
       return c.number1 > c.number2 && c.number1 >= 100 && c.number1 <= 999 && SingleDigitSlots(e) &&
              e.values[0] + 10 * e.values[1] + 100 * e.values[2] == c.number1 - c.number2;
     }},
    {NumberGameType::Mult_Level1, 11, 20, true,
     [](const couple& c, const LevelExercise& e) {
       return e.values[0] == c.number1 * c.number2 && e.values[0] <= 18;
     }},
    {NumberGameType::Mult_Level2, 47, 56, true,
     [](const couple& c, const LevelExercise& e) {
       return e.values[0] == c.number1 * c.number2 && e.values[0] <= 99;
     }},
    {NumberGameType::Mult_Level3, 60, 60, true,
     [](const couple& c, const LevelExercise& e) {
       return e.numbers == std::vector<int>{c.number1, c.number1 * c.number2} && e.values[0] == c.number2 &&
              c.number2 <= 11;
     }},
    {NumberGameType::Div_Level1, 10, 400, true,
     [](const couple& c, const LevelExercise& e) {
       return c.number2 >= 1 && c.number2 <= 4 && c.number1 % c.number2 == 0 && e.values[0] <= 6 &&
              e.values[0] * c.number2 == c.number1;
     }},
    {NumberGameType::Div_Level2, 10, 400, true,
     [](const couple& c, const LevelExercise& e) {
       return c.number2 >= 1 && c.number2 <= 9 && c.number1 <= 99 && e.values[0] * c.number2 == c.number1 &&
              e.values[0] <= 12;
     }},
    {NumberGameType::Div_Level3, 10, 400, true,
     [](const couple& c, const LevelExercise& e) {
       // The couple is quotient and divisor, and the dividend on display is their product, which
       // makes the division come out even by construction.
       return c.number2 >= 1 && e.numbers[0] == c.number1 * c.number2 && e.numbers[0] <= 99 &&
              e.values[0] == c.number1 && e.values[0] <= 12;
     }},
};

TEST(LevelLists, SizesOrdersAndExercisesOverManySeeds) {
  for (const LevelPromise& p : kPromises) {
    const LevelInfo& info = InfoOf(p.type);
    SCOPED_TRACE(std::string(NumberGameTypeName(p.type)));
    for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) {
      // Made anew for each seed, so a failure can be replayed from the level and seed in its
      // message.
      SeededDraws draws(seed);
      const std::vector<couple> list = FillCouples(p.type, draws);
      ASSERT_GE(static_cast<int>(list.size()), p.minSize) << "seed " << seed;
      ASSERT_LE(static_cast<int>(list.size()), p.maxSize) << "seed " << seed;
      if (p.noBothOrders) {
        EXPECT_FALSE(HasBothOrders(list)) << "seed " << seed;
        // Removing duplicates from a copy must change nothing, which also rules out exact repeats
        // that the check for mirrored pairs does not see.
        std::vector<couple> again = list;
        RemoveDuplicates(again);
        EXPECT_EQ(again.size(), list.size()) << "seed " << seed;
      }
      for (const couple& c : list) {
        const LevelExercise e = ExerciseOf(p.type, c);
        ASSERT_EQ(static_cast<int>(e.numbers.size()), info.displays) << c.ToString();
        ASSERT_EQ(static_cast<int>(e.values.size()), info.slots) << c.ToString();
        ASSERT_TRUE(p.ok(c, e)) << c.ToString() << " seed " << seed;
        // Where the level sets the tray, a value above its end would have no tile, and the
        // exercise could not be solved.
        if (info.setsTray) {
          for (int v : e.values)
            EXPECT_LE(v, info.trayEnd) << "tile missing from the tray for " << c.ToString();
        }
      }
    }
  }
}

TEST(LevelLists, FixedListsHoldTheirWholeSets) {
  SeededDraws draws(3);
  const auto sub1 = FillCouples(NumberGameType::Sub_level1, draws);
  EXPECT_EQ(std::count(sub1.begin(), sub1.end(), couple(0, 0)), 1);
  EXPECT_EQ(std::count(sub1.begin(), sub1.end(), couple(9, 12)), 1);
  // The number taken away stops at 9, although the other goes up to 12.
  EXPECT_EQ(std::count(sub1.begin(), sub1.end(), couple(10, 12)), 0);

  // Every pair of digits with a sum up to 10, once, in some order.
  std::set<std::pair<int, int>> pairs;
  for (const couple& c : FillCouples(NumberGameType::Add_level1, draws)) {
    // Puts the smaller number first, so a couple counts the same whichever way round it was drawn.
    pairs.insert({std::min(c.number1, c.number2), std::max(c.number1, c.number2)});
  }
  // Counted by the smaller digit from 0 to 5 there are 10 + 9 + 7 + 5 + 3 + 1 = 35 pairs, so a
  // list of 35 without repeats holds them all.
  EXPECT_EQ(pairs.size(), 35u);

  // The eleven small products, each once, in every seed.
  for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) {
    SeededDraws d(seed);
    const auto m1 = FillCouples(NumberGameType::Mult_Level1, d);
    // Couples with a factor of 0 or 1 are left out of the count, since their number may vary with
    // the seed.
    const int small = static_cast<int>(std::count_if(
        m1.begin(), m1.end(), [](const couple& c) { return c.number1 >= 2 && c.number2 >= 2; }));
    EXPECT_EQ(small, 11);
  }
}

// The lists are random, so the shares are taken over all seeds together rather than list by list.
TEST(LevelLists, CarriesAndBorrowsWhereTheLevelsSayMostly) {
  int add4Carries = 0, add4All = 0, add5Carries = 0, add5All = 0, sub4Borrows = 0, sub4All = 0,
      sub5Borrows = 0, sub5All = 0, sub5AcrossZero = 0;
  for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) {
    SeededDraws d(seed);
    for (const couple& c : FillCouples(NumberGameType::Add_level4, d)) {
      ++add4All;
      add4Carries += (c.number1 % 10 + c.number2 % 10 > 9);
    }
    for (const couple& c : FillCouples(NumberGameType::Add_level5, d)) {
      ++add5All;
      // Looking at the bare digits is enough: a tens column that overflows only through a carry
      // from the units is counted by the units test already. The borrow count below works the same
      // way.
      add5Carries += (c.number1 % 10 + c.number2 % 10 > 9) || (c.number1 / 10 % 10 + c.number2 / 10 % 10 > 9);
    }
    for (const couple& c : FillCouples(NumberGameType::Sub_level4, d)) {
      ++sub4All;
      sub4Borrows += (c.number1 % 10 < c.number2 % 10);
    }
    for (const couple& c : FillCouples(NumberGameType::Sub_level5, d)) {
      ++sub5All;
      const bool units = c.number1 % 10 < c.number2 % 10;
      sub5Borrows += units || (c.number1 / 10 % 10 < c.number2 / 10 % 10);
      // Counts cases such as 503 - 128, where the units must borrow but the tens digit is 0 and
      // the borrow has to come from the hundreds.
      sub5AcrossZero += units && c.number1 / 10 % 10 == 0;
    }
  }
  // Compares in whole numbers for a share above 60 percent: carries * 10 > all * 6.
  EXPECT_GT(add4Carries * 10, add4All * 6);
  EXPECT_GT(add5Carries * 10, add5All * 6);
  EXPECT_GT(sub4Borrows * 10, sub4All * 6);
  EXPECT_GT(sub5Borrows * 10, sub5All * 6);
  EXPECT_GT(sub5AcrossZero, 0);
}

struct ExerciseCase {
  NumberGameType type;
  couple c;
  std::vector<int> numbers;
  std::vector<int> values;
};

// Column levels list each operand from its units upwards, with -1 for a place the second operand
// does not have. So 99 + 5 is shown as 9, 9, 0 and 5, -1, -1, where the first operand gets a 0
// instead. Its slots are 9 + 5 = 14, then 9 + 0 + 1 = 10, then 1. Comparison codes are 0 for
// equal, 1 for a smaller first number and 2 for a larger one.
TEST(LevelExercises, LayoutsAndExpectedAnswers) {
  const ExerciseCase cases[] = {
      {NumberGameType::Add_level1b, {3, 4}, {3, 7}, {4}},
      {NumberGameType::Add_level4, {9, 9}, {9, 0, 9, -1}, {18, 1}},
      {NumberGameType::Add_level5, {456, 278}, {6, 5, 4, 8, 7, 2}, {14, 13, 7}},
      {NumberGameType::Add_level5, {99, 5}, {9, 9, 0, 5, -1, -1}, {14, 10, 1}},
      {NumberGameType::Comp_level1, {4, 4}, {4, 4}, {0}},
      {NumberGameType::Comp_level1, {2, 9}, {2, 9}, {1}},
      {NumberGameType::Comp_level1, {9, 2}, {9, 2}, {2}},
      {NumberGameType::Sub_level3, {87, 43}, {7, 8, 3, 4}, {4, 4}},
      {NumberGameType::Sub_level3, {59, 7}, {9, 5, 7, -1}, {2, 5}},
      {NumberGameType::Sub_level4, {52, 27}, {2, 5, 7, 2}, {5, 2}},
      {NumberGameType::Sub_level5, {503, 128}, {3, 0, 5, 8, 2, 1}, {5, 7, 3}},
      {NumberGameType::Sub_level5, {640, 75}, {0, 4, 6, 5, 7, -1}, {5, 6, 5}},
      {NumberGameType::Mult_Level2, {9, 11}, {9, 11}, {99}},
      {NumberGameType::Mult_Level2, {0, 7}, {0, 7}, {0}},
      {NumberGameType::Mult_Level3, {6, 0}, {6, 0}, {0}},
      {NumberGameType::Mult_Level3, {3, 4}, {3, 12}, {4}},
      {NumberGameType::Div_Level1, {12, 4}, {12, 4}, {3}},
      {NumberGameType::Div_Level3, {7, 8}, {56, 8}, {7}},
  };
  for (const ExerciseCase& c : cases) {
    const LevelExercise e = ExerciseOf(c.type, c.c);
    EXPECT_EQ(e.numbers, c.numbers) << NumberGameTypeName(c.type) << " " << c.c.ToString();
    EXPECT_EQ(e.values, c.values) << NumberGameTypeName(c.type) << " " << c.c.ToString();
  }
}

// With three numbers the last one shown is compared with the sum of the other two: 15 against 7 +
// 11 = 18 is smaller and gives 1, 20 against 18 gives 2. In these cases the three appear in
// ascending order, whatever the order of the draws.
TEST(LevelExercises, ComparisonsDrawnAfresh) {
  struct Case {
    NumberGameType type;
    std::deque<int> draws;
    std::vector<int> numbers;
    int code;
  };
  const Case cases[] = {
      {NumberGameType::Comp_level3, {6, 3, 2}, {2, 3, 6}, 2},
      {NumberGameType::Comp_level3, {5, 0, 5}, {0, 5, 5}, 0},
      {NumberGameType::Comp_level4, {11, 7, 15}, {7, 11, 15}, 1},
      {NumberGameType::Comp_level4, {11, 7, 20}, {7, 11, 20}, 2},
      {NumberGameType::Comp_level5, {0, 0}, {0, 0}, 0},
      {NumberGameType::Comp_level5, {31, 64}, {31, 64}, 1},
  };
  for (const Case& c : cases) {
    ScriptedDraws draws(c.draws);
    const LevelExercise e = DrawExercise(c.type, draws);
    EXPECT_EQ(e.numbers, c.numbers) << NumberGameTypeName(c.type);
    EXPECT_EQ(e.values, std::vector<int>{c.code}) << NumberGameTypeName(c.type);
  }
  // These levels have no couples to walk through, so an empty list is the expected result and
  // keepsList tells callers to draw each exercise instead.
  for (NumberGameType t :
       {NumberGameType::Comp_level3, NumberGameType::Comp_level4, NumberGameType::Comp_level5}) {
    SeededDraws d(1);
    EXPECT_TRUE(FillCouples(t, d).empty());
    EXPECT_FALSE(InfoOf(t).keepsList);
  }
}

// The upper bound is excluded, so 3 to 9 can give six values, and 2000 draws must meet them all.
// An empty or reversed range returns its lower bound.
TEST(PageRandomSource, StaysInRangeAndRepeatsBySeed) {
  PageRandom a(42), b(42);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = a.Next(3, 9);
    // Draws from the second generator once per round as well, which keeps the two in step.
    ASSERT_EQ(v, b.Next(3, 9));
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 9);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 6u);
  EXPECT_EQ(a.Next(5, 5), 5);
  EXPECT_EQ(a.Next(5, 2), 5);
}

}  // namespace
}  // namespace penny
