#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"

namespace engine {
class Schema;
class SpriteRenderer;
}  // namespace engine

namespace penny {

// Shuts the face's eyes for BlinkDuration every nextBlinkMin to nextBlinkMax seconds. The face
// sequence changes SpriteOpen as the mascot looks around, and the eyes open onto whatever it
// holds then.
class PenBlink : public engine::Component {
 public:
  std::shared_ptr<engine::Sprite> SpriteOpen;
  std::shared_ptr<engine::Sprite> SpriteClosed;
  float blinkTime = 0.0f;  // since the last blink
  float nextBlink = 1.0f;
  float nextBlinkMin = 2.0f;
  float nextBlinkMax = 4.0f;
  float BlinkDuration = 0.1f;
  engine::Ref<engine::SpriteRenderer> spr;
  std::vector<engine::Ref<engine::SpriteRenderer>> sps;
  bool b = false;  // the eyes are closed

  static void Fields(engine::Schema& schema);

  void Start() override;
  void Update() override;

 private:
  void Show(const std::shared_ptr<engine::Sprite>& sprite);
};

}  // namespace penny
