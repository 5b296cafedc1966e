#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

enum class TextureFormat { RGBA32, Alpha8 };

using Color32 = glm::u8vec4;

// A rectangle of texels from the bottom-left; empty when w or h is 0.
struct TexelRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;

  bool empty() const { return w <= 0 || h <= 0; }
  // The smallest rectangle holding both.
  TexelRect United(const TexelRect& other) const;
  // The part inside `other`.
  TexelRect ClippedTo(const TexelRect& other) const;
  bool operator==(const TexelRect&) const = default;
};

// How a picture drawn at another size than its own is sampled.
enum class TextureFilter { Bilinear, Point };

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
  // Again: the painter gives the same pixels every time it runs (it depends on nothing but what it
  // holds), so once a renderer holds a copy the pixels may be let go (ReleasePixels) and painted
  // again if anyone reads them.
  enum class Repaint { Once, Again };
  Texture(int width, int height, Painter painter, Repaint repaint);

  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }

  // Out-of-range reads give transparent black; out-of-range writes are dropped.
  Color32 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color32 color);
  // Bilinear sample at normalised (u, v), clamped at the edges; channels 0-1.
  glm::vec4 GetPixelBilinear(float u, float v) const;
  // Reading pixels that were let go paints them again and keeps them from then on; writing keeps
  // them for good.
  const std::vector<Color32>& pixels() const {
    Read();
    return pixels_;
  }
  std::vector<Color32>& pixels() {
    Write();
    return pixels_;
  }
  bool painted() const { return !painter_; }

  // A painter whose work may be done elsewhere first (a picture rasterised on another thread):
  // `start` sets it going, `ready` says painting would not wait for it. Such a painter gets no
  // cleared texels: it sets them all (pixels() = ...); a wrong count is cleared to transparent.
  struct Ahead {
    std::function<void()> start;
    std::function<bool()> ready;
  };
  void SetAhead(Ahead ahead) { ahead_ = std::move(ahead); }
  bool paintsAhead() const { return static_cast<bool>(ahead_.start); }
  // Sets the painting going elsewhere when the pixels are still to be made; nothing otherwise,
  // nor once they were let go: a renderer holds them then.
  void PaintAhead() const {
    if (painter_ && !released_ && ahead_.start) ahead_.start();
  }
  // A renderer can draw it without waiting: painted, let go after a renderer took a copy, or
  // painted elsewhere already.
  bool readyToDraw() const { return !painter_ || released_ || (ahead_.ready && ahead_.ready()); }

  // For a renderer that copies the pixels away: painted if need be, without keeping them.
  const std::vector<Color32>& PixelsToCopy() const {
    Paint();
    return pixels_;
  }
  // Lets the CPU pixels go when they can be painted again and nobody reads or wrote them: the
  // renderer's copy is all the screen needs. True when they went.
  bool ReleasePixels() const;
  bool released() const { return released_; }

  // Everything may have changed.
  void Apply();
  // Only `changed` did (cut to the texture): a renderer sends no more than that.
  void Apply(const TexelRect& changed);
  std::uint64_t version() const { return version_; }
  // What changed after `version` up to now; none when it is not known (a whole change, or one
  // too old to remember), which means everything.
  std::optional<TexelRect> ChangedSince(std::uint64_t version) const;

  TextureFilter filter() const { return filter_; }
  void SetFilter(TextureFilter filter) { filter_ = filter; }
  // Unique for the process: GPU caches key on it, never on the address.
  std::uint64_t id() const { return id_; }
  // Expires when the texture (and every copy of it, which shares its id) is gone: a cache of
  // copies keyed by id frees them then rather than waiting for them to age out.
  std::weak_ptr<const bool> lifetime() const { return life_; }

 private:
  int width_;
  int height_;
  TextureFormat format_;
  void Paint() const {
    if (painter_) PaintNow();
  }
  void PaintNow() const;
  void Read() const {
    if (released_) kept_ = true;
    Paint();
  }
  void Write() {
    if (!painting_) kept_ = true;
    Paint();
  }

  struct Change {
    std::uint64_t version;
    TexelRect rect;
  };
  static constexpr std::size_t kRememberedChanges = 64;

  mutable std::vector<Color32> pixels_;
  mutable Painter painter_;
  Painter repainter_;  // kept for painting again; null when the painter runs once
  Ahead ahead_;
  mutable bool released_ = false;  // the pixels were let go and are to be painted again
  mutable bool kept_ = false;      // read back or written: never let go
  mutable bool painting_ = false;
  std::uint64_t version_ = 0;
  std::uint64_t wholeVersion_ = 0;  // the last version at which everything changed
  std::deque<Change> changes_;      // the partial changes after wholeVersion_, oldest first
  TextureFilter filter_ = TextureFilter::Bilinear;
  std::uint64_t id_;
  std::shared_ptr<const bool> life_ = std::make_shared<const bool>(true);
};

}  // namespace engine
