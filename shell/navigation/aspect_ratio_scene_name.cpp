/*
 * Maps logical scene names to file names; "Main_a" would become "Main_a_a".
 */
#include "shell/navigation/aspect_ratio_scene_name.h"

namespace penny {

std::string AspectRatioSceneName::GetSceneName(const std::string& name) { return name + "_a"; }

}  // namespace penny
