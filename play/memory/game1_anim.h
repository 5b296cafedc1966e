#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
class Schema;
}  // namespace engine

namespace penny {

// Reports a memory tile's turning animation: the tile waits while `isAnimating`, and the last
// frame of each turning clip calls EndAnimation.
class Game1_Anim : public engine::Component {
 public:
  engine::Ref<engine::Animator> anim;
  bool isAnimating = false;

  static void Fields(engine::Schema& schema);

  void Start() override;

  void PlayOpen();
  void PlayClose();
  void StartAnimation() { isAnimating = true; }
  void EndAnimation() { isAnimating = false; }

 private:
  // Without a controller no clip would ever call EndAnimation, and the page would wait for good.
  bool CanTurn();

  bool reportedNoAnimator_ = false;
};

}  // namespace penny
