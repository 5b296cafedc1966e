#pragma once

#include "engine/camera/camera.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Schema;
}

namespace penny {

// Pin an object to an edge or corner of the screen with a margin in world units, every frame, so
// buttons stay in reach on every screen shape. All but the top-right placer put the object at
// depth 0; that one keeps its depth. Without a main camera they leave the object where it is.

class AspectRatioBottomCenterPlacer : public engine::Component {
 public:
  float OffsetBottom = 0.0f;
  engine::Ref<engine::Camera> cam;

  static void Fields(engine::Schema& schema);
  void Start() override { Place(); }
  void Update() override { Place(); }
  void Place();
};

class AspectRatioBottomLeftCornorPlacer : public engine::Component {
 public:
  float OffsetLeft = 0.0f;
  float OffsetBottom = 0.0f;
  engine::Ref<engine::Camera> cam;
  float height = 0.72f;  // scene data only

  static void Fields(engine::Schema& schema);
  void Start() override { Place(); }
  void Update() override { Place(); }
  void Place();
};

class AspectRatioBottomRightCornorPlacer : public engine::Component {
 public:
  float OffsetRight = 0.0f;
  float OffsetBottom = 0.0f;
  engine::Ref<engine::Camera> cam;
  float height = 0.72f;  // scene data only

  static void Fields(engine::Schema& schema);
  void Start() override { Place(); }
  void Update() override { Place(); }
  void Place();
};

class AspectRatioTopCenterPlacer : public engine::Component {
 public:
  float OffsetBottom = 0.0f;  // the margin below the top edge
  engine::Ref<engine::Camera> cam;

  static void Fields(engine::Schema& schema);
  void Start() override { Place(); }
  void Update() override { Place(); }
  void Place();
};

class AspectRatioTopLeftCornorPlacer : public engine::Component {
 public:
  float OffsetLeft = 0.0f;
  float OffsetTop = 0.0f;
  engine::Ref<engine::Camera> cam;
  float height = 0.72f;  // scene data only

  static void Fields(engine::Schema& schema);
  void Start() override { Place(); }
  void Update() override { Place(); }
  void Place();
};

class AspectRatioTopRightCornorPlacer : public engine::Component {
 public:
  float OffsetRight = 0.8f;
  float OffsetTop = 0.8f;
  engine::Ref<engine::Camera> cam;

  static void Fields(engine::Schema& schema);
  void Start() override { Place(); }
  void Update() override { Place(); }
  void Place();
};

}  // namespace penny
