#pragma once

#include <cstdint>

namespace penny {

// The random draws a level makes: r from the page's own seeded generator, g from the app-wide
// source. Both give an integer of [a, b), and a when b <= a.
class LevelDraws {
 public:
  virtual ~LevelDraws() = default;
  virtual int r(int a, int b) = 0;
  virtual int g(int a, int b) = 0;
};

// The page's own generator: small, fast and the same sequence for the same seed everywhere.
class PageRandom {
 public:
  explicit PageRandom(std::uint32_t seed = 0);
  int Next(int a, int b);

 private:
  std::uint64_t state_;
};

// The draws of a page visit: r from its PageRandom, g from engine::Random.
class PageDraws : public LevelDraws {
 public:
  explicit PageDraws(PageRandom& random) : random_(random) {}
  int r(int a, int b) override { return random_.Next(a, b); }
  int g(int a, int b) override;

 private:
  PageRandom& random_;
};

}  // namespace penny
