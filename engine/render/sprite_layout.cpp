/*
 * Works out, one axis at a time, where a sprite's texels land in its local plane. A layout is
 * built from the sprite's rectangle, pivot and scales, mirrored when flipped, then cut to the
 * texture; LocalAt and TexelsBetween read its knots in the two directions. The builders divide by
 * pixelsPerUnit, and the sliced one by the rectangle's size too, without checking, so a sprite
 * must pass IsDrawable first.
 */
#include "engine/render/sprite_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/render/sprite.h"

namespace engine {
namespace {

// Only the local side changes sign: texels stay increasing, as LocalAt and ClippedTo need, while
// local coordinates then run downwards.
void Mirror(AxisKnots& axis) {
  for (int i = 0; i < axis.count; ++i) axis.local[i] = -axis.local[i];
}

// One axis of a sliced draw. `start`/`length` is the rectangle in logical pixels, `low`/`high`
// its two borders, `pivot` measured from the rectangle's start.
AxisKnots SlicedAxis(float start, float length, float low, float high, float pivot, float drawn,
                     float pixelsPerUnit, float texelsPerPixel) {
  low = std::max(low, 0.0f);
  high = std::max(high, 0.0f);
  // Borders wider than the picture would cross over; they share it out in proportion.
  if (low + high > length) {
    // Borders of 30 and 10 on a length of 20 give a fit of 0.5: they become 15 and 5, and the
    // inner knots meet.
    const float fit = length / (low + high);
    low *= fit;
    high *= fit;
  }
  drawn = std::max(drawn, 0.0f);
  float lowWorld = low / pixelsPerUnit;
  float highWorld = high / pixelsPerUnit;
  // Drawn smaller than its borders, the borders shrink rather than overlap.
  if (lowWorld + highWorld > drawn && lowWorld + highWorld > 0.0f) {
    const float fit = drawn / (lowWorld + highWorld);
    lowWorld *= fit;
    highWorld *= fit;
  }
  // The pivot keeps its share of the drawn length: a pivot of 25 in 100, drawn 2 units long, puts
  // the ends at -0.5 and 1.5.
  const float first = -(pivot / length) * drawn;
  AxisKnots axis;
  axis.count = 4;
  axis.local = {first, first + lowWorld, first + drawn - highWorld, first + drawn};
  axis.texel = {start * texelsPerPixel, (start + low) * texelsPerPixel,
                (start + length - high) * texelsPerPixel, (start + length) * texelsPerPixel};
  return axis;
}

// texelsPerPixel scales only the texel side, so a sharper raster keeps the drawn size: length 100
// with pivot 50 at 100 pixels per unit spans -0.5 to 0.5 at any resolution.
AxisKnots SimpleAxis(float start, float length, float pivot, float pixelsPerUnit, float texelsPerPixel) {
  AxisKnots axis;
  axis.count = 2;
  axis.local[0] = -pivot / pixelsPerUnit;
  axis.local[1] = (length - pivot) / pixelsPerUnit;
  axis.texel[0] = start * texelsPerPixel;
  axis.texel[1] = (start + length) * texelsPerPixel;
  return axis;
}

}  // namespace

float AxisKnots::LocalAt(float texelCoordinate) const {
  if (count < 2) return 0.0f;
  // Stopping at the last segment lets coordinates past the end extend it; one exactly on an inner
  // knot belongs to the segment before.
  int segment = 0;
  while (segment + 2 < count && texelCoordinate > texel[segment + 1]) ++segment;
  const float span = texel[segment + 1] - texel[segment];
  if (span <= 0.0f) return local[segment];
  const float t = (texelCoordinate - texel[segment]) / span;
  return local[segment] + t * (local[segment + 1] - local[segment]);
}

std::optional<glm::vec2> AxisKnots::TexelsBetween(float low, float high) const {
  std::optional<glm::vec2> range;
  for (int k = 0; k + 1 < count; ++k) {
    const float a = local[k], b = local[k + 1];
    const float from = std::max(std::min(a, b), low), to = std::min(std::max(a, b), high);
    if (from > to) continue;
    glm::vec2 texels;
    // A segment squeezed to one local coordinate puts all its texels there, so its whole texel
    // span counts.
    if (a == b) {
      texels = {texel[k], texel[k + 1]};
    } else {
      const float tFrom = texel[k] + (from - a) / (b - a) * (texel[k + 1] - texel[k]);
      const float tTo = texel[k] + (to - a) / (b - a) * (texel[k + 1] - texel[k]);
      texels = {std::min(tFrom, tTo), std::max(tFrom, tTo)};
    }
    range = range ? glm::vec2(std::min(range->x, texels.x), std::max(range->y, texels.y)) : texels;
  }
  return range;
}

// A mirrored axis has its smallest value last, hence the search; slots past count are unused and
// must stay out.
float AxisKnots::localMin() const {
  return count == 0 ? 0.0f : *std::min_element(local.begin(), local.begin() + count);
}

float AxisKnots::localMax() const {
  return count == 0 ? 0.0f : *std::max_element(local.begin(), local.begin() + count);
}

AxisKnots AxisKnots::ClippedTo(float texelMin, float texelMax) const {
  AxisKnots out;
  if (count < 2) return out;
  const float first = std::max(texel[0], texelMin);
  const float last = std::min(texel[count - 1], texelMax);
  // Negated so that a NaN end also gives an empty axis.
  if (!(first < last)) return out;
  auto add = [&out, this](float t) {
    out.texel[out.count] = t;
    out.local[out.count] = LocalAt(t);
    ++out.count;
  };
  // Inner knots lying on either end are skipped below, so no end is doubled: texels 0, 10, 50, 60
  // cut at 40 leave 0, 10, 40.
  add(first);
  // Two inner knots at most, so the clipped axis still fits in four.
  for (int i = 1; i + 1 < count; ++i)
    if (texel[i] > first && texel[i] < last) add(texel[i]);
  add(last);
  return out;
}

SpriteLayout SpriteLayout::ClippedTo(glm::vec2 textureSize) const {
  return {x.ClippedTo(0.0f, textureSize.x), y.ClippedTo(0.0f, textureSize.y)};
}

SpriteLayout SpriteLayout::Simple(const Sprite& sprite, bool flipX, bool flipY) {
  SpriteLayout layout;
  layout.x =
      SimpleAxis(sprite.rect.x, sprite.rect.z, sprite.pivot.x, sprite.pixelsPerUnit, sprite.texelsPerPixel);
  layout.y =
      SimpleAxis(sprite.rect.y, sprite.rect.w, sprite.pivot.y, sprite.pixelsPerUnit, sprite.texelsPerPixel);
  if (flipX) Mirror(layout.x);
  if (flipY) Mirror(layout.y);
  return layout;
}

// The border is ordered left, bottom, right, top, so the x axis takes its x and z, the y axis its
// y and w.
SpriteLayout SpriteLayout::Sliced(const Sprite& sprite, glm::vec2 size, bool flipX, bool flipY) {
  SpriteLayout layout;
  layout.x = SlicedAxis(sprite.rect.x, sprite.rect.z, sprite.border.x, sprite.border.z, sprite.pivot.x,
                        size.x, sprite.pixelsPerUnit, sprite.texelsPerPixel);
  layout.y = SlicedAxis(sprite.rect.y, sprite.rect.w, sprite.border.y, sprite.border.w, sprite.pivot.y,
                        size.y, sprite.pixelsPerUnit, sprite.texelsPerPixel);
  if (flipX) Mirror(layout.x);
  if (flipY) Mirror(layout.y);
  return layout;
}

bool HasPixels(const Texture& texture) {
  if (texture.width() <= 0 || texture.height() <= 0) return false;
  // Not painted yet: the painter fills every texel, and asking it here (for bounds, say) would
  // rasterise a picture the renderer may want sharper.
  if (!texture.painted()) return true;
  // pixels() is writable, so its size is checked rather than trusted.
  return texture.pixels().size() == static_cast<std::size_t>(texture.width()) * texture.height();
}

bool IsDrawable(const Sprite* sprite) {
  if (!sprite || !sprite->texture || !HasPixels(*sprite->texture)) return false;
  // Infinity would pass the greater-than-zero tests below, and the rectangle's start and the pivot
  // have no other test.
  const bool finite = std::isfinite(sprite->rect.x) && std::isfinite(sprite->rect.y) &&
                      std::isfinite(sprite->rect.z) && std::isfinite(sprite->rect.w) &&
                      std::isfinite(sprite->pivot.x) && std::isfinite(sprite->pivot.y) &&
                      std::isfinite(sprite->pixelsPerUnit) && std::isfinite(sprite->texelsPerPixel);
  return finite && sprite->rect.z > 0.0f && sprite->rect.w > 0.0f && sprite->pixelsPerUnit > 0.0f &&
         sprite->texelsPerPixel > 0.0f;
}

}  // namespace engine
