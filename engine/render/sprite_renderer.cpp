#include "engine/render/sprite_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>

#include <glm/glm.hpp>

#include "engine/assets/sprite_codec.h"
#include "engine/core/transform.h"
#include "engine/physics/plane_pose.h"
#include "engine/render/material_codec.h"
#include "engine/render/render_context.h"
#include "engine/scene/schema.h"

namespace engine {

void SpriteRenderer::Fields(Schema& schema) {
  Renderer::Fields(schema);
  schema.Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("material", &SpriteRenderer::material)
      .Field("drawMode", &SpriteRenderer::drawMode)
      .Field("size", &SpriteRenderer::size)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY)
      .Field("maskInteraction", &SpriteRenderer::maskInteraction);
}

SpriteLayout SpriteRenderer::Layout() const {
  return drawMode == SpriteDrawMode::Sliced ? SpriteLayout::Sliced(*sprite, size, flipX, flipY)
                                            : SpriteLayout::Simple(*sprite, flipX, flipY);
}

Bounds SpriteRenderer::bounds() const {
  const glm::mat4 world = transform()->localToWorldMatrix();
  const glm::vec3 position(world[3]);
  if (!IsDrawable(sprite.get())) return {position, glm::vec3(0.0f)};
  const SpriteLayout layout = Layout();
  glm::vec2 low(std::numeric_limits<float>::max());
  glm::vec2 high(std::numeric_limits<float>::lowest());
  for (float x : {layout.x.localMin(), layout.x.localMax()})
    for (float y : {layout.y.localMin(), layout.y.localMax()}) {
      const glm::vec2 corner(world * glm::vec4(x, y, 0.0f, 1.0f));
      low = glm::min(low, corner);
      high = glm::max(high, corner);
    }
  return Bounds::FromMinMax(glm::vec3(low, position.z), glm::vec3(high, position.z));
}

void SpriteRenderer::Sharpen(float wanted) const {
  // A picture new to this renderer is rasterised for its size at once. After that a change waits
  // until the size holds: a window being resized or a balloon swelling to pop would otherwise
  // rasterise it afresh every frame.
  if (sharpened_ != sprite.get()) {
    sharpened_ = sprite.get();
    steadyDraws_ = kSteadyDraws;
  } else if (std::abs(wanted - lastWanted_) <= 0.01f * lastWanted_) {
    steadyDraws_ = std::min(steadyDraws_ + 1, kSteadyDraws);
  } else {
    steadyDraws_ = 0;
  }
  lastWanted_ = wanted;
  if (steadyDraws_ >= kSteadyDraws) sprite->SharpenTo(wanted);
}

void SpriteRenderer::Draw(RenderContext& context) const {
  const glm::mat3 world = PlaneMatrix(*transform());
  if (sprite && sprite->rasterise && sprite->pixelsPerUnit > 0.0f) {
    // As many texels as the screen pixels a logical pixel covers here, the object's scale included.
    const float across = std::max(glm::length(glm::vec2(world[0])), glm::length(glm::vec2(world[1])));
    // A sharper copy that got done since is shown even while the size is still changing.
    sprite->TakeSharper();
    Sharpen(context.pixelsPerWorldUnit() * across / sprite->pixelsPerUnit);
  }
  // Rasterised on the worker while the rest of the frame is recorded; painted when it is replayed.
  if (sprite && sprite->texture) sprite->texture->PaintAhead();
  if (!IsDrawable(sprite.get())) return;
  const Texture& source = *sprite->texture;
  const SpriteLayout layout = Layout().ClippedTo(glm::vec2(source.width(), source.height()));
  if (layout.empty()) return;

  bool masked = maskInteraction != SpriteMaskInteraction::None;
  const bool inside = maskInteraction == SpriteMaskInteraction::VisibleInsideMask;
  const std::span<const SpriteMask* const> masks =
      masked ? context.masks() : std::span<const SpriteMask* const>();
  if (masked && masks.empty()) {
    // Inside no mask at all: nothing shows. Outside none: all of it does.
    if (inside) return;
    masked = false;
  }
  const float saturation = material ? material->GetFloat("_Saturation", 1.0f) : 1.0f;

  const Texture* texture = &source;
  glm::vec2 uvOrigin(0.0f);
  glm::vec2 uvSize(source.width(), source.height());
  if (masked || saturation != 1.0f) {
    texture = &composer_.Compose({&source, layout, world, saturation, masked, inside, masks});
    uvOrigin = composer_.origin();
    uvSize = composer_.size();
  } else {
    composer_.Release();
  }

  // A grid of knots: one quad for a simple draw, nine for a sliced one.
  std::array<RenderVertex, 16> vertices;
  std::array<int, 54> indices;
  const int columns = layout.x.count;
  const int rows = layout.y.count;
  for (int b = 0; b < rows; ++b)
    for (int a = 0; a < columns; ++a) {
      RenderVertex& v = vertices[b * columns + a];
      v.position = Apply(world, glm::vec2(layout.x.local[a], layout.y.local[b]));
      v.color = color;
      v.uv = glm::clamp((glm::vec2(layout.x.texel[a], layout.y.texel[b]) - uvOrigin) / uvSize, 0.0f, 1.0f);
    }
  int indexCount = 0;
  for (int b = 0; b + 1 < rows; ++b)
    for (int a = 0; a + 1 < columns; ++a) {
      // A border of width zero leaves a quad with no area.
      if (layout.x.local[a] == layout.x.local[a + 1] || layout.y.local[b] == layout.y.local[b + 1]) continue;
      const int v0 = b * columns + a;
      const int v2 = v0 + columns;
      for (int index : {v0, v0 + 1, v2 + 1, v0, v2 + 1, v2}) indices[indexCount++] = index;
    }
  if (indexCount == 0) return;
  context.DrawTriangles(texture, std::span<const RenderVertex>(vertices.data(), columns * rows),
                        std::span<const int>(indices.data(), indexCount));
}

}  // namespace engine
