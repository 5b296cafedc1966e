/*
 * Fits a sprite renderer to the full width of the screen's top edge, measuring that width in world
 * units through the main camera. Start settles the renderer and the sprite before its first Place;
 * later calls reuse both.
 */
#include "shell/screen_fit/aspect_ratio_top_stretch.h"

#include "engine/assets/sprite_codec.h"
#include "engine/core/transform.h"
#include "engine/platform/platform.h"
#include "engine/scene/schema.h"
#include "shell/screen_fit/screen_metrics.h"

namespace penny {

void AspectRatioTopStretch::Fields(engine::Schema& schema) {
  schema.Field("boudsOffset", &AspectRatioTopStretch::boudsOffset)
      .Field("spr", &AspectRatioTopStretch::spr)
      .Field("cam", &AspectRatioTopStretch::cam)
      .Field("s", &AspectRatioTopStretch::s)
      .Field("height", &AspectRatioTopStretch::height);
}

void AspectRatioTopStretch::Start() {
  if (!spr) spr = GetComponent<engine::SpriteRenderer>();
  // A sprite named in the scene data wins over the renderer's own.
  if (spr && !s) s = spr->sprite;
  Place();
}

void AspectRatioTopStretch::Place() {
  engine::SpriteRenderer* renderer = spr.get();
  if (!renderer) {
    // Place runs every frame, so the flag keeps this to one log line.
    if (!reported_)
      engine::Log("AspectRatioTopStretch on \"" + gameObject()->Path() + "\": no SpriteRenderer to stretch");
    reported_ = true;
    return;
  }
  engine::Camera* camera = TakeMainCamera(cam);
  if (!camera) return;
  const glm::vec2 screen(ScreenSizeOf(*this));
  const glm::vec3 topLeft = camera->ScreenToWorldPoint(glm::vec3(0.0f, screen.y, 0.0f));
  const float right = camera->ScreenToWorldPoint(glm::vec3(screen.x, screen.y, 0.0f)).x;
  const float width = right - topLeft.x;
  // A sprite with no area (none, or a picture that failed to load) has no pivot: use its centre.
  glm::vec2 pivot(0.5f);
  if (s && s->rect.z > 0.0f && s->rect.w > 0.0f) pivot = s->pivot / glm::vec2(s->rect.z, s->rect.w);
  // With the top edge at y = 5, height 0.72 and pivot 0.5, the object sits at y = 4.64 and the bar
  // spans 4.28 to 5.
  transform()->SetPosition({topLeft.x + width * pivot.x, topLeft.y - height + height * pivot.y, 0.0f});
  renderer->size = {width, height};
}

}  // namespace penny
