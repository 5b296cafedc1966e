#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class AudioSource;
class Collider2D;
class Schema;
}  // namespace engine

namespace penny {

// A button that turns the selected puzzle tile a quarter: `direction` above 0 one way, below 0
// the other.
class Game2PuzzleRotateButton : public engine::Component {
 public:
  engine::Ref<engine::Collider2D> collider2;
  engine::Ref<engine::AudioSource> aus;
  std::shared_ptr<engine::AudioClip> rotationSound;
  float direction = 1.0f;

  static void Fields(engine::Schema& schema);

  void Start() override;
  void Update() override;
};

}  // namespace penny
