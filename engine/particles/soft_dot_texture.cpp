#include "engine/particles/soft_dot_texture.h"

#include <algorithm>
#include <cmath>

#include "engine/render/texture.h"

namespace engine {
namespace {

constexpr int kDotSize = 32;

Texture MakeSoftDot() {
  Texture texture(kDotSize, kDotSize);
  const float radius = kDotSize * 0.5f;
  for (int y = 0; y < kDotSize; ++y)
    for (int x = 0; x < kDotSize; ++x) {
      // Sampled at texel centres, so the dot is symmetric and the rim texels are clear.
      const float dx = (static_cast<float>(x) + 0.5f - radius) / radius;
      const float dy = (static_cast<float>(y) + 0.5f - radius) / radius;
      const float d2 = std::min(dx * dx + dy * dy, 1.0f);
      const float alpha = (1.0f - d2) * (1.0f - d2);
      texture.SetPixel(x, y, Color32(255, 255, 255, static_cast<std::uint8_t>(std::lround(alpha * 255.0f))));
    }
  texture.Apply();
  return texture;
}

}  // namespace

const Texture& SoftDotTexture() {
  static const Texture dot = MakeSoftDot();
  return dot;
}

}  // namespace engine
