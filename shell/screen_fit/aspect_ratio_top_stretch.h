#pragma once

#include <memory>

#include "engine/camera/camera.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

namespace engine {
class Schema;
}

namespace penny {

// Stretches a header bar across the whole top of the screen, `height` world units tall, its top
// edge on the screen's top edge. The renderer must draw Sliced for its size to show.
class AspectRatioTopStretch : public engine::Component {
 public:
  float boudsOffset = 0.05f;                // scene data only
  engine::Ref<engine::SpriteRenderer> spr;  // its own renderer unless the scene names one
  engine::Ref<engine::Camera> cam;
  std::shared_ptr<engine::Sprite> s;  // the renderer's sprite at start: its pivot places the bar
  float height = 0.72f;

  static void Fields(engine::Schema& schema);

  void Start() override;
  void Update() override { Place(); }
  void Place();

 private:
  bool reported_ = false;
};

}  // namespace penny
