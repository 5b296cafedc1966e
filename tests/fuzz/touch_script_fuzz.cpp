// Touch scripts from arbitrary bytes: a script parses to events or to one error line naming the
// file, and its events play through the input queue however the fingers are ordered.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/touch_script.h"
#include "engine/input/input.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

// Frames played at most: enough for a script's events to meet each other in the queue.
constexpr int kFrames = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const app::ParsedTouchScript parsed = app::ParseTouchScript(text, "fuzz.touches");
  if (!parsed.events) {
    if (parsed.error.find("'fuzz.touches' line ") == std::string::npos)
      Fail("error without file and line: " + parsed.error);
    if (parsed.error.find('\n') != std::string::npos) Fail("error of more than one line: " + parsed.error);
    return 0;
  }
  int previous = 0;
  for (const app::ScriptedTouch& touch : *parsed.events) {
    if (touch.frame < previous) Fail("events out of frame order");
    previous = touch.frame;
    if (touch.event.fingerId < 1 || !std::isfinite(touch.event.position.x) ||
        !std::isfinite(touch.event.position.y))
      Fail("an event the parser should have refused");
  }

  engine::Input input;
  app::TouchScriptPlayer player(*parsed.events);
  // Frames are squeezed together so that distant events still meet.
  for (int frame = 0; frame < kFrames; ++frame) {
    player.Inject(frame == kFrames - 1 ? previous : frame * (previous / kFrames + 1), input);
    input.BeginFrame();
    for (const engine::Touch& touch : input.touches())
      for (const engine::Touch& other : input.touches())
        if (&touch != &other && touch.fingerId == other.fingerId) Fail("one finger twice in a frame");
  }
  if (player.pending() != 0) Fail("events left after the last frame");
  return 0;
}
