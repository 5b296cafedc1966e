/*
 * Builds a square texture and a sprite for it in Start, then repaints every pixel on each Update
 * from the time summed in phase_.
 */
#include "app/gallery_painted_texture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/schema.h"

namespace app {
namespace {

const engine::Color32 kStripes[] = {{255, 111, 89, 255}, {255, 210, 63, 255}, {123, 211, 137, 255}, {75, 163, 227, 255}};

}  // namespace

void GalleryPaintedTexture::Fields(engine::Schema& schema) {
  schema.Field("size", &GalleryPaintedTexture::size).Field("pixelsPerUnit", &GalleryPaintedTexture::pixelsPerUnit);
}

void GalleryPaintedTexture::Start() {
  auto* renderer = gameObject()->GetComponent<engine::SpriteRenderer>();
  if (renderer == nullptr) renderer = gameObject()->AddComponent<engine::SpriteRenderer>();
  // Bounds the cost of repainting: a size of 0 becomes 4, and 5000 becomes 1024.
  const int side = std::clamp(size, 4, 1024);
  texture_ = std::make_shared<engine::Texture>(side, side);
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->texture = texture_;
  sprite->rect = {0.0f, 0.0f, static_cast<float>(side), static_cast<float>(side)};
  // The pivot is given in pixels like the rect, here the centre: 32, 32 for a side of 64.
  sprite->pivot = {side / 2.0f, side / 2.0f};
  sprite->pixelsPerUnit = pixelsPerUnit;
  sprite->name = "painted at run time";
  renderer->sprite = std::move(sprite);
  Paint();
}

void GalleryPaintedTexture::Update() {
  phase_ += engine::Time::deltaTime();
  Paint();
}

void GalleryPaintedTexture::Paint() {
  if (!texture_) return;
  const int side = texture_->width();
  // Stripes move 16 pixels a second; four bands of 8 make 32, so the pattern repeats every two
  // seconds.
  const int shift = static_cast<int>(phase_ * 16.0f);
  const float angle = phase_ * 2.0f;
  // The centre strays at most 0.3 of the side from the middle and the radius adds 0.12, so the dot
  // stays whole within the texture.
  const float cx = side * (0.5f + 0.3f * std::cos(angle)), cy = side * (0.5f + 0.3f * std::sin(angle));
  const float radius = side * 0.12f;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      // Adding 0.5 measures from the pixel's centre.
      const bool dot = (x + 0.5f - cx) * (x + 0.5f - cx) + (y + 0.5f - cy) * (y + 0.5f - cy) < radius * radius;
      texture_->SetPixel(x, y, dot ? engine::Color32(255, 255, 255, 255) : kStripes[((x + y + shift) / 8) % 4]);
    }
  texture_->Apply();
}

}  // namespace app
