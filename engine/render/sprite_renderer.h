#pragma once

#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {

class Schema;

enum class SpriteDrawMode { Simple, Sliced };
enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

// Draws one sprite with its object's full world transform (a negative scale mirrors).
class SpriteRenderer : public Renderer {
 public:
  std::shared_ptr<Sprite> sprite;
  glm::vec4 color{1.0f};  // tint, straight alpha
  std::shared_ptr<Material> material;
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;
  // World units drawn in Sliced mode (the borders keep their size); Simple ignores it.
  glm::vec2 size{1.0f};
  bool flipX = false;
  bool flipY = false;
  SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

  static void Fields(Schema& schema);

  Bounds bounds() const override;
  void Draw(RenderContext& context) const override;
};

}  // namespace engine
