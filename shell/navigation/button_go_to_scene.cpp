/*
 * Polls the button's collider each frame; a press calls the advert manager at once and leaves the
 * scene load to a sequence.
 */
#include "shell/navigation/button_go_to_scene.h"

#include "engine/scene/schema.h"
#include "shell/navigation/advert_chance.h"
#include "shell/navigation/button_actions.h"
#include "shell/navigation/own_collider.h"
#include "shell/utils.h"

namespace penny {

void ButtonGoToScene::Fields(engine::Schema& schema) {
  schema.Field("_collider2D", &ButtonGoToScene::_collider2D).Field("SceneName", &ButtonGoToScene::SceneName);
}

// The result replaces any collider that scene data has set.
void ButtonGoToScene::Start() { _collider2D = OwnCollider(*this); }

void ButtonGoToScene::Update() {
  engine::Touch touch;
  if (!Utils::InputDown(_collider2D, touch)) return;
  GiveAdvertChance();
  StartSequence(FollowUp());
}

engine::Sequence ButtonGoToScene::FollowUp() {
  co_await engine::NextFrame();
  co_await engine::NextFrame();
  // LoadSceneByName itself defers the swap to the start of the following frame.
  ButtonActions::LoadSceneByName(SceneName);
}

}  // namespace penny
