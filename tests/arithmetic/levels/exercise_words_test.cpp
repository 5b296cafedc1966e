/*
 * Checks how numbers and whole exercises become lists of word keys. NumberWords splits one number,
 * and ExerciseWords joins such pieces with the words for the operation. The exercises come from
 * ExerciseOf, so the words are tested against the numbers a level displays and not against the raw
 * couple.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "arithmetic/levels/exercise_words.h"
#include "arithmetic/levels/level_generators.h"

namespace penny {
namespace {

using Words = std::vector<std::string>;

// A number takes a hundreds part and then the rest, where a rest such as 13, 18 or 40 is one word
// and 56 splits into 50 and 6. A rest of zero is not said, so 300 ends after "hundred". Anything
// outside 0 to 999 gives an empty list.
TEST(ExerciseWords, NumbersAsSaid) {
  EXPECT_EQ(NumberWords(0), Words{"number_0"});
  EXPECT_EQ(NumberWords(13), Words{"number_13"});
  EXPECT_EQ(NumberWords(40), Words{"number_40"});
  EXPECT_EQ(NumberWords(56), (Words{"number_50", "number_6"}));
  EXPECT_EQ(NumberWords(300), (Words{"number_3", "math_hundred"}));
  EXPECT_EQ(NumberWords(503), (Words{"number_5", "math_hundred", "number_3"}));
  EXPECT_EQ(NumberWords(918), (Words{"number_9", "math_hundred", "number_18"}));
  EXPECT_TRUE(NumberWords(-1).empty());
  EXPECT_TRUE(NumberWords(1000).empty());
}

// Where the level hides an operand, "what" stands in its place and the result follows: {3, 4} in
// Mult_Level3 reads 3 times what makes 12. Sub_level1 stores the smaller number first yet says 9
// minus 2, and Div_Level3 says the product 56 divided by 8.
TEST(ExerciseWords, ExercisesReadAsTheyAreShown) {
  struct Case {
    NumberGameType type;
    couple c;
    Words words;
  };
  const Case cases[] = {
      {NumberGameType::Add_level1, {3, 4}, {"number_3", "math_plus", "number_4"}},
      {NumberGameType::Add_level1b, {3, 4}, {"number_3", "math_plus", "math_what", "math_makes", "number_7"}},
      {NumberGameType::Add_level5,
       {456, 78},
       {"number_4", "math_hundred", "number_50", "number_6", "math_plus", "number_70", "number_8"}},
      {NumberGameType::Sub_level1, {2, 9}, {"number_9", "math_minus", "number_2"}},
      {NumberGameType::Sub_level5,
       {503, 128},
       {"number_5", "math_hundred", "number_3", "math_minus", "number_1", "math_hundred", "number_20",
        "number_8"}},
      {NumberGameType::Mult_Level3,
       {3, 4},
       {"number_3", "math_times", "math_what", "math_makes", "number_12"}},
      {NumberGameType::Div_Level3, {7, 8}, {"number_50", "number_6", "math_divided_by", "number_8"}},
      {NumberGameType::Comp_level2, {9, 2}, {"math_compare", "number_9", "math_and", "number_2"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExerciseWords(c.type, ExerciseOf(c.type, c.c)), c.words) << NumberGameTypeName(c.type);
  }
  // Three numbers: the largest against the two to add, as the page lays them out.
  LevelExercise three{{2, 3, 6}, {2}, {6, 2, 3}};
  EXPECT_EQ(ExerciseWords(NumberGameType::Comp_level3, three),
            (Words{"math_compare", "number_6", "math_and", "number_2", "math_plus", "number_3"}));
}

}  // namespace
}  // namespace penny
