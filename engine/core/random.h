#pragma once

#include <cstdint>

namespace engine {

// The app-wide random source. Seed it for repeatable runs.
struct Random {
  static void InitState(std::uint32_t seed);
  // Integer from [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Float from [minInclusive, maxInclusive], both ends possible.
  static float Range(float minInclusive, float maxInclusive);
  // Float from [0, 1].
  static float value();
};

}  // namespace engine
