#pragma once

#include <span>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

class Texture;
class SpriteMask;

// One corner of a drawn triangle: world position, tint (0-1, straight alpha) and texture
// coordinates (0-1 from the texture's bottom-left).
struct RenderVertex {
  glm::vec2 position{0.0f};
  glm::vec4 color{1.0f};
  glm::vec2 uv{0.0f};
};

// What a Renderer draws into. The scene renderer maps world space to the screen through the
// main camera; a texture is uploaded when its version changes.
class RenderContext {
 public:
  virtual ~RenderContext() = default;

  // Triangles over `texture` (null: plain colour), indices three per triangle.
  virtual void DrawTriangles(const Texture* texture, std::span<const RenderVertex> vertices,
                             std::span<const int> indices) = 0;
  // The active, enabled sprite masks of the scene, for renderers that interact with them.
  virtual std::span<const SpriteMask* const> masks() const = 0;
  // Screen pixels per world unit (the camera's size over the drawable area's), so vector art can
  // be rasterised as fine as it is shown; 0 when unknown.
  virtual float pixelsPerWorldUnit() const { return 0.0f; }
};

}  // namespace engine
