#pragma once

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
struct Sprite {
  std::shared_ptr<Texture> texture;
  glm::vec4 rect{0.0f};  // x, y, width, height
  glm::vec2 pivot{0.0f};
  float pixelsPerUnit = 100.0f;
  float texelsPerPixel = 1.0f;
  glm::vec4 border{0.0f};  // left, bottom, right, top, in logical pixels: the sliced draw mode keeps these
  std::string name;        // the asset path it came from, for log lines

  // Size in world units at scale 1.
  glm::vec2 worldSize() const { return glm::vec2(rect.z, rect.w) / pixelsPerUnit; }
};

}  // namespace engine
