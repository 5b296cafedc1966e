/*
 * Lays a stroke font out as a grid of glyph cells with lines of specimen words below, all painted
 * into one Canvas that is returned by value. DrawProofSheet fixes a single scale and the canvas
 * size first, then draws each cell's rules before its glyph, and the words last. A Placement
 * carries font units (y up) to pixels (y down), and strokes are flattened to polylines before they
 * are drawn. Later shapes cover earlier ones, so the drawing order is part of the result.
 * Characters without a glyph are skipped both in measuring and in drawing.
 */
#include "tools/glyph_proof/proof_sheet.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace penny::proof {

namespace {

// Passed to StrokePolyline for glyphs and specimen words; the small digits in the badges make do
// with 8.
constexpr int kResolution = 16;

const glm::vec3 kPaper(1.0f, 0.973f, 0.906f);  // cream
const glm::vec3 kRule(0.56f, 0.83f, 1.0f);     // sky
const glm::vec3 kBoxEdge(0.87f, 0.85f, 0.80f);
const glm::vec3 kNavy(0.114f, 0.208f, 0.341f);
const glm::vec3 kWhite(1.0f);
// Coral, deep sky, leaf, purple, orange: stroke 1, 2, 3, …
const glm::vec3 kStrokeColours[] = {{1.0f, 0.435f, 0.349f},
                                    {0.294f, 0.639f, 0.890f},
                                    {0.231f, 0.698f, 0.451f},
                                    {0.608f, 0.365f, 0.898f},
                                    {1.0f, 0.624f, 0.110f}};

// The double remainder keeps the subscript in range for a negative index too: with five colours, 5
// gives 0 and -1 gives (-1 + 5) % 5 = 4.
glm::vec3 StrokeColour(int index) {
  constexpr int count = static_cast<int>(std::size(kStrokeColours));
  return kStrokeColours[((index % count) + count) % count];
}

// Scaling the channels alike keeps the hue, so a stroke's arrowhead, start marker and badge still
// match it while standing out against it.
glm::vec3 Darker(const glm::vec3& c) { return c * 0.62f; }

// Places one glyph's font units on the sheet.
struct Placement {
  glm::vec2 origin;  // pixel of the glyph's (0, 0)
  float scale;       // pixels per font unit

  // The y term is subtracted because font y grows upwards and canvas y downwards. With origin (10,
  // 100) and scale 2, the point (3, 5) lands on (16, 90).
  glm::vec2 operator()(const glm::vec2& p) const { return {origin.x + p.x * scale, origin.y - p.y * scale}; }
};

// The point `distance` pixels along a polyline and the direction of travel there.
void AlongPath(const std::vector<glm::vec2>& path, float distance, glm::vec2& point, glm::vec2& direction) {
  // The path needs at least one point. These starting values are also the answer for a single
  // point or a path of no length, so direction is a unit vector in every case.
  point = path.front();
  direction = glm::vec2(1.0f, 0.0f);
  float walked = 0.0f;
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    const float length = glm::distance(path[i], path[i + 1]);
    // A repeated point has no direction, and dividing by its zero length would spoil the result.
    if (length <= 0.0f) continue;
    direction = (path[i + 1] - path[i]) / length;
    if (walked + length >= distance) {
      // On the path (0,0), (10,0), (10,10) with distance 14, the first segment leaves walked at
      // 10, and the second gives (10, 4) heading (0, 1).
      point = path[i] + direction * (distance - walked);
      return;
    }
    walked += length;
    // Keeps the end of the last segment walked, so a distance beyond the path's length stops at
    // its last point with the final direction.
    point = path[i + 1];
  }
}

// Writing the test as i + 1 < size() keeps an empty path from wrapping the unsigned count; it and
// a single point both give 0.
float PathLength(const std::vector<glm::vec2>& path) {
  float total = 0.0f;
  for (std::size_t i = 0; i + 1 < path.size(); ++i) total += glm::distance(path[i], path[i + 1]);
  return total;
}

// A number written with the font's own digits, centred on `centre`, `height` pixels tall.
void DrawNumber(Canvas& canvas, const StrokeFont& font, int number, const glm::vec2& centre, float height,
                const glm::vec3& colour) {
  const std::string digits = std::to_string(number);
  // Makes a capital's height come out as `height` pixels, taking digits to be as tall as capitals.
  const float scale = height / font.metrics.capHeight;
  float width = 0.0f;
  for (char d : digits)
    if (const Glyph* glyph = font.Find(d)) width += glyph->advance - 2.0f * font.metrics.sideBearing;
  // The width counts each digit without its two side bearings, plus one bearing between
  // neighbours. Two digits of advance 10 with bearing 1 make 8 + 8 + 1 = 17, which agrees with the
  // step of 10 - 1 = 9 taken in the drawing loop.
  width += font.metrics.sideBearing * static_cast<float>(digits.size() - 1);
  float x = centre.x - width * scale * 0.5f;
  for (char d : digits) {
    const Glyph* glyph = font.Find(d);
    if (glyph == nullptr) continue;
    // The box starts one bearing left of x, so that the ink starts at x. The baseline lies half a
    // capital's height below the centre, which is an addition because y runs down.
    const Placement place{
        {x - font.metrics.sideBearing * scale, centre.y + font.metrics.capHeight * 0.5f * scale}, scale};
    for (const GlyphStroke& stroke : glyph->strokes) {
      std::vector<glm::vec2> path = StrokePolyline(stroke, 8);
      // The floor of 1.4 pixels keeps digits legible on small badges.
      for (glm::vec2& p : path) p = place(p);
      canvas.Polyline(path, std::max(1.4f, height * 0.16f), colour);
    }
    x += (glyph->advance - font.metrics.sideBearing) * scale;
  }
}

void DrawRules(Canvas& canvas, const StrokeFontMetrics& m, const Placement& place, float advance, int cellX,
               int cellWidth) {
  // Rules stop 4 pixels short of the cell's sides, so those of neighbouring cells do not run
  // together. Only the y of the placed point is used.
  const auto rule = [&](float y, float opacity, float width) {
    const float py = place({0.0f, y}).y;
    canvas.Polyline({{static_cast<float>(cellX + 4), py}, {static_cast<float>(cellX + cellWidth - 4), py}},
                    width, kRule, opacity);
  };
  rule(m.capHeight, 0.55f, 1.0f);
  // Two translucent rules on the same height would add up to a darker one.
  if (m.ascender != m.capHeight) rule(m.ascender, 0.35f, 1.0f);
  rule(m.xHeight, 0.55f, 1.0f);
  rule(0.0f, 0.9f, 1.6f);
  rule(m.descender, 0.35f, 1.0f);
  // The glyph's box, to judge its side bearings.
  for (float x : {0.0f, advance})
    canvas.Polyline({place({x, m.emBottom}), place({x, m.emTop()})}, 1.0f, kBoxEdge);
}

// In pixels with y down, so low is the top left corner and high the bottom right.
struct Rect {
  glm::vec2 low, high;
};

// The path must not be empty. Starting from its first point makes a dot's one-point path work,
// since the loop then has no segment to measure.
float DistanceToPath(const glm::vec2& p, const std::vector<glm::vec2>& path) {
  float best = glm::distance(p, path.front());
  for (std::size_t i = 0; i + 1 < path.size(); ++i)
    best = std::min(best, DistanceToSegment(p, path[i], path[i + 1]));
  return best;
}

// Where a stroke number goes: `distance` from `start`, as near to the direction `back` as keeps it
// clear of the other numbers, the strokes and the cell's edge.
glm::vec2 FreePlace(const glm::vec2& start, const glm::vec2& back, float distance, float radius, float pen,
                    const std::vector<std::vector<glm::vec2>>& paths, const std::vector<glm::vec2>& taken,
                    const Rect& cell) {
  glm::vec2 best = start + back * distance;
  int bestCost = std::numeric_limits<int>::max();
  // The turns fan out from `back` on alternating sides: 0, -35, 35, -70, 70 and so on to -175 and
  // 175 degrees, so smaller turns are tried first.
  for (int step = 0; step < 11; ++step) {
    const float turn =
        glm::radians(35.0f * static_cast<float>((step + 1) / 2) * (step % 2 == 0 ? 1.0f : -1.0f));
    const glm::vec2 dir(back.x * std::cos(turn) - back.y * std::sin(turn),
                        back.x * std::sin(turn) + back.y * std::cos(turn));
    const glm::vec2 c = start + dir * distance;
    // Overlapping another number costs 4 each, leaving the cell 3, and touching a stroke 1 each.
    // In a crowded glyph a number therefore lies over a stroke or two before it leaves the cell or
    // covers another number.
    int cost = 0;
    for (const glm::vec2& other : taken)
      if (glm::distance(c, other) < 2.1f * radius) cost += 4;
    for (const std::vector<glm::vec2>& path : paths)
      if (!path.empty() && DistanceToPath(c, path) < radius + 0.5f * pen) cost += 1;
    if (c.x - radius < cell.low.x || c.y - radius < cell.low.y || c.x + radius > cell.high.x ||
        c.y + radius > cell.high.y)
      cost += 3;
    // The strict comparison keeps the earlier place on a tie, which is the one turned less from
    // `back`.
    if (cost < bestCost) {
      best = c;
      bestCost = cost;
    }
    // No later place can cost less than nothing.
    if (cost == 0) break;
  }
  return best;
}

void DrawGlyph(Canvas& canvas, const StrokeFont& font, const Glyph& glyph, const Placement& place,
               const Rect& cell) {
  const float pen = font.metrics.strokeWidth * place.scale;
  // Stays parallel to glyph.strokes, so the loops below use one subscript for both. All strokes
  // are flattened before any drawing because placing a number needs every path.
  std::vector<std::vector<glm::vec2>> paths;
  for (const GlyphStroke& stroke : glyph.strokes) {
    std::vector<glm::vec2> path = StrokePolyline(stroke, kResolution);
    for (glm::vec2& p : path) p = place(p);
    paths.push_back(std::move(path));
  }
  for (std::size_t s = 0; s < paths.size(); ++s) {
    const glm::vec3 colour = StrokeColour(glyph.strokes[s].Index);
    if (glyph.strokes[s].isDot)
      canvas.Disc(paths[s].front(), pen * 0.6f, colour, 0.85f);
    else
      canvas.Polyline(paths[s], pen, colour, 0.8f);
  }
  for (const GlyphStroke& stroke : glyph.strokes)
    for (const StrokeControlPoint& cp : stroke.ControlPoints) canvas.Disc(place(cp.position), 1.9f, kNavy);
  // Arrowheads a little way in, so that the start marker does not hide them.
  for (std::size_t s = 0; s < paths.size(); ++s) {
    // A dot or a single point has no direction of travel for an arrowhead to show.
    if (glyph.strokes[s].isDot || paths[s].size() < 2) continue;
    // The tip sits half a pen beyond this. With a pen of 10 pixels, a stroke 100 long has its tip
    // at 24 + 5 = 29; one only 30 long is held to half its length and has it at 15 + 5 = 20.
    const float at = std::min(2.4f * pen, 0.5f * PathLength(paths[s]));
    glm::vec2 tip, direction;
    AlongPath(paths[s], at + 0.5f * pen, tip, direction);
    const glm::vec2 side(-direction.y, direction.x);
    // Long and narrow, so that it cannot be read the other way round.
    const glm::vec2 back = tip - direction * (1.0f * pen);
    canvas.Triangle(tip, back + side * (0.3f * pen), back - side * (0.3f * pen),
                    Darker(StrokeColour(glyph.strokes[s].Index)));
  }
  // Start markers, and each stroke's number beside its start: behind it against the direction of
  // travel where that is free, else turned round to the nearest free place, so that numbers keep off
  // the strokes and off each other.
  const float badge = std::max(6.0f, 0.6f * pen);
  // Grows as numbers are placed, so each number avoids those of the strokes before it, and
  // changing the stroke order can move them.
  std::vector<glm::vec2> badges;
  for (std::size_t s = 0; s < paths.size(); ++s) {
    const GlyphStroke& stroke = glyph.strokes[s];
    const glm::vec3 dark = Darker(StrokeColour(stroke.Index));
    const glm::vec2 start = paths[s].front();
    glm::vec2 back(0.7071f, -0.7071f);  // a dot: its number to the upper right
    if (!stroke.isDot) {
      glm::vec2 ignored, direction;
      // Measured half a pen into the stroke, so a tiny first segment does not by itself settle
      // which way is back.
      AlongPath(paths[s], 0.5f * pen, ignored, direction);
      back = -direction;
      canvas.Disc(start, 0.38f * pen, dark);
    }
    // A distance of badge + 0.6 pen just exceeds the badge + 0.5 pen that FreePlace asks for, so
    // directly behind a straight stroke the number already clears its own ink.
    const glm::vec2 centre = FreePlace(start, back, badge + 0.6f * pen, badge, pen, paths, badges, cell);
    badges.push_back(centre);
    canvas.Disc(centre, badge, dark);
    // Index counts from zero, the printed numbers from one.
    DrawNumber(canvas, font, stroke.Index + 1, centre, badge * 1.15f, kWhite);
  }
}

// Letters abut box to box, as the pages compose words.
float DrawWord(Canvas& canvas, const StrokeFont& font, const std::string& word, const glm::vec2& origin,
               float scale) {
  float x = origin.x;
  for (char c : word) {
    const Glyph* glyph = font.Find(c);
    if (glyph == nullptr) continue;
    const Placement place{{x, origin.y}, scale};
    for (const GlyphStroke& stroke : glyph->strokes) {
      std::vector<glm::vec2> path = StrokePolyline(stroke, kResolution);
      for (glm::vec2& p : path) p = place(p);
      canvas.Polyline(path, font.metrics.strokeWidth * scale, kNavy);
    }
    x += glyph->advance * scale;
  }
  return x - origin.x;
}

// In font units. It must skip missing glyphs just as DrawWord does, or lines would wrap at widths
// other than those drawn.
float WordWidth(const StrokeFont& font, const std::string& word) {
  float width = 0.0f;
  for (char c : word)
    if (const Glyph* glyph = font.Find(c)) width += glyph->advance;
  return width;
}

}  // namespace

Canvas DrawProofSheet(const StrokeFont& font, const ProofLayout& layout) {
  const StrokeFontMetrics& m = font.metrics;
  std::vector<const Glyph*> glyphs;
  for (char c : layout.glyphs)
    if (const Glyph* glyph = font.Find(c)) glyphs.push_back(glyph);

  // At least one column and one row, even without glyphs, so the division below is defined and the
  // canvas keeps a size.
  const int columns = std::max(1, std::min(layout.columns, static_cast<int>(glyphs.size())));
  // Rounds up: 62 glyphs in 13 columns give (62 + 12) / 13 = 5 rows.
  const int rows = std::max(1, static_cast<int>((glyphs.size() + static_cast<std::size_t>(columns) - 1) /
                                                static_cast<std::size_t>(columns)));
  const int cellWidth = std::max(40, layout.cellWidth);
  const int cellHeight = cellWidth * 6 / 5;
  // Starting from half an em keeps a sheet of nothing but narrow letters from being scaled up to
  // fill its cells.
  float widest = m.unitsPerEm * 0.5f;
  for (const Glyph* glyph : glyphs) widest = std::max(widest, glyph->advance);
  // One scale for the whole sheet, so that sizes compare across cells.
  const float scale = std::min((static_cast<float>(cellWidth) - 12.0f) / widest,
                               static_cast<float>(cellHeight) / (m.unitsPerEm * 1.2f));

  // Specimen lines at about the size of a word on a page, wrapped to the sheet's width, half an em
  // between words.
  const float wordScale = scale * 0.6f;
  const float sheetWidth = static_cast<float>(columns * cellWidth);
  const float gap = 0.5f * m.unitsPerEm * wordScale;
  std::vector<std::vector<std::string>> lines;
  float lineWidth = 0.0f;
  for (const std::string& word : layout.specimens) {
    const float width = WordWidth(font, word) * wordScale;
    // lineWidth already ends in a gap and the extra one stands for the left margin, so a word that
    // fits ends at least two gaps before the right edge. A word too wide for any line still gets
    // one of its own.
    if (lines.empty() || lineWidth + gap + width > sheetWidth - 2.0f * gap) {
      lines.emplace_back();
      lineWidth = 0.0f;
    }
    lines.back().push_back(word);
    lineWidth += width + gap;
  }
  const int lineHeight = static_cast<int>(std::ceil(m.unitsPerEm * wordScale * 1.1f));

  Canvas canvas(columns * cellWidth, rows * cellHeight + static_cast<int>(lines.size()) * lineHeight, kPaper);
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const int cellX = static_cast<int>(i % static_cast<std::size_t>(columns)) * cellWidth;
    const int cellY = static_cast<int>(i / static_cast<std::size_t>(columns)) * cellHeight;
    // Each cell draws just its top and left edges; its neighbours supply the others, so shared
    // edges are not doubled.
    canvas.FillRect(cellX, cellY, cellWidth, 1, kBoxEdge);
    canvas.FillRect(cellX, cellY, 1, cellHeight, kBoxEdge);
    const Glyph& glyph = *glyphs[i];
    const float top =
        static_cast<float>(cellY) + (static_cast<float>(cellHeight) - m.unitsPerEm * scale) * 0.5f;
    // Centres the advance box across the cell and the em box down it. The origin is on the
    // baseline, emTop() below the top of the em.
    const Placement place{
        {static_cast<float>(cellX) + (static_cast<float>(cellWidth) - glyph.advance * scale) * 0.5f,
         top + m.emTop() * scale},
        scale};
    DrawRules(canvas, m, place, glyph.advance, cellX, cellWidth);
    const Rect cell{{static_cast<float>(cellX), static_cast<float>(cellY)},
                    {static_cast<float>(cellX + cellWidth), static_cast<float>(cellY + cellHeight)}};
    DrawGlyph(canvas, font, glyph, place, cell);
  }
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const float top =
        static_cast<float>(rows * cellHeight) + static_cast<float>(l) * static_cast<float>(lineHeight);
    const float baseline =
        top + (static_cast<float>(lineHeight) - m.unitsPerEm * wordScale) * 0.5f + m.emTop() * wordScale;
    // Drawn before the words, so that their ink lies over the line.
    canvas.Polyline({{gap * 0.5f, baseline}, {sheetWidth - gap * 0.5f, baseline}}, 1.6f, kRule, 0.9f);
    float x = gap;
    for (const std::string& word : lines[l])
      x += DrawWord(canvas, font, word, {x, baseline}, wordScale) + gap;
  }
  return canvas;
}

}  // namespace penny::proof
