#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/autoplay/tracer_robot.h"

namespace app {

// The child on the letter and digit tracing pages (the LetterTracer page).
class LetterTracerRobot : public TracerRobot {
 public:
  static std::vector<std::string> Scenes() { return {"TraceLetters", "TraceDigits"}; }

 protected:
  std::optional<TracerView> Look(engine::Runtime& runtime) const override;
};

}  // namespace app
