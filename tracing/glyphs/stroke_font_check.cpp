/*
 * Measures a font against the rules for its metrics, characters, strokes and points, and collects
 * each breach as a FontProblem, going on wherever later checks still make sense. The metrics come
 * first because they decide metricsOk_, which the box test on every point depends on; then come
 * the missing characters, then the glyphs in file order. Findings pass through Add, which puts the
 * glyph and stroke in front of the text. The font is only read, and the checker holds references
 * to it, so it must not outlive the font.
 */
#include "tracing/glyphs/stroke_font_check.h"

#include <cmath>
#include <sstream>

#include <glm/geometric.hpp>

namespace penny {

namespace {

// Closer than this, two control points are one: the tracer would put two stars on one spot.
constexpr float kSamePlace = 0.01f;

bool Finite(const glm::vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

std::string Coordinates(const glm::vec2& v) {
  std::ostringstream out;
  out << "(" << v.x << ", " << v.y << ")";
  return out.str();
}

class FontChecker {
 public:
  explicit FontChecker(const StrokeFont& font) : font_(font), m_(font.metrics) {}

  std::vector<FontProblem> Run() {
    CheckMetrics();
    // These 62 characters must be there; others may be, and the loop below checks them just the
    // same.
    for (char c : RequiredCharacters())
      if (font_.Find(c) == nullptr) Add(FontProblemKind::MissingGlyph, c, -1, "missing");
    for (std::size_t g = 0; g < font_.glyphs.size(); ++g) {
      const Glyph& glyph = font_.glyphs[g];
      // Only earlier glyphs are compared, so the first of a kind is not reported and three copies
      // give two problems. The break keeps it to one report per copy.
      for (std::size_t earlier = 0; earlier < g; ++earlier)
        if (font_.glyphs[earlier].character == glyph.character) {
          Add(FontProblemKind::DuplicateGlyph, glyph.character, -1, "given more than once");
          break;
        }
      CheckGlyph(glyph);
    }
    // A member is not moved out by a plain return, so the move is spelled out. It empties the
    // checker, which serves for one run.
    return std::move(problems_);
  }

 private:
  static std::string RequiredCharacters() {
    std::string all;
    for (char c = 'A'; c <= 'Z'; ++c) all += c;
    for (char c = 'a'; c <= 'z'; ++c) all += c;
    for (char c = '0'; c <= '9'; ++c) all += c;
    return all;
  }

  // The struct's default values show the order: -250 <= -210 < 0 < 470 <= 700 <= 700 <= 750, the
  // last being -250 + 1000.
  void CheckMetrics() {
    const float values[] = {m_.unitsPerEm, m_.emBottom, m_.descender,   m_.xHeight,
                            m_.capHeight,  m_.ascender, m_.strokeWidth, m_.sideBearing};
    // Stays false on the early return too, so the box test is skipped when a metric is not finite.
    metricsOk_ = false;
    for (float v : values)
      if (!std::isfinite(v)) {
        Add(FontProblemKind::BadMetrics, '\0', -1, "metrics: a value is not finite");
        return;
      }
    // Bottom to top: the em box holds the descenders and the ascenders, small letters stay below
    // capitals.
    if (!(m_.unitsPerEm > 0.0f && m_.emBottom <= m_.descender && m_.descender < 0.0f && 0.0f < m_.xHeight &&
          m_.xHeight <= m_.capHeight && m_.capHeight <= m_.ascender && m_.ascender <= m_.emTop()))
      Add(FontProblemKind::BadMetrics, '\0', -1,
          "metrics: expected emBottom <= descender < 0 < xHeight <= capHeight <= ascender <= emBottom + "
          "unitsPerEm");
    else
      metricsOk_ = true;
    // Reported apart from the order above and without touching metricsOk_, since neither value
    // shapes the em box.
    if (!(m_.strokeWidth > 0.0f) || m_.sideBearing < 0.0f)
      Add(FontProblemKind::BadMetrics, '\0', -1,
          "metrics: strokeWidth must be positive, sideBearing not negative");
  }

  void CheckGlyph(const Glyph& glyph) {
    const char c = glyph.character;
    const bool advanceOk = std::isfinite(glyph.advance) && glyph.advance > 0.0f;
    if (!advanceOk) Add(FontProblemKind::BadAdvance, c, -1, "advance width is not positive");
    if (glyph.strokes.empty()) Add(FontProblemKind::NoStrokes, c, -1, "has no stroke and no dot");
    for (std::size_t s = 0; s < glyph.strokes.size(); ++s) {
      const GlyphStroke& stroke = glyph.strokes[s];
      const int si = static_cast<int>(s);
      // The list itself must be in stroke order: Index 1 followed by Index 0 gives two problems,
      // even though both numbers are present.
      if (stroke.Index != si)
        Add(FontProblemKind::BadIndex, c, si,
            "has Index " + std::to_string(stroke.Index) + " where the stroke order needs " +
                std::to_string(s));
      if (stroke.isDot) {
        if (!stroke.ControlPoints.empty())
          Add(FontProblemKind::DotWithHandles, c, si, "is a dot but carries control points");
        CheckPlace(glyph, si, "the dot", stroke.position, advanceOk);
        // A dot has just the one place to check; control points it wrongly carries are reported as
        // such above, and their coordinates are not looked at.
        continue;
      }
      if (stroke.ControlPoints.size() < 2)
        Add(FontProblemKind::TooFewPoints, c, si,
            "has " + std::to_string(stroke.ControlPoints.size()) +
                " control points; a stroke needs 2 or more");
      for (std::size_t p = 0; p < stroke.ControlPoints.size(); ++p) {
        const StrokeControlPoint& cp = stroke.ControlPoints[p];
        const std::string at = "control point " + std::to_string(p);
        CheckPlace(glyph, si, at, cp.position, advanceOk);
        CheckPlace(glyph, si, at + " handleLeft", cp.handleLeft, advanceOk);
        CheckPlace(glyph, si, at + " handleRight", cp.handleRight, advanceOk);
        // Only neighbours are compared, so a closed stroke may end on the point where it began.
        if (p > 0 && Finite(cp.position) && Finite(stroke.ControlPoints[p - 1].position) &&
            glm::distance(cp.position, stroke.ControlPoints[p - 1].position) < kSamePlace)
          Add(FontProblemKind::RepeatedPoint, c, si,
              at + " repeats the one before it at " + Coordinates(cp.position) +
                  ": a section of zero length");
      }
    }
  }

  // The handles count too: a cubic stays within the hull of its points and handles, so a glyph whose
  // handles are inside its box cannot stray out of it.
  void CheckPlace(const Glyph& glyph, int stroke, const std::string& what, const glm::vec2& v,
                  bool advanceOk) {
    // Comes first because comparisons with NaN are false, which would let such a point pass the
    // box test. It is reported even when the metrics are bad.
    if (!Finite(v)) {
      Add(FontProblemKind::NotFinite, glyph.character, stroke, what + " is not a finite number");
      return;
    }
    // Without a sound em box every point would be reported; the metrics problem says it all.
    if (!metricsOk_) return;
    // The edges count as inside. With the default metrics and an advance of 600, x runs from 0 to
    // 600 and y from -250 to 750, so (610, 100) is outside. A bad advance drops only the test on
    // x.
    const bool outside =
        v.y < m_.emBottom || v.y > m_.emTop() || (advanceOk && (v.x < 0.0f || v.x > glyph.advance));
    if (outside)
      Add(FontProblemKind::OutsideBox, glyph.character, stroke,
          what + " at " + Coordinates(v) + " is outside the em box");
  }

  // '\0' and -1 leave out their part of the prefix, so metrics problems have none and glyph
  // problems name no stroke.
  void Add(FontProblemKind kind, char glyph, int stroke, const std::string& text) {
    std::string line;
    if (glyph != '\0') line = std::string("glyph \"") + glyph + "\": ";
    if (stroke >= 0) line += "stroke " + std::to_string(stroke) + ": ";
    problems_.push_back({kind, glyph, stroke, line + text});
  }

  const StrokeFont& font_;
  const StrokeFontMetrics& m_;
  bool metricsOk_ = false;
  std::vector<FontProblem> problems_;
};

}  // namespace

std::vector<FontProblem> CheckStrokeFont(const StrokeFont& font) { return FontChecker(font).Run(); }

}  // namespace penny
