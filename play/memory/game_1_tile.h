#pragma once

#include <functional>
#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/render/sprite.h"

namespace engine {
class Camera;
class Collider2D;
class ParticleSystem;
class Schema;
class SpriteRenderer;
}  // namespace engine

namespace penny {

class Game1_Anim;
class Game_1_GameManager;

// One face-down memory tile, cloned by the page for each marker of a layout. It reports taps
// to the page and turns, or leaves the board, when the page says so.
class Game_1Tile : public engine::Component {
 public:
  engine::Ref<Game1_Anim> anim;
  engine::Ref<engine::ParticleSystem> particleSystemFlip;
  engine::Ref<engine::ParticleSystem> particleSystemPop;
  engine::Ref<engine::SpriteRenderer> tilesprite;  // the face
  engine::Ref<engine::SpriteRenderer> spr;         // the back
  float sprColor = 0.0f;
  float scale = 1.0f;
  float spriteScale = 1.5f;
  engine::Ref<engine::Collider2D> collider2D;
  engine::Ref<Game_1_GameManager> game_1_GameManager;
  glm::vec2 mousePos{0.0f};
  bool mouseCollission = false;
  glm::vec4 originalClor{1.0f};
  int Index = 0;
  float reltiveScale = 1.3f;
  bool isOpen = false;
  glm::vec3 originalScale{1.0f};
  engine::Ref<engine::Camera> cam;

  static constexpr float kPushUp = 120.0f;
  static constexpr float kMinTorque = 50.0f;
  static constexpr float kMaxTorque = 100.0f;

  static void Fields(engine::Schema& schema);

  void Update() override;

  void Initialise();
  void SetSprite(std::shared_ptr<engine::Sprite> sprite, int index);

  engine::Sequence Open();
  engine::Sequence TurnDown();
  // `index` 0 or below spins it clockwise, above 0 the other way.
  engine::Sequence LeaveBoard(int index, std::function<void()> DoOnFinish);
};

}  // namespace penny
