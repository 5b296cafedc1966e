/*
 * Passes a scene's logical name, with the suffix added, to the current runtime's scene manager;
 * there are no fields to register.
 */
#include "shell/navigation/button_actions.h"

#include "engine/core/runtime.h"
#include "engine/scene/scene_manager.h"
#include "shell/navigation/aspect_ratio_scene_name.h"

namespace penny {

void ButtonActions::Fields(engine::Schema&) {}

void ButtonActions::LoadSceneByName(const std::string& name) {
  engine::Runtime::Current().scenes().LoadScene(AspectRatioSceneName::GetSceneName(name));
}

}  // namespace penny
