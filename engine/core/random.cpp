/*
 * Both Range overloads and value() draw from one shared Mersenne Twister, made on first use, so
 * reseeding affects every caller's next numbers.
 */
#include "engine/core/random.h"

#include <random>

namespace engine {
namespace {
std::mt19937& Source() {
  static std::mt19937 source(std::random_device{}());
  return source;
}
}  // namespace

void Random::InitState(std::uint32_t seed) { Source().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widen so that a span of the whole int range does not overflow.
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // The bound is inclusive, hence span - 1: Range(2, 5) has span 3, picks 0 to 2 and returns 2, 3
  // or 4.
  std::uniform_int_distribution<std::uint64_t> pick(0, span - 1);
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(pick(Source())));
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * value();
}

float Random::value() {
  const std::uint32_t bits = Source()();
  return static_cast<float>(static_cast<double>(bits) / 4294967295.0);
}

}  // namespace engine
