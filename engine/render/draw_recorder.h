#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include <glm/mat3x3.hpp>

#include "engine/render/render_context.h"

namespace engine {

class Renderer;
struct TexelRect;

// A rectangle of target pixels, x right and y down from the top-left as SDL counts them.
struct PixelRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;

  bool empty() const { return w <= 0 || h <= 0; }
  long long area() const { return empty() ? 0 : static_cast<long long>(w) * h; }
  bool Intersects(const PixelRect& other) const;
  PixelRect United(const PixelRect& other) const;
  PixelRect ClippedTo(const PixelRect& other) const;
  bool operator==(const PixelRect&) const = default;
};

// What one renderer drew in a frame: a fingerprint of every triangle it sent (where it landed on
// the target, its tint and texture coordinates, the texture's id, version and filter) and the box
// of target pixels those triangles can touch. The same fingerprint means the same pixels.
struct DrawnItem {
  const Renderer* renderer = nullptr;
  std::uint64_t fingerprint = 0;
  std::uint64_t shape = 0;  // the fingerprint without the textures' versions
  PixelRect box;            // empty when it drew nothing on the target
  // For many small quads (particles): the box of each, so a changed item damages only those.
  std::span<const PixelRect> pieces;
  std::size_t firstCall = 0;
  std::size_t callCount = 0;
};

// A RenderContext that keeps the renderers' triangles instead of drawing them, so a frame can be
// compared with the last one before anything is drawn, and only what changed drawn again.
class DrawRecorder : public RenderContext {
 public:
  // A new frame: where the world lands on the target, the active masks and the viewport's pixels.
  void Begin(const glm::mat3& sdlFromWorld, std::span<const SpriteMask* const> masks, PixelRect viewport);
  // Everything drawn between these belongs to `renderer`.
  void BeginItem(const Renderer* renderer);
  void EndItem();

  void DrawTriangles(const Texture* texture, std::span<const RenderVertex> vertices,
                     std::span<const int> indices) override;
  std::span<const SpriteMask* const> masks() const override { return masks_; }
  float pixelsPerWorldUnit() const override;

  // After the last item: the items' pieces are final.
  void Finish();
  const std::vector<DrawnItem>& items() const { return items_; }
  // Sends the item's triangles on, as the renderer drew them.
  void Replay(const DrawnItem& item, RenderContext& into) const;
  // Where on the target `now` (an item of this frame) differs from `before` (the same renderer's
  // item of `earlier`) when only its textures' pixels changed, and each texture knows in which
  // rectangle: the screen boxes over those texels. False when that cannot be told.
  bool ChangedParts(const DrawRecorder& earlier, const DrawnItem& before, const DrawnItem& now,
                    std::vector<PixelRect>& parts) const;
  // Calls `keep` with every texture the frame draws from.
  template <class Keep>
  void ForEachTexture(Keep&& keep) const {
    for (const Call& call : calls_)
      if (call.texture) keep(*call.texture);
  }

 private:
  struct Call {
    const Texture* texture;
    std::uint64_t version;  // the texture's, when drawn
    std::size_t firstVertex, vertexCount, firstIndex, indexCount;
  };
  // The boxes of target pixels that texels `changed` of the call's texture land on.
  void ChangedBoxes(const Call& call, const TexelRect& changed, std::vector<PixelRect>& out) const;

  glm::mat3 sdlFromWorld_{1.0f};
  std::span<const SpriteMask* const> masks_;
  PixelRect viewport_;
  std::vector<DrawnItem> items_;
  std::vector<Call> calls_;
  std::vector<RenderVertex> vertices_;
  std::vector<int> indices_;
  std::vector<PixelRect> pieces_;
  std::vector<std::pair<std::size_t, std::size_t>> pieceRanges_;  // per item: first, count
  bool open_ = false;
};

// The target pixels whose colour may differ between two frames drawn from `before` and `after`
// (each in draw order): the boxes of items that changed, came or went, and of items that swapped
// places with another in the draw order. Overlapping boxes are merged, and the list is kept short
// by merging the pairs that cost the least extra area.
std::vector<PixelRect> DamageBetween(std::span<const DrawnItem> before, std::span<const DrawnItem> after,
                                     std::size_t maxRects = 16);
// With `changedParts`, an item whose fingerprint changed but whose changes it can place (see
// DrawRecorder::ChangedParts) damages only those parts.
using ChangedPartsOf =
    std::function<bool(const DrawnItem& before, const DrawnItem& now, std::vector<PixelRect>&)>;
std::vector<PixelRect> DamageBetween(std::span<const DrawnItem> before, std::span<const DrawnItem> after,
                                     std::size_t maxRects, const ChangedPartsOf& changedParts);
// Merges overlapping rectangles, then the cheapest pairs until at most `maxRects` are left. Many
// small ones are first gathered on a grid of `tile` pixels.
std::vector<PixelRect> MergeRects(std::vector<PixelRect> rects, std::size_t maxRects, int tile);
std::vector<PixelRect> MergeRects(std::vector<PixelRect> rects, std::size_t maxRects);

}  // namespace engine
