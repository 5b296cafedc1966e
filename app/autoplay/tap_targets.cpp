/*
 * Works out where a touch would reach a collider, and whether a scene can be opened or is about to
 * be replaced. TapPoint tries spots inside the collider's bounds and lets the physics query decide
 * who owns each one. Nothing is remembered between calls, so answers hold for the scene as it is
 * now.
 */
#include "app/autoplay/tap_targets.h"

#include <array>
#include <filesystem>
#include <system_error>

#include <glm/vec3.hpp>

#include "engine/camera/camera.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene_manager.h"
#include "shell/navigation/aspect_ratio_scene_name.h"
#include "shell/navigation/scene_loader.h"

namespace app {

std::optional<glm::vec2> TapPoint(engine::Runtime& runtime, engine::Collider2D* collider) {
  engine::Camera* camera = engine::Camera::main();
  if (!collider || !collider->isActiveAndEnabled() || !camera) return std::nullopt;
  const engine::Bounds box = collider->bounds();
  const glm::vec2 screen = glm::vec2(runtime.platform().ScreenSize());
  // Middle first, then a ring halfway out: a caption or a neighbour may cover the middle.
  constexpr std::array<glm::vec2, 9> kSpots{{{0, 0},
                                             {-0.5f, 0},
                                             {0.5f, 0},
                                             {0, -0.5f},
                                             {0, 0.5f},
                                             {-0.5f, -0.5f},
                                             {0.5f, -0.5f},
                                             {-0.5f, 0.5f},
                                             {0.5f, 0.5f}}};
  for (const glm::vec2 spot : kSpots) {
    // Extents are half the box's size: centre (4, 2) with extents (2, 1) and spot (-0.5, 0.5)
    // gives (3, 2.5).
    const glm::vec2 world = glm::vec2(box.center) + spot * glm::vec2(box.extents);
    const glm::vec3 at = camera->WorldToScreenPoint(glm::vec3(world, 0.0f));
    // The far edges are excluded: on a screen 800 wide, x may reach just under 800.
    if (at.x < 0.0f || at.y < 0.0f || at.x >= screen.x || at.y >= screen.y) continue;
    // The bounds are only a box, so a spot may miss the real shape or belong to a neighbour; the
    // next spot is tried then.
    if (runtime.physics().OverlapPoint(world) == collider) return world;
  }
  return std::nullopt;
}

bool SceneFileExists(engine::Runtime& runtime, const std::string& logicalName) {
  if (logicalName.empty()) return false;
  // GetSceneName turns the logical name into the one the file carries, so the check is on the file
  // for the current variant.
  const std::filesystem::path file = std::filesystem::path(runtime.scenes().contentDir()) / "scenes" /
                                     (penny::AspectRatioSceneName::GetSceneName(logicalName) + ".json");
  // With an error code passed in, a file system failure gives false here and does not throw.
  std::error_code error;
  return std::filesystem::is_regular_file(file, error);
}

bool CurtainClosing(engine::Runtime& runtime) {
  for (const penny::SceneLoader* curtain : runtime.FindObjectsOfType<penny::SceneLoader>())
    if (curtain->isClosing()) return true;
  return false;
}

}  // namespace app
