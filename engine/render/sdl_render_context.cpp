/*
 * Turns lists of world-space triangles into pixels on an SDL renderer, for the transform last
 * given to Begin. DrawTriangles moves the vertices to the screen, then looks at the indices six at
 * a time: upright rectangles go out as copies or fills, and the rest gathers in `triangles_` until
 * FlushTriangles. When the target's surface is known and mapped one to one, pixels are blended
 * straight into it, and SDL's own calls are the fallback. Since both routes end in the same
 * pixels, gathered triangles and SDL's queue are flushed before a direct write, which keeps the
 * draw order.
 */
#include "engine/render/sdl_render_context.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <SDL.h>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/platform/platform.h"
#include "engine/render/pixel_blend.h"
#include "engine/render/sdl_texture_cache.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

// Far below a pixel or a texel; float noise of an upright transform stays under it.
constexpr float kSnap = 1e-3f;
// Pixels from the screen's corner beyond which nothing is drawn (NaN included).
constexpr float kFarthest = 1e6f;

// Rounds to the nearest step: 0.5 becomes 0.5 * 255 + 0.5 = 128. Values of 1 and above give 255,
// so the cast never overflows.
Uint8 Channel(float value) {
  // NaN falls to 0 through the comparisons.
  return static_cast<Uint8>(value > 0.0f ? (value < 1.0f ? value * 255.0f + 0.5f : 255.0f) : 0.0f);
}

// Clamps to 0-1; NaN fails the first comparison and becomes 0.
float TextureCoordinate(float value) { return value > 0.0f ? std::min(value, 1.0f) : 0.0f; }

// The tolerance is absolute, and NaN on either side is never near.
bool Near(float a, float b) { return std::abs(a - b) <= kSnap; }

bool SameColour(const SDL_Color& a, const SDL_Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Forgives float noise only: 31.9995 counts as 32, while 31.99 does not.
bool WholeNumber(float value) { return Near(value, std::round(value)); }

}  // namespace

// SceneRenderer calls this before replaying a frame, and again with an empty mask list afterwards,
// so the frame's masks are not held on to between frames.
void SdlRenderContext::Begin(const glm::mat3& sdlFromWorld, std::span<const SpriteMask* const> masks) {
  sdlFromWorld_ = sdlFromWorld;
  masks_ = masks;
}

// The first two columns are the screen steps of one world unit along x and y; the longer one wins.
// A 600 pixel high view with an orthographic size of 5 gives 600 / (2 * 5) = 60.
float SdlRenderContext::pixelsPerWorldUnit() const {
  return std::max(glm::length(glm::vec2(sdlFromWorld_[0])), glm::length(glm::vec2(sdlFromWorld_[1])));
}

// Decides how the two triangles at `first` are drawn. Copy is a rectangle for a plain copy or
// fill, Split a rectangle that must go as triangles, and Triangles no rectangle at all. The caller
// makes sure that six indices remain and that `vertices_` holds their screen positions. `source`
// is set only for a textured Copy; `target` may be written even when the answer is Split.
SdlRenderContext::PairShape SdlRenderContext::Classify(bool textured, glm::ivec2 textureSize,
                                                       std::span<const int> indices, std::size_t first,
                                                       SDL_FRect& source, SDL_FRect& target) const {
  const int* a = &indices[first];
  const int* b = &indices[first + 3];
  // Two triangles over one diagonal: two corners shared, and one of each their own.
  int shared[2] = {-1, -1};
  // With indices 0, 1, 2 and 0, 2, 3, the shared corners are 0 and 2, and the own ones are 1 and
  // 3.
  int sharedCount = 0;
  int ownA = -1;
  int ownB = -1;
  for (int i = 0; i < 3; ++i) {
    if (a[i] == b[0] || a[i] == b[1] || a[i] == b[2]) {
      // A third shared corner means both triangles use the same vertices, so there is no fourth
      // corner.
      if (sharedCount == 2) return PairShape::Triangles;
      shared[sharedCount++] = a[i];
    } else {
      ownA = a[i];
    }
  }
  // Equal shared corners come from a triangle that repeats an index, such as 0, 0, 1.
  if (sharedCount != 2 || shared[0] == shared[1]) return PairShape::Triangles;
  for (int i = 0; i < 3; ++i)
    if (b[i] != shared[0] && b[i] != shared[1]) ownB = b[i];
  // `ownB` stays -1 when the second triangle only repeats shared corners, such as 0, 2, 2.
  if (ownA < 0 || ownB < 0 || ownA == ownB) return PairShape::Triangles;

  // The shared corners come first, because the diagonal test below relies on slots 0 and 1 being
  // theirs.
  const SDL_Vertex* corners[4] = {&vertices_[shared[0]], &vertices_[shared[1]], &vertices_[ownA],
                                  &vertices_[ownB]};
  float left = corners[0]->position.x, right = left, top = corners[0]->position.y, bottom = top;
  for (const SDL_Vertex* v : corners) {
    left = std::min(left, v->position.x);
    right = std::max(right, v->position.x);
    top = std::min(top, v->position.y);
    bottom = std::max(bottom, v->position.y);
  }
  // In a box thinner than the tolerance a corner would lie on both opposite edges, and its column
  // or row could not be told.
  if (!(right - left > kSnap && bottom - top > kSnap)) return PairShape::Triangles;

  // An upright rectangle: each vertex on its own corner of the box, the shared two across from
  // each other.
  int slots[4];
  bool taken[4] = {false, false, false, false};
  for (int i = 0; i < 4; ++i) {
    const bool atLeft = Near(corners[i]->position.x, left), atRight = Near(corners[i]->position.x, right);
    const bool atTop = Near(corners[i]->position.y, top), atBottom = Near(corners[i]->position.y, bottom);
    // Equal flags mean that the corner is on neither edge, as in a rotated rectangle, or near
    // both.
    if (atLeft == atRight || atTop == atBottom) return PairShape::Triangles;
    // Bit 0 is the column and bit 1 the row: top left is 0, top right 1, bottom left 2 and bottom
    // right 3.
    slots[i] = (atRight ? 1 : 0) + (atBottom ? 2 : 0);
    if (taken[slots[i]]) return PairShape::Triangles;
    taken[slots[i]] = true;
  }
  // Opposite corners differ in both bits: 0 ^ 3 and 1 ^ 2 are 3. Sharing a side instead gives 1 or
  // 2, and the two triangles would then overlap and leave part of the box bare.
  if ((slots[0] ^ slots[1]) != 3) return PairShape::Triangles;

  // A plain copy needs one colour and the texture following the screen: u set by the column
  // alone and v by the row alone, rising with them (SDL's flipped copies are off), on whole
  // texels unless the cache fits other texels to the screen. Any other rectangle goes as split
  // triangles.
  for (const SDL_Vertex* v : corners)
    if (!SameColour(v->color, corners[0]->color)) return PairShape::Split;
  // Whole-pixel edges: SDL cuts a float rectangle's position and size down separately, which
  // opens a one-pixel seam between neighbours (the slices of a sliced sprite); rounding each edge
  // makes neighbours share theirs.
  const float snappedLeft = std::round(left), snappedTop = std::round(top);
  // Neighbours spanning 10.4 to 20.6 and 20.6 to 30.2 become 10 to 21 and 21 to 30, with no gap or
  // overlap.
  target = {snappedLeft, snappedTop, std::round(right) - snappedLeft, std::round(bottom) - snappedTop};
  // A sliver from 10.1 to 10.4 rounds to no width; as triangles it keeps its fractional corners.
  if (!(target.w > 0.0f && target.h > 0.0f)) return PairShape::Split;
  if (!textured) return PairShape::Copy;
  // -1 marks a column or row not seen yet; real coordinates were clamped to 0-1 by DrawTriangles.
  float u[2] = {-1.0f, -1.0f};
  float v[2] = {-1.0f, -1.0f};
  for (int i = 0; i < 4; ++i) {
    const int column = slots[i] & 1;
    const int row = slots[i] >> 1;
    // The first corner met in a column or row sets its coordinate, and the other one must agree. A
    // picture turned by a quarter fails here, as its u changes along a column.
    if (u[column] < 0.0f) u[column] = corners[i]->tex_coord.x;
    if (v[row] < 0.0f) v[row] = corners[i]->tex_coord.y;
    if (!Near(u[column], corners[i]->tex_coord.x) || !Near(v[row], corners[i]->tex_coord.y))
      return PairShape::Split;
  }
  const glm::vec2 size(textureSize);
  // Coordinates become texels: u from 0.25 to 0.5 on a texture 64 wide is texels 16 to 32.
  const float x0 = u[0] * size.x, x1 = u[1] * size.x, y0 = v[0] * size.y, y1 = v[1] * size.y;
  if (!(x1 > x0 && y1 > y0)) return PairShape::Split;
  const bool whole = WholeNumber(x0) && WholeNumber(x1) && WholeNumber(y0) && WholeNumber(y1);
  if (!whole && !textures_.fitsFractionalTexels()) return PairShape::Split;
  // Near-whole edges are rounded to shed float noise; fractional ones are passed on untouched for
  // the cache to fit.
  source = whole ? SDL_FRect{std::round(x0), std::round(y0), std::round(x1) - std::round(x0),
                             std::round(y1) - std::round(y0)}
                 : SDL_FRect{x0, y0, x1 - x0, y1 - y0};
  return PairShape::Copy;
}

// Appends nine vertices to `triangles_` for the three indices at `corners`. The centre carries the
// mean position, colour and texture coordinate.
void SdlRenderContext::AddSplitTriangle(const int* corners) {
  // Three triangles about the centre: no two of them make a rectangle for SDL to misread.
  const SDL_Vertex& a = vertices_[corners[0]];
  const SDL_Vertex& b = vertices_[corners[1]];
  const SDL_Vertex& c = vertices_[corners[2]];
  // The added 1 rounds to nearest: 10, 11 and 11 give 33 / 3 = 11, where plain division of 32
  // would give 10.
  auto mean = [](Uint8 x, Uint8 y, Uint8 z) {
    return static_cast<Uint8>((int(x) + int(y) + int(z) + 1) / 3);
  };
  SDL_Vertex centre;
  centre.position = {(a.position.x + b.position.x + c.position.x) / 3.0f,
                     (a.position.y + b.position.y + c.position.y) / 3.0f};
  centre.color = {mean(a.color.r, b.color.r, c.color.r), mean(a.color.g, b.color.g, c.color.g),
                  mean(a.color.b, b.color.b, c.color.b), mean(a.color.a, b.color.a, c.color.a)};
  // Clamped again, so that float rounding of the mean cannot leave 0-1.
  centre.tex_coord = {TextureCoordinate((a.tex_coord.x + b.tex_coord.x + c.tex_coord.x) / 3.0f),
                      TextureCoordinate((a.tex_coord.y + b.tex_coord.y + c.tex_coord.y) / 3.0f)};
  for (const auto& [p, q] : {std::pair{&a, &b}, std::pair{&b, &c}, std::pair{&c, &a}})
    triangles_.insert(triangles_.end(), {*p, *q, centre});
}

// Draws what has gathered and leaves the list empty, even when SDL refuses it, so a failed batch
// is not drawn again with the next. A null texture means plain coloured triangles.
void SdlRenderContext::FlushTriangles(SDL_Texture* texture) {
  if (triangles_.empty()) return;
  // A copy may have left the texture unblended or tinted; triangles carry their own tint.
  if (texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  }
  // False means that nothing was written yet, so SDL can draw the whole list without blending a
  // triangle twice.
  if (BlendTriangles(texture)) {
    triangles_.clear();
    return;
  }
  if (SDL_RenderGeometry(renderer_, texture, triangles_.data(), static_cast<int>(triangles_.size()), nullptr,
                         0) != 0)
    Report(std::string("SDL refused to draw triangles: ") + SDL_GetError());
  triangles_.clear();
}

// Describes the target's pixels and the area that may be written. False sends the caller back to
// SDL's drawing calls.
bool SdlRenderContext::Canvas(PixelCanvas& canvas) const {
  if (!surface_ || surface_->format->format != SDL_PIXELFORMAT_RGBA32) return false;
  // Only where SDL maps the target one to one, as an offscreen target does.
  SDL_Rect viewport;
  float scaleX = 0.0f, scaleY = 0.0f;
  SDL_RenderGetViewport(renderer_, &viewport);
  SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
  if (viewport.x != 0 || viewport.y != 0 || viewport.w != surface_->w || viewport.h != surface_->h ||
      scaleX != 1.0f || scaleY != 1.0f)
    return false;
  // Direct writes bypass SDL's clipping, so its clip rectangle is applied here; partial frames
  // depend on it to stay inside their part. An empty area still returns true: there is nothing to
  // draw, but the canvas is usable.
  SDL_Rect bounds{0, 0, surface_->w, surface_->h};
  const SDL_Rect whole = bounds;
  if (SDL_RenderIsClipEnabled(renderer_)) SDL_RenderGetClipRect(renderer_, &bounds);
  if (!SDL_IntersectRect(&bounds, &whole, &bounds)) bounds = {0, 0, 0, 0};
  canvas.pixels = static_cast<std::uint32_t*>(surface_->pixels);
  // The pitch counts bytes although `pixels` points to 32-bit values, so rows are stepped through
  // a byte pointer, as in BlendCopy.
  canvas.pitch = surface_->pitch;
  canvas.left = bounds.x;
  canvas.top = bounds.y;
  canvas.right = bounds.x + bounds.w;
  canvas.bottom = bounds.y + bounds.h;
  return true;
}

// Blends the gathered triangles straight into the surface. Each check that can return false comes
// before the first pixel is written.
bool SdlRenderContext::BlendTriangles(SDL_Texture* texture) {
  PixelCanvas canvas;
  if (!Canvas(canvas)) return false;
  TexelSource texels;
  void* locked = nullptr;
  if (texture) {
    Uint32 format = 0;
    if (SDL_QueryTexture(texture, &format, nullptr, &texels.width, &texels.height) != 0 ||
        format != SDL_PIXELFORMAT_RGBA32 || SDL_LockTexture(texture, nullptr, &locked, &texels.pitch) != 0)
      return false;
    texels.texels = static_cast<const std::uint32_t*>(locked);
  } else {
    // Without a texture the renderer's draw blend mode decides, and only ordinary blending can be
    // matched here. SceneRenderer sets that mode before it replays a frame.
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    if (SDL_GetRenderDrawBlendMode(renderer_, &blend) != 0 || blend != SDL_BLENDMODE_BLEND) return false;
  }
  // What SDL still holds queued goes under these.
  SDL_RenderFlush(renderer_);
  // Packs red into the lowest byte and alpha into the highest: opaque red becomes 0xFF0000FF.
  const auto corner = [](const SDL_Vertex& v) {
    return TriangleCorner{v.position.x, v.position.y,
                          std::uint32_t{v.color.r} | std::uint32_t{v.color.g} << 8 |
                              std::uint32_t{v.color.b} << 16 | std::uint32_t{v.color.a} << 24,
                          v.tex_coord.x, v.tex_coord.y};
  };
  if (canvas.left < canvas.right && canvas.top < canvas.bottom)
    for (std::size_t i = 0; i + 3 <= triangles_.size(); i += 3)
      BlendTriangle(canvas, texels, corner(triangles_[i]), corner(triangles_[i + 1]),
                    corner(triangles_[i + 2]));
  if (texture) SDL_UnlockTexture(texture);
  return true;
}

// Draws a small scaled or tinted rectangle directly from the full texture, so no fitted copy has
// to be asked of the cache. False means that the rectangle is still to be drawn.
bool SdlRenderContext::BlendSmallCopy(const Texture& texture, SDL_Texture* sdl, const SDL_FRect& source,
                                      const SDL_FRect& target, SDL_Color tint) {
  const int width = static_cast<int>(std::lround(target.w)), height = static_cast<int>(std::lround(target.h));
  // Corners may lie a million pixels either way, so a side can reach two million and the product
  // needs 64 bits.
  if (static_cast<long long>(width) * height > kSmallCopyPixels) return false;
  const bool white = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
  // A plain copy needs no fitting.
  if (white && source.w == target.w && source.h == target.h && WholeNumber(source.x) && WholeNumber(source.y))
    return false;
  // As the cache fits them: the nearest texel for point-sampled pictures and between whole texels,
  // else SDL's linear stretch.
  const bool whole =
      WholeNumber(source.x) && WholeNumber(source.y) && WholeNumber(source.w) && WholeNumber(source.h);
  const bool nearest = texture.filter() == TextureFilter::Point || !whole;
  PixelCanvas canvas;
  if (!Canvas(canvas)) return false;
  Uint32 format = 0;
  TexelSource texels;
  void* locked = nullptr;
  if (SDL_QueryTexture(sdl, &format, nullptr, &texels.width, &texels.height) != 0 ||
      format != SDL_PIXELFORMAT_RGBA32 || SDL_LockTexture(sdl, nullptr, &locked, &texels.pitch) != 0)
    return false;
  texels.texels = static_cast<const std::uint32_t*>(locked);
  // Triangles gathered earlier go first, then whatever SDL has queued, so that this rectangle
  // lands on top of both.
  FlushTriangles(sdl);
  SDL_RenderFlush(renderer_);
  const float from[4] = {source.x, source.y, source.w, source.h};
  const int to[4] = {static_cast<int>(std::lround(target.x)), static_cast<int>(std::lround(target.y)), width,
                     height};
  BlendStretched(canvas, texels, from, to,
                 std::uint32_t{tint.r} | std::uint32_t{tint.g} << 8 | std::uint32_t{tint.b} << 16 |
                     std::uint32_t{tint.a} << 24,
                 nearest);
  SDL_UnlockTexture(sdl);
  return true;
}

// Blends a picture already at its final size and tint. False leaves the copy to SDL_RenderCopyF.
bool SdlRenderContext::BlendCopy(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& target) {
  PixelCanvas canvas;
  if (!Canvas(canvas)) return false;
  Uint32 format = 0;
  int width = 0, height = 0;
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  Uint8 r = 0, g = 0, b = 0, a = 0;
  // The four modulation values AND to 255 only when each is 255, so a texture that SDL would still
  // tint is turned down.
  if (SDL_QueryTexture(texture, &format, nullptr, &width, &height) != 0 ||
      format != surface_->format->format || SDL_GetTextureBlendMode(texture, &blend) != 0 ||
      blend != SDL_BLENDMODE_BLEND || SDL_GetTextureColorMod(texture, &r, &g, &b) != 0 ||
      SDL_GetTextureAlphaMod(texture, &a) != 0 || (r & g & b & a) != 255)
    return false;
  // Texels are read by pointer below, so the source must lie wholly inside the texture and match
  // the target's size.
  if (source.w != static_cast<int>(target.w) || source.h != static_cast<int>(target.h) || source.x < 0 ||
      source.y < 0 || source.x + source.w > width || source.y + source.h > height)
    return false;
  SDL_Rect area{static_cast<int>(target.x), static_cast<int>(target.y), source.w, source.h};
  const SDL_Rect bounds{canvas.left, canvas.top, canvas.right - canvas.left, canvas.bottom - canvas.top};
  SDL_Rect shown;
  // A copy wholly outside the clip counts as done, so SDL is not asked to draw it.
  if (!SDL_IntersectRect(&area, &bounds, &shown)) return true;
  void* texels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &texels, &pitch) != 0) return false;
  // What SDL still holds queued goes under this copy.
  SDL_RenderFlush(renderer_);
  // Skips the source texels that were clipped off: with the area at x = -5 and the visible part at
  // 0, reading starts 5 texels further in.
  const auto* from = reinterpret_cast<const std::uint32_t*>(
      static_cast<const Uint8*>(texels) + static_cast<std::ptrdiff_t>(source.y + shown.y - area.y) * pitch +
      static_cast<std::ptrdiff_t>(source.x + shown.x - area.x) * 4);
  auto* to = reinterpret_cast<std::uint32_t*>(reinterpret_cast<Uint8*>(canvas.pixels) +
                                              static_cast<std::ptrdiff_t>(shown.y) * canvas.pitch +
                                              static_cast<std::ptrdiff_t>(shown.x) * 4);
  BlendOver(from, pitch, to, canvas.pitch, shown.w, shown.h);
  SDL_UnlockTexture(texture);
  return true;
}

// Logs the first failure only, since a bad object would otherwise add a line each frame. Begin
// does not reset the flag, so later failures of another kind stay silent too.
void SdlRenderContext::Report(const std::string& what) {
  if (reportedFailure_) return;
  reportedFailure_ = true;
  Log("SceneRenderer: " + what);
}

// Draws one list with one texture, or with vertex colours alone when `texture` is null. Vertices
// are checked and converted before the first pixel is drawn, so a rejected list leaves no
// half-drawn shape.
void SdlRenderContext::DrawTriangles(const Texture* texture, std::span<const RenderVertex> vertices,
                                     std::span<const int> indices) {
  const int vertexCount = static_cast<int>(vertices.size());
  // Drops an incomplete last triangle: 8 indices count as 6.
  const std::size_t indexCount = indices.size() / 3 * 3;
  if (vertexCount == 0 || indexCount == 0) return;
  // One index out of range drops the whole list, as the code below uses indices unchecked.
  for (std::size_t i = 0; i < indexCount; ++i)
    if (indices[i] < 0 || indices[i] >= vertexCount) return;
  SDL_Texture* sdl = nullptr;
  glm::ivec2 textureSize(0);
  if (texture) {
    sdl = textures_.Get(*texture);
    if (!sdl) return;
    textureSize = {texture->width(), texture->height()};
  }

  vertices_.resize(vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const RenderVertex& in = vertices[i];
    const glm::vec3 p = sdlFromWorld_ * glm::vec3(in.position, 1.0f);
    // SDL's rasteriser turns positions into fixed-point integers: a broken transform must not
    // reach it.
    if (!(std::abs(p.x) < kFarthest && std::abs(p.y) < kFarthest)) {
      Report("dropped triangles more than a million pixels off the screen (a broken transform?)");
      return;
    }
    vertices_[i].position = {p.x, p.y};
    vertices_[i].color = {Channel(in.color.r), Channel(in.color.g), Channel(in.color.b), Channel(in.color.a)};
    // Textures are uploaded top row first (sdl_texture_cache.cpp), so v turns over. SDL refuses
    // a whole draw for a coordinate outside 0-1.
    vertices_[i].tex_coord = {TextureCoordinate(in.uv.x), 1.0f - TextureCoordinate(in.uv.y)};
  }

  triangles_.clear();
  // A rectangle uses up six indices, a loose triangle three, so the next triangle can still pair
  // with the one after it. Nine indices may be a rectangle and then a triangle, which has no six
  // left to classify.
  for (std::size_t first = 0; first < indexCount;) {
    SDL_FRect source;
    SDL_FRect target;
    PairShape shape = first + 6 <= indexCount
                          ? Classify(sdl != nullptr, textureSize, indices, first, source, target)
                          : PairShape::Triangles;
    SDL_Texture* from = nullptr;
    SDL_Rect fromRect;
    if (shape == PairShape::Copy && sdl &&
        BlendSmallCopy(*texture, sdl, source, target, vertices_[indices[first]].color)) {
      first += 6;
      continue;
    }
    if (shape == PairShape::Copy && sdl) {
      const glm::ivec2 size(std::lround(target.w), std::lround(target.h));
      // The first corner's colour stands for the whole rectangle, because Classify answers Copy
      // only when the four colours are equal.
      from = textures_.ForCopy(*texture, source, size, vertices_[indices[first]].color, fromRect);
      // Texels between whole ones that the cache cannot fit go as triangles after all.
      if (!from) shape = PairShape::Split;
    }
    if (shape == PairShape::Copy) {
      // In order: what came before goes under the rectangle.
      FlushTriangles(sdl);
      const SDL_Color& c = vertices_[indices[first]].color;
      int result;
      // `from` is null here only for an untextured rectangle, which is filled with the vertex
      // colour.
      if (from) {
        result = BlendCopy(from, fromRect, target) ? 0 : SDL_RenderCopyF(renderer_, from, &fromRect, &target);
      } else {
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        result = SDL_RenderFillRectF(renderer_, &target);
      }
      if (result != 0) Report(std::string("SDL refused to draw a rectangle: ") + SDL_GetError());
      first += 6;
    } else if (shape == PairShape::Split) {
      AddSplitTriangle(&indices[first]);
      AddSplitTriangle(&indices[first + 3]);
      first += 6;
    } else {
      for (int i = 0; i < 3; ++i) triangles_.push_back(vertices_[indices[first + i]]);
      first += 3;
    }
  }
  // Draws what gathered after the last rectangle, so nothing is carried into a later call with
  // another texture.
  FlushTriangles(sdl);
}

}  // namespace engine
