#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_manager.h"

namespace engine {
class Schema;
}

namespace penny {

// The cloud curtain: parked above the screen until a load begins, then the clouds slide in from
// the sides over a fading-in backdrop for one second, the next scene is loaded in the background
// and the clouds bob until it replaces this one. Clouds are laid out in their closed places.
class SceneLoader : public engine::Component {
 public:
  static constexpr float kClosingPeriod = 1.0f;
  static constexpr glm::vec3 kParkedPosition{0.0f, 10.0f, -0.2f};
  static constexpr glm::vec3 kClosedPosition{0.0f, 0.0f, -0.2f};

  engine::Ref<engine::SpriteRenderer> Background;
  engine::Ref<engine::Transform> CloudsParent;
  // The pending load.
  std::shared_ptr<engine::AsyncOperation> op;

  static void Fields(engine::Schema& schema);

  void Start() override;

  // Closes the curtain and then loads `SceneName` (a logical name). While it is closing a second
  // call is ignored: the first tap wins.
  void LoadSceneAsync(const std::string& SceneName);
  bool isClosing() const { return closing_; }

 private:
  struct Cloud {
    engine::Ref<engine::Transform> transform;
    glm::vec3 closed;
  };

  engine::Sequence Close(std::string sceneName);
  void Park();
  void SetCurtainActive(bool active);

  std::vector<Cloud> clouds_;
  bool closing_ = false;
};

}  // namespace penny
