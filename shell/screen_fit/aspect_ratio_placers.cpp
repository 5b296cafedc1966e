/*
 * Pins objects to screen edges by turning a screen point into world coordinates and adding a
 * margin. Each Place asks EdgePoint for its corner or edge centre, then shifts the result inwards,
 * so a positive offset moves the object towards the middle of the screen. The point is worked out
 * afresh on every call, which lets placement follow a changed screen size or a moved camera.
 */
#include "shell/screen_fit/aspect_ratio_placers.h"

#include <optional>

#include "engine/core/transform.h"
#include "engine/scene/schema.h"
#include "shell/screen_fit/screen_metrics.h"

namespace penny {
namespace {

enum class Column { Left, Center, Right };
enum class Row { Bottom, Top };

// World x, y of a screen point: the corners are (0 | W/2 | W, 0 | H), W/2 by integer division.
std::optional<glm::vec2> EdgePoint(engine::Component& placer, engine::Ref<engine::Camera>& cam, Column column,
                                   Row row) {
  // Passes the placer's own cam reference; when no camera comes back, the empty result makes Place
  // skip its SetPosition.
  engine::Camera* camera = TakeMainCamera(cam);
  if (!camera) return std::nullopt;
  const glm::ivec2 screen = ScreenSizeOf(placer);
  // A screen 1081 wide gives x = 0, 540 or 1081 for left, centre and right.
  const int x = column == Column::Left ? 0 : column == Column::Center ? screen.x / 2 : screen.x;
  // Screen y grows upwards here: 0 is the bottom edge and the full height is the top.
  const int y = row == Row::Bottom ? 0 : screen.y;
  return glm::vec2(camera->ScreenToWorldPoint(glm::vec3(static_cast<float>(x), static_cast<float>(y), 0.0f)));
}

}  // namespace

void AspectRatioBottomCenterPlacer::Fields(engine::Schema& schema) {
  schema.Field("OffsetBottom", &AspectRatioBottomCenterPlacer::OffsetBottom)
      .Field("cam", &AspectRatioBottomCenterPlacer::cam);
}

void AspectRatioBottomCenterPlacer::Place() {
  if (const auto p = EdgePoint(*this, cam, Column::Center, Row::Bottom))
    transform()->SetPosition({p->x, p->y + OffsetBottom, 0.0f});
}

void AspectRatioBottomLeftCornorPlacer::Fields(engine::Schema& schema) {
  schema.Field("OffsetLeft", &AspectRatioBottomLeftCornorPlacer::OffsetLeft)
      .Field("OffsetBottom", &AspectRatioBottomLeftCornorPlacer::OffsetBottom)
      .Field("cam", &AspectRatioBottomLeftCornorPlacer::cam)
      .Field("height", &AspectRatioBottomLeftCornorPlacer::height);
}

void AspectRatioBottomLeftCornorPlacer::Place() {
  if (const auto p = EdgePoint(*this, cam, Column::Left, Row::Bottom))
    transform()->SetPosition({p->x + OffsetLeft, p->y + OffsetBottom, 0.0f});
}

void AspectRatioBottomRightCornorPlacer::Fields(engine::Schema& schema) {
  schema.Field("OffsetRight", &AspectRatioBottomRightCornorPlacer::OffsetRight)
      .Field("OffsetBottom", &AspectRatioBottomRightCornorPlacer::OffsetBottom)
      .Field("cam", &AspectRatioBottomRightCornorPlacer::cam)
      .Field("height", &AspectRatioBottomRightCornorPlacer::height);
}

// The right margin is subtracted and the bottom one added: an edge point at (3, -5) with offsets
// 0.5 and 0.25 puts the object at (2.5, -4.75).
void AspectRatioBottomRightCornorPlacer::Place() {
  if (const auto p = EdgePoint(*this, cam, Column::Right, Row::Bottom))
    transform()->SetPosition({p->x - OffsetRight, p->y + OffsetBottom, 0.0f});
}

void AspectRatioTopCenterPlacer::Fields(engine::Schema& schema) {
  schema.Field("OffsetBottom", &AspectRatioTopCenterPlacer::OffsetBottom)
      .Field("cam", &AspectRatioTopCenterPlacer::cam);
}

// OffsetBottom is subtracted here, so a larger value lowers the object from the top edge.
void AspectRatioTopCenterPlacer::Place() {
  if (const auto p = EdgePoint(*this, cam, Column::Center, Row::Top))
    transform()->SetPosition({p->x, p->y - OffsetBottom, 0.0f});
}

void AspectRatioTopLeftCornorPlacer::Fields(engine::Schema& schema) {
  schema.Field("OffsetLeft", &AspectRatioTopLeftCornorPlacer::OffsetLeft)
      .Field("OffsetTop", &AspectRatioTopLeftCornorPlacer::OffsetTop)
      .Field("cam", &AspectRatioTopLeftCornorPlacer::cam)
      .Field("height", &AspectRatioTopLeftCornorPlacer::height);
}

void AspectRatioTopLeftCornorPlacer::Place() {
  if (const auto p = EdgePoint(*this, cam, Column::Left, Row::Top))
    transform()->SetPosition({p->x + OffsetLeft, p->y - OffsetTop, 0.0f});
}

void AspectRatioTopRightCornorPlacer::Fields(engine::Schema& schema) {
  schema.Field("OffsetRight", &AspectRatioTopRightCornorPlacer::OffsetRight)
      .Field("OffsetTop", &AspectRatioTopRightCornorPlacer::OffsetTop)
      .Field("cam", &AspectRatioTopRightCornorPlacer::cam);
}

// Reads z back from the transform, so an object layered at z = -0.2 stays there while x and y
// follow the corner.
void AspectRatioTopRightCornorPlacer::Place() {
  if (const auto p = EdgePoint(*this, cam, Column::Right, Row::Top))
    transform()->SetPosition({p->x - OffsetRight, p->y - OffsetTop, transform()->position().z});
}

}  // namespace penny
