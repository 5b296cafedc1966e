/*
 * Each frame picks the robot for the current scene, lets it plan through the shared hand, then
 * sends that frame's touches to the input.
 */
#include "app/autoplay/autoplay.h"

#include "engine/core/runtime.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene_manager.h"

namespace app {

void Autoplay::BeforeFrame(engine::Runtime& runtime, int frame) {
  const std::string scene = LogicalSceneName(runtime.scenes().activeSceneName());
  if (scene != scene_) {
    scene_ = scene;
    // Comes before Play, so a new robot already acts on its first frame.
    SwitchFor(runtime, scene);
  }
  if (robot_) robot_->Play(runtime, hand_);
  hand_.Send(frame, runtime.input());
}

std::optional<AutoplaySummary> Autoplay::Summary() const {
  if (!robot_) return std::nullopt;
  AutoplaySummary summary = robot_->Summary();
  summary.completed += retired_.completed;
  summary.attempted += retired_.attempted;
  return summary;
}

void Autoplay::SwitchFor(engine::Runtime& runtime, const std::string& scene) {
  const RobotRegistry::Entry* entry = robots_.Find(scene);
  if (entry == nullptr) {
    if (!robot_ && !scene.empty())
      engine::Log("autoplay: no robot plays scene \"" + scene + "\"; it runs untouched");
    return;
  }
  // Scenes sharing an entry keep the same robot, with its counts and progress.
  if (entry == entry_) return;
  // The outgoing robot's counts move into retired_ before it is replaced; Summary adds them to the
  // current robot's.
  if (robot_) {
    robot_->Handover(runtime);
    const AutoplaySummary done = robot_->Summary();
    retired_.completed += done.completed;
    retired_.attempted += done.attempted;
  }
  entry_ = entry;
  robot_ = entry->make(setup_);
}

}  // namespace app
