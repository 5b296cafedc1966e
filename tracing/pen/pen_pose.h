#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/scene/enum_names.h"

namespace engine {
class Schema;
}  // namespace engine

namespace penny {

class PenFace;

enum class PenPoseType { Idle = 0, Angry = 1, Happy = 2, Sad = 3, Chocked = 4, Curios = 5, Excited = 6 };

// An arm object of a pose rig; its sprites are authoring data.
class PenArm : public engine::Component {
 public:
  std::shared_ptr<engine::Sprite> RightArm;
  std::shared_ptr<engine::Sprite> LeftArm;

  static void Fields(engine::Schema& schema);
};

// One pose of a pose rig: a face and arms placed on the body's mounts while the pose is current.
class PenPose : public engine::Component {
 public:
  engine::Ref<PenFace> Face;
  engine::Ref<PenArm> ArmLeft;
  engine::Ref<PenArm> ArmRight;
  PenPoseType type = PenPoseType::Idle;
  float ExitTime = -1.0f;

  static void Fields(engine::Schema& schema);
};

}  // namespace penny

namespace engine {

template <>
struct EnumNames<penny::PenPoseType> {
  static constexpr EnumName<penny::PenPoseType> values[] = {
      {penny::PenPoseType::Idle, "Idle"},       {penny::PenPoseType::Angry, "Angry"},
      {penny::PenPoseType::Happy, "Happy"},     {penny::PenPoseType::Sad, "Sad"},
      {penny::PenPoseType::Chocked, "Chocked"}, {penny::PenPoseType::Curios, "Curios"},
      {penny::PenPoseType::Excited, "Excited"}};
};

}  // namespace engine
