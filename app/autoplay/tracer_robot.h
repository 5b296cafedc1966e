#pragma once

#include <optional>
#include <string>

#include "app/autoplay/hand.h"
#include "app/autoplay/robot.h"
#include "app/run_report.h"
#include "records/letter_tracer_letter.h"
#include "tracing/pages/letter_tracer_drag.h"
#include "tracing/path/simple_bezier_curve.h"

namespace engine {
class Collider2D;
class Runtime;
}  // namespace engine

namespace app {

// A tracing page as the robot child sees it before a frame, read from the page's own fields.
struct TracerView {
  // The glyph (or word) in play and its place in the page's list; a new pair is a new one to
  // trace, even when the list wraps round to the same glyph.
  const void* glyph = nullptr;
  int glyphIndex = 0;
  // Past its last section: the page cheers and waits for "next".
  bool complete = false;
  // The handle stands still where it is to be pressed and the page takes the press.
  bool ready = false;
  engine::Collider2D* handle = nullptr;
  int section = 0;
  int curvePosition = 0;
  bool dot = false;
  // The current section's path and the page's glyph scale, which its world points are taken with.
  const penny::SimpleBezierCurve* curve = nullptr;
  float scale = 1.0f;
};

// The child's way through a tracing page, the same on the letter and the word page. It presses
// the handle where it stands and draws through the path points ahead of it, one a frame (the
// handle follows a finger that keeps just ahead of it), and lifts; it taps a dot; when the glyph
// is done it counts it, looks at it a moment and taps the page's "next" button. A house advert
// in the way is closed by its close button once that can be pressed. When strokes stop moving
// the handle it gives the glyph up (one log line) and goes on to the next.
class TracerRobot : public Robot {
 public:
  static constexpr int kLookFrames = 15;          // at the finished glyph before "next"
  static constexpr int kNextPatienceFrames = 90;  // then "next" is tapped again
  static constexpr int kTriesPerPoint = 3;        // gestures that leave the handle where it was

  void Play(engine::Runtime& runtime, Hand& hand) override;
  // Attempted: glyphs it began to trace; completed: those it saw through to the end.
  AutoplaySummary Summary() const override { return {page_, completed_, attempted_}; }

 protected:
  // None while the scene holds no such page.
  virtual std::optional<TracerView> Look(engine::Runtime& runtime) const = 0;

  // What the two pages show alike, under the same field names; `scale` is the page's glyph scale.
  template <class Page>
  static TracerView ViewOf(const Page& page, const void* glyph, int glyphIndex, float scale) {
    TracerView view;
    view.glyph = glyph;
    view.glyphIndex = glyphIndex;
    view.complete = glyph && !page.currentSection && !page.DragReady && !page._Tracecoroutine.IsEmpty();
    const penny::LetterTracerDrag* drag = page.drag.get();
    view.ready = page.DragReady && page.currentSection && drag && drag->isActiveAndEnabled();
    view.handle = drag ? drag->collider2d.get() : nullptr;
    view.section = page.currentSectionIndex;
    view.curvePosition = page.curvePosition;
    view.dot = page.currentSection && page.currentSection->isDot;
    view.curve = view.dot ? nullptr : page.curve.get();
    view.scale = scale;
    return view;
  }

 private:
  // Where the robot is with the glyph in play.
  struct Glyph {
    const void* glyph = nullptr;
    int index = -1;
    bool started = false;
    bool done = false;  // seen complete
    bool givenUp = false;
    int lookFrames = 0;
    int sinceNext = -1;  // frames since "next" was tapped; -1 before
    int triedSection = -1;
    int triedPoint = -1;
    int tries = 0;
  };

  // True while a house advert is on screen; it is closed once it lets itself be.
  static bool CloseAdvert(engine::Runtime& runtime, Hand& hand);
  void GoNext(engine::Runtime& runtime, Hand& hand);
  void Trace(engine::Runtime& runtime, Hand& hand, const TracerView& view);

  std::string page_;
  int completed_ = 0;
  int attempted_ = 0;
  Glyph glyph_;
  bool reportedNoNext_ = false;
};

}  // namespace app
