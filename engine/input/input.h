#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/touch.h"

namespace engine {

// A raw finger event from the platform or a test, in screen pixels from the bottom-left.
struct TouchEvent {
  enum class Kind { Down, Move, Up, Cancel };
  Kind kind = Kind::Down;
  std::int32_t fingerId = 1;
  glm::vec2 position{0.0f};
};

// Turns queued finger events into this frame's touch records. Each finger gets one record a
// frame: a press and a lift in the same frame show as Began now and Ended next frame, so no
// page misses a quick tap.
class Input {
 public:
  // The mouse acts as this finger.
  static constexpr std::int32_t kMouseFingerId = 1;

  void Enqueue(const TouchEvent& event) { queue_.push_back(event); }
  // Consumes the queued events for a new frame.
  void BeginFrame();
  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  // Drops every finger and queued event.
  void Clear();

 private:
  std::deque<TouchEvent> queue_;
  std::vector<Touch> touches_;  // fingers down or just lifted, in the order they went down
};

}  // namespace engine
