#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/sprite.h"
#include "engine/scene/enum_names.h"

namespace engine {
class Schema;
}  // namespace engine

namespace penny {

enum class PenFaceType { Idle = 0, Good = 1, Bad = 2 };

// One authored face of the mascot: the sprites PenAnimator shows while this face plays. It only
// holds data, so its object may stay inactive.
class PenFace : public engine::Component {
 public:
  PenFaceType type = PenFaceType::Idle;
  std::shared_ptr<engine::Sprite> ShockedSprite;  // optional: shown for the first second
  std::shared_ptr<engine::Sprite> StateSprite;
  std::vector<std::shared_ptr<engine::Sprite>> RightSprites;  // the looks while leaning
  std::shared_ptr<engine::Sprite> BlinkSprite;
  std::shared_ptr<engine::Sprite> ShockedArm_L;
  std::shared_ptr<engine::Sprite> ShockedArm_R;
  std::shared_ptr<engine::Sprite> StateArm_L;
  std::shared_ptr<engine::Sprite> StateArm_R;

  static void Fields(engine::Schema& schema);
};

}  // namespace penny

namespace engine {

template <>
struct EnumNames<penny::PenFaceType> {
  static constexpr EnumName<penny::PenFaceType> values[] = {{penny::PenFaceType::Idle, "Idle"},
                                                            {penny::PenFaceType::Good, "Good"},
                                                            {penny::PenFaceType::Bad, "Bad"}};
};

}  // namespace engine
