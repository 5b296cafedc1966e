#pragma once

#include "engine/camera/camera.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Schema;
}

namespace penny {

// Sets the object's world x to the value authored for the screen's shape, every frame.
class AspectRatioMoveX : public engine::Component {
 public:
  float X_4_3 = 0.0f;
  float X_16_9 = 0.0f;
  float X_19_9 = 0.0f;
  engine::Ref<engine::Camera> cam;

  static void Fields(engine::Schema& schema);

  void Start() override;
  void Update() override { Place(); }
  void Place();
};

// The same for the world y.
class AspectRatioMoveY : public engine::Component {
 public:
  float Y_4_3 = 0.0f;
  float Y_16_9 = 0.0f;
  float Y_19_9 = 0.0f;
  engine::Ref<engine::Camera> cam;

  static void Fields(engine::Schema& schema);

  void Start() override;
  void Update() override { Place(); }
  void Place();
};

}  // namespace penny
