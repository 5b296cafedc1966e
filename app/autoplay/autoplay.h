#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/autoplay/hand.h"
#include "app/autoplay/robot.h"
#include "app/autoplay/robot_registry.h"
#include "app/run_report.h"

namespace engine {
class Runtime;
}  // namespace engine

namespace app {

// Runs the robot child for --autoplay: each frame it gives the current scene's robot its look
// and sends what the hand planned. When the scene changes to one another robot plays, that one
// takes over; in a scene no robot plays, the robot in charge (if any) keeps watching, so the
// menu robot sees the exercise page it opened.
class Autoplay {
 public:
  Autoplay(RobotRegistry robots, RobotSetup setup) : robots_(std::move(robots)), setup_(setup) {}

  // Before frame `frame` runs.
  void BeforeFrame(engine::Runtime& runtime, int frame);

  // Nothing when no robot ever played; otherwise the latest page, with the counts of every
  // robot that played.
  std::optional<AutoplaySummary> Summary() const;

  // Every touch the robots made, as a touch script would give them.
  const std::vector<ScriptedTouch>& touches() const { return hand_.played(); }

 private:
  void SwitchFor(engine::Runtime& runtime, const std::string& scene);

  RobotRegistry robots_;
  RobotSetup setup_;
  Hand hand_;
  std::string scene_;
  const RobotRegistry::Entry* entry_ = nullptr;
  std::unique_ptr<Robot> robot_;
  AutoplaySummary retired_;
};

}  // namespace app
