/*
 * Judges whether a list of corners can serve as a collision polygon, at two stages. Authored
 * points get a detailed check whose tolerances scale with their extent and whose answer is
 * readable text. Points placed in the world get a quick yes or no against Box2D's absolute slop,
 * since scaling may have shrunk them.
 */
#include "engine/physics/convex_polygon.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <box2d/b2_common.h>
#include <glm/common.hpp>

namespace engine {
namespace {

// Positive when b points to the left of a: (1, 0) with (0, 1) gives 1.
float Cross(const glm::vec2& a, const glm::vec2& b) { return a.x * b.y - a.y * b.x; }
float Dot(const glm::vec2& a, const glm::vec2& b) { return a.x * b.x + a.y * b.y; }
float Length(const glm::vec2& a) { return std::sqrt(Dot(a, a)); }

// Twice the signed area; positive for counter-clockwise corners.
float TwiceArea(std::span<const glm::vec2> points) {
  // The shoelace sum, closing from the last corner to the first; a counter-clockwise unit square
  // gives 2.
  float sum = 0.0f;
  for (std::size_t i = 0; i < points.size(); ++i) sum += Cross(points[i], points[(i + 1) % points.size()]);
  return sum;
}

}  // namespace

std::string CheckConvexPolygon(std::span<const glm::vec2> points) {
  const int count = static_cast<int>(points.size());
  // Counts are checked before points[0] is read, and finiteness before the tolerance tests, whose
  // comparisons a NaN could slip through.
  if (count < 3) return "has " + std::to_string(count) + " points, needs at least 3";
  if (count > kMaxPolygonPoints)
    return "has " + std::to_string(count) + " points, at most " + std::to_string(kMaxPolygonPoints) +
           " are supported";
  glm::vec2 low = points[0], high = points[0];
  for (const glm::vec2& p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return "has a point that is not a finite number";
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  const float extent = std::max(high.x - low.x, high.y - low.y);
  if (extent <= 0.0f) return "has no area: all its points are at one place";
  // Tolerances follow the polygon's own size, so a tiny authored shape scaled up stays valid.
  for (int i = 0; i < count; ++i)
    for (int j = i + 1; j < count; ++j)
      if (Length(points[i] - points[j]) <= extent * 1e-5f)
        return "has two points at the same place (points " + std::to_string(i) + " and " + std::to_string(j) +
               ")";
  int left = 0, right = 0, turnsBack = -1;
  float turning = 0.0f;
  for (int i = 0; i < count; ++i) {
    const glm::vec2 in = points[(i + 1) % count] - points[i];
    const glm::vec2 out = points[(i + 2) % count] - points[(i + 1) % count];
    const float cross = Cross(in, out);
    // Relative to both edge lengths, this bounds the sine of the turn. Going straight on is
    // allowed; doubling back is remembered for a later message.
    if (std::abs(cross) <= Length(in) * Length(out) * 1e-6f) {
      if (Dot(in, out) < 0.0f) turnsBack = (i + 1) % count;
      continue;
    }
    ++(cross > 0.0f ? left : right);
    // Adds the signed turn at this corner. A square totals 4 × 90 = 360 degrees, a five-pointed
    // star 5 × 144 = 720, which exceeds the limit below.
    turning += std::atan2(cross, Dot(in, out));
  }
  if (left == 0 && right == 0) return "has no area: its points lie on one line";
  if (left > 0 && right > 0) return "is not convex";
  if (turnsBack >= 0) return "is not convex: it turns back at point " + std::to_string(turnsBack);
  // Every turn goes the same way, but a star winds round more than once.
  if (std::abs(turning) > 2.0f * std::numbers::pi_v<float> + 0.1f) return "crosses itself";
  // Scales with the square of the extent, as area does: at extent 10, twice the area must exceed
  // 0.0001.
  if (std::abs(TwiceArea(points)) <= extent * extent * 1e-6f) return "has almost no area";
  return {};
}

bool UsableWorldPolygon(std::span<const glm::vec2> points) {
  if (points.size() < 3 || points.size() > static_cast<std::size_t>(kMaxPolygonPoints)) return false;
  // An absolute distance, unlike the authored check. The negated comparison below also refuses NaN
  // distances.
  const float minDistance = b2_linearSlop;
  for (std::size_t i = 0; i < points.size(); ++i)
    for (std::size_t j = i + 1; j < points.size(); ++j)
      if (!(Length(points[i] - points[j]) > minDistance)) return false;
  return std::abs(TwiceArea(points)) > minDistance * minDistance;
}

}  // namespace engine
