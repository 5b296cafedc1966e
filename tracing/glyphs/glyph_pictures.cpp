/*
 * Turns the glyphs of a stroke font into white sprites whose alpha is the ink's coverage, and
 * caches them by glyph, kind and layout. Both constructors lead to Adopt, which marks the font
 * usable only if it passes its check; otherwise Get hands out empty sprites. Render asks FrameOf
 * for the region in font units and GlyphTexture for a texture that is painted later. The same
 * frame gives the picture its pivot and serves ToSpriteLocal, so points placed over a glyph agree
 * with its pixels.
 */
#include "tracing/glyphs/glyph_pictures.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/platform/platform.h"
#include "tracing/glyphs/glyph_raster.h"
#include "tracing/glyphs/stroke_font_check.h"

namespace penny {

namespace {

constexpr float kTexelsPerFontUnit =
    GlyphPictures::kLogicalPixelsPerFontUnit * static_cast<float>(GlyphPictures::kTexelsPerLogicalPixel);
// No side of a sharper copy goes beyond this many texels.
constexpr float kMaxTexels = 4096.0f;

// Enough pieces for a cubic section to stay within `flatness` font units of its curve (a cubic
// cut in n equal steps strays at most 3/4 of its largest second difference over n²); straight
// sections stay one.
int PiecesFor(const StrokeControlPoint& from, const StrokeControlPoint& to, float flatness) {
  // The second differences of the section's four control points; both vanish when the points are
  // evenly spaced on a line.
  const glm::vec2 bend1 = from.position - 2.0f * from.handleRight + to.handleLeft;
  const glm::vec2 bend2 = from.handleRight - 2.0f * to.handleLeft + to.position;
  const float bend = std::max(glm::length(bend1), glm::length(bend2));
  // A bend of 12 with a flatness of 0.25 gives sqrt(0.75 * 12 / 0.25) = 6 pieces. The lower bound
  // covers a bend of zero, the upper one limits the work for extreme curves.
  return std::clamp(static_cast<int>(std::ceil(std::sqrt(0.75f * bend / flatness))), 1, 64);
}

// A real sprite with a texture of no size, so callers can follow the pointers without a null test
// and tell it by its width of 0.
std::shared_ptr<engine::Sprite> EmptySprite() {
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->texture = std::make_shared<engine::Texture>(0, 0);
  sprite->pixelsPerUnit = GlyphPictures::kPixelsPerUnit;
  return sprite;
}

// The centre lines of a glyph, each stroke's polyline (one point for a dot), straying from the
// curves by at most a quarter texel at `texelsPerFontUnit`.
std::vector<std::vector<glm::vec2>> CentreLines(const Glyph& glyph,
                                                float texelsPerFontUnit = kTexelsPerFontUnit) {
  // A quarter texel expressed in font units: at 2 texels per unit it is 0.125. Sharper copies thus
  // get finer polylines.
  const float flatness = 0.25f / texelsPerFontUnit;
  std::vector<std::vector<glm::vec2>> lines;
  for (const GlyphStroke& stroke : glyph.strokes) {
    if (stroke.isDot) {
      lines.push_back({stroke.position});
      continue;
    }
    std::vector<glm::vec2> line;
    if (!stroke.ControlPoints.empty()) line.push_back(stroke.ControlPoints.front().position);
    for (std::size_t i = 0; i + 1 < stroke.ControlPoints.size(); ++i) {
      const StrokeControlPoint& from = stroke.ControlPoints[i];
      const StrokeControlPoint& to = stroke.ControlPoints[i + 1];
      const int pieces = PiecesFor(from, to, flatness);
      // Starts at 1 because the section's first point is already in the line, as its opening point
      // or as the end of the section before.
      for (int k = 1; k <= pieces; ++k)
        line.push_back(StrokeSectionPoint(from, to, static_cast<float>(k) / static_cast<float>(pieces)));
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace

GlyphPictures::GlyphPictures(const std::string& fontPath) {
  StrokeFontLoad load = LoadStrokeFont(fontPath);
  if (!load) {
    // Adopt is not reached, so nothing marks the font usable.
    engine::Log("Glyph pictures are empty: " + load.error);
    return;
  }
  Adopt(std::move(load.font), fontPath);
}

GlyphPictures::GlyphPictures(StrokeFont font, const std::string& fontName) {
  Adopt(std::move(font), fontName);
}

void GlyphPictures::Adopt(StrokeFont font, const std::string& fontName) {
  font_ = std::move(font);
  const std::vector<FontProblem> problems = CheckStrokeFont(font_);
  if (!problems.empty()) {
    // One log line names the first problem in full and counts the others: three problems read
    // "(and 2 more problems)".
    const std::string more =
        problems.size() > 1 ? " (and " + std::to_string(problems.size() - 1) + " more problems)" : "";
    engine::Log("Glyph pictures are empty: " + fontName + " is unfit: " + problems.front().text + more);
    return;
  }
  usable_ = true;
}

// The one gate to the font for Get and ToSpriteLocal, so an unfit font behaves like one without
// glyphs.
const Glyph* GlyphPictures::Usable(char glyph) const { return usable_ ? font_.Find(glyph) : nullptr; }

std::shared_ptr<engine::Sprite> GlyphPictures::Get(char glyph, GlyphPictureKind kind, GlyphLayout layout) {
  // Looking up a new key inserts a null entry, which is then filled through the reference. Empty
  // sprites are kept as well, so an absent glyph is looked up just once per kind and layout.
  std::shared_ptr<engine::Sprite>& cached = cache_[Key{glyph, kind, layout}];
  if (cached == nullptr) {
    const Glyph* found = Usable(glyph);
    cached = found != nullptr ? Render(*found, kind, layout) : EmptySprite();
  }
  return cached;
}

std::optional<glm::vec2> GlyphPictures::ToSpriteLocal(char glyph, GlyphLayout layout,
                                                      const glm::vec2& fontPoint) const {
  const Glyph* found = Usable(glyph);
  if (found == nullptr) return std::nullopt;
  // Must use the same pivot and scale as Render, or marks laid over the picture would drift from
  // its strokes.
  return (fontPoint - FrameOf(*found, layout).pivot) * (kLogicalPixelsPerFontUnit / kPixelsPerUnit);
}

GlyphPictures::Frame GlyphPictures::FrameOf(const Glyph& glyph, GlyphLayout layout) const {
  const StrokeFontMetrics& m = font_.metrics;
  Frame frame;
  // The frame is the advance box and a full em high whatever the ink does, so pictures set side by
  // side join up as words. The pivot is on the baseline, midway across.
  if (layout == GlyphLayout::Compose) {
    frame.origin = {0.0f, m.emBottom};
    frame.size = {glyph.advance, m.unitsPerEm};
    frame.pivot = {0.5f * glyph.advance, 0.0f};
    return frame;
  }
  // The bounds start inside out, so the first point sets both.
  glm::vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
  for (const std::vector<glm::vec2>& line : CentreLines(glyph))
    for (const glm::vec2& p : line) {
      low = glm::min(low, p);
      high = glm::max(high, p);
    }
  // The centre lines know nothing of the pen, so half its width is added all round.
  low -= glm::vec2(0.5f * m.strokeWidth);
  high += glm::vec2(0.5f * m.strokeWidth);
  // Tiles are square and at least an em wide, which keeps letters at one scale: with an em of 100,
  // ink of 40 by 70 gets a side of 100, and ink 120 wide gets 120.
  const float side = std::max({m.unitsPerEm, high.x - low.x, high.y - low.y});
  frame.pivot = 0.5f * (low + high);
  frame.origin = frame.pivot - glm::vec2(0.5f * side);
  frame.size = glm::vec2(side);
  return frame;
}

namespace {

// The glyph's picture over `frame` at `texelsPerFontUnit`, painted when first shown or read: a
// page that names a whole alphabet loads at once.
std::shared_ptr<engine::Texture> GlyphTexture(const Glyph& glyph, glm::vec2 origin, glm::vec2 size,
                                              GlyphPictureKind kind, float strokeWidth,
                                              float texelsPerFontUnit) {
  // The small allowance keeps rounding noise from adding a texel: 64.0001 stays 64, while 64.5
  // becomes 65.
  const int width = static_cast<int>(std::ceil(size.x * texelsPerFontUnit - 1e-3f));
  const int height = static_cast<int>(std::ceil(size.y * texelsPerFontUnit - 1e-3f));
  const float pen = 0.5f * strokeWidth * texelsPerFontUnit;
  // The painter owns its centre lines and copies of the numbers, so it can run long after the
  // glyph passed in is gone.
  auto paint = [lines = CentreLines(glyph, texelsPerFontUnit), origin, kind, pen,
                texelsPerFontUnit](engine::Texture& texture) mutable {
    const int width = texture.width(), height = texture.height();
    const float ring = 0.5f * GlyphPictures::kOutlineWidth * texelsPerFontUnit;
    const float radius =
        kind == GlyphPictureKind::Dashed ? 0.5f * GlyphPictures::kDashWidth * texelsPerFontUnit : pen;
    // The farthest that ink lies from the centre line. An outline straddles the pen's edge, so
    // half its width comes on top of the pen's radius.
    const float reach = kind == GlyphPictureKind::Outline ? pen + ring : radius;

    // Only the ink's neighbourhood is measured; the texture starts transparent.
    glm::vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (std::vector<glm::vec2>& line : lines)
      for (glm::vec2& p : line) {
        // Moves the captured lines to texels in place, which is why the lambda is mutable; a
        // second run on the same copy would transform them twice.
        p = (p - origin) * texelsPerFontUnit;
        low = glm::min(low, p);
        high = glm::max(high, p);
      }
    // Without a single point the bounds are still inside out, and their huge values would not fit
    // the int conversions below.
    if (low.x > high.x) low = high = glm::vec2(0.0f);
    // Two texels beyond the ink leave room for its soft edge; the window is then cut to the
    // texture, so the pixel index below stays in range.
    const float margin = reach + 2.0f;
    StrokeDistanceField field(std::max(0, static_cast<int>(std::floor(low.x - margin))),
                              std::max(0, static_cast<int>(std::floor(low.y - margin))),
                              std::min(width, static_cast<int>(std::ceil(high.x + margin))),
                              std::min(height, static_cast<int>(std::ceil(high.y + margin))));
    for (const std::vector<glm::vec2>& line : lines) {
      // Fills and outlines measure the same unbroken lines and differ just in how distance becomes
      // coverage; dashes need the line cut up first.
      if (kind != GlyphPictureKind::Dashed) {
        field.AddPolyline(line, reach);
        continue;
      }
      for (const std::vector<glm::vec2>& piece :
           DashPieces(line, GlyphPictures::kDashLength * texelsPerFontUnit,
                      GlyphPictures::kDashGap * texelsPerFontUnit))
        field.AddPolyline(piece, reach);
    }

    std::vector<engine::Color32>& pixels = texture.pixels();
    for (int y = field.y0(); y < field.y1(); ++y)
      for (int x = field.x0(); x < field.x1(); ++x) {
        const float d = field.At(x, y);
        if (d > reach + 1.0f) continue;
        const float coverage =
            kind == GlyphPictureKind::Outline ? EdgeCoverage(d, pen, ring) : PenCoverage(d, radius);
        // Zero coverage keeps the transparent start value. Adding 0.5 rounds the alpha to nearest,
        // so a coverage of 0.5 becomes 128.
        if (coverage > 0.0f)
          pixels[static_cast<std::size_t>(y * width + x)] =
              engine::Color32(255, 255, 255, static_cast<std::uint8_t>(coverage * 255.0f + 0.5f));
      }
  };
  // Each paint runs on a fresh copy of the painter, so the pixels come out the same every time and
  // can be let go once the renderer holds them.
  return std::make_shared<engine::Texture>(width, height, std::move(paint), engine::Texture::Repaint::Again);
}

}  // namespace

std::shared_ptr<engine::Sprite> GlyphPictures::Render(const Glyph& glyph, GlyphPictureKind kind,
                                                      GlyphLayout layout) const {
  const Frame frame = FrameOf(glyph, layout);
  const float strokeWidth = font_.metrics.strokeWidth;
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->texture = GlyphTexture(glyph, frame.origin, frame.size, kind, strokeWidth, kTexelsPerFontUnit);
  // The rect and pivot are in logical pixels, not texels; texelsPerPixel links the two, so a
  // sharper texture needs no change to either.
  sprite->rect = {0.0f, 0.0f, frame.size * kLogicalPixelsPerFontUnit};
  sprite->pivot = (frame.pivot - frame.origin) * kLogicalPixelsPerFontUnit;
  sprite->pixelsPerUnit = kPixelsPerUnit;
  sprite->texelsPerPixel = static_cast<float>(kTexelsPerLogicalPixel);
  // Captures the glyph and frame by value, so a sharper copy can be made without this object. The
  // factor turns the requested texels per logical pixel into texels per font unit.
  sprite->rasterise = [glyph, origin = frame.origin, size = frame.size, kind,
                       strokeWidth](float texelsPerPixel) {
    return GlyphTexture(glyph, origin, size, kind, strokeWidth, texelsPerPixel * kLogicalPixelsPerFontUnit);
  };
  // Holds the longer side to kMaxTexels: a frame 256 logical pixels long may go up to 4096 / 256 =
  // 16 texels per pixel.
  sprite->maxTexelsPerPixel = kMaxTexels / (std::max(frame.size.x, frame.size.y) * kLogicalPixelsPerFontUnit);
  sprite->name = std::string("glyph ") + glyph.character;
  return sprite;
}

}  // namespace penny
