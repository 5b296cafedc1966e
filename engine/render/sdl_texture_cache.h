#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <SDL_pixels.h>
#include <SDL_rect.h>
#include <glm/vec2.hpp>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Texture;
struct TexelRect;

// The SDL copies of run-time textures, keyed by Texture::id (never by address, which a new
// texture may reuse). A copy is made on first use and updated when the texture's version moved
// on; copies not used for a while, or of textures that are gone, are dropped at the frame's end.
//
// SDL's software renderer is slow at anything but a plain copy: a scaled copy that blends goes
// through a full-size temporary picture, and a tinted one through its generic per-pixel blitter
// (a full-screen tinted picture costs some 25 ms). So on that renderer textures are held in the
// screen's own pixel format, and a scaled or tinted rectangle is drawn from a fitted copy: the
// rectangle stretched as SDL stretches it and tinted as SDL tints, made once and kept while
// it is drawn, so a frame pays only for plain copies. Opaque pictures are copied without
// blending. A texture changed only in a rectangle (Texture::Apply with one) sends only that
// rectangle, to its copy and, unless stretched smoothly, to its fitted copies. A rectangle between whole
// texels, which SDL could only draw as triangles, is fitted the way SDL samples those: the nearest texel.
// Fitted copies live a few frames and within kFittedBudget bytes; a picture drawn at a new size
// or tint lets go of its copies in the looks that frame did not draw, at the frame's end.
class SdlTextureCache {
 public:
  // Three seconds at 30 frames a second: the pictures of a page left behind go soon after it.
  static constexpr std::uint64_t kKeepFrames = 90;
  // Frames a fitted copy outlives its last draw: a picture that keeps changing size makes a new
  // one every frame.
  static constexpr std::uint64_t kKeepFittedFrames = 3;
  // About eight full 1920 x 1080 screens.
  static constexpr std::size_t kFittedBudget = std::size_t{64} << 20;

  // Texture id, texel rectangle (the floats' bits), size and tint (packed RGBA).
  using FittedKey = std::tuple<std::uint64_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, int,
                               int, std::uint32_t>;

  explicit SdlTextureCache(SDL_Renderer* renderer);
  ~SdlTextureCache();
  SdlTextureCache(const SdlTextureCache&) = delete;
  SdlTextureCache& operator=(const SdlTextureCache&) = delete;

  // The SDL texture with `texture`'s pixels as of its current version, set up for triangles;
  // null when SDL refuses it (logged once for that texture).
  SDL_Texture* Get(const Texture& texture);
  // The SDL texture to copy from, and in `source` its rectangle, for the `texels` (SDL's rows,
  // top first) of `texture` onto a `size` pixel rectangle tinted `tint`, with blending and tint
  // set for that copy. Null when nothing can be drawn. Past kFittedBudget SDL scales the copy
  // itself, from the nearest whole texels when `texels` lies between them.
  SDL_Texture* ForCopy(const Texture& texture, const SDL_FRect& texels, glm::ivec2 size, SDL_Color tint,
                       SDL_Rect& source);
  // Whether ForCopy takes texels between whole ones: the software renderer draws those as
  // triangles, sampling the nearest texel, and slowly.
  bool fitsFractionalTexels() const { return software_; }
  // While set, the fitted copies ForCopy draws from are added to `uses`.
  void RecordUses(std::vector<FittedKey>* uses) { uses_ = uses; }
  // Counts `texture`, or those fitted copies, as drawn this frame though they are not drawn again:
  // they are still on the screen. Makes nothing that is not there yet.
  void Keep(const Texture& texture);
  void Keep(const std::vector<FittedKey>& fitted);
  // Ends a frame: drops the copies no frame has used for kKeepFrames frames.
  void EndFrame();
  // Drops, at once, every copy this frame has not used: after a scene load, the pictures of the
  // page left behind.
  void DropUnusedThisFrame();
  std::size_t size() const { return entries_.size(); }
  // Bytes held by the copies of run-time textures (fitted copies apart).
  std::size_t textureBytes() const;
  std::size_t fittedCount() const { return fitted_.size(); }
  std::size_t fittedBytes() const { return fittedBytes_; }

 private:
  struct Entry {
    SDL_Texture* sdl = nullptr;
    std::uint64_t version = 0;
    std::uint64_t lastUsed = 0;
    bool opaque = false;  // every texel's alpha 255
    std::size_t bytes = 0;
    bool point = false;              // sampled at the nearest texel
    std::weak_ptr<const bool> life;  // the texture's
  };
  struct Fitted {
    SDL_Texture* sdl = nullptr;
    std::uint64_t version = 0;
    std::uint64_t lastUsed = 0;
    std::uint64_t framesUsed = 0;  // frames it was on the screen in
    std::size_t bytes = 0;
    bool opaque = false;
  };

  Entry* Find(const Texture& texture);
  // The whole texture, or only `part` of it (texels from the bottom-left).
  bool Upload(Entry& entry, const Texture& texture, const std::optional<TexelRect>& part);
  // Makes or remakes `fitted` from `base`, the texture's SDL copy, wholly or, for a point-sampled
  // copy already made, only where `changed` (texels from the bottom-left) shows; false when SDL
  // refuses.
  bool Fit(Fitted& fitted, SDL_Texture* base, const SDL_FRect& texels, glm::ivec2 size, SDL_Color tint,
           bool point, int textureHeight, const std::optional<TexelRect>& changed);
  // Refits only the pixels of `fitted` whose nearest texel lies in `changed` (SDL's rows).
  void FitNearest(const void* from, int fromPitch, glm::ivec2 baseSize, void* to, int toPitch,
                  const SDL_FRect& texels, glm::ivec2 size, const SDL_Rect* changed, SDL_Color tint,
                  bool& opaque);
  // Frees fitted copies not drawn this frame, oldest first and of those the one drawn in the fewest
  // frames (a size a moving picture had once, not the sky behind it), until `bytes` more fit the
  // budget.
  bool MakeRoom(std::size_t bytes);
  void Touch(Fitted& fitted);
  void Drop(std::map<FittedKey, Fitted>::iterator it);

  SDL_Renderer* renderer_;
  bool software_ = false;
  Uint32 format_ = SDL_PIXELFORMAT_RGBA32;  // of the SDL copies
  int shifts_[4] = {0, 8, 16, 24};          // of red, green, blue and alpha in a pixel of format_
  std::unordered_map<std::uint64_t, Entry> entries_;
  std::map<FittedKey, Fitted> fitted_;
  std::size_t fittedBytes_ = 0;
  std::vector<FittedKey>* uses_ = nullptr;
  std::vector<int> columns_;  // reused from fit to fit
  std::vector<int> rows_;
  std::uint64_t frame_ = 0;
};

}  // namespace engine
