#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/autoplay/tracer_robot.h"

namespace app {

// The child on the word tracing page (the WordTracer page).
class WordTracerRobot : public TracerRobot {
 public:
  static std::vector<std::string> Scenes() { return {"TraceWords"}; }

 protected:
  std::optional<TracerView> Look(engine::Runtime& runtime) const override;
};

}  // namespace app
