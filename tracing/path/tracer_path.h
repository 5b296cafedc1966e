#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace penny {

class SimpleBezierCurve;

// Cosine the finger's direction from the handle must exceed to lead it (about 75.5 degrees).
inline constexpr float kSnapMinCosine = 0.25f;
// How fast the handle closes the gap to its curve point, per second.
inline constexpr float kHandleFollowRate = 20.0f;
// The handle shrinks away and grows back in this long.
inline constexpr float kHandleRescalePeriod = 0.2f;

// The curve index the handle takes from `current` toward a finger at `finger`: one point
// forward when the finger is ahead of the handle and nearer than `maxDistance` to the next point,
// else `current`. Never goes back, never past the last point.
int SnapToCurveIndex(const SimpleBezierCurve& curve, int current, glm::vec2 finger, float scale,
                     float maxDistance);

// One frame of the handle closing on `target`; lands on it once a frame lasts 1/20 s or more.
glm::vec3 ApproachPoint(glm::vec3 from, glm::vec3 target, float deltaTime);

}  // namespace penny
