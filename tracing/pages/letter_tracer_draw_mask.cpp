/*
 * Keeps a texture as large as the glyph picture and paints opaque discs into it for the sprite
 * mask to show. Init comes first and needs maskedSprite set; before its first success, stamping
 * and clearing do nothing. Drawbrush turns a world position into a mask pixel, writes the disc
 * into the pixel buffer and widens a dirty rectangle, which LateUpdate uploads and empties. Init
 * and Clear upload the whole texture themselves.
 */
#include "tracing/pages/letter_tracer_draw_mask.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/assets/sprite_codec.h"
#include "engine/platform/platform.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/schema.h"
#include "shell/utils.h"

namespace penny {
namespace {

// Far enough outside any mask to be dropped, near enough that offsets by a brush radius stay in
// range; also where a NaN position goes.
constexpr double kFarPixel = 1 << 24;

int TruncatedPixel(double value) {
  // The comparison is negated because NaN fails every ordering test: it ends up here instead of in
  // the cast below, which is undefined for it.
  if (!(value >= -kFarPixel)) return static_cast<int>(-kFarPixel);
  if (value > kFarPixel) return static_cast<int>(kFarPixel);
  // The cast cuts toward zero, so 3.9 becomes pixel 3 and -0.4 becomes pixel 0.
  return static_cast<int>(value);
}

}  // namespace

void LetterTracerDrawMask::Fields(engine::Schema& schema) {
  schema.Field("maskedSprite", &LetterTracerDrawMask::maskedSprite)
      .Field("sm", &LetterTracerDrawMask::sm)
      .Field("s", &LetterTracerDrawMask::s)
      .Field("brushSize", &LetterTracerDrawMask::brushSize);
}

void LetterTracerDrawMask::Init() {
  sm = GetComponent<engine::SpriteMask>();
  const std::string where = "LetterTracerDrawMask on \"" + gameObject()->Path() + "\": ";
  if (!sm) {
    engine::Log(where + "no SpriteMask on the same object, nothing is masked");
    return;
  }
  if (!maskedSprite || !maskedSprite->sprite) {
    engine::Log(where + "maskedSprite has no sprite, the mask stays as it was");
    return;
  }
  const engine::Sprite& glyph = *maskedSprite->sprite;
  const int w = static_cast<int>(glyph.rect.z);
  const int h = static_cast<int>(glyph.rect.w);
  if (w < 1 || h < 1) {
    engine::Log(where + "the sprite \"" + glyph.name + "\" is " + std::to_string(w) + " x " +
                std::to_string(h) + " pixels, too small for a mask");
    return;
  }
  texture = std::make_shared<engine::Texture>(w, h);
  clearColors.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), kClearColor);
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->texture = texture;
  sprite->rect = glm::vec4(0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h));
  // A GetPivot result of 0.5, 0.5 on a 200 x 100 glyph gives 100, 50. Carrying over the pivot and
  // the pixels per unit is what lines the mask up with the glyph.
  sprite->pivot = Utils::GetPivot(glyph) * glm::vec2(static_cast<float>(w), static_cast<float>(h));
  sprite->pixelsPerUnit = glyph.pixelsPerUnit;
  sprite->texelsPerPixel = 1.0f;
  sprite->name = glyph.name + " (trace mask)";
  s = sprite;
  ClearTexture(*texture);
  texture->Apply();
  dirty_ = false;
  sm->sprite = s;
}

void LetterTracerDrawMask::Drawbrush(glm::vec2 mouseWorldPosition, bool /*clear*/, float scale) {
  if (!texture) return;
  const auto [x, y] = PixelPosition(glm::vec3(mouseWorldPosition, 0.0f), nullptr, glm::vec2(0.0f), scale);
  DrawBrush(x, y, kPaintColor, *texture, brushSize);
  // Both stamps of a dragging frame go up together, in LateUpdate, and only the square they cover.
  dirty_ = true;
  // A brush of 20 centred on 100, 50 adds a 41 x 41 square starting at 80, 30: the centre pixel
  // plus the radius on both sides. Near an edge the square reaches past the texture, as it is not
  // clipped here.
  dirtyRect_ = dirtyRect_.United({x - brushSize, y - brushSize, 2 * brushSize + 1, 2 * brushSize + 1});
}

void LetterTracerDrawMask::LateUpdate() {
  if (dirty_ && texture) texture->Apply(dirtyRect_);
  dirty_ = false;
  dirtyRect_ = {};
}

std::pair<int, int> LetterTracerDrawMask::PixelPosition(glm::vec3 worldPosition,
                                                        engine::Transform* /*spriteTransform*/,
                                                        glm::vec2 /*pivot*/, float scale) const {
  if (!maskedSprite || !texture) return {0, 0};
  const engine::Bounds box = maskedSprite->bounds();
  const glm::vec3 min = box.min();
  const glm::vec3 size = box.size();
  // A picture without area has no pixel to map to and would divide by zero below.
  if (size.x <= 0.0f || size.y <= 0.0f) return {0, 0};
  // With bounds from -1 to 1, a texture 200 wide and a scale of 2, world x 1 becomes 0.5, three
  // quarters of the way across, so pixel 150.
  const double px = (static_cast<double>(worldPosition.x / scale) - min.x) / size.x * texture->width();
  const double py = (static_cast<double>(worldPosition.y / scale) - min.y) / size.y * texture->height();
  return {TruncatedPixel(px), TruncatedPixel(py)};
}

bool LetterTracerDrawMask::DrawBrush(int mouse_pixel_x, int mouse_pixel_y, engine::Color32 c,
                                     engine::Texture& texture, int brSize) {
  const std::int64_t r = brSize;
  // Only the part of the disc's square that lies on the texture: the rest would be dropped anyway.
  const std::int64_t x = mouse_pixel_x, y = mouse_pixel_y;
  // On a texture 200 wide, a disc of radius 20 at x = 5 runs j from -5 to 20. A disc wholly
  // outside gets an empty range, so the loops need no test per pixel for the edges.
  const std::int64_t iFrom = std::max(-r, -y), iTo = std::min(r, texture.height() - 1 - y);
  const std::int64_t jFrom = std::max(-r, -x), jTo = std::min(r, texture.width() - 1 - x);
  std::vector<engine::Color32>& pixels = texture.pixels();
  for (std::int64_t i = iFrom; i <= iTo; ++i)
    for (std::int64_t j = jFrom; j <= jTo; ++j)
      if (i * i + j * j <= r * r) pixels[static_cast<std::size_t>((y + i) * texture.width() + (x + j))] = c;
  return true;
}

void LetterTracerDrawMask::Clear() {
  if (!texture) return;
  ClearTexture(*texture);
  texture->Apply();
  // The full upload already covers the whole texture, so the square waiting for LateUpdate is
  // dropped.
  dirty_ = false;
  dirtyRect_ = {};
}

void LetterTracerDrawMask::ClearTexture(engine::Texture& t) const {
  std::vector<engine::Color32>& pixels = t.pixels();
  // The smaller of the two sizes keeps the copy within both buffers; if clearColors is empty, the
  // fill below does all the work.
  const std::size_t n = std::min(pixels.size(), clearColors.size());
  std::copy_n(clearColors.begin(), n, pixels.begin());
  // A texture larger than the mask still ends up wholly cleared.
  std::fill(pixels.begin() + static_cast<std::ptrdiff_t>(n), pixels.end(), kClearColor);
}

}  // namespace penny
