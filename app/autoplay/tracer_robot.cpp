#include "app/autoplay/tracer_robot.h"

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "app/autoplay/advert_closer.h"
#include "app/autoplay/tap_targets.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider2d.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene_manager.h"
#include "shell/navigation/page_buttons.h"

namespace app {

void TracerRobot::Play(engine::Runtime& runtime, Hand& hand) {
  page_ = LogicalSceneName(runtime.scenes().activeSceneName());
  if (hand.busy() || CloseAdvert(runtime, hand)) return;
  const std::optional<TracerView> view = Look(runtime);
  if (!view || !view->glyph) return;  // the page is still setting up

  // The list may wrap round to the glyph just done; it is a new one once it is no longer done.
  if (view->glyph != glyph_.glyph || view->glyphIndex != glyph_.index || (glyph_.done && !view->complete))
    glyph_ = Glyph{view->glyph, view->glyphIndex};

  if (view->complete && !glyph_.done) {
    glyph_.done = true;
    if (glyph_.started) ++completed_;
  }
  if (glyph_.done || glyph_.givenUp) {
    if (++glyph_.lookFrames >= kLookFrames) GoNext(runtime, hand);
    return;
  }
  if (view->ready) Trace(runtime, hand, *view);
}

bool TracerRobot::CloseAdvert(engine::Runtime& runtime, Hand& hand) {
  return app::CloseAdvert(runtime, hand);
}

void TracerRobot::GoNext(engine::Runtime& runtime, Hand& hand) {
  // The button steps the page a couple of frames after the press; give it time before another.
  if (glyph_.sinceNext >= 0 && ++glyph_.sinceNext < kNextPatienceFrames) return;
  penny::GoNextButton* next = runtime.FindFirstObjectOfType<penny::GoNextButton>();
  if (!next) {
    if (!reportedNoNext_)
      engine::Log("autoplay: " + page_ + " has no next button; the robot stays on this glyph");
    reportedNoNext_ = true;
    return;
  }
  engine::Collider2D* collider =
      next->collider2 ? next->collider2.get() : next->GetComponent<engine::Collider2D>();
  const std::optional<glm::vec2> at = TapPoint(runtime, collider);
  if (!at) return;
  hand.Tap(*at);
  glyph_.sinceNext = 0;
}

void TracerRobot::Trace(engine::Runtime& runtime, Hand& hand, const TracerView& view) {
  const std::optional<glm::vec2> at = TapPoint(runtime, view.handle);
  if (!at) return;
  if (view.section == glyph_.triedSection && view.curvePosition == glyph_.triedPoint) {
    if (++glyph_.tries >= kTriesPerPoint) {
      engine::Log("autoplay: " + std::to_string(kTriesPerPoint) + " strokes left the handle of " + page_ +
                  " at point " + std::to_string(view.curvePosition) + " of section " +
                  std::to_string(view.section) + "; going on to the next glyph");
      glyph_.givenUp = true;
      return;
    }
  } else {
    glyph_.triedSection = view.section;
    glyph_.triedPoint = view.curvePosition;
    glyph_.tries = 0;
  }
  if (!glyph_.started) {
    glyph_.started = true;
    ++attempted_;
  }
  // The path points after the handle's one, in drawing order.
  std::vector<glm::vec2> stroke{*at};
  const int points = view.curve ? static_cast<int>(view.curve->CurvePoints.size()) : 0;
  for (int k = view.curvePosition + 1; k < points; ++k)
    stroke.push_back(glm::vec2(view.curve->GetCurvePointWorldPosition(k, glm::vec3(view.scale))));
  // A section with no path to follow gets a press too: that is all a child could try there.
  if (stroke.size() == 1)
    hand.Tap(*at);
  else
    hand.Stroke(stroke);
}

}  // namespace app
