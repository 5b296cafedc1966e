#include "engine/render/draw_recorder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <unordered_map>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/render/texture.h"

namespace engine {
namespace {

// As SdlRenderContext: farther than this from the corner, a triangle is not drawn at all.
constexpr float kFarthest = 1e6f;
// A call of this many indices or more (a dozen quads) is damaged quad by quad.
constexpr std::size_t kManyIndices = 72;
// The grid that gathers many small damaged boxes, in pixels.
constexpr int kTile = 32;

struct Fingerprint {
  std::uint64_t value = 0xcbf29ce484222325ull;
  void Add(std::uint64_t word) {
    value ^= word + 0x9e3779b97f4a7c15ull + (value << 6) + (value >> 2);
    value *= 0x100000001b3ull;
  }
  void Add(float f) { Add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(f))); }
};

}  // namespace

bool PixelRect::Intersects(const PixelRect& o) const {
  return !empty() && !o.empty() && x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
}

PixelRect PixelRect::United(const PixelRect& o) const {
  if (empty()) return o;
  if (o.empty()) return *this;
  const int left = std::min(x, o.x), top = std::min(y, o.y);
  const int right = std::max(x + w, o.x + o.w), bottom = std::max(y + h, o.y + o.h);
  return {left, top, right - left, bottom - top};
}

PixelRect PixelRect::ClippedTo(const PixelRect& o) const {
  const int left = std::max(x, o.x), top = std::max(y, o.y);
  const int right = std::min(x + w, o.x + o.w), bottom = std::min(y + h, o.y + o.h);
  if (right <= left || bottom <= top) return {};
  return {left, top, right - left, bottom - top};
}

void DrawRecorder::Begin(const glm::mat3& sdlFromWorld, std::span<const SpriteMask* const> masks,
                         PixelRect viewport) {
  sdlFromWorld_ = sdlFromWorld;
  masks_ = masks;
  viewport_ = viewport;
  items_.clear();
  calls_.clear();
  pieces_.clear();
  pieceRanges_.clear();
  vertices_.clear();
  indices_.clear();
  open_ = false;
}

float DrawRecorder::pixelsPerWorldUnit() const {
  return std::max(glm::length(glm::vec2(sdlFromWorld_[0])), glm::length(glm::vec2(sdlFromWorld_[1])));
}

void DrawRecorder::BeginItem(const Renderer* renderer) {
  DrawnItem item;
  item.renderer = renderer;
  item.firstCall = calls_.size();
  items_.push_back(item);
  pieceRanges_.emplace_back(pieces_.size(), 0);
  open_ = true;
}

void DrawRecorder::EndItem() {
  if (!open_) return;
  open_ = false;
  DrawnItem& item = items_.back();
  item.callCount = calls_.size() - item.firstCall;
  Fingerprint print;
  Fingerprint shape;
  float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
  for (std::size_t c = item.firstCall; c < calls_.size(); ++c) {
    const Call& call = calls_[c];
    if (call.texture) {
      print.Add(call.version);
      shape.Add(call.texture->id());
      shape.Add(static_cast<std::uint64_t>(call.texture->filter()));
      shape.Add(static_cast<std::uint64_t>(call.texture->width()));
      shape.Add(static_cast<std::uint64_t>(call.texture->height()));
    } else {
      shape.Add(std::uint64_t{0});
    }
    shape.Add(static_cast<std::uint64_t>(call.vertexCount));
    bool far = false;
    float callLeft = INFINITY, callTop = INFINITY, callRight = -INFINITY, callBottom = -INFINITY;
    for (std::size_t i = call.firstVertex; i < call.firstVertex + call.vertexCount; ++i) {
      const RenderVertex& v = vertices_[i];
      for (float f : {v.position.x, v.position.y, v.color.r, v.color.g, v.color.b, v.color.a, v.uv.x, v.uv.y})
        shape.Add(f);
      const glm::vec3 p = sdlFromWorld_ * glm::vec3(v.position, 1.0f);
      if (!(std::abs(p.x) < kFarthest && std::abs(p.y) < kFarthest)) far = true;
      callLeft = std::min(callLeft, p.x);
      callRight = std::max(callRight, p.x);
      callTop = std::min(callTop, p.y);
      callBottom = std::max(callBottom, p.y);
    }
    shape.Add(static_cast<std::uint64_t>(call.indexCount));
    for (std::size_t i = call.firstIndex; i < call.firstIndex + call.indexCount; ++i)
      shape.Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(indices_[i])));
    // A call with a vertex that far off is dropped whole by the context: it draws nothing.
    if (far || call.vertexCount == 0) continue;
    left = std::min(left, callLeft);
    right = std::max(right, callRight);
    top = std::min(top, callTop);
    bottom = std::max(bottom, callBottom);
  }
  item.shape = shape.value;
  print.Add(shape.value);
  item.fingerprint = print.value;
  if (left <= right && top <= bottom) {
    // A pixel of slack on each side: copies round their edges, triangles cover pixel centres.
    const int x0 = static_cast<int>(std::floor(left)) - 1, y0 = static_cast<int>(std::floor(top)) - 1;
    const int x1 = static_cast<int>(std::ceil(right)) + 1, y1 = static_cast<int>(std::ceil(bottom)) + 1;
    item.box = PixelRect{x0, y0, x1 - x0, y1 - y0}.ClippedTo(viewport_);
  }
  // Particles: a box per quad, when every call of the item has many.
  const std::size_t firstPiece = pieces_.size();
  bool many = item.callCount > 0;
  for (std::size_t c = item.firstCall; c < calls_.size(); ++c)
    many = many && calls_[c].indexCount >= kManyIndices;
  for (std::size_t c = item.firstCall; c < calls_.size() && many; ++c) {
    const Call& call = calls_[c];
    for (std::size_t group = 0; group < call.indexCount; group += 6) {
      glm::vec2 low(INFINITY), high(-INFINITY);
      bool far = false;
      for (std::size_t i = group; i < std::min(group + 6, call.indexCount); ++i) {
        const int index = indices_[call.firstIndex + i];
        if (index < 0 || static_cast<std::size_t>(index) >= call.vertexCount) continue;
        const glm::vec3 p =
            sdlFromWorld_ *
            glm::vec3(vertices_[call.firstVertex + static_cast<std::size_t>(index)].position, 1.0f);
        if (!(std::abs(p.x) < kFarthest && std::abs(p.y) < kFarthest)) far = true;
        low = glm::min(low, glm::vec2(p));
        high = glm::max(high, glm::vec2(p));
      }
      if (far || !(low.x <= high.x)) continue;
      const int x0 = static_cast<int>(std::floor(low.x)) - 1, y0 = static_cast<int>(std::floor(low.y)) - 1;
      const int x1 = static_cast<int>(std::ceil(high.x)) + 1, y1 = static_cast<int>(std::ceil(high.y)) + 1;
      const PixelRect piece = PixelRect{x0, y0, x1 - x0, y1 - y0}.ClippedTo(item.box);
      if (!piece.empty()) pieces_.push_back(piece);
    }
  }
  pieceRanges_.back() = {firstPiece, pieces_.size() - firstPiece};
}

void DrawRecorder::Finish() {
  for (std::size_t i = 0; i < items_.size(); ++i)
    items_[i].pieces =
        std::span<const PixelRect>(pieces_.data() + pieceRanges_[i].first, pieceRanges_[i].second);
}

void DrawRecorder::DrawTriangles(const Texture* texture, std::span<const RenderVertex> vertices,
                                 std::span<const int> indices) {
  if (!open_) BeginItem(nullptr);
  calls_.push_back({texture, texture ? texture->version() : 0, vertices_.size(), vertices.size(),
                    indices_.size(), indices.size()});
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  indices_.insert(indices_.end(), indices.begin(), indices.end());
}

void DrawRecorder::Replay(const DrawnItem& item, RenderContext& into) const {
  for (std::size_t c = item.firstCall; c < item.firstCall + item.callCount; ++c) {
    const Call& call = calls_[c];
    into.DrawTriangles(call.texture,
                       std::span<const RenderVertex>(vertices_.data() + call.firstVertex, call.vertexCount),
                       std::span<const int>(indices_.data() + call.firstIndex, call.indexCount));
  }
}

bool DrawRecorder::ChangedParts(const DrawRecorder& earlier, const DrawnItem& before, const DrawnItem& now,
                                std::vector<PixelRect>& parts) const {
  if (before.shape != now.shape || before.callCount != now.callCount || before.box != now.box) return false;
  for (std::size_t c = 0; c < now.callCount; ++c) {
    const Call& call = calls_[now.firstCall + c];
    const Call& old = earlier.calls_[before.firstCall + c];
    if (!call.texture || call.version == old.version) continue;
    const std::optional<TexelRect> changed = call.texture->ChangedSince(old.version);
    if (!changed) return false;
    if (!changed->empty()) ChangedBoxes(call, *changed, parts);
  }
  for (PixelRect& part : parts) part = part.ClippedTo(now.box);
  return true;
}

void DrawRecorder::ChangedBoxes(const Call& call, const TexelRect& changed,
                                std::vector<PixelRect>& out) const {
  const glm::vec2 size(call.texture->width(), call.texture->height());
  // A texel reaches its neighbours' pixels when the picture is drawn scaled and filtered.
  const glm::vec2 low = glm::vec2(changed.x - 1, changed.y - 1),
                  high = glm::vec2(changed.x + changed.w + 1, changed.y + changed.h + 1);
  const std::size_t count = call.indexCount / 3 * 3;
  for (std::size_t t = 0; t < count; t += 3) {
    glm::vec2 uv[3];
    glm::vec2 screen[3];
    bool valid = true;
    for (int k = 0; k < 3; ++k) {
      const int index = indices_[call.firstIndex + t + k];
      if (index < 0 || static_cast<std::size_t>(index) >= call.vertexCount) {
        valid = false;
        break;
      }
      const RenderVertex& v = vertices_[call.firstVertex + static_cast<std::size_t>(index)];
      uv[k] = glm::clamp(v.uv, 0.0f, 1.0f) * size;
      screen[k] = glm::vec2(sdlFromWorld_ * glm::vec3(v.position, 1.0f));
    }
    if (!valid) continue;
    const glm::vec2 uvMin = glm::min(uv[0], glm::min(uv[1], uv[2]));
    const glm::vec2 uvMax = glm::max(uv[0], glm::max(uv[1], uv[2]));
    const glm::vec2 from = glm::max(uvMin, low), to = glm::min(uvMax, high);
    if (from.x > to.x || from.y > to.y) continue;
    // Texels to screen on this triangle's plane; a triangle over a line of texels is all changed.
    const glm::vec2 du1 = uv[1] - uv[0], du2 = uv[2] - uv[0];
    const float det = du1.x * du2.y - du1.y * du2.x;
    glm::vec2 boxLow, boxHigh;
    if (std::abs(det) < 1e-6f) {
      boxLow = glm::min(screen[0], glm::min(screen[1], screen[2]));
      boxHigh = glm::max(screen[0], glm::max(screen[1], screen[2]));
    } else {
      const glm::vec2 ds1 = screen[1] - screen[0], ds2 = screen[2] - screen[0];
      boxLow = glm::vec2(INFINITY);
      boxHigh = glm::vec2(-INFINITY);
      for (const glm::vec2 corner : {from, glm::vec2(to.x, from.y), to, glm::vec2(from.x, to.y)}) {
        const glm::vec2 d = corner - uv[0];
        const float a = (d.x * du2.y - d.y * du2.x) / det;
        const float b = (du1.x * d.y - du1.y * d.x) / det;
        const glm::vec2 p = screen[0] + a * ds1 + b * ds2;
        boxLow = glm::min(boxLow, p);
        boxHigh = glm::max(boxHigh, p);
      }
    }
    if (!(std::abs(boxLow.x) < kFarthest && std::abs(boxLow.y) < kFarthest &&
          std::abs(boxHigh.x) < kFarthest && std::abs(boxHigh.y) < kFarthest))
      continue;
    const int x0 = static_cast<int>(std::floor(boxLow.x)) - 1,
              y0 = static_cast<int>(std::floor(boxLow.y)) - 1;
    const int x1 = static_cast<int>(std::ceil(boxHigh.x)) + 1,
              y1 = static_cast<int>(std::ceil(boxHigh.y)) + 1;
    out.push_back({x0, y0, x1 - x0, y1 - y0});
  }
}

namespace {

// Past this many pixels of extra area two overlapping rectangles are drawn apart instead of as
// their union; below it one pass over the union is the cheaper.
constexpr long long kUnionSlack = 32 * 32;

// The parts of `r` outside `cut` (at most four: the rows above and below, then the columns
// beside it); returns how many.
int Outside(const PixelRect& r, const PixelRect& cut, PixelRect (&out)[4]) {
  const PixelRect inner = r.ClippedTo(cut);
  if (inner.empty()) {
    out[0] = r;
    return 1;
  }
  int count = 0;
  const auto add = [&](PixelRect piece) {
    if (!piece.empty()) out[count++] = piece;
  };
  add({r.x, r.y, r.w, inner.y - r.y});
  add({r.x, inner.y + inner.h, r.w, r.y + r.h - inner.y - inner.h});
  add({r.x, inner.y, inner.x - r.x, inner.h});
  add({inner.x + inner.w, inner.y, r.x + r.w - inner.x - inner.w, inner.h});
  return count;
}

// Leaves no two rectangles overlapping, so no pixel is drawn twice. Two that overlap or touch
// become their union when it costs little more than they do and covers no other; otherwise the
// later one keeps only what lies outside the earlier, so things moving side by side are not
// drawn as one big box.
void SettleOverlaps(std::vector<PixelRect>& rects) {
  // Splitting can go on for a while on a heap of boxes; past this many steps, unions only.
  std::size_t budget = 8 * rects.size() + 64;
  for (bool changed = true; changed;) {
    changed = false;
    for (std::size_t i = 0; i < rects.size() && !changed; ++i)
      for (std::size_t j = i + 1; j < rects.size(); ++j) {
        const PixelRect grown{rects[i].x - 1, rects[i].y - 1, rects[i].w + 2, rects[i].h + 2};
        if (!grown.Intersects(rects[j])) continue;
        const PixelRect both = rects[i].United(rects[j]);
        const long long apart = rects[i].area() + rects[j].area() - rects[i].ClippedTo(rects[j]).area();
        const bool overlap = rects[i].Intersects(rects[j]);
        // A union over a third rectangle would split it again, and so on round.
        bool onAnother = false;
        for (std::size_t k = 0; k < rects.size() && !onAnother; ++k)
          onAnother = k != i && k != j && both.Intersects(rects[k]);
        if (budget > 0 && (both.area() > apart + kUnionSlack || onAnother)) {
          if (!overlap) continue;  // side by side: each is drawn on its own
          --budget;
          PixelRect pieces[4];
          const int count = Outside(rects[j], rects[i], pieces);
          rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
          rects.insert(rects.end(), pieces, pieces + count);
        } else {
          rects[i] = both;
          rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
        }
        changed = true;
        break;
      }
  }
}

}  // namespace

std::vector<PixelRect> MergeRects(std::vector<PixelRect> rects, std::size_t maxRects, int tile) {
  std::erase_if(rects, [](const PixelRect& r) { return r.empty(); });
  if (rects.size() > 4 * maxRects && tile > 0) {
    // Tiles touched by any box; each row's runs of them, joined with the same run below.
    PixelRect all;
    for (const PixelRect& r : rects) all = all.United(r);
    const int columns = (all.w + tile - 1) / tile, rows = (all.h + tile - 1) / tile;
    std::vector<std::uint8_t> touched(static_cast<std::size_t>(columns) * rows, 0);
    for (const PixelRect& r : rects) {
      const int c0 = (r.x - all.x) / tile, c1 = (r.x + r.w - 1 - all.x) / tile;
      const int r0 = (r.y - all.y) / tile, r1 = (r.y + r.h - 1 - all.y) / tile;
      for (int row = r0; row <= r1; ++row)
        std::fill_n(touched.begin() + static_cast<std::ptrdiff_t>(row) * columns + c0, c1 - c0 + 1, 1);
    }
    std::vector<PixelRect> runs;
    std::vector<PixelRect> open;  // runs of the row above, still growing downwards
    for (int row = 0; row < rows; ++row) {
      std::vector<PixelRect> next;
      for (int c = 0; c < columns;) {
        if (!touched[static_cast<std::size_t>(row) * columns + c]) {
          ++c;
          continue;
        }
        int end = c;
        while (end < columns && touched[static_cast<std::size_t>(row) * columns + end]) ++end;
        PixelRect run{all.x + c * tile, all.y + row * tile, (end - c) * tile, tile};
        for (auto it = open.begin(); it != open.end(); ++it)
          if (it->x == run.x && it->w == run.w) {
            run = {it->x, it->y, it->w, it->h + tile};
            open.erase(it);
            break;
          }
        next.push_back(run);
        c = end;
      }
      runs.insert(runs.end(), open.begin(), open.end());
      open.swap(next);
    }
    runs.insert(runs.end(), open.begin(), open.end());
    // The grid reaches past the boxes by up to a tile: cut back to where they are.
    for (PixelRect& run : runs) run = run.ClippedTo(all);
    rects.swap(runs);
  }
  SettleOverlaps(rects);
  maxRects = std::max<std::size_t>(maxRects, 1);
  while (rects.size() > maxRects) {
    std::size_t bestI = 0, bestJ = 1;
    long long bestCost = -1;
    for (std::size_t i = 0; i < rects.size(); ++i)
      for (std::size_t j = i + 1; j < rects.size(); ++j) {
        const long long cost = rects[i].United(rects[j]).area() - rects[i].area() - rects[j].area();
        if (bestCost < 0 || cost < bestCost) {
          bestCost = cost;
          bestI = i;
          bestJ = j;
        }
      }
    PixelRect both = rects[bestI].United(rects[bestJ]);
    rects[bestJ] = {};
    // The union may now overlap others: each keeps what sticks out of it, or, when that would
    // be in pieces, goes into it. So the list only shrinks and nothing is drawn twice.
    for (bool grew = true; grew;) {
      grew = false;
      for (std::size_t k = 0; k < rects.size(); ++k) {
        if (k == bestI || !rects[k].Intersects(both)) continue;
        PixelRect pieces[4];
        const int count = Outside(rects[k], both, pieces);
        if (count == 1) {
          rects[k] = pieces[0];
          continue;
        }
        if (count > 1) {
          both = both.United(rects[k]);
          grew = true;
        }
        rects[k] = {};
      }
    }
    rects[bestI] = both;
    std::erase_if(rects, [](const PixelRect& r) { return r.empty(); });
  }
  return rects;
}

std::vector<PixelRect> DamageBetween(std::span<const DrawnItem> before, std::span<const DrawnItem> after,
                                     std::size_t maxRects) {
  return DamageBetween(before, after, maxRects, {});
}

std::vector<PixelRect> MergeRects(std::vector<PixelRect> rects, std::size_t maxRects) {
  return MergeRects(std::move(rects), maxRects, kTile);
}

std::vector<PixelRect> DamageBetween(std::span<const DrawnItem> before, std::span<const DrawnItem> after,
                                     std::size_t maxRects, const ChangedPartsOf& changedParts) {
  std::vector<PixelRect> damage;
  const auto whole = [&damage](const DrawnItem& item) {
    if (item.pieces.empty())
      damage.push_back(item.box);
    else
      damage.insert(damage.end(), item.pieces.begin(), item.pieces.end());
  };
  // A renderer draws at most once a frame; one that drew nothing has no box to damage.
  std::unordered_map<const Renderer*, std::size_t> earlier;
  earlier.reserve(before.size());
  for (std::size_t i = 0; i < before.size(); ++i)
    if (before[i].renderer) earlier.emplace(before[i].renderer, i);
  std::vector<bool> kept(before.size(), false);
  std::size_t latest = 0;  // the highest earlier place of the kept items so far
  bool any = false;
  for (const DrawnItem& item : after) {
    const auto found = item.renderer ? earlier.find(item.renderer) : earlier.end();
    if (found == earlier.end()) {
      whole(item);
      continue;
    }
    const std::size_t place = found->second;
    const DrawnItem& old = before[place];
    if (old.fingerprint != item.fingerprint || old.box != item.box) {
      std::vector<PixelRect> parts;
      if (!changedParts || !changedParts(old, item, parts)) {
        whole(item);
        continue;
      }
      damage.insert(damage.end(), parts.begin(), parts.end());
    }
    kept[place] = true;
    // Drawn now after something it was drawn before: where the two overlap the order changed,
    // and this one's box holds every such overlap.
    if (any && place < latest) whole(item);
    if (!any || place > latest) latest = place;
    any = true;
  }
  for (std::size_t i = 0; i < before.size(); ++i)
    if (!kept[i]) whole(before[i]);
  return MergeRects(std::move(damage), maxRects);
}

}  // namespace engine
