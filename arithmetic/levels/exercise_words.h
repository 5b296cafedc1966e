#pragma once

#include <string>
#include <vector>

#include "arithmetic/levels/level_generators.h"
#include "arithmetic/levels/number_game_type.h"

namespace penny {

// The voice lines that say a number, 0 to 999: "number_4", "math_hundred", "number_50", "number_6".
std::vector<std::string> NumberWords(int n);

// The voice lines that read an exercise aloud: "three plus four", "three plus what makes seven",
// "compare six and two plus three".
std::vector<std::string> ExerciseWords(NumberGameType type, const LevelExercise& exercise);

}  // namespace penny
