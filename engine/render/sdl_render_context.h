#pragma once

#include <span>
#include <string>
#include <vector>

#include <SDL_render.h>
#include <glm/mat3x3.hpp>

#include "engine/render/pixel_blend.h"
#include "engine/render/render_context.h"

namespace engine {

class SdlTextureCache;

// A RenderContext over an SDL renderer: world points go through one 2D matrix into SDL's pixel
// space (y down), textures through the cache.
//
// SDL's software renderer turns pairs of triangles that make an upright rectangle into a copy
// of the texture, and gets that wrong for mirrored and quarter-turned pictures and for some
// plain ones (a column too many, the picture transposed). So rectangles that a plain copy draws
// exactly go as copies from here, and other upright rectangles are split at their triangles'
// centres, which SDL draws as the triangles they are. Copies take their texture from the cache's
// ForCopy, which knows what the target draws fast.
class SdlRenderContext : public RenderContext {
 public:
  SdlRenderContext(SDL_Renderer* renderer, SdlTextureCache& textures)
      : renderer_(renderer), textures_(textures) {}

  // The surface a software renderer of no window draws into, for copies blended here rather than
  // by SDL; null (the default) leaves every copy to SDL.
  void SetTargetSurface(SDL_Surface* surface) { surface_ = surface; }
  // Sets up a frame: where the world lands and which masks are active.
  void Begin(const glm::mat3& sdlFromWorld, std::span<const SpriteMask* const> masks);

  void DrawTriangles(const Texture* texture, std::span<const RenderVertex> vertices,
                     std::span<const int> indices) override;
  std::span<const SpriteMask* const> masks() const override { return masks_; }
  float pixelsPerWorldUnit() const override;

 private:
  enum class PairShape {
    Triangles,  // not an upright rectangle: SDL draws it as it is
    Copy,       // an upright rectangle a plain copy or fill draws exactly
    Split,      // an upright rectangle SDL would misdraw as a copy
  };

  // What triangles `first` and `first + 1` of `indices` make; for a Copy, its rectangles (texels
  // of SDL's rows, top first, and pixels).
  PairShape Classify(bool textured, glm::ivec2 textureSize, std::span<const int> indices, std::size_t first,
                     SDL_FRect& source, SDL_FRect& target) const;
  void AddSplitTriangle(const int* corners);
  void FlushTriangles(SDL_Texture* texture);
  // A blended copy of `source` texels onto a rectangle of the same size, straight into the
  // target's pixels (SDL's own blend costs several times more); false when it is not one.
  bool BlendCopy(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& target);
  // The waiting triangles, blended straight into the target's pixels (SDL's rasteriser costs
  // several times more); false when that cannot be done here.
  bool BlendTriangles(SDL_Texture* texture);
  // A small stretched or tinted copy (a sparkle, a petal), blended straight from the texture: for
  // pictures that change size or tint every frame a fitted copy would be made and dropped each
  // time. False when it is not one, or cannot be drawn here.
  bool BlendSmallCopy(const Texture& texture, SDL_Texture* sdl, const SDL_FRect& source,
                      const SDL_FRect& target, SDL_Color tint);
  static constexpr long long kSmallCopyPixels = 64 * 64;
  // The target's pixels and clip, when they can be drawn into here.
  bool Canvas(PixelCanvas& canvas) const;
  // Logs the first problem only: a broken draw would repeat every frame.
  void Report(const std::string& problem);

  SDL_Renderer* renderer_;
  SdlTextureCache& textures_;
  SDL_Surface* surface_ = nullptr;
  glm::mat3 sdlFromWorld_{1.0f};
  std::span<const SpriteMask* const> masks_;
  // Reused from draw to draw.
  std::vector<SDL_Vertex> vertices_;
  std::vector<SDL_Vertex> triangles_;  // waiting to go to SDL in one call
  bool reportedFailure_ = false;
};

}  // namespace engine
