#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/robot.h"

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
  bool Add(std::vector<std::string> scenes, Factory make);

  // The entry that plays `scene`; null when no robot does.
  const Entry* Find(const std::string& scene) const;

 private:
  // Stable addresses: the driver tells robots apart by their entry.
  std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace app
