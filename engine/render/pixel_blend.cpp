/*
 * Blends 32-bit pixels in software, as whole rectangles, triangles and stretched texture
 * rectangles. The three share one rule, BlendPixel, which BlendOver repeats four pixels at a time
 * where SSE2 is present. Triangles and stretches first clip to the canvas, then pick a texel for
 * each pixel centre, multiply it by the tint and blend the result. Coverage, tinting and blending
 * use integer arithmetic, while triangle colours and texture coordinates are interpolated in
 * doubles.
 */
#include "engine/render/pixel_blend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

// Each product is cut to 8 bits before the sum, and the SSE2 code must round in the same places to
// match. With s = 200, d = 100 and a = 128 the parts are 100 and 49, giving 149.
std::uint32_t Channel(std::uint32_t s, std::uint32_t d, std::uint32_t a) {
  return ((s * a) >> 8) + ((d * (255 - a)) >> 8);
}

}  // namespace

// The two early returns are part of the result, not just a shortcut: at a = 255 the formula would
// turn a channel of 255 into 254. Between them alpha also loses a little, so a = 128 over an
// opaque pixel leaves 127 + 126 = 253.
std::uint32_t BlendPixel(std::uint32_t source, std::uint32_t target) {
  const std::uint32_t a = source >> 24;
  if (a == 0) return target;
  if (a == 255) return source;
  std::uint32_t out = Channel(255, target >> 24, a) << 24;
  for (int shift = 0; shift < 24; shift += 8)
    out |= Channel((source >> shift) & 255, (target >> shift) & 255, a) << shift;
  return out;
}

void BlendOver(const std::uint32_t* source, int sourcePitch, std::uint32_t* target, int targetPitch,
               int width, int height) {
  for (int y = 0; y < height; ++y) {
    // Pitches count bytes, so rows are stepped through byte pointers and cast back.
    const auto* from = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(source) +
                                                              static_cast<std::ptrdiff_t>(y) * sourcePitch);
    auto* to = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(target) +
                                                static_cast<std::ptrdiff_t>(y) * targetPitch);
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi32(255);
    const __m128i low = _mm_set1_epi16(255);
    // 255 for the alpha lane of each pixel once its bytes are widened.
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    for (; x + 4 <= width; x += 4) {
      const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
      const __m128i a = _mm_srli_epi32(s, 24);
      const __m128i clear = _mm_cmpeq_epi32(a, zero);
      const __m128i solid = _mm_cmpeq_epi32(a, full);
      const int clearBits = _mm_movemask_epi8(clear);
      // Four clear pixels leave the target unread and unwritten.
      if (clearBits == 0xffff) continue;
      if (_mm_movemask_epi8(solid) == 0xffff) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), s);
        continue;
      }
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + x));
      // Copies each alpha into both 16-bit halves of its pixel; the unpacks then double that, so
      // all four widened channels of a pixel have their alpha beside them.
      const __m128i pairs = _mm_or_si128(a, _mm_slli_epi32(a, 16));
      const __m128i aLow = _mm_unpacklo_epi32(pairs, pairs);
      const __m128i aHigh = _mm_unpackhi_epi32(pairs, pairs);
      // The OR makes the alpha lane's factor 255, so that lane computes a * 255 as BlendPixel
      // does, and the XOR with 255 gives 255 - a. Products reach at most 65025, which fits an
      // unsigned 16-bit lane, and the shift is a logical one.
      const __m128i blendLow = _mm_add_epi16(
          _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), _mm_or_si128(aLow, alphaLane)), 8),
          _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_xor_si128(aLow, low)), 8));
      const __m128i blendHigh = _mm_add_epi16(
          _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), _mm_or_si128(aHigh, alphaLane)), 8),
          _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_xor_si128(aHigh, low)), 8));
      const __m128i blended = _mm_packus_epi16(blendLow, blendHigh);
      // A group may mix clear, solid and partial pixels, so the masks choose for each pixel: the
      // old target, the plain source or the blend. This stands in for BlendPixel's early returns.
      const __m128i kept = _mm_and_si128(clear, d);
      const __m128i copied = _mm_and_si128(solid, s);
      const __m128i mixed = _mm_andnot_si128(_mm_or_si128(clear, solid), blended);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), _mm_or_si128(_mm_or_si128(kept, copied), mixed));
    }
#endif
    // Finishes the last width % 4 pixels, or the whole row when SSE2 is absent.
    for (; x < width; ++x) to[x] = BlendPixel(from[x], to[x]);
  }
}

namespace {

// Exact x / 255, rounded down, for x up to 255 * 255.
std::uint32_t Times(std::uint32_t channel, std::uint32_t by) {
  // At the top of the range x = 65025, and 65025 + 1 + 254 = 65280, which shifts to exactly 255.
  // Multiplying by 255 therefore returns the channel unchanged, which lets callers skip a white
  // tint.
  const std::uint32_t x = channel * by;
  return (x + 1 + (x >> 8)) >> 8;
}

std::uint32_t Tint(std::uint32_t texel, std::uint32_t tint) {
  return Times(texel & 255, tint & 255) | Times((texel >> 8) & 255, (tint >> 8) & 255) << 8 |
         Times((texel >> 16) & 255, (tint >> 16) & 255) << 16 | Times(texel >> 24, tint >> 24) << 24;
}

// Positions in 1/256 pixel: edge tests in integers are exact, so neighbours agree on every pixel.
constexpr int kSub = 256;

struct Edge {
  std::int64_t dx, dy, c;  // inside where dy * x - dx * y + c > 0, x and y in 1/256 pixel
  bool topLeft;
  std::int64_t At(std::int64_t x, std::int64_t y) const { return dy * x - dx * y + c; }
  bool Inside(std::int64_t x, std::int64_t y) const {
    const std::int64_t e = At(x, y);
    // Triangles on either side of a shared edge run along it in opposite directions, so topLeft
    // holds for one of them and a centre exactly on the edge is drawn once.
    return e > 0 || (e == 0 && topLeft);
  }
};

// c makes At zero at both end points. The edge from (0, 0) to (0, 256) has dx = 0, dy = 256 and c
// = 0, so points with x > 0 are inside and, as it runs down, it counts as a left edge.
Edge EdgeOf(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
  Edge e;
  e.dx = x1 - x0;
  e.dy = y1 - y0;
  e.c = e.dx * y0 - e.dy * x0;
  // Edges run anticlockwise on the screen (y down): a top edge runs left, a left edge runs down.
  e.topLeft = (e.dy == 0 && e.dx < 0) || e.dy > 0;
  return e;
}

}  // namespace

void BlendTriangle(const PixelCanvas& canvas, const TexelSource& texture, const TriangleCorner& a,
                   const TriangleCorner& b, const TriangleCorner& c) {
  // Written as a negated "less than" so that NaN is rejected too. The limit also keeps positions
  // below about 2.6e8 after scaling, so the edge products fit in 64 bits.
  for (const TriangleCorner* p : {&a, &b, &c})
    if (!(std::abs(p->x) < 1e6f && std::abs(p->y) < 1e6f)) return;
  const TriangleCorner* corners[3] = {&a, &b, &c};
  std::int64_t x[3], y[3];
  for (int i = 0; i < 3; ++i) {
    x[i] = std::llround(static_cast<double>(corners[i]->x) * kSub);
    y[i] = std::llround(static_cast<double>(corners[i]->y) * kSub);
  }
  // Twice the signed area; its sign tells which way the corners run.
  std::int64_t area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
  if (area == 0) return;
  // Either winding is drawn. Corners swap along with their positions, so colours and texture
  // coordinates stay with the right point.
  if (area < 0) {
    std::swap(x[1], x[2]);
    std::swap(y[1], y[2]);
    std::swap(corners[1], corners[2]);
    area = -area;
  }
  // Edge i lies across from corner i, and is `area` at that corner.
  const Edge edges[3] = {EdgeOf(x[2], y[2], x[1], y[1]), EdgeOf(x[0], y[0], x[2], y[2]),
                         EdgeOf(x[1], y[1], x[0], y[0])};
  const std::int64_t lowX = std::min({x[0], x[1], x[2]}), highX = std::max({x[0], x[1], x[2]});
  const std::int64_t lowY = std::min({y[0], y[1], y[2]}), highY = std::max({y[0], y[1], y[2]});
  // Pixels whose centres (x + 1/2) may be inside.
  const int left = std::max<std::int64_t>(canvas.left, (lowX - kSub / 2) / kSub - 1);
  // Integer division rounds toward zero, so the box is padded. With highX = 2560 (pixel 10) the
  // limit is 11 although pixel 9 has the last centre inside; the edge tests of each row drop the
  // surplus.
  const int right = std::min<std::int64_t>(canvas.right, (highX - kSub / 2) / kSub + 2);
  const int top = std::max<std::int64_t>(canvas.top, (lowY - kSub / 2) / kSub - 1);
  const int bottom = std::min<std::int64_t>(canvas.bottom, (highY - kSub / 2) / kSub + 2);
  if (left >= right || top >= bottom) return;

  // Attributes are planes over the pixel centres: value = at0 + ddx * x + ddy * y.
  const double invArea = 1.0 / static_cast<double>(area);
  // Edge i divided by `area` is the weight of corner i: 1 at that corner and 0 along the opposite
  // edge. Summing value times weight gives the plane, and kSub turns slopes per 1/256 pixel into
  // slopes per pixel.
  const auto plane = [&](float v0, float v1, float v2, double& ddx, double& ddy, double& at0) {
    const double values[3] = {v0, v1, v2};
    ddx = ddy = at0 = 0.0;
    for (int i = 0; i < 3; ++i) {
      ddx += values[i] * static_cast<double>(edges[i].dy) * kSub * invArea;
      ddy -= values[i] * static_cast<double>(edges[i].dx) * kSub * invArea;
      at0 += values[i] * static_cast<double>(edges[i].c) * invArea;
    }
  };
  const bool textured = texture.texels != nullptr && texture.width > 0 && texture.height > 0;
  double udx = 0, udy = 0, u0 = 0, vdx = 0, vdy = 0, v0 = 0;
  if (textured) {
    plane(corners[0]->u * texture.width, corners[1]->u * texture.width, corners[2]->u * texture.width, udx,
          udy, u0);
    plane(corners[0]->v * texture.height, corners[1]->v * texture.height, corners[2]->v * texture.height, vdx,
          vdy, v0);
  }
  const bool oneColour = a.colour == b.colour && b.colour == c.colour;
  // For each channel, lowest byte first: change per pixel in x, change in y, and the value at the
  // origin.
  double colour[4][3] = {};
  if (!oneColour)
    for (int k = 0; k < 4; ++k)
      plane(static_cast<float>((corners[0]->colour >> (8 * k)) & 255),
            static_cast<float>((corners[1]->colour >> (8 * k)) & 255),
            static_cast<float>((corners[2]->colour >> (8 * k)) & 255), colour[k][0], colour[k][1],
            colour[k][2]);
  const bool white = oneColour && a.colour == 0xffffffffu;

  for (int py = top; py < bottom; ++py) {
    const std::int64_t cy = static_cast<std::int64_t>(py) * kSub + kSub / 2;
    // The row's run inside all three edges: each edge bounds it on one side.
    int from = left, to = right;
    for (const Edge& e : edges) {
      const auto inside = [&](int px) {
        return e.Inside(static_cast<std::int64_t>(px) * kSub + kSub / 2, cy);
      };
      // A horizontal edge has no crossing on the row, so one pixel answers for all of them; an
      // outside row gets an empty run, which later edges can only shrink.
      if (e.dy == 0) {
        if (!inside(left)) from = to;
        continue;
      }
      // The crossing, then the exact test settles the pixel either side of it.
      const double cross = (static_cast<double>(e.dx) * cy - e.c) / static_cast<double>(e.dy);
      // A nearly level edge can cross far outside the canvas, so the value is clamped to one pixel
      // around the run before it becomes an int.
      int edgePixel =
          static_cast<int>(std::clamp(std::floor((cross - kSub / 2) / kSub), left - 1.0, right + 0.0));
      if (e.dy > 0) {
        // Inside to the right of the crossing.
        while (edgePixel >= left && inside(edgePixel)) --edgePixel;
        while (edgePixel + 1 < right && !inside(edgePixel + 1)) ++edgePixel;
        // edgePixel is now the last pixel outside, so the run starts after it.
        from = std::max(from, edgePixel + 1);
      } else {
        while (edgePixel + 1 < right && inside(edgePixel + 1)) ++edgePixel;
        while (edgePixel >= left && !inside(edgePixel)) --edgePixel;
        // Here edgePixel is the last pixel inside, and `to` is exclusive.
        to = std::min(to, edgePixel + 1);
      }
    }
    if (from >= to) continue;
    auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(canvas.pixels) +
                                                 static_cast<std::ptrdiff_t>(py) * canvas.pitch);
    const double startX = from + 0.5, centreY = py + 0.5;
    double u = u0 + udx * startX + udy * centreY, v = v0 + vdx * startX + vdy * centreY;
    const auto texelAt = [&](double atU, double atV) {
      // Clamped before the cast, which then floors (a sliver of a triangle can reach far outside
      // the texture).
      const int tx = static_cast<int>(std::clamp(atU, 0.0, texture.width - 1.0));
      const int ty = static_cast<int>(std::clamp(atV, 0.0, texture.height - 1.0));
      return reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(texture.texels) +
                                                    static_cast<std::ptrdiff_t>(ty) * texture.pitch)[tx];
    };
    if (textured && white) {
      for (int px = from; px < to; ++px, u += udx, v += vdx) row[px] = BlendPixel(texelAt(u, v), row[px]);
      continue;
    }
    if (oneColour) {
      for (int px = from; px < to; ++px, u += udx, v += vdx)
        row[px] = BlendPixel(Tint(textured ? texelAt(u, v) : 0xffffffffu, a.colour), row[px]);
      continue;
    }
    double channels[4];
    // The added half makes the truncating cast below round to nearest, 127.6 becoming 128, and the
    // clamp there holds 255.5 to 255.
    for (int k = 0; k < 4; ++k)
      channels[k] = colour[k][2] + colour[k][0] * startX + colour[k][1] * centreY + 0.5;
    for (int px = from; px < to; ++px, u += udx, v += vdx) {
      std::uint32_t tint = 0;
      for (int k = 0; k < 4; ++k) {
        tint |= static_cast<std::uint32_t>(std::clamp(channels[k], 0.0, 255.0)) << (8 * k);
        channels[k] += colour[k][0];
      }
      row[px] = BlendPixel(Tint(textured ? texelAt(u, v) : 0xffffffffu, tint), row[px]);
    }
  }
}

namespace {

// Where pixel `i` of `pixels` over `count` texels from `first` samples: the texel before its
// centre and the next one's weight out of 128.
void LinearStep(int first, int last, float count, int pixels, int i, int& texel, int& weight) {
  // Positions are 16.16 fixed point, less half a texel because texel centres lie at halves. For 4
  // texels over 8 pixels the step is 32768: pixel 0 lands at -16384 and takes the first texel
  // alone, pixel 1 at 16384 gives weight 32 of 128, and pixel 2 at 49152 gives 96.
  const std::int64_t step = (static_cast<std::int64_t>(std::lround(count)) << 16) / pixels;
  const std::int64_t at = step / 2 - (1 << 15) + i * step;
  if (at < 0) {
    texel = first;
    weight = 0;
    return;
  }
  texel = std::min(first + static_cast<int>(at >> 16), last);
  weight = static_cast<int>((at & 0xffff) >> 9);
}

}  // namespace

void BlendStretched(const PixelCanvas& canvas, const TexelSource& texture, const float (&texels)[4],
                    const int (&target)[4], std::uint32_t tint, bool nearest) {
  if (!texture.texels || texture.width <= 0 || texture.height <= 0 || target[2] <= 0 || target[3] <= 0)
    return;
  // Only the loop bounds are clipped. Sampling below still measures from target[0] and target[1],
  // so clipping does not shift or rescale the picture.
  const int x0 = std::max(target[0], canvas.left), x1 = std::min(target[0] + target[2], canvas.right);
  const int y0 = std::max(target[1], canvas.top), y1 = std::min(target[1] + target[3], canvas.bottom);
  if (x0 >= x1 || y0 >= y1) return;
  // The texels the rectangle covers, any part of them.
  const int lowX = std::clamp(static_cast<int>(std::floor(texels[0])), 0, texture.width - 1);
  const int lowY = std::clamp(static_cast<int>(std::floor(texels[1])), 0, texture.height - 1);
  // The last texel touched: x = 1.5 with width 2 ends at 3.5, so texels 1 to 3 count. Using lowX
  // as the lower bound keeps the range from being empty.
  const int highX =
      std::clamp(static_cast<int>(std::ceil(texels[0] + texels[2])) - 1, lowX, texture.width - 1);
  const int highY =
      std::clamp(static_cast<int>(std::ceil(texels[1] + texels[3])) - 1, lowY, texture.height - 1);
  const float stepX = texels[2] / target[2], stepY = texels[3] / target[3];
  const bool white = tint == 0xffffffffu;
  const auto texel = [&](int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(texture.texels) +
                                                  static_cast<std::ptrdiff_t>(y) * texture.pitch)[x];
  };
  for (int py = y0; py < y1; ++py) {
    auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(canvas.pixels) +
                                                 static_cast<std::ptrdiff_t>(py) * canvas.pitch);
    // The half samples at the pixel's centre: 4 texels over 2 pixels step by 2, so the rows read
    // positions 1 and 3.
    const float fy = texels[1] + (py - target[1] + 0.5f) * stepY;
    if (nearest) {
      const int ty = std::clamp(static_cast<int>(std::floor(fy)), lowY, highY);
      for (int px = x0; px < x1; ++px) {
        const float fx = texels[0] + (px - target[0] + 0.5f) * stepX;
        const std::uint32_t t = texel(std::clamp(static_cast<int>(std::floor(fx)), lowX, highX), ty);
        row[px] = BlendPixel(white ? t : Tint(t, tint), row[px]);
      }
      continue;
    }
    // Linear between the four texels round the centre, in SDL's fixed point: 16.16 positions
    // from the rectangle's corner, 7-bit weights, rounded down once at the end.
    int rowA = 0, wy = 0;
    LinearStep(lowY, highY, texels[3], target[3], py - target[1], rowA, wy);
    // At the last row the neighbour is the row itself, so its weight changes nothing and no texel
    // beyond the rectangle is read.
    const int rowB = std::min(rowA + 1, highY);
    for (int px = x0; px < x1; ++px) {
      int colA = 0, wx = 0;
      LinearStep(lowX, highX, texels[2], target[2], px - target[0], colA, wx);
      const int colB = std::min(colA + 1, highX);
      const std::uint32_t q[4] = {texel(colA, rowA), texel(colB, rowA), texel(colA, rowB), texel(colB, rowB)};
      std::uint32_t t = 0;
      for (int k = 0; k < 32; k += 8) {
        const int top =
            static_cast<int>((q[0] >> k) & 255) * (128 - wx) + static_cast<int>((q[1] >> k) & 255) * wx;
        const int bottom =
            static_cast<int>((q[2] >> k) & 255) * (128 - wx) + static_cast<int>((q[3] >> k) & 255) * wx;
        // Each pair of weights sums to 128, so the total is scaled by 128 * 128 = 1 << 14, and
        // four texels of 255 come back as 255.
        t |= static_cast<std::uint32_t>((top * (128 - wy) + bottom * wy) >> 14) << k;
      }
      row[px] = BlendPixel(white ? t : Tint(t, tint), row[px]);
    }
  }
}

}  // namespace engine
