#pragma once

#include <span>
#include <string>

#include <glm/vec2.hpp>

namespace engine {

// Box2D's limit on the corners of one polygon.
inline constexpr int kMaxPolygonPoints = 8;

// Empty when `points` outline a convex polygon (either winding) of 3 to 8 corners with some
// area; otherwise what is wrong with them, e.g. "has 9 points, at most 8 are supported".
std::string CheckConvexPolygon(std::span<const glm::vec2> points);

// Whether an already checked outline, once placed in the world, is still one Box2D takes without
// complaint: no two corners it would merge and some area. An object scaled down to (almost)
// nothing fails this, and simply has no shape until it grows again.
bool UsableWorldPolygon(std::span<const glm::vec2> points);

}  // namespace engine
