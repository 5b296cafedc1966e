#pragma once

#include "engine/camera/camera.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/scene/enum_names.h"

namespace engine {
class Schema;
}

namespace penny {

enum class ReferenceMode { DesignedAspectRatio = 0, OrginalResolution = 1 };

}  // namespace penny

template <>
struct engine::EnumNames<penny::ReferenceMode> {
  static constexpr EnumName<penny::ReferenceMode> values[] = {
      {penny::ReferenceMode::DesignedAspectRatio, "DesignedAspectRatio"},
      {penny::ReferenceMode::OrginalResolution, "OrginalResolution"}};
};

namespace penny {

// Keeps the camera of its own object at a fixed shape, x : y (or width : height), with bars
// left and right on wider screens and above and below on narrower ones.
class LetterBoxer : public engine::Component {
 public:
  ReferenceMode referenceMode = ReferenceMode::DesignedAspectRatio;
  float x = 16.0f;
  float y = 9.0f;
  float width = 960.0f;
  float height = 540.0f;
  bool onAwake = true;
  bool onUpdate = true;
  engine::Ref<engine::Camera> cam;

  static void Fields(engine::Schema& schema);

  void Awake() override;
  void Update() override;
  // Any of x, y, width and height below 1 is raised to 1 first, so the shape is never 0 or
  // infinite.
  void PerformSizing();

 private:
  bool reported_ = false;
};

}  // namespace penny
