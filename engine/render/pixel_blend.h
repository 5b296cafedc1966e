#pragma once

#include <cstdint>

namespace engine {

// Blends `width` x `height` pixels of `source` over `target`, both 32-bit with alpha in the top
// byte, rows `sourcePitch` and `targetPitch` bytes apart. The same bytes as SDL's software blend of
// a copy: each channel (s * a >> 8) + (d * (255 - a) >> 8), alpha taking 255 for s, a fully
// transparent texel leaving the pixel and an opaque one replacing it. Four pixels at a time, and
// runs of transparent or opaque texels skipped or copied whole.
void BlendOver(const std::uint32_t* source, int sourcePitch, std::uint32_t* target, int targetPitch,
               int width, int height);

// One pixel, as BlendOver blends it.
std::uint32_t BlendPixel(std::uint32_t source, std::uint32_t target);

// Pixels of an RGBA32 picture (red in the lowest byte) and the rectangle of them that may be drawn.
struct PixelCanvas {
  std::uint32_t* pixels = nullptr;
  int pitch = 0;                                 // bytes from one row to the next
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
};

// Texels sampled at the nearest one; no texels draws the corners' colours alone.
struct TexelSource {
  const std::uint32_t* texels = nullptr;
  int pitch = 0;
  int width = 0;
  int height = 0;
};

// A corner in pixels (y down), its colour (RGBA32) and texture coordinates (0-1, top row first).
struct TriangleCorner {
  float x = 0.0f, y = 0.0f;
  std::uint32_t colour = 0xffffffffu;
  float u = 0.0f, v = 0.0f;
};

// Blends a triangle over the canvas: each pixel whose centre lies inside, or on a top or left
// edge (so triangles sharing an edge draw each pixel once), gets the nearest texel at its centre
// tinted by the corners' colours there (channel * tint / 255), blended as BlendPixel does.
void BlendTriangle(const PixelCanvas& canvas, const TexelSource& texture, const TriangleCorner& a,
                   const TriangleCorner& b, const TriangleCorner& c);

// Blends texels `texels` (x, y, width, height; may lie between whole texels) of `texture`, stretched
// over the pixels `target` (x, y, width, height) and tinted, over the canvas: at each pixel centre
// the nearest texel, or between the four round it as SDL's linear stretch weighs them (to a unit
// or two), never texels outside the rectangle.
void BlendStretched(const PixelCanvas& canvas, const TexelSource& texture, const float (&texels)[4],
                    const int (&target)[4], std::uint32_t tint, bool nearest);

}  // namespace engine
