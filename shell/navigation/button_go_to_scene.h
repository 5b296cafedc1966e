#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/physics/collider2d.h"

namespace engine {
class Schema;
}

namespace penny {

// Opens the scene `SceneName` (a logical name) two frames after a press, after giving the advert
// its chance.
class ButtonGoToScene : public engine::Component {
 public:
  engine::Ref<engine::Collider2D> _collider2D;
  std::string SceneName;

  static void Fields(engine::Schema& schema);

  void Start() override;
  void Update() override;

 private:
  engine::Sequence FollowUp();
};

}  // namespace penny
