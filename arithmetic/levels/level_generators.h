#pragma once

#include <vector>

#include "arithmetic/levels/couple.h"
#include "arithmetic/levels/level_draws.h"
#include "arithmetic/levels/number_game_type.h"

namespace penny {

// How a slot shows an accepted tile.
enum class SlotShows { Digits, DigitsWithCarry, TileSprite };

// Which operand displays a level fills.
enum class DisplayLayout {
  Whole,       // 0 and 1: whole operands
  TwoDigit,    // 0, 1: units and tens of x; 2, 3: of y
  ThreeDigit,  // 0-2: units, tens, hundreds of x; 3-5: of y
  ThreeWhole,  // 0, 1, 2: two to add and the one to compare with
};

// What a level is, apart from its exercises.
struct LevelInfo {
  NumberGameType type;
  bool keepsList;  // builds one list per visit (comparison 3-5 draw afresh)
  bool pictures;   // displays count pictures
  bool setsTray;   // sets the tray range (comparison levels leave it alone)
  int trayEnd;     // the tray runs 0..trayEnd, both included
  DisplayLayout layout;
  int displays;  // operand displays used
  int slots;     // answer slots to fill
  SlotShows shows;
  char sign;  // '+', '-', 'x', ':' between the operands, or '?' for a comparison
};

const LevelInfo& InfoOf(NumberGameType type);

// One exercise as the page lays it out: the number of each display it uses (−1 draws nothing)
// and the value each slot expects, by position.
struct LevelExercise {
  std::vector<int> numbers;
  std::vector<int> values;
  std::vector<int> operands;  // the whole numbers shown, in reading order (for the voice)
};

// The list of a level before shuffling: its filling rule, then duplicates removed (and, where the
// level says so, only x > y kept). Empty for the levels that keep no list.
std::vector<couple> FillCouples(NumberGameType type, LevelDraws& draws);

// The exercise a listed couple stands for.
LevelExercise ExerciseOf(NumberGameType type, const couple& c);

// A fresh exercise of a level that keeps no list (comparison 3 to 5), drawn with `draws`.
LevelExercise DrawExercise(NumberGameType type, LevelDraws& draws);

// Comparison answer: 0 when the reference equals the other, 1 when it is smaller, 2 when larger.
int ComparisonCode(int reference, int other);

// real(k) of a display number: the number, or 0 for a blank digit.
inline int RealOf(int number) { return number < 0 ? 0 : number; }

}  // namespace penny
