#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {
std::uint64_t nextTextureId = 1;
}  // namespace

Texture::Texture(int width, int height, TextureFormat format)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      format_(format),
      pixels_(static_cast<std::size_t>(width_) * height_, Color32(0)),
      id_(nextTextureId++) {}

Texture::Texture(int width, int height, Painter painter)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      format_(TextureFormat::RGBA32),
      painter_(std::move(painter)),
      id_(nextTextureId++) {}

void Texture::PaintNow() const {
  // Taken first: the painter writes through the accessors, which must not paint again.
  Painter painter = std::move(painter_);
  painter_ = nullptr;
  pixels_.assign(static_cast<std::size_t>(width_) * height_, Color32(0));
  painter(const_cast<Texture&>(*this));
}

Color32 Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color32(0);
  Paint();
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Texture::SetPixel(int x, int y, Color32 color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  Paint();
  pixels_[static_cast<std::size_t>(y) * width_ + x] = color;
}

glm::vec4 Texture::GetPixelBilinear(float u, float v) const {
  if (width_ == 0 || height_ == 0) return glm::vec4(0.0f);
  Paint();
  // Texel centres sit at (i + 0.5) / size.
  const float x = u * width_ - 0.5f;
  const float y = v * height_ - 0.5f;
  const int x0 = static_cast<int>(std::floor(x));
  const int y0 = static_cast<int>(std::floor(y));
  const float fx = x - x0;
  const float fy = y - y0;
  auto at = [this](int px, int py) {
    return glm::vec4(GetPixel(std::clamp(px, 0, width_ - 1), std::clamp(py, 0, height_ - 1))) / 255.0f;
  };
  const glm::vec4 bottom = at(x0, y0) * (1.0f - fx) + at(x0 + 1, y0) * fx;
  const glm::vec4 top = at(x0, y0 + 1) * (1.0f - fx) + at(x0 + 1, y0 + 1) * fx;
  return bottom * (1.0f - fy) + top * fy;
}

}  // namespace engine
