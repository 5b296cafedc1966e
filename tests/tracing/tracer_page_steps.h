#pragma once

#include <gtest/gtest.h>

#include <glm/vec2.hpp>

#include "engine/core/transform.h"
#include "tracing/letter_tracer_drag.h"
#include "tracing/simple_bezier_curve.h"

namespace penny {

// What a finger does on a tracing page, for fixtures that hold `runner` and `page`.
template <class Fixture>
class TracerPageSteps {
 protected:
  // Steps until the handle takes input again; false if it never does.
  bool WaitReady(int maxFrames = 60) {
    for (int i = 0; i < maxFrames && !self().page->DragReady; ++i) self().runner.Step();
    return self().page->DragReady;
  }

  glm::vec2 Handle() const { return glm::vec2(self().page->drag->transform()->position()); }
  glm::vec2 Point(int i) const { return glm::vec2(self().page->curve->GetCurvePointWorldPosition(i)); }

  // Presses the handle, then leads it point by point to the end of a stroke, or lets the press
  // end a dot.
  void TraceSection(int finger) {
    ASSERT_TRUE(WaitReady());
    auto& runner = self().runner;
    const auto* page = self().page;
    const int section = page->currentSectionIndex;
    runner.TouchDownAt(Handle(), finger);
    runner.Step();
    for (int i = 0; i < 100 && page->currentSectionIndex == section && page->curve; ++i) {
      runner.TouchMoveAt(Point(page->curvePosition + 1), finger);
      runner.Step();
    }
    runner.TouchUpAt(Handle(), finger);
    runner.Step();
  }

 private:
  Fixture& self() { return static_cast<Fixture&>(*this); }
  const Fixture& self() const { return static_cast<const Fixture&>(*this); }
};

}  // namespace penny
