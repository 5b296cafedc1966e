#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.h"

namespace app {

// A touch script drives a run with fingers, one event a line:
//
//   # frame finger phase x y
//   0 1 down 640 360
//   3 1 move 700.5 360
//   5 1 up 700.5 360
//
// `frame` (0 = the first frame) is the frame at whose start the event is queued, `finger` an id
// from 1 up, `phase` down, move or up, x y screen pixels from the bottom-left. Blank lines and
// lines whose first non-blank character is '#' are skipped.
struct ScriptedTouch {
  int frame = 0;
  engine::TouchEvent event;

  bool operator==(const ScriptedTouch& other) const {
    return frame == other.frame && event.kind == other.event.kind && event.fingerId == other.event.fingerId &&
           event.position == other.event.position;
  }
};

// The events by frame; those of one frame in the order the file gives them.
struct ParsedTouchScript {
  std::optional<std::vector<ScriptedTouch>> events;
  std::string error;  // one line: the file, the line number and what is wrong
};

// `fileName` only names the script in errors.
ParsedTouchScript ParseTouchScript(std::string_view text, const std::string& fileName);
ParsedTouchScript LoadTouchScript(const std::string& path);

// Hands a script's events to the input queue as the frames come.
class TouchScriptPlayer {
 public:
  explicit TouchScriptPlayer(std::vector<ScriptedTouch> events) : events_(std::move(events)) {}

  // Queues every event due at or before `frame` that has not been queued yet.
  void Inject(int frame, engine::Input& input);
  // Events of frames the run never reached.
  std::size_t pending() const { return events_.size() - next_; }

 private:
  std::vector<ScriptedTouch> events_;
  std::size_t next_ = 0;
};

}  // namespace app
