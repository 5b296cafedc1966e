#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "engine/render/sprite_layout.h"
#include "engine/render/texture.h"

namespace engine {

class SpriteMask;

// What a composed copy is made from. With no masks the copy only desaturates.
struct CompositionInput {
  const Texture* texture = nullptr;
  SpriteLayout layout;  // cut to the texture (SpriteLayout::ClippedTo)
  glm::mat3 worldFromLocal{1.0f};
  float saturation = 1.0f;
  // Masked: shown inside the union of `masks` or outside it. Masks without a picture cover
  // nothing, so a sprite shown inside no usable mask comes out empty.
  bool masked = false;
  bool visibleInside = true;
  std::span<const SpriteMask* const> masks;
};

// Builds, on the CPU, the copy of a sprite's texels that a renderer draws when the picture is
// masked or desaturated: SDL has no stencil and no shaders. Per texel of the sprite it finds
// whether the union of the masks covers that world point (nearest mask texel, alpha above the
// mask's cut-off) and keeps or clears the alpha. The copy is remade only when something it was
// made from changes: the sprite's texture (id and version), the saturation, the masks' textures,
// cut-offs and their placement relative to the sprite.
class SpriteComposer {
 public:
  // The copy for `input` (a texture with pixels, a layout that is not empty); it covers
  // `origin()` / `size()` in texels of the source texture.
  const Texture& Compose(const CompositionInput& input);
  // Frees the copy when the renderer no longer needs one.
  void Release();

  glm::vec2 origin() const { return glm::vec2(origin_); }
  glm::vec2 size() const {
    return composed_ ? glm::vec2(composed_->width(), composed_->height()) : glm::vec2(0.0f);
  }
  // How many times a copy was made, for the cache's tests and benches.
  std::uint64_t compositions() const { return compositions_; }

 private:
  struct Mask {
    const Texture* texture;
    glm::mat3 texelFromLocal;  // the sprite's local plane to the mask's texels
    glm::vec2 texelMin;        // the mask sprite's texels, cut to its texture
    glm::vec2 texelMax;
    int alphaThreshold;  // covered when alpha > this
  };

  void CollectMasks(const CompositionInput& input);
  void BuildKey(const CompositionInput& input, glm::ivec2 origin, glm::ivec2 size);
  // Makes the texels of `part` (of the copy) afresh.
  void Fill(const CompositionInput& input, const TexelRect& part);
  // What of the copy changes when only masks were painted, each in a rectangle it knows; none
  // when that is not known.
  std::optional<TexelRect> ChangedPart(const CompositionInput& input) const;
  void PrepareSteps(const CompositionInput& input);

  std::unique_ptr<Texture> composed_;
  glm::ivec2 origin_{0};
  std::vector<std::uint64_t> key_;       // all it was made from but the masks' versions
  std::vector<std::uint64_t> versions_;  // the masks' versions
  std::uint64_t compositions_ = 0;
  // Reused from one composition to the next, so a painted mask costs no allocation per frame.
  std::vector<Mask> masks_;
  std::vector<std::uint64_t> nextKey_;
  std::vector<std::uint64_t> nextVersions_;
  std::vector<glm::vec2> columnSteps_;  // per mask, per column of the copy
  std::vector<std::uint8_t> covered_;   // per column of the row being filled
};

}  // namespace engine
