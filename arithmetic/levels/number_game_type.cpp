/*
 * Converts level values to their names and back through one table indexed by the enum value,
 * checking the range before an integer is used as an index.
 */
#include "arithmetic/levels/number_game_type.h"

#include <array>

namespace penny {
namespace {

// Entry i must name enum value i; both conversions rely on that order.
constexpr std::array<std::string_view, kNumberGameTypeCount> kNames = {
    "Add_level1",  "Add_level1b", "Add_level2",  "Add_level2b", "Add_level3",  "Add_level4",
    "Add_level5",  "Comp_level1", "Comp_level2", "Comp_level3", "Comp_level4", "Comp_level5",
    "Sub_level1",  "Sub_level2",  "Sub_level3",  "Sub_level4",  "Sub_level5",  "Mult_Level1",
    "Mult_Level2", "Mult_Level3", "Div_Level1",  "Div_Level2",  "Div_Level3",
};

}  // namespace

bool IsNumberGameType(int value) { return value >= 0 && value < kNumberGameTypeCount; }

std::string_view NumberGameTypeName(NumberGameType type) {
  const int value = static_cast<int>(type);
  return IsNumberGameType(value) ? kNames[value] : std::string_view{};
}

std::optional<NumberGameType> NumberGameTypeFromName(std::string_view name) {
  for (int i = 0; i < kNumberGameTypeCount; ++i) {
    // Exact match, case included: Mult_Level1 is found, Mult_level1 is not.
    if (kNames[i] == name) return static_cast<NumberGameType>(i);
  }
  return std::nullopt;
}

}  // namespace penny
