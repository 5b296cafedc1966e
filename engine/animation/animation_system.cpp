#include "engine/animation/animation_system.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/core/runtime.h"

namespace engine {

AnimationSystem::AnimationSystem(Runtime& runtime) : runtime_(runtime) {
  runtime.AddAfterUpdateStep([this] { Step(); });
}

void AnimationSystem::Add(Animator* animator) {
  if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end())
    animators_.push_back(animator);
}

void AnimationSystem::Remove(Animator* animator) { std::erase(animators_, animator); }

void AnimationSystem::Step() {
  // Events may enable, disable or destroy animators; the step covers those enabled when it began
  // and still enabled when their turn comes.
  stepping_.assign(animators_.begin(), animators_.end());
  const float deltaTime = runtime_.clock().deltaTime;
  for (const Ref<Animator>& ref : stepping_)
    if (Animator* animator = ref.get(); animator && animator->isActiveAndEnabled()) animator->Step(deltaTime);
  stepping_.clear();
}

}  // namespace engine
