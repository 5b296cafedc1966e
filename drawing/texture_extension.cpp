#include "drawing/texture_extension.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace penny {
namespace {

std::uint32_t Packed(engine::Color32 c) {
  std::uint32_t v;
  std::memcpy(&v, &c, sizeof v);
  return v;
}

// Scanline fill: each popped seed grows to the whole run of open pixels in its row, which is
// painted at once; the rows above and below get one seed per open run beside it. A painted pixel
// is no longer open, so nothing is filled twice, and the area is exactly the 4-connected one.
template <bool kWalls>
engine::TexelRect SpanFill(std::uint32_t* pixels, int width, int height, int startX, int startY,
                           std::uint32_t ref, std::uint32_t fill, const std::uint8_t* walls) {
  // A seed remembers the run it came from (in the row `dy` back): that run is painted, so the
  // way back needs looking at only beside it.
  struct Seed {
    int x;
    int y;
    int dy;
    int parentLeft;
    int parentRight;
  };
  // Reused: a fill of a big canvas would otherwise grow a fresh stack every time.
  static thread_local std::vector<Seed> seeds;
  seeds.clear();
  seeds.push_back({startX, startY, 0, 1, 0});
  int minX = startX, maxX = startX, minY = startY, maxY = startY;
  const auto w = static_cast<std::size_t>(width);
  const auto open = [&](std::size_t i) {
    if constexpr (kWalls)
      return pixels[i] == ref && walls[i] == 0;
    else
      return pixels[i] == ref;
  };
  // One seed for each open run of row y between from and to.
  const auto scan = [&](int y, int from, int to, int dy, int left, int right) {
    if (y < 0 || y >= height) return;
    const std::size_t row = static_cast<std::size_t>(y) * w;
    int x = from;
    while (x <= to) {
      if (!open(row + x)) {
        ++x;
        continue;
      }
      seeds.push_back({x, y, dy, left, right});
      while (x <= to && open(row + x)) ++x;
    }
  };
  while (!seeds.empty()) {
    const Seed seed = seeds.back();
    seeds.pop_back();
    const std::size_t row = static_cast<std::size_t>(seed.y) * w;
    if (!open(row + seed.x)) continue;
    int left = seed.x;
    while (left > 0 && open(row + left - 1)) --left;
    int right = seed.x;
    while (right + 1 < width && open(row + right + 1)) ++right;
    std::fill(pixels + row + left, pixels + row + right + 1, fill);
    minX = std::min(minX, left);
    maxX = std::max(maxX, right);
    minY = std::min(minY, seed.y);
    maxY = std::max(maxY, seed.y);
    if (seed.dy == 0) {
      scan(seed.y - 1, left, right, -1, left, right);
      scan(seed.y + 1, left, right, 1, left, right);
    } else {
      scan(seed.y + seed.dy, left, right, seed.dy, left, right);
      scan(seed.y - seed.dy, left, seed.parentLeft - 1, -seed.dy, left, right);
      scan(seed.y - seed.dy, std::max(seed.parentRight + 1, left), right, -seed.dy, left, right);
    }
  }
  return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

}  // namespace

engine::Color32 TextureExtension::ToColor32(glm::vec4 color) {
  engine::Color32 out;
  for (int i = 0; i < 4; ++i) {
    const float c = color[i];
    // NaN goes to 0 with the clamp's comparisons.
    const float clamped = c > 0.0f ? (c < 1.0f ? c : 1.0f) : 0.0f;
    out[i] = static_cast<std::uint8_t>(std::lround(clamped * 255.0f));
  }
  return out;
}

bool TextureExtension::SameColor(glm::vec4 a, glm::vec4 b) {
  const glm::vec4 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z + d.w * d.w < 1e-10f;
}

engine::TexelRect TextureExtension::FillPixels(engine::Color32* pixels, int width, int height, int x, int y,
                                               glm::vec4 fillColor, std::span<const std::uint8_t> walls) {
  if (x < 0 || y < 0 || x >= width || y >= height) return {};
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  const bool useWalls = walls.size() == count;
  const std::size_t start = static_cast<std::size_t>(y) * width + x;
  if (useWalls && walls[start] != 0) return {};
  const engine::Color32 ref = pixels[start];
  // A fill with the area's own colour stops at its first pixel; one whose colour rounds to the
  // area's would write back what was there.
  const engine::Color32 fill = ToColor32(fillColor);
  if (SameColor(ToColor(ref), fillColor) || fill == ref) return {};
  auto* packed = reinterpret_cast<std::uint32_t*>(pixels);
  return useWalls ? SpanFill<true>(packed, width, height, x, y, Packed(ref), Packed(fill), walls.data())
                  : SpanFill<false>(packed, width, height, x, y, Packed(ref), Packed(fill), nullptr);
}

engine::TexelRect TextureExtension::FloodFillArea(engine::Texture& aTex, int aX, int aY, glm::vec4 aFillColor,
                                                  std::span<const std::uint8_t> walls) {
  return FillPixels(aTex.pixels().data(), aTex.width(), aTex.height(), aX, aY, aFillColor, walls);
}

}  // namespace penny
