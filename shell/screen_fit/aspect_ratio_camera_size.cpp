/*
 * Sets the main camera's orthographic size from three authored sizes and the screen's aspect.
 * Place runs at Start and on every Update, so a size set elsewhere lasts only until the next
 * Place.
 */
#include "shell/screen_fit/aspect_ratio_camera_size.h"

#include "engine/scene/schema.h"
#include "shell/screen_fit/screen_metrics.h"

namespace penny {

void AspectRatioCameraSettings::Fields(engine::Schema& schema) {
  schema.Field("CameraSize_4_3", &AspectRatioCameraSettings::CameraSize_4_3)
      .Field("CameraSize_16_9", &AspectRatioCameraSettings::CameraSize_16_9)
      .Field("CameraSize_19_9", &AspectRatioCameraSettings::CameraSize_19_9);
}

void AspectRatioCameraSize::Fields(engine::Schema& schema) {
  schema.Field("cam", &AspectRatioCameraSize::cam).Field("Settings", &AspectRatioCameraSize::Settings);
}

void AspectRatioCameraSize::Place() {
  const AspectRatioCameraSettings* settings = Settings.get();
  engine::Camera* camera = TakeMainCamera(cam);
  // Either one missing leaves the current zoom untouched; both are looked up again on the next
  // frame.
  if (!settings || !camera) return;
  camera->orthographicSize = AspectInterpolate(settings->CameraSize_4_3, settings->CameraSize_16_9,
                                               settings->CameraSize_19_9, ScreenAspect(ScreenSizeOf(*this)));
}

}  // namespace penny
