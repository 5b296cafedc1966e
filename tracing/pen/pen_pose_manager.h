#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "tracing/pen/pen_pose.h"

namespace engine {
class Schema;
}  // namespace engine

namespace penny {

class PenBody;

// Switches a pose rig between its authored poses: idle at start, others from the keyboard.
class PenPoseManager : public engine::Component {
 public:
  std::vector<engine::Ref<PenPose>> poses;  // collected from the children at start
  engine::Ref<PenBody> body;
  std::int32_t count = 0;  // poses applied from the keyboard since Space was last held

  static void Fields(engine::Schema& schema);

  void Start() override;
  void Update() override;

  void DisableAllPoses();
  // A random pose of that type on the body; with none, nothing changes.
  void ApplyPose(PenPoseType type);
};

}  // namespace penny
