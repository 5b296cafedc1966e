#pragma once

#include <functional>
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/texture.h"

namespace engine {

// A picture over a rectangle of a texture. Rectangle and pivot are in logical pixels (the
// pivot measured from the rectangle's bottom-left), whatever resolution the art is held at.
//
// The texture may hold the picture at a higher resolution than its logical size (vector art
// rasterised sharper for the screen): texel = logical pixel x texelsPerPixel. Run-time
// textures use 1. An empty sprite (no texture) draws nothing.
//
// Vector art carries `rasterise`, which draws it afresh at a given number of texels per logical
// pixel; the renderers ask for as many as the screen shows (SharpenTo), so the picture stays
// crisp in a bigger window or on a denser screen. The rectangle and pivot never change.
struct Sprite {
  using Rasteriser = std::function<std::shared_ptr<Texture>(float texelsPerPixel)>;

  std::shared_ptr<Texture> texture;
  glm::vec4 rect{0.0f};  // x, y, width, height
  glm::vec2 pivot{0.0f};
  float pixelsPerUnit = 100.0f;
  float texelsPerPixel = 1.0f;
  glm::vec4 border{0.0f};  // left, bottom, right, top, in logical pixels: the sliced draw mode keeps these
  std::string name;        // the asset path it came from, for log lines
  Rasteriser rasterise;    // null: the texture is all there is
  float maxTexelsPerPixel = 0.0f;  // what rasterise may be asked for at most (the texel cap)

  // Draws the picture again when it holds fewer than `wanted` texels per logical pixel, in steps
  // of an eighth of an octave up to maxTexelsPerPixel, never coarser than it is. True when the
  // texture changed.
  //
  // When the raster worker swaps when ready (RasterWorker::swapWhenReady) and the picture is
  // rasterised elsewhere, the frame does not wait: the sharper copy is swapped in by a later call
  // (or TakeSharper) once it is done, and a picture nobody has rasterised yet is shown from a
  // coarse copy meanwhile, never as nothing.
  bool SharpenTo(float wanted);
  // Swaps in the copy asked for earlier when it is done. True when it did.
  bool TakeSharper();
  // A copy is still being rasterised.
  bool sharpening() const { return pending != nullptr; }

  std::shared_ptr<Texture> pending;  // the copy on its way, with its texels per logical pixel
  float pendingTexelsPerPixel = 0.0f;

  // Size in world units at scale 1.
  glm::vec2 worldSize() const { return glm::vec2(rect.z, rect.w) / pixelsPerUnit; }
};

}  // namespace engine
