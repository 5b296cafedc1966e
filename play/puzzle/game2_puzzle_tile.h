#pragma once

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/input/touch.h"

namespace engine {
class Collider2D;
class Schema;
class SpriteRenderer;
}  // namespace engine

namespace penny {

class Game2PuzzleManager;

// One tile of a puzzle picture: dragged by a finger within the page's bounds, turned a quarter
// by a short tap, and locked for good once it lies upright near its place. Sprites below it
// (a frame that tells the tiles apart) are drawn with it and lit while it is selected.
class Game2PuzzleTile : public engine::Component {
 public:
  static constexpr float kTapTime = 0.7f;
  static constexpr float kTapDistance = 0.1f;
  static constexpr float kLockDistance = 0.15f;
  static constexpr int kSelectedOrder = 3;
  static constexpr int kLooseOrder = 2;
  static constexpr int kLockedOrder = 1;

  engine::Ref<engine::SpriteRenderer> spr;
  engine::Ref<engine::Collider2D> collider2;
  glm::vec3 TargetLocalPosition{0.0f};
  engine::Ref<Game2PuzzleManager> manager;
  bool isFrozen = false;
  bool dragging = false;
  engine::Touch touch;
  glm::vec3 dragOffset{0.0f};
  float dragStartTime = 0.0f;
  float dragEndTime = 0.0f;
  glm::vec3 dragStartPosition{0.0f};
  glm::vec3 dragEndPosition{0.0f};
  glm::vec4 _unfixed{1.0f, 1.0f, 0.0f, 1.0f};
  glm::vec4 _fixed{0.2f, 0.2f, 0.2f, 1.0f};
  glm::vec4 _fixedFade{0.2f, 0.2f, 0.2f, 0.0f};
  glm::vec4 _selected{1.0f, 0.0f, 0.0f, 1.0f};

  static void Fields(engine::Schema& schema);

  bool IsFrozen() const { return isFrozen; }

  void Start() override;
  void Update() override;

  void Pop();
  void DePop();
  void ChechFreeze();
  void Fade(float f);

 private:
  void SetOrder(int order);
  // The frame drawn around the tile (child sprites) follows its order, selection and fade.
  void Decorate(const glm::vec4& tint);

  std::vector<engine::Ref<engine::SpriteRenderer>> frame_;
};

}  // namespace penny
