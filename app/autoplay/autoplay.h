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
#include "engine/core/runtime.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene_manager.h"

namespace app {

// Runs the robot child for --autoplay: each frame it gives the current scene's robot its look
// and sends what the hand planned. When the scene changes to one another robot plays, that one
// takes over; in a scene no robot plays, the robot in charge (if any) keeps watching, so the
// menu robot sees the exercise page it opened.
class Autoplay {
 public:
  Autoplay(RobotRegistry robots, RobotSetup setup) : robots_(std::move(robots)), setup_(setup) {}

  // Before frame `frame` runs.
  void BeforeFrame(engine::Runtime& runtime, int frame) {
    const std::string scene = LogicalSceneName(runtime.scenes().activeSceneName());
    if (scene != scene_) {
      scene_ = scene;
      SwitchFor(scene);
    }
    if (robot_) robot_->Play(runtime, hand_);
    hand_.Send(frame, runtime.input());
  }

  // Nothing when no robot ever played; otherwise the latest page, with the counts of every
  // robot that played.
  std::optional<AutoplaySummary> Summary() const {
    if (!robot_) return std::nullopt;
    AutoplaySummary summary = robot_->Summary();
    summary.completed += retired_.completed;
    summary.attempted += retired_.attempted;
    return summary;
  }

  // Every touch the robots made, as a touch script would give them.
  const std::vector<ScriptedTouch>& touches() const { return hand_.played(); }

 private:
  void SwitchFor(const std::string& scene) {
    const RobotRegistry::Entry* entry = robots_.Find(scene);
    if (entry == nullptr) {
      if (!robot_ && !scene.empty())
        engine::Log("autoplay: no robot plays scene \"" + scene + "\"; it runs untouched");
      return;
    }
    if (entry == entry_) return;
    if (robot_) {
      const AutoplaySummary done = robot_->Summary();
      retired_.completed += done.completed;
      retired_.attempted += done.attempted;
    }
    entry_ = entry;
    robot_ = entry->make(setup_);
  }

  RobotRegistry robots_;
  RobotSetup setup_;
  Hand hand_;
  std::string scene_;
  const RobotRegistry::Entry* entry_ = nullptr;
  std::unique_ptr<Robot> robot_;
  AutoplaySummary retired_;
};

}  // namespace app
