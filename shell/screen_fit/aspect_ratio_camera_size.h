#pragma once

#include "engine/camera/camera.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Schema;
}

namespace penny {

// The camera sizes of one set of scenes at the three anchor shapes. Shared like an asset: put it
// on an object of a prefab and point the scenes' AspectRatioCameraSize at {"prefab": "..."}.
class AspectRatioCameraSettings : public engine::Component {
 public:
  float CameraSize_4_3 = 1.68f;
  float CameraSize_16_9 = 1.68f;
  float CameraSize_19_9 = 1.68f;

  static void Fields(engine::Schema& schema);
};

// Zooms the main camera to the size `Settings` gives for the screen's shape, every frame.
// Without settings it leaves the camera alone.
class AspectRatioCameraSize : public engine::Component {
 public:
  engine::Ref<engine::Camera> cam;
  engine::Ref<AspectRatioCameraSettings> Settings;

  static void Fields(engine::Schema& schema);

  void Start() override { Place(); }
  void Update() override { Place(); }
  void Place();
};

}  // namespace penny
