#pragma once

#include <cstdint>

namespace engine {

// Frame time of a runtime. Read through Time in component code.
struct Clock {
  float deltaTime = 0.0f;          // scaled
  float unscaledDeltaTime = 0.0f;
  float time = 0.0f;               // scaled time since start
  float unscaledTime = 0.0f;
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;    // 50 Hz physics
  float maximumDeltaTime = 1.0f / 3.0f;  // a stall never turns into a burst of physics steps
  std::uint64_t frameCount = 0;
};

// Static view of the current runtime's clock.
struct Time {
  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();
  static float fixedDeltaTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  static std::uint64_t frameCount();
};

}  // namespace engine
