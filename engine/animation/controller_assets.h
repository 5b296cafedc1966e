#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/animation/animator_controller.h"

namespace engine {

class Runtime;

// Animator controllers by asset path ("anims/Balloon.json"), each file read once per runtime.
// A missing or broken file logs one line naming it and the problem, and gives null from then on.
class ControllerAssets {
 public:
  explicit ControllerAssets(Runtime& runtime) : runtime_(runtime) {}

  std::shared_ptr<AnimatorController> Get(const std::string& path);

 private:
  std::shared_ptr<AnimatorController> Load(const std::string& path);

  Runtime& runtime_;
  std::unordered_map<std::string, std::shared_ptr<AnimatorController>> cache_;
};

}  // namespace engine
