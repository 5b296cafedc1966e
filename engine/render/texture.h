#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

enum class TextureFormat { RGBA32, Alpha8 };

using Color32 = glm::u8vec4;

// A picture in CPU memory. Pixels are addressed from the bottom-left; writes are seen by the
// renderer after Apply, which bumps the version it uploads by.
class Texture {
 public:
  using Painter = std::function<void(Texture&)>;

  Texture(int width, int height, TextureFormat format = TextureFormat::RGBA32);
  // A texture whose pixels are made when they are first read or written: pictures that may never
  // be shown (the glyphs of a whole alphabet) then cost nothing until they are. The painter gets
  // the texture cleared to transparent.
  Texture(int width, int height, Painter painter);

  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }

  // Out-of-range reads give transparent black; out-of-range writes are dropped.
  Color32 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color32 color);
  // Bilinear sample at normalised (u, v), clamped at the edges; channels 0-1.
  glm::vec4 GetPixelBilinear(float u, float v) const;
  const std::vector<Color32>& pixels() const {
    Paint();
    return pixels_;
  }
  std::vector<Color32>& pixels() {
    Paint();
    return pixels_;
  }
  bool painted() const { return !painter_; }

  void Apply() { ++version_; }
  std::uint64_t version() const { return version_; }
  // Unique for the process: GPU caches key on it, never on the address.
  std::uint64_t id() const { return id_; }

 private:
  int width_;
  int height_;
  TextureFormat format_;
  void Paint() const {
    if (painter_) PaintNow();
  }
  void PaintNow() const;

  mutable std::vector<Color32> pixels_;
  mutable Painter painter_;
  std::uint64_t version_ = 0;
  std::uint64_t id_;
};

}  // namespace engine
