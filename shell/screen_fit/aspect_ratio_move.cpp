/*
 * Moves an object along one world axis to a value worked out from three authored positions and the
 * screen's aspect. Place repeats on every Update, so it overrides other movement on that axis.
 */
#include "shell/screen_fit/aspect_ratio_move.h"

#include "engine/core/transform.h"
#include "engine/scene/schema.h"
#include "shell/screen_fit/screen_metrics.h"

namespace penny {

void AspectRatioMoveX::Fields(engine::Schema& schema) {
  schema.Field("X_4_3", &AspectRatioMoveX::X_4_3)
      .Field("X_16_9", &AspectRatioMoveX::X_16_9)
      .Field("X_19_9", &AspectRatioMoveX::X_19_9)
      .Field("cam", &AspectRatioMoveX::cam);
}

void AspectRatioMoveX::Start() {
  TakeMainCamera(cam);
  Place();
}

void AspectRatioMoveX::Place() {
  // Starts from the current position so that y and z survive; an AspectRatioMoveY on the same
  // object can then set y independently.
  glm::vec3 position = transform()->position();
  position.x = AspectInterpolate(X_4_3, X_16_9, X_19_9, ScreenAspect(ScreenSizeOf(*this)));
  transform()->SetPosition(position);
}

void AspectRatioMoveY::Fields(engine::Schema& schema) {
  schema.Field("Y_4_3", &AspectRatioMoveY::Y_4_3)
      .Field("Y_16_9", &AspectRatioMoveY::Y_16_9)
      .Field("Y_19_9", &AspectRatioMoveY::Y_19_9)
      .Field("cam", &AspectRatioMoveY::cam);
}

void AspectRatioMoveY::Start() {
  TakeMainCamera(cam);
  Place();
}

// Needs no camera: the aspect comes from the screen size alone.
void AspectRatioMoveY::Place() {
  glm::vec3 position = transform()->position();
  position.y = AspectInterpolate(Y_4_3, Y_16_9, Y_19_9, ScreenAspect(ScreenSizeOf(*this)));
  transform()->SetPosition(position);
}

}  // namespace penny
