#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"

namespace engine {
class Schema;
}

namespace penny {

// Shows (isClose false) or hides (isClose true) `Panel` one frame after a press. With
// SkipIfNoServeAds set it only works while adverts are on.
class PanelOpenCloseButton : public engine::Component {
 public:
  bool isClose = false;
  engine::Ref<engine::Transform> Panel;
  bool SkipIfNoServeAds = false;
  engine::Ref<engine::Collider2D> collider2D;

  static void Fields(engine::Schema& schema);

  void Start() override;
  void Update() override;

 private:
  engine::Sequence Toggle();
};

}  // namespace penny
