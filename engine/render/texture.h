#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

enum class TextureFormat { RGBA32, Alpha8 };

using Color32 = glm::u8vec4;

// A picture in CPU memory. Pixels are addressed from the bottom-left; writes are seen by the
// renderer after Apply, which bumps the version it uploads by.
class Texture {
 public:
  Texture(int width, int height, TextureFormat format = TextureFormat::RGBA32);

  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }

  // Out-of-range reads give transparent black; out-of-range writes are dropped.
  Color32 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color32 color);
  // Bilinear sample at normalised (u, v), clamped at the edges; channels 0-1.
  glm::vec4 GetPixelBilinear(float u, float v) const;
  const std::vector<Color32>& pixels() const { return pixels_; }
  std::vector<Color32>& pixels() { return pixels_; }

  void Apply() { ++version_; }
  std::uint64_t version() const { return version_; }
  // Unique for the process: GPU caches key on it, never on the address.
  std::uint64_t id() const { return id_; }

 private:
  int width_;
  int height_;
  TextureFormat format_;
  std::vector<Color32> pixels_;
  std::uint64_t version_ = 0;
  std::uint64_t id_;
};

}  // namespace engine
