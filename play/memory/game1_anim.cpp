/*
 * Turns a memory tile over by setting the animator's integer "Open" to 1 or 0, and raises
 * `isAnimating` only when a controller is there to play the turn.
 */
#include "play/memory/game1_anim.h"

#include "engine/animation/animator.h"
#include "engine/platform/platform.h"
#include "engine/scene/schema.h"

namespace penny {

void Game1_Anim::Fields(engine::Schema& schema) {
  schema.Field("anim", &Game1_Anim::anim)
      .Field("isAnimating", &Game1_Anim::isAnimating)
      .Method("StartAnimation", &Game1_Anim::StartAnimation)
      .Method("EndAnimation", &Game1_Anim::EndAnimation);
}

void Game1_Anim::Start() { anim = GetComponent<engine::Animator>(); }

bool Game1_Anim::CanTurn() {
  // Looked up again here, so a turn asked for before Start has run still finds the animator.
  if (!anim) anim = GetComponent<engine::Animator>();
  if (anim && anim->controller) return true;
  if (!reportedNoAnimator_)
    engine::Log("Game1_Anim on \"" + gameObject()->Path() +
                "\": no animator with a controller; the tile turns without its animation");
  // One report per tile, however often it is turned.
  reportedNoAnimator_ = true;
  return false;
}

void Game1_Anim::PlayOpen() {
  const bool turns = CanTurn();
  isAnimating = turns;
  if (turns) anim->SetInteger("Open", 1);
}

void Game1_Anim::PlayClose() {
  const bool turns = CanTurn();
  isAnimating = turns;
  if (turns) anim->SetInteger("Open", 0);
}

}  // namespace penny
