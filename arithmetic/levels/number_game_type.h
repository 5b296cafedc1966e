/*
 * Defines the level type that the generators, the level table and the name lookups share, and
 * gives the engine a list of its names. The numeric values double as table indexes, so the enum,
 * the count, the name lists and the rows of level data have to change together. Lookups report an
 * unknown value or name by false, an empty name or nullopt.
 */
#pragma once

#include <optional>
#include <string_view>

#include "engine/scene/enum_names.h"

namespace penny {

// One value per kind and level of the arithmetic page; the scene of a level is "Math_" + its name.
enum class NumberGameType : int {
  // Values run from 0 without gaps; IsNumberGameType relies on that when it tests only the two
  // ends.
  Add_level1 = 0,
  Add_level1b = 1,
  Add_level2 = 2,
  Add_level2b = 3,
  Add_level3 = 4,
  Add_level4 = 5,
  Add_level5 = 6,
  Comp_level1 = 7,
  Comp_level2 = 8,
  Comp_level3 = 9,
  Comp_level4 = 10,
  Comp_level5 = 11,
  Sub_level1 = 12,
  Sub_level2 = 13,
  Sub_level3 = 14,
  Sub_level4 = 15,
  Sub_level5 = 16,
  Mult_Level1 = 17,
  Mult_Level2 = 18,
  Mult_Level3 = 19,
  Div_Level1 = 20,
  Div_Level2 = 21,
  Div_Level3 = 22,
};

// One more than the last value, 22.
inline constexpr int kNumberGameTypeCount = 23;

// "Add_level1" for Add_level1; empty for a value outside the enum.
std::string_view NumberGameTypeName(NumberGameType type);
// Gives nullopt for an unknown name, so callers must test the result before use.
std::optional<NumberGameType> NumberGameTypeFromName(std::string_view name);
bool IsNumberGameType(int value);

}  // namespace penny

namespace engine {

template <>
struct EnumNames<penny::NumberGameType> {
  // Spelled as in the enum, and the same texts that NumberGameTypeName returns.
  static constexpr EnumName<penny::NumberGameType> values[] = {
      {penny::NumberGameType::Add_level1, "Add_level1"},
      {penny::NumberGameType::Add_level1b, "Add_level1b"},
      {penny::NumberGameType::Add_level2, "Add_level2"},
      {penny::NumberGameType::Add_level2b, "Add_level2b"},
      {penny::NumberGameType::Add_level3, "Add_level3"},
      {penny::NumberGameType::Add_level4, "Add_level4"},
      {penny::NumberGameType::Add_level5, "Add_level5"},
      {penny::NumberGameType::Comp_level1, "Comp_level1"},
      {penny::NumberGameType::Comp_level2, "Comp_level2"},
      {penny::NumberGameType::Comp_level3, "Comp_level3"},
      {penny::NumberGameType::Comp_level4, "Comp_level4"},
      {penny::NumberGameType::Comp_level5, "Comp_level5"},
      {penny::NumberGameType::Sub_level1, "Sub_level1"},
      {penny::NumberGameType::Sub_level2, "Sub_level2"},
      {penny::NumberGameType::Sub_level3, "Sub_level3"},
      {penny::NumberGameType::Sub_level4, "Sub_level4"},
      {penny::NumberGameType::Sub_level5, "Sub_level5"},
      {penny::NumberGameType::Mult_Level1, "Mult_Level1"},
      {penny::NumberGameType::Mult_Level2, "Mult_Level2"},
      {penny::NumberGameType::Mult_Level3, "Mult_Level3"},
      {penny::NumberGameType::Div_Level1, "Div_Level1"},
      {penny::NumberGameType::Div_Level2, "Div_Level2"},
      {penny::NumberGameType::Div_Level3, "Div_Level3"},
  };
};

}  // namespace engine
