#include "arithmetic/levels/level_draws.h"

#include "engine/core/random.h"

namespace penny {

PageRandom::PageRandom(std::uint32_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}

int PageRandom::Next(int a, int b) {
  if (b <= a) return a;
  // splitmix64; the bias of the modulo over ranges below a thousand is far below a draw's worth.
  state_ += 0x9E3779B97F4A7C15ull;
  std::uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
  return static_cast<int>(a + static_cast<std::int64_t>(z % span));
}

int PageDraws::g(int a, int b) { return engine::Random::Range(a, b); }

}  // namespace penny
