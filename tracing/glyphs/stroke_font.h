#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace penny {

// The app's own stroke font: every letter picture and every guide path is drawn from it, so the path
// always runs down the middle of the painted letter. Units are font units, y up, baseline at 0.
// content/glyphs/README.md describes the file.

// One control point of a stroke. The handles are absolute positions in the same space as the point,
// as a SimpleBezierCurveControlPoint takes them.
struct StrokeControlPoint {
  glm::vec2 position{0.0f};
  glm::vec2 handleLeft{0.0f};
  glm::vec2 handleRight{0.0f};
};

// One stroke or dot of a glyph. A stroke is a chain of cubic sections through its ControlPoints; a
// dot is one press at `position` and has no ControlPoints.
struct GlyphStroke {
  std::int32_t Index = 0;  // place in the stroke order, from 0
  bool isDot = false;
  glm::vec2 position{0.0f};
  std::vector<StrokeControlPoint> ControlPoints;
};

struct Glyph {
  char character = '\0';
  float advance = 0.0f;              // width of the glyph's box; its strokes lie within [0, advance]
  std::vector<GlyphStroke> strokes;  // in stroke order
};

// The em box of every glyph spans [emBottom, emBottom + unitsPerEm] vertically.
struct StrokeFontMetrics {
  float unitsPerEm = 1000.0f;
  float emBottom = -250.0f;
  float descender = -210.0f;
  float xHeight = 470.0f;
  float capHeight = 700.0f;
  float ascender = 700.0f;
  float strokeWidth = 80.0f;  // the pen the letters are designed for
  float sideBearing = 90.0f;  // from a glyph's box edge to its nearest centreline point

  float emTop() const { return emBottom + unitsPerEm; }
};

struct StrokeFont {
  StrokeFontMetrics metrics;
  std::vector<Glyph> glyphs;  // in file order

  // Null when the font has no such glyph.
  const Glyph* Find(char character) const;
};

struct StrokeFontLoad {
  StrokeFont font;
  std::string error;  // empty on success; otherwise names the file, the glyph and the field

  explicit operator bool() const { return error.empty(); }
};

// content/glyphs/stroke_font.json in the content folder the app was built with.
std::string DefaultStrokeFontPath();

// Reads the font's structure; whether it is a good font is CheckStrokeFont's business. Never throws.
StrokeFontLoad LoadStrokeFont(const std::string& path);
// The same from text already read; `fileName` only labels the messages.
StrokeFontLoad ParseStrokeFont(const std::string& text, const std::string& fileName);

// A cubic section of a stroke at t in [0, 1]: from `from`, leaving by its right handle, arriving at
// `to` by its left handle.
glm::vec2 StrokeSectionPoint(const StrokeControlPoint& from, const StrokeControlPoint& to, float t);

// The stroke as a polyline for drawing, `resolution` points per section (at least 1) and one more
// on the last control point, laid out as a SimpleBezierCurve flattens it. A dot gives its position.
std::vector<glm::vec2> StrokePolyline(const GlyphStroke& stroke, int resolution);

}  // namespace penny
