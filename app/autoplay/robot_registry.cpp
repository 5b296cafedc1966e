/*
 * Add stores a robot's scenes and factory unless Find already knows one of those scenes; Find
 * searches the entries in the order they were added.
 */
#include "app/autoplay/robot_registry.h"

#include <algorithm>
#include <utility>

#include "engine/platform/platform.h"

namespace app {

bool RobotRegistry::Add(std::vector<std::string> scenes, Factory make) {
  // All scenes are checked before anything is stored, so a refused robot claims none of them.
  for (const std::string& scene : scenes)
    if (Find(scene)) {
      engine::Log("autoplay: scene \"" + scene + "\" has a robot already; the second one is ignored");
      return false;
    }
  entries_.push_back(std::make_unique<Entry>(Entry{std::move(scenes), std::move(make)}));
  return true;
}

const RobotRegistry::Entry* RobotRegistry::Find(const std::string& scene) const {
  for (const auto& entry : entries_)
    if (std::find(entry->scenes.begin(), entry->scenes.end(), scene) != entry->scenes.end())
      return entry.get();
  return nullptr;
}

}  // namespace app
