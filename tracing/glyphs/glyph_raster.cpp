/*
 * Keeps, for a window of pixels, the squared distance to the nearest pen centre line, and
 * separately cuts a polyline into dashes. Points and polylines both end up in AddSegment, which
 * can only lower a stored value, so strokes may be added in any order and may overlap. AddPolyline
 * decides how far past each joint its segments are measured. The dash cutting does not touch the
 * field; its pieces are polylines in their own right.
 */
#include "tracing/glyphs/glyph_raster.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <glm/geometric.hpp>

namespace penny {

float DistanceToSegment(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b) {
  const glm::vec2 ab = b - a;
  const float lengthSquared = glm::dot(ab, ab);
  // A zero-length segment would divide by zero, so it counts as the point a. Clamping holds the
  // foot on the segment: for p (5,3), a (0,0), b (4,0), 20/16 = 1.25 becomes 1 and the distance is
  // to b.
  const float t = lengthSquared > 0.0f ? std::clamp(glm::dot(p - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
  return glm::distance(p, a + t * ab);
}

// A window given backwards becomes empty: x0 = 5, x1 = 3 gives width 0, not a negative size.
StrokeDistanceField::StrokeDistanceField(int x0, int y0, int x1, int y1)
    : x0_(x0), y0_(y0), x1_(std::max(x0, x1)), y1_(std::max(y0, y1)) {
  squared_.assign(static_cast<std::size_t>(x1_ - x0_) * static_cast<std::size_t>(y1_ - y0_), kFar);
}

void StrokeDistanceField::AddSegment(const glm::vec2& a, const glm::vec2& b, float reach, SegmentEnd endA,
                                     SegmentEnd endB) {
  // Row by row over the capsule within reach (and a pixel), not its whole bounding box: long
  // slanted lines would otherwise measure mostly empty paper.
  const float r = reach + 1.0f;
  const glm::vec2 along = b - a;
  const float length = glm::length(along);
  // Without a direction the band below collapses to a point, so round caps must supply the disc
  // that is measured.
  if (length == 0.0f) endA.round = endB.round = true;
  const float inverseSquared = length > 0.0f ? 1.0f / (length * length) : 0.0f;
  const glm::vec2 unit = length > 0.0f ? along / length : glm::vec2(0.0f);
  const glm::vec2 n = glm::vec2(-unit.y, unit.x) * r;
  const glm::vec2 bandA = endA.round ? a : a - unit * endA.extend;
  const glm::vec2 bandB = endB.round ? b : b + unit * endB.extend;
  const glm::vec2 corners[4] = {bandA + n, bandB + n, bandB - n, bandA - n};
  float yLow = std::min({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
  float yHigh = std::max({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
  for (const auto& [end, cap] : {std::pair{a, endA}, std::pair{b, endB}})
    if (cap.round) {
      yLow = std::min(yLow, end.y - r);
      yHigh = std::max(yHigh, end.y + r);
    }
  const int rowLow = std::max(y0_, static_cast<int>(std::floor(yLow)));
  const int rowHigh = std::min(y1_, static_cast<int>(std::ceil(yHigh)));
  const int w = x1_ - x0_;
  for (int y = rowLow; y < rowHigh; ++y) {
    const float yc = static_cast<float>(y) + 0.5f;
    // The span starts inside out, so a row that neither a cap nor an edge crosses keeps low > high
    // and is skipped.
    float low = std::numeric_limits<float>::max(), high = std::numeric_limits<float>::lowest();
    auto take = [&](float x) {
      low = std::min(low, x);
      high = std::max(high, x);
    };
    for (const auto& [end, cap] : {std::pair{a, endA}, std::pair{b, endB}}) {
      if (!cap.round) continue;
      const float dy = yc - end.y;
      if (std::abs(dy) > r) continue;
      const float half = std::sqrt(r * r - dy * dy);
      take(end.x - half);
      take(end.x + half);
    }
    for (int i = 0; i < 4; ++i) {
      const glm::vec2 p = corners[i], q = corners[(i + 1) % 4];
      // A level edge would divide by zero; its two corners also belong to the neighbouring edges,
      // which supply their x.
      if (p.y == q.y || yc < std::min(p.y, q.y) || yc > std::max(p.y, q.y)) continue;
      take(p.x + (yc - p.y) / (q.y - p.y) * (q.x - p.x));
    }
    if (low > high) continue;
    // Pixel x has its centre at x + 0.5, hence the half. Rounding outward may add a pixel: low 3.2
    // and high 6.8 visit pixels 2 to 7.
    const int xLow = std::max(x0_, static_cast<int>(std::floor(low - 0.5f)));
    const int xHigh = std::min(x1_, static_cast<int>(std::ceil(high - 0.5f)) + 1);
    float* row = squared_.data() + static_cast<std::size_t>((y - y0_) * w);
    for (int x = xLow; x < xHigh; ++x) {
      const glm::vec2 centre(static_cast<float>(x) + 0.5f, yc);
      const float t = std::clamp(glm::dot(centre - a, along) * inverseSquared, 0.0f, 1.0f);
      const glm::vec2 away = centre - (a + t * along);
      row[x - x0_] = std::min(row[x - x0_], glm::dot(away, away));
    }
  }
}

void StrokeDistanceField::AddPoint(const glm::vec2& p, float reach) { AddSegment(p, p, reach); }

void StrokeDistanceField::AddPolyline(const std::vector<glm::vec2>& points, float reach) {
  if (points.size() == 1) AddPoint(points.front(), reach);
  // Where two segments meet, the outside of the turn lies within r·sin(turn) beyond the end of
  // each band; a sharp turn (or a zero-length neighbour) gets round caps.
  const float r = reach + 1.0f;
  // Both segments meeting at a point get the same answer, and the path's own two ends stay round.
  // With reach 4, r is 5; a 30 degree turn has cosine 0.87 and sine 0.5, so each open end is
  // pushed 5 · 0.5 + 1 = 3.5 pixels.
  auto joint = [&](std::size_t i) {  // the end at points[i], between segments i-1 and i
    SegmentEnd end;
    if (i == 0 || i + 1 >= points.size()) return end;
    const glm::vec2 u = points[i] - points[i - 1], v = points[i + 1] - points[i];
    const float lu = glm::length(u), lv = glm::length(v);
    if (lu == 0.0f || lv == 0.0f) return end;
    const float cosine = glm::dot(u, v) / (lu * lv);
    if (cosine < 0.7f) return end;
    const float sine = std::sqrt(std::max(0.0f, 1.0f - cosine * cosine));
    end.round = false;
    end.extend = r * sine + 1.0f;
    return end;
  };
  for (std::size_t i = 0; i + 1 < points.size(); ++i)
    AddSegment(points[i], points[i + 1], reach, joint(i), joint(i + 1));
}

std::vector<std::vector<glm::vec2>> DashPieces(const std::vector<glm::vec2>& points, float dash, float gap) {
  // Written as !(x > 0) so that NaN is turned away too; a zero dash and gap would never advance
  // the loop below.
  if (points.size() < 2 || !(dash > 0.0f) || !(gap > 0.0f)) return {points};
  std::vector<std::vector<glm::vec2>> pieces;
  float travelled = 0.0f;  // length of the path before points[i]
  std::vector<glm::vec2> piece{points.front()};
  bool drawing = true;
  float nextChange = dash;  // where the pen next lifts or lands
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const glm::vec2 a = points[i], b = points[i + 1];
    const float length = glm::distance(a, b);
    // Distances run on across corners, so a dash can bend. With dash 50 and gap 60, a straight
    // path of 200 gives 0–50 and 110–160; the next landing, at 220, lies past the end. The strict
    // comparison leaves a change exactly on a corner to the next segment, and keeps zero-length
    // segments away from the division.
    while (nextChange < travelled + length) {
      const glm::vec2 at = a + (b - a) * ((nextChange - travelled) / length);
      if (drawing) {
        piece.push_back(at);
        pieces.push_back(std::move(piece));
        piece.clear();
      } else {
        piece = {at};
      }
      drawing = !drawing;
      // The state has already flipped, so this adds the length of the stretch now starting.
      nextChange += drawing ? dash : gap;
    }
    if (drawing) piece.push_back(b);
    travelled += length;
  }
  if (drawing && !piece.empty()) pieces.push_back(std::move(piece));
  return pieces;
}

}  // namespace penny
