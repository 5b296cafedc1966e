/*
 * Requests the intro scene when the component starts; no fields are registered.
 */
#include "shell/navigation/open_main_scene.h"

#include "shell/navigation/button_actions.h"

namespace penny {

void OpenMainScene::Fields(engine::Schema&) {}

void OpenMainScene::Start() { ButtonActions::LoadSceneByName(kIntroScene); }

}  // namespace penny
