/*
 * Folds a queue of finger events into one touch record per finger at the start of a frame. Records
 * left from the last frame are first reset to Stationary or dropped, then events are applied in
 * order, and those that would hide a phase go back in the queue.
 */
#include "engine/input/input.h"

#include <algorithm>

namespace engine {

void Input::BeginFrame() {
  // Fingers that lifted last frame are gone now.
  std::vector<Touch> previous = std::move(touches_);
  // A moved-from vector has unspecified contents, so it is emptied explicitly.
  touches_.clear();
  for (const Touch& t : previous)
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
      touches_.push_back(Touch{t.fingerId, TouchPhase::Stationary, t.position, {0.0f, 0.0f}});

  auto find = [this](std::int32_t id) {
    return std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.fingerId == id; });
  };

  std::deque<TouchEvent> later;
  std::vector<std::int32_t> deferred;  // fingers whose remaining events wait for the next frame
  while (!queue_.empty()) {
    TouchEvent e = queue_.front();
    queue_.pop_front();
    // Once one event of a finger waits, its later ones must too, or they would overtake it.
    if (std::find(deferred.begin(), deferred.end(), e.fingerId) != deferred.end()) {
      later.push_back(e);
      continue;
    }
    auto it = find(e.fingerId);
    const bool known = it != touches_.end();
    const bool lifted = known && (it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled);
    switch (e.kind) {
      case TouchEvent::Kind::Down:
        // Down, Up, Down in one frame thus spreads over three: Began, Ended, Began.
        if (lifted) {
          deferred.push_back(e.fingerId);
          later.push_back(e);
        } else if (!known) {
          touches_.push_back(Touch{e.fingerId, TouchPhase::Began, e.position, {0.0f, 0.0f}});
        } else if (it->phase == TouchPhase::Began) {
          it->position = e.position;
        } else {
          // A second Down for a finger already held counts as a move.
          it->deltaPosition += e.position - it->position;
          it->position = e.position;
          it->phase = TouchPhase::Moved;
        }
        break;
      case TouchEvent::Kind::Move:
        if (!known || lifted) break;
        // A new touch stays Began and just takes the latest position, with no delta.
        if (it->phase != TouchPhase::Began) {
          it->deltaPosition += e.position - it->position;
          it->phase = TouchPhase::Moved;
        }
        it->position = e.position;
        break;
      case TouchEvent::Kind::Up:
      case TouchEvent::Kind::Cancel:
        if (!known || lifted) break;
        if (it->phase == TouchPhase::Began) {
          deferred.push_back(e.fingerId);
          later.push_back(e);
          break;
        }
        it->deltaPosition += e.position - it->position;
        it->position = e.position;
        it->phase = e.kind == TouchEvent::Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
        break;
    }
  }
  queue_ = std::move(later);
}

void Input::Clear() {
  queue_.clear();
  touches_.clear();
}

}  // namespace engine
