#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/texture.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class Runtime;

// Draws the runtime's scene through the main camera onto an SDL renderer: the camera's
// background inside its viewport rectangle, black outside it, then every active, enabled
// Renderer back to front in the draw order. The same renderer serves the window and, over an
// SDL software renderer, headless screenshots, so a scene gives the same pixels in tests.
class SceneRenderer {
 public:
  explicit SceneRenderer(SDL_Renderer* target);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // One frame into the target, whose drawable area is `screenSize` pixels; the camera's
  // viewport is taken as fractions of that area. Nothing is presented.
  void Render(Runtime& runtime, glm::ivec2 screenSize);
  // SDL textures held for run-time textures drawn lately.
  std::size_t cachedTextureCount() const;
  // Bytes of those copies, and of the scaled copies the software target draws from.
  std::size_t cachedTextureBytes() const;
  std::size_t cachedFittedBytes() const;

  // On a software target of no window, whose pixels stay from one frame to the next, a frame
  // redraws only the parts that differ from the last one, to the same pixels as a whole redraw.
  // Anything else drawing into the target in between must call Invalidate.
  void SetIncremental(bool on);
  bool incremental() const;
  void Invalidate();
  // Frames drawn whole and in parts, and the pixels the last one drew.
  std::uint64_t wholeFrames() const;
  std::uint64_t partialFrames() const;
  long long lastDrawnPixels() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// An offscreen software target of a fixed size, for headless frames, screenshots and tests.
class OffscreenTarget {
 public:
  explicit OffscreenTarget(glm::ivec2 size);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  bool ok() const { return renderer_ != nullptr; }
  glm::ivec2 size() const { return size_; }
  SDL_Renderer* renderer() const { return renderer_; }
  // The surface under the renderer of a live target; null for any other renderer.
  static SDL_Surface* SurfaceOf(SDL_Renderer* renderer);
  // Pixel at (x, y) from the bottom-left; transparent black outside the target.
  Color32 PixelAt(int x, int y) const;
  // False, with the reason in `error`, when the file cannot be written.
  bool SavePNG(const std::string& path, std::string& error) const;

 private:
  glm::ivec2 size_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

}  // namespace engine
