#pragma once

#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/input/touch.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"

namespace engine {
class Collider2D;
class Schema;
class SpriteRenderer;
}  // namespace engine

namespace penny {

class DraggableLettersManager;
class DraggableLettersSlider;
class LetterSlotsManager;

// A tile the child drags onto an answer slot. In a tray whose owner makes copies, pulling a tile
// upwards takes out a copy and pulling it sideways scrolls the tray.
class DraggableLetter : public engine::Component {
 public:
  int SlotIndex = -1;    // the only slot Index this tile fits; -1: match by value
  int NumberValue = -1;  // compared with the slot's value when SlotIndex is negative
  engine::Ref<engine::SpriteRenderer> spriteRenderer;  // the tile's background
  std::vector<int> SlotIndexes;                        // further slots this tile fits
  engine::Ref<DraggableLettersManager> draggableLettersManager;
  engine::Ref<engine::Collider2D> _collider;
  engine::Ref<LetterSlotsManager> letterSlotsManager;
  glm::vec3 originalLocalScale{1.0f};
  glm::quat originalRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 originalLocalPosition{0.0f};
  glm::vec3 originalPosition{0.0f};
  bool hasOriginalTransform = false;
  bool canDrag = true;
  engine::Ref<DraggableLettersSlider> slider;
  bool dragging = false;
  glm::vec3 prev_mousePos{0.0f};
  glm::vec3 mousePos{0.0f};
  glm::vec3 dragOffset{0.0f};
  float SnappingDistance = 0.7f;
  bool isCopy = false;
  engine::Ref<engine::GameObject> copyTransform;  // the tray tile a copy came from
  engine::Touch touch;
  glm::vec3 delta{0.0f};
  float alpha = 0.0f;
  bool playtake = false;
  engine::SequenceHandle resetCoroutine;

  // Seconds of return flight per unit of distance.
  static constexpr float kReturnSecondsPerUnit = 0.2f;
  // Finger directions: sideways scrolls the tray, upwards takes out a copy.
  static constexpr float kScrollAlpha = 0.25f;
  static constexpr float kCopyAlpha = 0.7f;

  static void Fields(engine::Schema& schema);

  void Start() override;
  void Update() override;

  void RegesterOriginalTransform();
  // Back in place and draggable; finds its row, owner, collider and tray.
  void Initialise();
  void DownDragging();
  void PressedDragging();
  void UpDragging();
  // Flies back to its place (a copy: into its tray tile, shrinking), then is draggable again or,
  // with `destroy`, gone.
  void ResetDraggableLetter(bool destroy);
  // The picture on the tile's first child, or null.
  std::shared_ptr<engine::Sprite> GetSprite() const;
  void GenerateSprite(const std::shared_ptr<engine::Sprite>& sprite,
                      const std::shared_ptr<engine::Material>& material, float scale, const glm::vec4& c);
  // The red channel of the background tint.
  void ApplyColor(float value);

  bool IsReturning() const { return resetCoroutine.IsRunning(); }

 private:
  engine::Sequence ReturnFlight(bool destroy);
  void TakeOutCopy();
  LetterSlotsManager* Row();
};

}  // namespace penny
