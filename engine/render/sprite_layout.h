#pragma once

#include <array>
#include <optional>

#include <glm/vec2.hpp>

namespace engine {

struct Sprite;

// Where a sprite's texels land in its object's local plane, one axis at a time: each knot pairs
// a local coordinate (world units, the pivot at 0) with a texel coordinate of the sprite's
// texture, and between knots the mapping is linear. A simple draw has two knots per axis, a
// sliced one four (the borders keep their size, the middle stretches). Drawing and mask
// composition both read this, so a masked sprite is cut exactly where it is drawn.
struct AxisKnots {
  std::array<float, 4> local{};
  std::array<float, 4> texel{};  // increasing
  int count = 0;

  // The local coordinate of a texel coordinate; past the ends the end segments carry on.
  float LocalAt(float texelCoordinate) const;
  float localMin() const;
  float localMax() const;
  // The texel coordinates whose local coordinates lie between `low` and `high`, as a range
  // (smallest, largest); none when no knot segment reaches there.
  std::optional<glm::vec2> TexelsBetween(float low, float high) const;
  // The part between two texel coordinates; no knots when nothing is left.
  AxisKnots ClippedTo(float texelMin, float texelMax) const;
};

struct SpriteLayout {
  AxisKnots x;
  AxisKnots y;

  // Flips mirror about the pivot, as a negative scale would.
  static SpriteLayout Simple(const Sprite& sprite, bool flipX, bool flipY);
  // `size` in world units, placed about the pivot as the sprite's own rectangle is.
  static SpriteLayout Sliced(const Sprite& sprite, glm::vec2 size, bool flipX, bool flipY);

  // The part that lies on a texture of that size: SDL refuses texture coordinates outside it,
  // and a rectangle reaching past its texture shows nothing there anyway.
  SpriteLayout ClippedTo(glm::vec2 textureSize) const;
  bool empty() const { return x.count < 2 || y.count < 2; }
};

class Texture;

// A texture with a size and one pixel per texel of it.
bool HasPixels(const Texture& texture);
// A sprite that can be drawn: a texture with pixels, a rectangle with area and sane scales.
bool IsDrawable(const Sprite* sprite);

}  // namespace engine
