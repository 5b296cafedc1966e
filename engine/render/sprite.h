#pragma once

#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/texture.h"

namespace engine {

// A picture over a rectangle of a texture. Rectangle and pivot are in logical pixels (the
// pivot measured from the rectangle's bottom-left), whatever resolution the art is held at.
struct Sprite {
  std::shared_ptr<Texture> texture;
  glm::vec4 rect{0.0f};  // x, y, width, height
  glm::vec2 pivot{0.0f};
  float pixelsPerUnit = 100.0f;
};

}  // namespace engine
