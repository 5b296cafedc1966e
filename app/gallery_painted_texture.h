#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/render/texture.h"

namespace engine {
class Schema;
}

namespace app {

// For the renderer gallery: paints a run-time texture every frame (stripes that scroll and a
// dot that circles) and shows it on its object's SpriteRenderer, so a reviewer sees that written
// pixels reach the screen.
class GalleryPaintedTexture : public engine::Component {
 public:
  int size = 64;
  float pixelsPerUnit = 48.0f;

  static void Fields(engine::Schema& schema);
  void Start() override;
  void Update() override;

 private:
  void Paint();

  std::shared_ptr<engine::Texture> texture_;
  float phase_ = 0.0f;
};

}  // namespace app
