#pragma once

#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_composer.h"
#include "engine/scene/enum_names.h"

namespace engine {

class Schema;

enum class SpriteDrawMode { Simple, Sliced };
enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

template <>
struct EnumNames<SpriteDrawMode> {
  static constexpr EnumName<SpriteDrawMode> values[] = {{SpriteDrawMode::Simple, "Simple"},
                                                        {SpriteDrawMode::Sliced, "Sliced"}};
};

template <>
struct EnumNames<SpriteMaskInteraction> {
  static constexpr EnumName<SpriteMaskInteraction> values[] = {
      {SpriteMaskInteraction::None, "None"},
      {SpriteMaskInteraction::VisibleInsideMask, "VisibleInsideMask"},
      {SpriteMaskInteraction::VisibleOutsideMask, "VisibleOutsideMask"}};
};

// Draws one sprite with its object's full world transform (a negative scale mirrors; so do the
// flips, about the pivot). A masked or desaturated sprite draws a copy composed on the CPU,
// remade only when what it depends on changes (sprite_composer.h).
class SpriteRenderer : public Renderer {
 public:
  // Draws at one size before vector art is rasterised again for it.
  static constexpr int kSteadyDraws = 4;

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

  // The transformed rectangle's box; an empty sprite's is a point at the object's position.
  Bounds bounds() const override;
  void Draw(RenderContext& context) const override;

  // The CPU copy behind masked and desaturated draws.
  const SpriteComposer& composer() const { return composer_; }

 private:
  SpriteLayout Layout() const;
  // Asks vector art for `wanted` texels per logical pixel, once the renderer has shown it at that
  // size for a few draws (or shows it for the first time).
  void Sharpen(float wanted) const;

  mutable SpriteComposer composer_;
  mutable const Sprite* sharpened_ = nullptr;  // the sprite the counts below are about
  mutable float lastWanted_ = 0.0f;
  mutable int steadyDraws_ = 0;
};

}  // namespace engine
