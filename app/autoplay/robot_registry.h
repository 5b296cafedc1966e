#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/robot.h"
#include "engine/platform/platform.h"

namespace app {

// Which robot plays which scene, by the scene's logical name ("MenuScene"). One robot may take a
// run of scenes (start-up, intro and menu are one trip); it then lives across them.
class RobotRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Robot>(const RobotSetup&)>;

  struct Entry {
    std::vector<std::string> scenes;
    Factory make;
  };

  // False, with one log line, when a scene already has its robot: the first one keeps it.
  bool Add(std::vector<std::string> scenes, Factory make) {
    for (const std::string& scene : scenes)
      if (Find(scene)) {
        engine::Log("autoplay: scene \"" + scene + "\" has a robot already; the second one is ignored");
        return false;
      }
    entries_.push_back(std::make_unique<Entry>(Entry{std::move(scenes), std::move(make)}));
    return true;
  }

  // The entry that plays `scene`; null when no robot does.
  const Entry* Find(const std::string& scene) const {
    for (const auto& entry : entries_)
      if (std::find(entry->scenes.begin(), entry->scenes.end(), scene) != entry->scenes.end())
        return entry.get();
    return nullptr;
  }

 private:
  // Stable addresses: the driver tells robots apart by their entry.
  std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace app
