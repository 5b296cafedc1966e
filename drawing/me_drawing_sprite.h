#pragma once

#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "drawing/canvas_history.h"
#include "drawing/drawing_file.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/input/touch.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/enum_names.h"

namespace engine {
class Schema;
class Transform;
}  // namespace engine

namespace penny {

enum class MeDrawingSpriteMode {
  PenDrawing = 0,
  LineDrawing = 1,
  RectangleDrawing = 2,
  CircleDrawing = 3,
  FillDrawing = 4,
  EraseDrawing = 5,
  Clear = 6,
};

}  // namespace penny

template <>
struct engine::EnumNames<penny::MeDrawingSpriteMode> {
  static constexpr EnumName<penny::MeDrawingSpriteMode> values[] = {
      {penny::MeDrawingSpriteMode::PenDrawing, "PenDrawing"},
      {penny::MeDrawingSpriteMode::LineDrawing, "LineDrawing"},
      {penny::MeDrawingSpriteMode::RectangleDrawing, "RectangleDrawing"},
      {penny::MeDrawingSpriteMode::CircleDrawing, "CircleDrawing"},
      {penny::MeDrawingSpriteMode::FillDrawing, "FillDrawing"},
      {penny::MeDrawingSpriteMode::EraseDrawing, "EraseDrawing"},
      {penny::MeDrawingSpriteMode::Clear, "Clear"}};
};

namespace penny {

// The finger-painting canvas: a sprite over a run-time texture the size of the scene's sprite,
// painted by the touches on its collider in the current mode, colour and brush size.
//
// Beyond painting: every finger draws its own stroke; only the changed rectangle goes to the
// renderer; the last changes (a stroke from finger down to the last finger up, a fill, a clear)
// can be taken back with Undo; the picture is kept in the data folder (DrawingFile), loaded when
// the canvas starts and saved a few seconds after a change and when the page goes; and a fill stops
// at the outline laid over the canvas (the renderers below `Overlays`).
class MeDrawingSprite : public engine::Component {
 public:
  static constexpr engine::Color32 kWhite{255, 255, 255, 255};

  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  std::shared_ptr<engine::Texture> texture;
  engine::Ref<engine::Collider2D> _collider;
  std::shared_ptr<engine::Sprite> sprite;
  glm::vec4 _colortDraw{1.0f, 0.0f, 0.0f, 1.0f};
  int brushSize = 12;
  MeDrawingSpriteMode drawingMode = MeDrawingSpriteMode::PenDrawing;
  engine::Ref<engine::SpriteRenderer> ColorIndicator;
  engine::Touch t;
  bool isDragging = false;
  glm::vec2 lastFramePosition{-1.0f, -1.0f};
  int drawCircleScaler = 2;
  // The outline pictures a fill stops at (optional).
  engine::Ref<engine::Transform> Overlays;
  // Changes that can be taken back.
  int undoSteps = 12;
  // Seconds after a change before the picture is saved.
  float saveDelay = 2.0f;

  static void Fields(engine::Schema& schema);

  glm::vec4 ColorToDraw() const { return _colortDraw; }
  void ColorToDraw(glm::vec4 value);
  glm::vec4 ColortDraw() const { return _colortDraw; }
  void ColortDraw(glm::vec4 value) { _colortDraw = value; }
  glm::vec4 ColortDraw1() const { return _colortDraw; }
  void ColortDraw1(glm::vec4 value) { _colortDraw = value; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Every pixel opaque white, uploaded; one change to take back.
  void Clear();
  bool ClearTexture(engine::Texture& aTexture, engine::Color32 clearColor);

  void PenDrawing(glm::vec4 c, int brSize);
  bool DrawBucket();
  void DrawClear();

  // A filled disc; pixels off the texture are skipped. Always true.
  bool DrawBrush(int mouse_pixel_x, int mouse_pixel_y, glm::vec4 c, engine::Texture& aTexture, int brSize);
  void DrawBrushLine(int x0, int y0, int x1, int y1, glm::vec4 c, engine::Texture& aTexture, int brSize);
  void DrawBrushRectangle(int x0, int y0, int x1, int y1, glm::vec4 c, engine::Texture& aTexture);
  void DrawBrushCircle(int x0, int y0, int x1, int y1, glm::vec4 c, engine::Texture& aTexture);
  void ellipse2(int xc, int yc, int rx, int ry, glm::vec4 color, engine::Texture& aTexture,
                int drawCircleStep);
  void plotcircle(int xcen, int ycen, int x, int y, glm::vec4 color, engine::Texture& aTexture, int brSize);
  template <class T>
  static void Swap(T& lhs, T& rhs) {
    T temp = lhs;
    lhs = rhs;
    rhs = temp;
  }

  // Takes back the last change; false when there is none left.
  bool Undo();
  std::int32_t UndoCount() const { return history_.Count(); }
  // Saves now when something changed since the last save (after any save under way).
  void SaveNow();
  // Waits for a save under way on its worker thread, and logs what went wrong with it.
  void FinishSaving();
  bool unsaved() const { return unsaved_; }
  // The pixel under a world point, as the pen maps it (no clamping).
  glm::ivec2 PixelAt(glm::vec2 world) const;
  // Pixels the outlines over the canvas cover, one byte per pixel; empty when none is shown.
  std::span<const std::uint8_t> OverlayWalls();

 private:
  struct Rect {
    float left, right, bottom, top;
  };
  Rect WorldRect() const;
  void Paint(engine::TexelRect rect);  // uploads `rect` and notes it for undo and saving
  void Commit();                       // ends the change in progress as one undo step
  void NoteChange();                   // the picture differs from the kept one
  void ClearPixels();
  void SaveInBackground();

  CanvasHistory history_{12};
  std::optional<DrawingFile> file_;
  // A save to disk under way: encoding and syncing a picture takes several frames' time, so it
  // runs beside the frames on a copy of the pixels.
  std::future<std::string> saving_;
  engine::TexelRect stroke_;   // what the change in progress covered
  engine::TexelRect painted_;  // what the brush calls since the last upload covered
  bool unsaved_ = false;
  float unsavedSince_ = 0.0f;  // the first change since the last save
  bool saveFailing_ = false;   // the last save on the worker failed
  bool fingerDown_ = false;
  std::map<std::int32_t, glm::ivec2> fingers_;  // last painted pixel of each finger on the canvas
  // Overlay walls and what they were made from.
  std::vector<std::uint8_t> walls_;
  std::vector<std::uintptr_t> wallsKey_;
};

}  // namespace penny
