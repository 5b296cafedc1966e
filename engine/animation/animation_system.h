#pragma once

#include <vector>

#include "engine/core/object.h"

namespace engine {

class Animator;
class Runtime;

// Steps every enabled Animator of a runtime once a frame, after every Update and sequence step
// and before LateUpdate, in the order they were enabled.
class AnimationSystem {
 public:
  explicit AnimationSystem(Runtime& runtime);

  void Add(Animator* animator);
  void Remove(Animator* animator);

 private:
  void Step();

  Runtime& runtime_;
  std::vector<Animator*> animators_;
  std::vector<Ref<Animator>> stepping_;
};

}  // namespace engine
