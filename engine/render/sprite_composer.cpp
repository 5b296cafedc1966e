#include "engine/render/sprite_composer.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/transform.h"
#include "engine/physics/plane_pose.h"
#include "engine/render/sprite_mask.h"

namespace engine {
namespace {

std::uint64_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// A mask and a sprite moved together give the same matrix up to rounding; steps of 1/128 texel
// keep that noise from remaking a large copy every frame, and are far below what shows.
void AddPlacement(std::vector<std::uint64_t>& key, const glm::mat3& m) {
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 2; ++r) key.push_back(static_cast<std::uint64_t>(std::llround(m[c][r] * 128.0f)));
}

Color32 Desaturate(Color32 c, float saturation) {
  const float grey = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
  auto mix = [grey, saturation](std::uint8_t channel) {
    const float value = grey + (static_cast<float>(channel) - grey) * saturation;
    return static_cast<std::uint8_t>(std::clamp(value + 0.5f, 0.0f, 255.0f));
  };
  return {mix(c.r), mix(c.g), mix(c.b), c.a};
}

}  // namespace

void SpriteComposer::CollectMasks(const CompositionInput& input) {
  masks_.clear();
  if (!input.masked) return;
  for (const SpriteMask* mask : input.masks) {
    if (!mask || !IsDrawable(mask->sprite.get())) continue;
    const Sprite& sprite = *mask->sprite;
    const glm::mat3 maskWorld = PlaneMatrix(*mask->transform());
    // A mask squashed flat covers nothing.
    if (std::abs(glm::determinant(maskWorld)) < 1e-12f) continue;
    const float texelsPerUnit = sprite.pixelsPerUnit * sprite.texelsPerPixel;
    glm::mat3 texelFromMaskLocal(1.0f);
    texelFromMaskLocal[0][0] = texelsPerUnit;
    texelFromMaskLocal[1][1] = texelsPerUnit;
    texelFromMaskLocal[2] = glm::vec3((glm::vec2(sprite.rect) + sprite.pivot) * sprite.texelsPerPixel, 1.0f);
    const glm::vec2 textureSize(sprite.texture->width(), sprite.texture->height());
    const glm::vec2 rectMin = glm::vec2(sprite.rect) * sprite.texelsPerPixel;
    const glm::vec2 rectMax =
        (glm::vec2(sprite.rect) + glm::vec2(sprite.rect.z, sprite.rect.w)) * sprite.texelsPerPixel;
    Mask entry;
    entry.texture = sprite.texture.get();
    entry.texelFromLocal = texelFromMaskLocal * glm::inverse(maskWorld) * input.worldFromLocal;
    entry.texelMin = glm::clamp(rectMin, glm::vec2(0.0f), textureSize);
    entry.texelMax = glm::clamp(rectMax, glm::vec2(0.0f), textureSize);
    // alpha / 255 > cutoff, in whole alpha steps.
    entry.alphaThreshold = static_cast<int>(std::floor(std::clamp(mask->alphaCutoff, -1.0f, 2.0f) * 255.0f));
    masks_.push_back(entry);
  }
}

void SpriteComposer::BuildKey(const CompositionInput& input, glm::ivec2 origin, glm::ivec2 size) {
  nextKey_.clear();
  nextVersions_.clear();
  nextKey_.insert(nextKey_.end(), {input.texture->id(), input.texture->version(),
                                   static_cast<std::uint64_t>(origin.x), static_cast<std::uint64_t>(origin.y),
                                   static_cast<std::uint64_t>(size.x), static_cast<std::uint64_t>(size.y),
                                   Bits(input.saturation), input.masked, input.visibleInside});
  if (!input.masked) return;
  // Where each texel lands relative to the masks: the layout and the masks' matrices.
  for (const AxisKnots* axis : {&input.layout.x, &input.layout.y}) {
    nextKey_.push_back(static_cast<std::uint64_t>(axis->count));
    for (int i = 0; i < axis->count; ++i) {
      nextKey_.push_back(Bits(axis->local[i]));
      nextKey_.push_back(Bits(axis->texel[i]));
    }
  }
  for (const Mask& mask : masks_) {
    nextVersions_.push_back(mask.texture->version());
    nextKey_.insert(nextKey_.end(), {mask.texture->id(), static_cast<std::uint64_t>(mask.alphaThreshold),
                                     Bits(mask.texelMin.x), Bits(mask.texelMin.y), Bits(mask.texelMax.x),
                                     Bits(mask.texelMax.y)});
    AddPlacement(nextKey_, mask.texelFromLocal);
  }
}

const Texture& SpriteComposer::Compose(const CompositionInput& input) {
  const Texture& source = *input.texture;
  const AxisKnots& x = input.layout.x;
  const AxisKnots& y = input.layout.y;
  // The whole texels under the layout, never outside the texture.
  const glm::vec2 textureSize(source.width(), source.height());
  const glm::vec2 low = glm::clamp(glm::vec2(x.texel[0], y.texel[0]), glm::vec2(0.0f), textureSize - 1.0f);
  const glm::vec2 high =
      glm::clamp(glm::vec2(x.texel[x.count - 1], y.texel[y.count - 1]), low + 1.0f, textureSize);
  const glm::ivec2 origin(glm::floor(low));
  const glm::ivec2 size = glm::ivec2(glm::ceil(high)) - origin;

  CollectMasks(input);
  BuildKey(input, origin, size);
  if (composed_ && nextKey_ == key_ && nextVersions_ == versions_) return *composed_;
  // Only masks painted in known rectangles: only the texels under those are made again.
  if (composed_ && nextKey_ == key_ && nextVersions_.size() == versions_.size() && origin == origin_) {
    if (const std::optional<TexelRect> part = ChangedPart(input)) {
      if (!part->empty()) Fill(input, *part);
      composed_->Apply(*part);
      versions_.swap(nextVersions_);
      ++compositions_;
      return *composed_;
    }
  }

  if (!composed_ || composed_->width() != size.x || composed_->height() != size.y)
    composed_ = std::make_unique<Texture>(size.x, size.y);
  origin_ = origin;
  Fill(input, {0, 0, size.x, size.y});
  composed_->Apply();
  key_.swap(nextKey_);
  versions_.swap(nextVersions_);
  ++compositions_;
  return *composed_;
}

void SpriteComposer::Release() {
  composed_.reset();
  key_.clear();
  versions_.clear();
}

void SpriteComposer::PrepareSteps(const CompositionInput& input) {
  // Mask texel = M * (localX, localY, 1) splits into a part per column and a part per row, so
  // each texel costs one addition per mask; sliced layouts, linear only piecewise, fit too.
  const int width = composed_->width();
  columnSteps_.resize(masks_.size() * width);
  for (int i = 0; i < width; ++i) {
    const float local = input.layout.x.LocalAt(static_cast<float>(origin_.x + i) + 0.5f);
    for (std::size_t m = 0; m < masks_.size(); ++m)
      columnSteps_[m * width + i] = glm::vec2(masks_[m].texelFromLocal[0]) * local;
  }
  covered_.resize(width);
}

std::optional<TexelRect> SpriteComposer::ChangedPart(const CompositionInput& input) const {
  const glm::ivec2 size(composed_->width(), composed_->height());
  TexelRect part;
  for (std::size_t m = 0; m < masks_.size(); ++m) {
    if (versions_[m] == nextVersions_[m]) continue;
    const Mask& mask = masks_[m];
    const std::optional<TexelRect> changed = mask.texture->ChangedSince(versions_[m]);
    if (!changed) return std::nullopt;
    if (changed->empty()) continue;
    // The changed mask texels, a texel wider, in the sprite's local plane...
    const glm::mat3 localFromTexel = glm::inverse(mask.texelFromLocal);
    glm::vec2 low(INFINITY), high(-INFINITY);
    const glm::vec2 a(changed->x - 1, changed->y - 1),
        b(changed->x + changed->w + 1, changed->y + changed->h + 1);
    for (const glm::vec2 corner : {a, glm::vec2(b.x, a.y), b, glm::vec2(a.x, b.y)}) {
      const glm::vec2 local(localFromTexel * glm::vec3(corner, 1.0f));
      low = glm::min(low, local);
      high = glm::max(high, local);
    }
    // ...and the texels of the copy whose centres may fall there.
    const std::optional<glm::vec2> xs = input.layout.x.TexelsBetween(low.x, high.x);
    const std::optional<glm::vec2> ys = input.layout.y.TexelsBetween(low.y, high.y);
    if (!xs || !ys) continue;
    const glm::ivec2 from =
        glm::max(glm::ivec2(glm::floor(glm::vec2(xs->x, ys->x))) - origin_ - 1, glm::ivec2(0));
    const glm::ivec2 to = glm::min(glm::ivec2(glm::ceil(glm::vec2(xs->y, ys->y))) - origin_ + 1, size);
    if (!(std::isfinite(xs->x) && std::isfinite(xs->y) && std::isfinite(ys->x) && std::isfinite(ys->y)))
      return std::nullopt;
    if (from.x < to.x && from.y < to.y) part = part.United({from.x, from.y, to.x - from.x, to.y - from.y});
  }
  return part;
}

void SpriteComposer::Fill(const CompositionInput& input, const TexelRect& part) {
  const Texture& source = *input.texture;
  const int width = composed_->width();
  const int sourceWidth = source.width();
  const Color32* sourcePixels = source.pixels().data();
  Color32* out = composed_->pixels().data();
  const bool desaturate = input.saturation != 1.0f;
  if (input.masked) PrepareSteps(input);
  const std::size_t maskCount = masks_.size();

  const int i0 = part.x, i1 = part.x + part.w;
  for (int j = part.y; j < part.y + part.h; ++j) {
    const Color32* sourceRow =
        sourcePixels + static_cast<std::size_t>(origin_.y + j) * sourceWidth + origin_.x;
    Color32* row = out + static_cast<std::size_t>(j) * width;
    std::copy(sourceRow + i0, sourceRow + i1, row + i0);
    if (desaturate)
      for (int i = i0; i < i1; ++i) row[i] = Desaturate(row[i], input.saturation);
    if (!input.masked) continue;

    const float local = input.layout.y.LocalAt(static_cast<float>(origin_.y + j) + 0.5f);
    std::fill(covered_.begin(), covered_.end(), std::uint8_t{0});
    // Mask by mask, with everything the texel loop reads in locals: the row is bytes, which the
    // compiler must otherwise assume may overwrite the masks' fields.
    for (std::size_t m = 0; m < maskCount; ++m) {
      const Mask& mask = masks_[m];
      const glm::vec2 start = glm::vec2(mask.texelFromLocal[1]) * local + glm::vec2(mask.texelFromLocal[2]);
      const glm::vec2* steps = columnSteps_.data() + m * width;
      const glm::vec2 low = mask.texelMin;
      const glm::vec2 high = mask.texelMax;
      const Color32* maskPixels = mask.texture->pixels().data();
      const std::size_t maskWidth = static_cast<std::size_t>(mask.texture->width());
      const int threshold = mask.alphaThreshold;
      std::uint8_t* covered = covered_.data();
      for (int i = i0; i < i1; ++i) {
        if (covered[i] || row[i].a == 0) continue;
        const glm::vec2 p = start + steps[i];
        // Written so that a NaN from a broken transform counts as outside.
        if (!(p.x >= low.x && p.y >= low.y && p.x < high.x && p.y < high.y)) continue;
        // Non-negative here, so truncation is the floor: the nearest texel's own square.
        covered[i] = maskPixels[static_cast<std::size_t>(p.y) * maskWidth + static_cast<std::size_t>(p.x)].a >
                     threshold;
      }
    }
    const std::uint8_t shown = input.visibleInside ? 1 : 0;
    for (int i = i0; i < i1; ++i)
      if (covered_[i] != shown) row[i].a = 0;
  }
}

}  // namespace engine
