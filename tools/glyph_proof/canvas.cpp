/*
 * Draws antialiased strokes, discs and triangles into a float RGB picture and saves it as PNG.
 * Each of these shapes first fills a coverage mask over its own clipped box, and Composite then
 * blends that mask into the pixels once. Strokes and discs take their coverage from a distance
 * field built over the same box, triangles from signed edge distances. FillRect skips the mask and
 * writes pixels directly.
 */
#include "tools/glyph_proof/canvas.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_image.h>
#include <glm/geometric.hpp>

namespace penny::proof {

namespace {

// Signed distance from an edge's line, positive on the side away from `inside`.
float EdgeDistance(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b, const glm::vec2& inside) {
  // The perpendicular may point either way, so it is flipped if it faces `inside`; corner order
  // then does not matter. For a = (0, 0), b = (4, 0), inside = (0, 3) the normal is (0, -1), and p
  // = (2, -1) gives 1.
  glm::vec2 normal = glm::normalize(glm::vec2(b.y - a.y, a.x - b.x));
  if (glm::dot(inside - a, normal) > 0.0f) normal = -normal;
  return glm::dot(p - a, normal);
}

}  // namespace

// The pixel buffer is sized from the clamped members, so width_ and height_ must be declared
// before pixels_ in the class.
Canvas::Canvas(int width, int height, const glm::vec3& background)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), background) {}

// The box is half-open: x from 2.3 to 5.2 becomes x0 = 2 and x1 = 7, covering pixels 2 to 6.
// Clamping keeps it on the canvas, so later loops need no bounds checks, and a shape wholly
// outside gets an empty mask.
Canvas::Mask Canvas::MaskFor(glm::vec2 low, glm::vec2 high) const {
  Mask mask;
  mask.x0 = std::clamp(static_cast<int>(std::floor(low.x)), 0, width_);
  mask.y0 = std::clamp(static_cast<int>(std::floor(low.y)), 0, height_);
  mask.x1 = std::clamp(static_cast<int>(std::ceil(high.x)) + 1, 0, width_);
  mask.y1 = std::clamp(static_cast<int>(std::ceil(high.y)) + 1, 0, height_);
  // Keeps the extents from going negative, which would wrap to a huge size in the unsigned product
  // below.
  mask.x1 = std::max(mask.x1, mask.x0);
  mask.y1 = std::max(mask.y1, mask.y0);
  mask.coverage.assign(
      static_cast<std::size_t>(mask.x1 - mask.x0) * static_cast<std::size_t>(mask.y1 - mask.y0), 0.0f);
  return mask;
}

// Blends by opacity times coverage: 0.5 of each leaves 75% of the old pixel. As a whole stroke
// shares one mask, places where it crosses itself do not turn darker.
void Canvas::Composite(const Mask& mask, const glm::vec3& colour, float opacity) {
  const int w = mask.x1 - mask.x0;
  for (int y = mask.y0; y < mask.y1; ++y)
    for (int x = mask.x0; x < mask.x1; ++x) {
      const float a = opacity * mask.coverage[static_cast<std::size_t>((y - mask.y0) * w + (x - mask.x0))];
      if (a <= 0.0f) continue;
      glm::vec3& pixel = pixels_[static_cast<std::size_t>(y * width_ + x)];
      pixel = pixel * (1.0f - a) + colour * a;
    }
}

void Canvas::Polyline(const std::vector<glm::vec2>& points, float width, const glm::vec3& colour,
                      float opacity) {
  if (points.empty()) return;
  if (points.size() == 1) {
    Disc(points.front(), width * 0.5f, colour, opacity);
    return;
  }
  const float radius = width * 0.5f;
  glm::vec2 low = points.front(), high = points.front();
  for (const glm::vec2& p : points) {
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  // The extra pixel leaves room for the soft edge outside the radius.
  Mask mask = MaskFor(low - glm::vec2(radius + 1.0f), high + glm::vec2(radius + 1.0f));
  StrokeDistanceField field(mask.x0, mask.y0, mask.x1, mask.y1);
  field.AddPolyline(points, radius);
  Cover(mask, field, radius);
  Composite(mask, colour, opacity);
}

void Canvas::Disc(const glm::vec2& centre, float radius, const glm::vec3& colour, float opacity) {
  Mask mask = MaskFor(centre - glm::vec2(radius + 1.0f), centre + glm::vec2(radius + 1.0f));
  StrokeDistanceField field(mask.x0, mask.y0, mask.x1, mask.y1);
  field.AddPoint(centre, radius);
  Cover(mask, field, radius);
  Composite(mask, colour, opacity);
}

// The field must have been built over the mask's box, since both are read at the same canvas
// coordinates.
void Canvas::Cover(Mask& mask, const StrokeDistanceField& field, float radius) {
  const int w = mask.x1 - mask.x0;
  for (int y = mask.y0; y < mask.y1; ++y)
    for (int x = mask.x0; x < mask.x1; ++x)
      mask.coverage[static_cast<std::size_t>((y - mask.y0) * w + (x - mask.x0))] =
          PenCoverage(field.At(x, y), radius);
}

void Canvas::Triangle(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec3& colour) {
  Mask mask =
      MaskFor(glm::min(a, glm::min(b, c)) - glm::vec2(1.0f), glm::max(a, glm::max(b, c)) + glm::vec2(1.0f));
  const int w = mask.x1 - mask.x0;
  for (int y = mask.y0; y < mask.y1; ++y)
    for (int x = mask.x0; x < mask.x1; ++x) {
      const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      // The largest of the three distances decides, as a point is outside once it is beyond any
      // one edge. Coverage then falls across one pixel: 1 at d = -0.5, 0.5 on the edge, 0 at d =
      // 0.5.
      const float d =
          std::max({EdgeDistance(p, a, b, c), EdgeDistance(p, b, c, a), EdgeDistance(p, c, a, b)});
      mask.coverage[static_cast<std::size_t>((y - mask.y0) * w + (x - mask.x0))] =
          std::clamp(0.5f - d, 0.0f, 1.0f);
    }
  Composite(mask, colour, 1.0f);
}

// Overwrites without blending and clips to the canvas: x = -2 with w = 5 fills columns 0 to 2. A
// zero or negative size fills nothing.
void Canvas::FillRect(int x, int y, int w, int h, const glm::vec3& colour) {
  for (int row = std::max(0, y); row < std::min(height_, y + h); ++row)
    for (int col = std::max(0, x); col < std::min(width_, x + w); ++col)
      pixels_[static_cast<std::size_t>(row * width_ + col)] = colour;
}

// Returns an empty string on success, otherwise the reason.
std::string Canvas::SavePng(const std::string& path) const {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return std::string("cannot make a picture: ") + SDL_GetError();
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  for (int y = 0; y < height_; ++y) {
    // Rows are stepped by pitch, which may be larger than 4 * width_ because of padding.
    auto* row = static_cast<Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    for (int x = 0; x < width_; ++x) {
      // Clamped first, so that the rounded value fits a byte; 0.5 becomes 128.
      const glm::vec3 c = glm::clamp(pixels_[static_cast<std::size_t>(y * width_ + x)], 0.0f, 1.0f);
      Uint8* px = row + 4 * x;
      px[0] = static_cast<Uint8>(std::lround(c.r * 255.0f));
      px[1] = static_cast<Uint8>(std::lround(c.g * 255.0f));
      px[2] = static_cast<Uint8>(std::lround(c.b * 255.0f));
      px[3] = 255;
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  const int failed = IMG_SavePNG(surface, path.c_str());
  // The error text is copied before the surface is freed, and the surface is freed whether or not
  // the write worked.
  std::string problem = failed != 0 ? std::string("cannot write: ") + IMG_GetError() : std::string();
  SDL_FreeSurface(surface);
  return problem;
}

}  // namespace penny::proof
