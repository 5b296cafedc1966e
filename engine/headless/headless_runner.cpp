/*
 * Owns a headless platform and the runtime built on it, and advances that runtime by a fixed step
 * per frame.
 */
#include "engine/headless/headless_runner.h"

#include "engine/camera/camera.h"
#include "engine/platform/settings_store.h"
#include "engine/scene/engine_components.h"

namespace engine {

HeadlessRunner::HeadlessRunner(glm::ivec2 screenSize, std::string contentDir, std::unique_ptr<SettingsStore> settings)
    : platform_(std::move(settings)) {
  platform_.SetScreenSize(screenSize);
  runtime_ = std::make_unique<Runtime>(platform_, std::move(contentDir));
  RegisterEngineComponents(runtime_->registry());
}

void HeadlessRunner::Step(int frames) {
  for (int i = 0; i < frames; ++i) runtime_->Frame(kStep);
}

// The point goes through the camera again for the lift, so a camera that moved during the first
// step gives a different pixel.
void HeadlessRunner::TapAt(glm::vec2 world, int finger) {
  TouchDownAt(world, finger);
  Step();
  TouchUpAt(world, finger);
  Step();
}

glm::vec2 HeadlessRunner::ToScreen(glm::vec2 world) const {
  Camera* camera = Camera::main();
  // Without a main camera, world coordinates pass through as pixels.
  return camera ? glm::vec2(camera->WorldToScreenPoint(glm::vec3(world, 0.0f))) : world;
}

}  // namespace engine
