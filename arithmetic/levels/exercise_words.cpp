/*
 * Turns numbers and exercises into ordered lists of voice line names. ExerciseWords looks up the
 * sign of the level with InfoOf, then places the words for that sign around the words NumberWords
 * gives for the operands. An exercise with fewer than two operands gives an empty list.
 */
#include "arithmetic/levels/exercise_words.h"

namespace penny {
namespace {

std::string Number(int n) { return "number_" + std::to_string(n); }

void Append(std::vector<std::string>& to, const std::vector<std::string>& words) {
  to.insert(to.end(), words.begin(), words.end());
}

// Levels whose second display is the result and whose answer is the missing operand.
bool AsksForOperand(NumberGameType type) {
  return type == NumberGameType::Add_level1b || type == NumberGameType::Add_level2b ||
         type == NumberGameType::Mult_Level3;
}

}  // namespace

std::vector<std::string> NumberWords(int n) {
  std::vector<std::string> words;
  // Out of range gives no words, so a sentence built on it simply lacks that number.
  if (n < 0 || n > 999) return words;
  if (n >= 100) {
    words.push_back(Number(n / 100));
    words.push_back("math_hundred");
    n %= 100;
    if (n == 0) return words;
  }
  if (n < 20) {
    words.push_back(Number(n));
  } else {
    // 47 gives number_40 and number_7, 40 gives number_40 alone. Below 20 a number has a single
    // line of its own.
    words.push_back(Number(n / 10 * 10));
    if (n % 10 != 0) words.push_back(Number(n % 10));
  }
  return words;
}

std::vector<std::string> ExerciseWords(NumberGameType type, const LevelExercise& exercise) {
  std::vector<std::string> words;
  const std::vector<int>& o = exercise.operands;
  const LevelInfo& info = InfoOf(type);
  if (info.sign == '?') {
    if (o.size() < 2) return words;
    words.push_back("math_compare");
    Append(words, NumberWords(o[0]));
    words.push_back("math_and");
    Append(words, NumberWords(o[1]));
    if (o.size() >= 3) {
      words.push_back("math_plus");
      Append(words, NumberWords(o[2]));
    }
    return words;
  }
  if (o.size() < 2) return words;
  Append(words, NumberWords(o[0]));
  switch (info.sign) {
    case '+':
      words.push_back("math_plus");
      break;
    case '-':
      words.push_back("math_minus");
      break;
    case 'x':
      words.push_back("math_times");
      break;
    default:
      words.push_back("math_divided_by");
      break;
  }
  // For 3 + ? = 7 the operands are 3 and 7, so o[1] is the result here: three, plus, what, makes,
  // seven.
  if (AsksForOperand(type)) {
    words.push_back("math_what");
    words.push_back("math_makes");
  }
  Append(words, NumberWords(o[1]));
  return words;
}

}  // namespace penny
