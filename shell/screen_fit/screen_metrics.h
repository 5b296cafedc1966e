#pragma once

#include <glm/vec2.hpp>

#include "engine/core/object.h"

namespace engine {
class Camera;
class Component;
}  // namespace engine

namespace penny {

// The screen shapes the scenes are authored for, as long side over short side.
inline constexpr float kAspect4x3 = 1.3333334f;
inline constexpr float kAspect16x9 = 1.7777778f;
inline constexpr float kAspect19x9 = 2.1111112f;

// Long side over short side, so portrait and landscape agree. A screen with no area (a window
// minimised to nothing) gives 0, which reads as "below 4:3" instead of dividing by zero.
float ScreenAspect(glm::ivec2 screenSize);

// The value for aspect `a` between the three anchors: the 4:3 value below 4:3, the 19:9 value
// above 19:9, straight lines in between.
float AspectInterpolate(float at4x3, float at16x9, float at19x9, float a);

// The screen of the runtime `component` lives in, in pixels.
glm::ivec2 ScreenSizeOf(const engine::Component& component);

// `cam`, or the main camera when `cam` is empty or gone (kept in `cam` for the next frame).
engine::Camera* TakeMainCamera(engine::Ref<engine::Camera>& cam);

}  // namespace penny
