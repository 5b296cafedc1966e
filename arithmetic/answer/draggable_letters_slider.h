#pragma once

#include <memory>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/input/touch.h"
#include "engine/render/material.h"

namespace engine {
class AudioSource;
class Collider2D;
class Rigidbody2D;
class Schema;
class SpriteRenderer;
}  // namespace engine

namespace penny {

class Digits;
class DraggableLetter;

// The number tray: a row of number tiles that scrolls with the finger, slides on after a fling,
// clicks while it moves and is moved a fixed step by its arrow buttons.
class DraggableLettersSlider : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> aus;
  std::shared_ptr<engine::AudioClip> clipRailSlide;
  engine::Ref<Digits> digits;
  engine::Ref<engine::Rigidbody2D> rbd;
  int SlotIndex = -1;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<engine::Collider2D> collider2d;
  int StartNumber = 0;
  int EndNumber = 9;
  float offset = 1.4f;
  float numberScale = 0.5f;
  engine::Ref<DraggableLetter> draggableLetterPrefab;  // the tile cloned for every number
  std::shared_ptr<engine::Material> DigitsMaterial;
  bool canDrag = true;
  float minPosition = 0.0f;
  float maxPosition = 0.0f;
  glm::vec4 DigitFillColor{1.0f};
  float DigitScale = 0.7f;
  bool dragging = false;
  engine::Touch touch;
  glm::vec3 mousePos{0.0f};
  glm::vec3 prevPosition{0.0f};
  bool mouseCollission = false;
  glm::vec3 dragOffset{0.0f};
  float slidex = 0.0f;
  float force = 0.0f;
  // Stretch a box press area (and a sliced rail picture) under all the tiles at every build.
  bool FitRailToTiles = false;

  static constexpr float kClickDistance = 0.5f;
  static constexpr float kForceScale = 200.0f;
  static constexpr float kSlideSeconds = 1.4f;
  // Local x of the two digits of a two-digit tile.
  static constexpr float kTwoDigitOffset = 0.21f;
  // Room the tray's press area keeps beyond its outer tiles, in tile spacings.
  static constexpr float kRailMargin = 0.5f;

  static void Fields(engine::Schema& schema);

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  // Rebuilds the tiles one frame later, for StartNumber to EndNumber.
  void Initialise();
  void GenerateNumbers();
  void GenerateNumberSprite(DraggableLetter* n, int sortingOrder);
  void OnStarDrag();
  void OnWhileDrag(float x);
  void OnEndDrag(float delta);
  // Moves the tray by `x` over 1.4 s; nothing while it is already sliding or locked.
  void Slide(float x);
  // Neither the tray nor its tiles react until the next Initialise.
  void DisableDrag();

  bool IsBuilding() const { return buildCoroutine_.IsRunning(); }
  bool IsSliding() const { return slideCoroutine_.IsRunning(); }

 private:
  engine::Sequence Build();
  engine::Sequence SlideSequence(float move);
  void Clamp();
  void FitRail();
  Digits* FindDigits();

  engine::SequenceHandle buildCoroutine_;
  engine::SequenceHandle slideCoroutine_;
};

// An arrow button that moves its tray a fixed step.
class DraggableLettersSliderButton : public engine::Component {
 public:
  engine::Ref<DraggableLettersSlider> slider;
  engine::Ref<engine::Collider2D> collider2;
  float move = 10.0f;
  engine::Touch t;

  static void Fields(engine::Schema& schema);

  void Start() override;
  void Update() override;
};

}  // namespace penny
