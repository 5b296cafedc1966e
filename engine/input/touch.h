#pragma once

#include <cstdint>
#include <glm/vec2.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger in one frame. Positions are screen pixels with the origin at the bottom-left.
// The empty record (all zero) follows no finger: real fingers have non-zero ids.
struct Touch {
  std::int32_t fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};
};

}  // namespace engine
