#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/vec2.hpp>

namespace penny {

float DistanceToSegment(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b);

// How much of the neighbourhood of a segment's end is measured: with a round cap the whole disc
// around it; an open end (inside a polyline) only the segment's band pushed `extend` beyond it,
// which covers the outside of a gentle turn without measuring the neighbour's pixels again.
struct SegmentEnd {
  bool round = true;
  float extend = 0.0f;
};

// Distance from every pixel centre of a window to the nearest of the centre lines added, for
// antialiased round-capped pen lines: the union of several strokes is one field, so coverage taken
// from it does not darken where strokes cross, and its edge is the edge of the whole painted shape.
// Pixel coordinates, pixel centres at +0.5; the window is half-open and holds only what it covers.
class StrokeDistanceField {
 public:
  StrokeDistanceField(int x0, int y0, int x1, int y1);

  int x0() const { return x0_; }
  int y0() const { return y0_; }
  int x1() const { return x1_; }
  int y1() const { return y1_; }

  // Only pixels within `reach` of the shape (plus a pixel) are measured; the rest stay far.
  void AddSegment(const glm::vec2& a, const glm::vec2& b, float reach, SegmentEnd endA = {},
                  SegmentEnd endB = {});
  void AddPoint(const glm::vec2& p, float reach);
  // Every segment of the polyline; a single point is a point.
  void AddPolyline(const std::vector<glm::vec2>& points, float reach);

  // Pixel (x, y) inside the window; a large number where nothing was measured.
  float At(int x, int y) const {
    if (x < x0_ || y < y0_ || x >= x1_ || y >= y1_) return kFar;
    return std::sqrt(squared_[static_cast<std::size_t>((y - y0_) * (x1_ - x0_) + (x - x0_))]);
  }

 private:
  static constexpr float kFar = 1e30f;

  int x0_, y0_, x1_, y1_;
  std::vector<float> squared_;  // squared distances: the root is taken once, when read
};

// Coverage of a pixel whose centre lies `distance` from a centre line, by a pen of `radius`.
inline float PenCoverage(float distance, float radius) {
  return std::clamp(radius - distance + 0.5f, 0.0f, 1.0f);
}
// Coverage by a band `halfWidth` either side of the edge of a pen of `radius`.
inline float EdgeCoverage(float distance, float radius, float halfWidth) {
  return std::clamp(halfWidth - std::abs(distance - radius) + 0.5f, 0.0f, 1.0f);
}

// The pieces of a polyline that a dashed line draws: dashes `dash` long with `gap` between them,
// along its length from its first point, which starts a dash. A path of a single point, or a
// non-positive dash or gap, is one piece: the path itself.
std::vector<std::vector<glm::vec2>> DashPieces(const std::vector<glm::vec2>& points, float dash, float gap);

}  // namespace penny
