#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace engine {
class Schema;
class SpriteMask;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace penny {

// The traced part of a glyph, painted into a mask texture the size of the glyph picture and shown
// through the sprite mask on the same object.
class LetterTracerDrawMask : public engine::Component {
 public:
  static constexpr engine::Color32 kClearColor{0, 0, 0, 50};
  static constexpr engine::Color32 kPaintColor{255, 255, 255, 255};

  engine::Ref<engine::SpriteRenderer> maskedSprite;  // set by the page before Init
  engine::Ref<engine::SpriteMask> sm;
  std::shared_ptr<engine::Sprite> s;
  std::shared_ptr<engine::Texture> texture;
  std::vector<engine::Color32> clearColors;
  int brushSize = 20;  // radius in mask pixels

  static void Fields(engine::Schema& schema);

  // A fresh, cleared mask for the current maskedSprite.
  void Init();
  // One opaque disc at a world position; `clear` has no effect.
  void Drawbrush(glm::vec2 mouseWorldPosition, bool clear, float scale);
  // Only worldPosition and scale take part; the result is not clamped to the texture.
  std::pair<int, int> PixelPosition(glm::vec3 worldPosition, engine::Transform* spriteTransform,
                                    glm::vec2 pivot, float scale) const;
  // Paints a hard-edged disc without uploading; pixels outside the texture are dropped.
  static bool DrawBrush(int mouse_pixel_x, int mouse_pixel_y, engine::Color32 c, engine::Texture& texture,
                        int brSize);
  void Clear();
  void ClearTexture(engine::Texture& t) const;

  // Uploads what this frame's stamps painted, once.
  void LateUpdate() override;

 private:
  bool dirty_ = false;
  engine::TexelRect dirtyRect_;  // what the stamps since the last upload covered
};

}  // namespace penny
