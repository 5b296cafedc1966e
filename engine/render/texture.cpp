/*
 * Keeps a picture's texels in a row-by-row array that can be filled at once or by a painter on
 * first access. Public reads and writes pass through Read or Write, which run PaintNow while a
 * painter is pending and record whether the pixels must stay. After a renderer has copied them,
 * ReleasePixels can drop the array and put the painter back. Separately, the two Apply forms
 * number the changes, and ChangedSince turns those numbers into the rectangle a renderer has to
 * upload.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

namespace engine {
namespace {
// Atomic: a raster thread may make a texture of its own.
std::atomic<std::uint64_t> nextTextureId{1};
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

Texture::Texture(int width, int height, Painter painter, Repaint repaint) : Texture(width, height, painter) {
  // The delegated constructor took a copy, so the painter is still whole here. With Once this
  // stays null and ReleasePixels refuses.
  if (repaint == Repaint::Again) repainter_ = std::move(painter);
}

void Texture::PaintNow() const {
  // Taken first: the painter writes through the accessors, which must not paint again.
  Painter painter = std::move(painter_);
  // A moved-from std::function has an unspecified state, so it is emptied explicitly; painted()
  // and Paint test it.
  painter_ = nullptr;
  released_ = false;
  const std::size_t texels = static_cast<std::size_t>(width_) * height_;
  // A painter of its own texels (a raster handed over) fills them all: clearing a backdrop's
  // millions first would be wasted.
  if (ahead_.start)
    pixels_.clear();
  else
    pixels_.assign(texels, Color32(0));
  // While this is set, Write does not mark the pixels as kept, so the painter's own writes don't
  // rule out a later release.
  painting_ = true;
  painter(const_cast<Texture&>(*this));
  painting_ = false;
  // The painter may have replaced the whole vector, and texel indexing relies on exactly width *
  // height entries.
  if (pixels_.size() != texels) pixels_.assign(texels, Color32(0));
}

bool Texture::ReleasePixels() const {
  // A pending painter means there is nothing to drop, and any earlier Apply rules release out,
  // since repainting could not restore what was applied.
  if (!repainter_ || kept_ || painter_ || version_ != 0) return false;
  // Assigning a new vector gives the memory back; clear() would keep the capacity.
  pixels_ = std::vector<Color32>();
  painter_ = repainter_;
  released_ = true;
  return true;
}

Color32 Texture::GetPixel(int x, int y) const {
  // Tested before Read, so a miss neither paints nor marks the pixels as kept.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color32(0);
  Read();
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Texture::SetPixel(int x, int y, Color32 color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  Write();
  pixels_[static_cast<std::size_t>(y) * width_ + x] = color;
}

TexelRect TexelRect::United(const TexelRect& other) const {
  // Empty rectangles are skipped, or their corner would stretch the result.
  if (empty()) return other;
  if (other.empty()) return *this;
  const int left = std::min(x, other.x), bottom = std::min(y, other.y);
  const int right = std::max(x + w, other.x + other.w), top = std::max(y + h, other.y + other.h);
  return {left, bottom, right - left, top - bottom};
}

TexelRect TexelRect::ClippedTo(const TexelRect& other) const {
  const int left = std::max(x, other.x), bottom = std::max(y, other.y);
  const int right = std::min(x + w, other.x + other.w), top = std::min(y + h, other.y + other.h);
  if (right <= left || top <= bottom) return {};
  return {left, bottom, right - left, top - bottom};
}

void Texture::Apply() {
  ++version_;
  wholeVersion_ = version_;
  changes_.clear();
}

void Texture::Apply(const TexelRect& changed) {
  ++version_;
  // Recorded even when clipping leaves it empty: ChangedSince needs consecutive versions.
  changes_.push_back({version_, changed.ClippedTo({0, 0, width_, height_})});
  if (changes_.size() > kRememberedChanges) changes_.pop_front();
}

// After 70 partial changes, versions 7 to 70 are remembered: asking from 6 gives their union,
// asking from 5 gives nothing because 6 is forgotten.
std::optional<TexelRect> Texture::ChangedSince(std::uint64_t version) const {
  if (version >= version_) return TexelRect{};
  if (version < wholeVersion_) return std::nullopt;
  // Each partial change is remembered under its own version, so those after `version` are all
  // there unless the oldest of them has been forgotten.
  if (changes_.empty() || changes_.front().version > version + 1) return std::nullopt;
  TexelRect all;
  for (const Change& change : changes_)
    if (change.version > version) all = all.United(change.rect);
  return all;
}

glm::vec4 Texture::GetPixelBilinear(float u, float v) const {
  if (width_ == 0 || height_ == 0) return glm::vec4(0.0f);
  Read();
  // Texel centres sit at (i + 0.5) / size.
  const float x = u * width_ - 0.5f;
  const float y = v * height_ - 0.5f;
  // Floor, not a plain cast, keeps fx within 0 to 1 left of the first centre: u = 0 gives x =
  // -0.5, x0 = -1, fx = 0.5, and both columns clamp to 0.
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
