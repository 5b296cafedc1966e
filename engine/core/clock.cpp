/*
 * Forwards each call to the clock of whichever runtime is current, keeping no state of its own.
 */
#include "engine/core/clock.h"

#include "engine/core/runtime.h"

namespace engine {

float Time::deltaTime() { return Runtime::Current().clock().deltaTime; }
float Time::unscaledDeltaTime() { return Runtime::Current().clock().unscaledDeltaTime; }
float Time::time() { return Runtime::Current().clock().time; }
float Time::fixedDeltaTime() { return Runtime::Current().clock().fixedDeltaTime; }
float Time::timeScale() { return Runtime::Current().clock().timeScale; }
// A negative scale is stored as 0: -0.5 stops scaled time instead of running it backwards.
void Time::SetTimeScale(float scale) { Runtime::Current().clock().timeScale = scale < 0.0f ? 0.0f : scale; }
std::uint64_t Time::frameCount() { return Runtime::Current().clock().frameCount; }

}  // namespace engine
