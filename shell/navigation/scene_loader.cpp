#include "shell/navigation/scene_loader.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/runtime.h"
#include "engine/platform/platform.h"
#include "engine/scene/schema.h"
#include "shell/navigation/aspect_ratio_scene_name.h"
#include "shell/navigation/button_actions.h"

namespace penny {

void SceneLoader::Fields(engine::Schema& schema) {
  schema.Field("Background", &SceneLoader::Background).Field("CloudsParent", &SceneLoader::CloudsParent);
}

void SceneLoader::Start() {
  // A load asked for before this first frame is already under way; do not hide it again.
  if (!closing_) Park();
}

void SceneLoader::LoadSceneAsync(const std::string& SceneName) {
  if (closing_) return;
  transform()->SetPosition(kClosedPosition);
  closing_ = true;
  if (StartSequence(Close(SceneName)).IsEmpty()) {
    // A curtain on an inactive object cannot run; the child's tap still opens the page.
    engine::Log("SceneLoader on \"" + gameObject()->Path() + "\" is inactive; loading \"" + SceneName +
                "\" without the curtain");
    closing_ = false;
    ButtonActions::LoadSceneByName(SceneName);
  }
}

void SceneLoader::Park() {
  transform()->SetPosition(kParkedPosition);
  SetCurtainActive(false);
}

void SceneLoader::SetCurtainActive(bool active) {
  if (CloudsParent) CloudsParent->gameObject()->SetActive(active);
  if (Background) Background->gameObject()->SetActive(active);
}

engine::Sequence SceneLoader::Close(std::string sceneName) {
  SetCurtainActive(true);
  glm::vec4 backdrop = Background ? Background->color : glm::vec4(1.0f);
  backdrop.a = 0.0f;
  float t = 0.0f;
  clouds_.clear();
  if (CloudsParent)
    for (engine::SpriteRenderer* cloud : CloudsParent->GetComponentsInChildren<engine::SpriteRenderer>())
      clouds_.push_back({cloud->transform(), cloud->transform()->position()});

  while (t < kClosingPeriod) {
    for (const Cloud& cloud : clouds_) {
      if (!cloud.transform) continue;
      // A cloud right of the centre comes in from the right, every other one from the left.
      const glm::vec3 side(cloud.closed.x > 0.0f ? 1.0f : -1.0f, 0.0f, 0.0f);
      cloud.transform->SetPosition(glm::mix(cloud.closed + 2.0f * side, cloud.closed, t / kClosingPeriod));
    }
    t += engine::Time::deltaTime();
    if (Background) {
      backdrop.a = std::clamp(t / kClosingPeriod, 0.0f, 1.0f);
      Background->color = backdrop;
    }
    co_await engine::NextFrame();
  }

  op = engine::Runtime::Current().scenes().LoadSceneAsync(AspectRatioSceneName::GetSceneName(sceneName));
  while (true) {
    if (op->isDone) {
      // Still here after the load: it failed (the engine has logged why) or this curtain is kept
      // across loads. Either way open again, so that the screen stays usable.
      for (const Cloud& cloud : clouds_)
        if (cloud.transform) cloud.transform->SetPosition(cloud.closed);
      closing_ = false;
      Park();
      co_return;
    }
    const float dt = engine::Time::deltaTime();
    const float k = std::min(3.0f * dt, 1.0f);
    for (const Cloud& cloud : clouds_) {
      if (!cloud.transform) continue;
      const glm::vec3 target =
          cloud.closed + glm::vec3(0.0f, 0.05f, 0.0f) * std::sin(engine::Time::time() + cloud.closed.x);
      cloud.transform->SetPosition(glm::mix(cloud.transform->position(), target, k));
    }
    co_await engine::NextFrame();
  }
}

}  // namespace penny
