#pragma once

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "drawing/me_drawing_sprite.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/input/touch.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"

namespace engine {
class Schema;
class Transform;
}  // namespace engine

namespace penny {

class Digits;
class LetterTracerLetter;

// Chooses the canvas's tool; its highlight shows while that tool is the canvas's.
class MeDrawingTool : public engine::Component {
 public:
  engine::Touch t;
  engine::Ref<engine::Collider2D> collider2;
  engine::Ref<engine::SpriteRenderer> HighLightSprite;
  MeDrawingSpriteMode mode = MeDrawingSpriteMode::PenDrawing;
  engine::Ref<MeDrawingSprite> canvas;

  static void Fields(engine::Schema& schema);
  void Start() override;
  void Update() override;
};

// Chooses the brush radius; its highlight shows while that is the canvas's.
class MeDrawingBrushSizeButton : public engine::Component {
 public:
  engine::Touch t;
  engine::Ref<engine::Collider2D> collider2;
  engine::Ref<engine::SpriteRenderer> HighLightSprite;
  int BrushSize = 12;
  engine::Ref<MeDrawingSprite> canvas;

  static void Fields(engine::Schema& schema);
  void Start() override;
  void Update() override;
};

// A colour swatch: paints in the colour its own sprite is tinted with.
class MeDrawingColorSelector : public engine::Component {
 public:
  engine::Touch t;
  engine::Ref<engine::Collider2D> collider2;
  engine::Ref<MeDrawingSprite> meDrawingSprite;
  glm::vec4 color{1.0f};

  static void Fields(engine::Schema& schema);
  void Start() override;
  void Update() override;
};

// Clears the canvas of the scene.
class MeDrawingRest : public engine::Component {
 public:
  engine::Touch t;
  engine::Ref<engine::Collider2D> collider2;
  engine::Ref<MeDrawingSprite> canvas;

  static void Fields(engine::Schema& schema);
  void Start() override;
  void Update() override;
};

// Takes back the canvas's last change; shown faded when there is nothing left to take back.
class MeDrawingUndo : public engine::Component {
 public:
  engine::Touch t;
  engine::Ref<engine::Collider2D> collider2;
  engine::Ref<MeDrawingSprite> canvas;
  float disabledAlpha = 0.4f;

  static void Fields(engine::Schema& schema);
  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::SpriteRenderer> picture_;
};

// Takes the outline off the canvas.
class MeDrawingSetClearOverlay : public engine::Component {
 public:
  engine::Touch t;
  engine::Ref<engine::Collider2D> collider2;
  engine::Ref<engine::Transform> Overlays;
  std::vector<engine::Ref<engine::SpriteRenderer>> sprs;

  static void Fields(engine::Schema& schema);
  void Start() override;
  void Update() override;
  void SetLetter();
};

// Lays the next letter's outline over the canvas, round and round the list (by default the
// capitals of the scene's glyph records).
class MeDrawingSetLetter : public engine::Component {
 public:
  engine::Touch t;
  engine::Ref<engine::Collider2D> collider2;
  float scale = 1.0f;
  std::vector<engine::Ref<LetterTracerLetter>> letters;
  engine::Ref<engine::Transform> Overlays;
  std::vector<engine::Ref<engine::SpriteRenderer>> sprs;
  glm::vec3 orginalScale{1.0f};
  int index = 0;
  // Shows the glyph's outline picture rather than its painted one, for colouring in.
  bool outline = true;

  static void Fields(engine::Schema& schema);
  void Start() override;
  void Update() override;
  void SetLetter();
};

// Lays the next digit's outline over the canvas, from the scene's digit table.
class MeDrawingSetNumber : public engine::Component {
 public:
  engine::Touch t;
  engine::Ref<engine::Collider2D> collider2;
  engine::Ref<Digits> digits;
  float scale = 1.0f;
  glm::vec3 orginalScale{1.0f};
  engine::Ref<engine::Transform> Overlays;
  std::vector<engine::Ref<engine::SpriteRenderer>> sprs;
  int index = 0;
  bool outline = true;

  static void Fields(engine::Schema& schema);
  void Start() override;
  void Update() override;
  void SetLetter();
};

}  // namespace penny
