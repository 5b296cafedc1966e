#pragma once

#include "engine/scene/enum_names.h"

namespace penny {

// The state a slot shows: current and waiting, refused a tile, filled, or not yet current.
enum class LetterBorderStatus { Idle = 0, Error = 1, Correct = 2, Disabled = 3 };

}  // namespace penny

namespace engine {

template <>
struct EnumNames<penny::LetterBorderStatus> {
  static constexpr EnumName<penny::LetterBorderStatus> values[] = {
      {penny::LetterBorderStatus::Idle, "Idle"},
      {penny::LetterBorderStatus::Error, "Error"},
      {penny::LetterBorderStatus::Correct, "Correct"},
      {penny::LetterBorderStatus::Disabled, "Disabled"}};
};

}  // namespace engine
