/*
 * Turns the stroke font's JSON text into a StrokeFont and evaluates its strokes as cubic curves.
 * LoadStrokeFont reads the file into a string; ParseStrokeFont parses it while watching for
 * repeated keys, then has a single FontReader walk the tree and fill the font. A reader step that
 * meets a problem returns false and its callers pass that up at once, so a failed load hands back
 * a default font and a message, not a half-read one. The JSON type is the ordered one, which keeps
 * the glyphs in file order. The two curve functions need no loader state, only the strokes they
 * are given.
 */
#include "tracing/glyphs/stroke_font.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace penny {

namespace {

using json = nlohmann::ordered_json;

// Walks the parsed file; the first problem wins and names where it was found.
class FontReader {
 public:
  explicit FontReader(std::string fileName) : file_(std::move(fileName)) {}

  // Metrics are read before any glyph, so their messages carry no glyph name. On failure `font`
  // may be partly filled; the caller throws it away.
  bool Read(const json& root, StrokeFont& font) {
    if (!root.is_object()) return Fail("", "expected a JSON object at the top");
    if (!OnlyKeys(root, "", {"metrics", "glyphs"})) return false;
    const auto metrics = root.find("metrics");
    if (metrics == root.end()) return Fail("", "missing \"metrics\"");
    if (!ReadMetrics(*metrics, font.metrics)) return false;
    const auto glyphs = root.find("glyphs");
    if (glyphs == root.end()) return Fail("", "missing \"glyphs\"");
    if (!glyphs->is_object()) return Fail("glyphs", "expected an object keyed by character");
    for (const auto& [key, value] : glyphs->items()) {
      // Set before the key is checked, so a bad key is itself named in the message.
      glyph_ = key;
      // The range leaves out the space and the control characters. A character outside ASCII takes
      // two or more bytes in UTF-8, so the length test turns it away.
      if (key.size() != 1 || key[0] < '!' || key[0] > '~')
        return Fail("", "a glyph is named by one printable ASCII character");
      Glyph glyph;
      glyph.character = key[0];
      if (!ReadGlyph(value, glyph)) return false;
      font.glyphs.push_back(std::move(glyph));
    }
    return true;
  }

  const std::string& error() const { return error_; }

 private:
  bool ReadMetrics(const json& value, StrokeFontMetrics& m) {
    if (!value.is_object()) return Fail("metrics", "expected an object");
    // One table serves both the unknown-key test and the reading, so a new metric is added here
    // once. Each entry is required: a missing key fails the load instead of leaving the struct's
    // default in place.
    const std::initializer_list<std::pair<const char*, float*>> fields = {
        {"unitsPerEm", &m.unitsPerEm},   {"emBottom", &m.emBottom},      {"descender", &m.descender},
        {"xHeight", &m.xHeight},         {"capHeight", &m.capHeight},    {"ascender", &m.ascender},
        {"strokeWidth", &m.strokeWidth}, {"sideBearing", &m.sideBearing}};
    for (const auto& [key, ignored] : value.items()) {
      const bool known = std::any_of(fields.begin(), fields.end(),
                                     [&name = key](const auto& field) { return name == field.first; });
      if (!known) return Fail("metrics", "unknown key \"" + key + "\"");
    }
    for (const auto& [name, target] : fields)
      if (!Number(value, name, "metrics." + std::string(name), *target)) return false;
    return true;
  }

  bool ReadGlyph(const json& value, Glyph& glyph) {
    if (!value.is_object()) return Fail("", "expected an object");
    if (!OnlyKeys(value, "", {"advance", "strokes"})) return false;
    if (!Number(value, "advance", "advance", glyph.advance)) return false;
    const auto strokes = value.find("strokes");
    if (strokes == value.end()) return Fail("", "missing \"strokes\"");
    if (!strokes->is_array()) return Fail("strokes", "expected an array");
    // Strokes stay in the order of the array; Index is stored but not used to sort them.
    for (std::size_t i = 0; i < strokes->size(); ++i) {
      GlyphStroke stroke;
      if (!ReadStroke((*strokes)[i], "strokes[" + std::to_string(i) + "]", stroke)) return false;
      glyph.strokes.push_back(std::move(stroke));
    }
    return true;
  }

  bool ReadStroke(const json& value, const std::string& where, GlyphStroke& stroke) {
    if (!value.is_object()) return Fail(where, "expected an object");
    if (!OnlyKeys(value, where, {"Index", "isDot", "position", "ControlPoints"})) return false;
    const auto index = value.find("Index");
    if (index == value.end()) return Fail(where, "missing \"Index\"");
    if (!index->is_number_integer()) return Fail(where + ".Index", "expected a whole number");
    constexpr std::int64_t kLow = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kHigh = std::numeric_limits<std::int32_t>::max();
    // An unsigned value is compared as unsigned first, because one beyond the signed 64-bit range
    // would wrap when read as signed: 18446744073709551615 would come out as -1 and pass. The cast
    // below relies on this test.
    if ((index->is_number_unsigned() && index->get<std::uint64_t>() > static_cast<std::uint64_t>(kHigh)) ||
        (!index->is_number_unsigned() &&
         (index->get<std::int64_t>() < kLow || index->get<std::int64_t>() > kHigh)))
      return Fail(where + ".Index", "out of range");
    stroke.Index = static_cast<std::int32_t>(index->get<std::int64_t>());

    const auto isDot = value.find("isDot");
    if (isDot == value.end()) return Fail(where, "missing \"isDot\"");
    if (!isDot->is_boolean()) return Fail(where + ".isDot", "expected true or false");
    stroke.isDot = isDot->get<bool>();

    if (stroke.isDot) {
      if (!Vec2(value, "position", where + ".position", stroke.position)) return false;
    } else if (value.contains("position")) {
      return Fail(where + ".position", "only a dot has a position; a stroke has ControlPoints");
    }
    // A dot that carries control points is read as it is, for the font check to report.
    const auto points = value.find("ControlPoints");
    // Only a dot may leave the control points out. An empty array passes for a stroke too, since
    // the number of points is not judged here.
    if (points == value.end()) {
      if (stroke.isDot) return true;
      return Fail(where, "missing \"ControlPoints\"");
    }
    if (!points->is_array()) return Fail(where + ".ControlPoints", "expected an array");
    for (std::size_t i = 0; i < points->size(); ++i) {
      // The path grows with the depth: the third point's left handle in the first stroke is
      // reported as strokes[0].ControlPoints[2].handleLeft.
      const std::string at = where + ".ControlPoints[" + std::to_string(i) + "]";
      const json& point = (*points)[i];
      if (!point.is_object()) return Fail(at, "expected an object");
      if (!OnlyKeys(point, at, {"position", "handleLeft", "handleRight"})) return false;
      StrokeControlPoint cp;
      if (!Vec2(point, "position", at + ".position", cp.position) ||
          !Vec2(point, "handleLeft", at + ".handleLeft", cp.handleLeft) ||
          !Vec2(point, "handleRight", at + ".handleRight", cp.handleRight))
        return false;
      stroke.ControlPoints.push_back(cp);
    }
    return true;
  }

  // Called before the fields of an object are read, so a misspelt key is reported as unknown
  // rather than as the right key missing.
  bool OnlyKeys(const json& object, const std::string& where, std::initializer_list<const char*> keys) {
    for (const auto& [key, ignored] : object.items())
      if (std::none_of(keys.begin(), keys.end(), [&name = key](const char* k) { return name == k; }))
        return Fail(where, "unknown key \"" + key + "\"");
    return true;
  }

  bool Number(const json& object, const char* key, const std::string& where, float& out) {
    const auto it = object.find(key);
    if (it == object.end()) return Fail(where, "missing");
    if (!it->is_number()) return Fail(where, "expected a number");
    return ToFloat(*it, where, out);
  }

  bool Vec2(const json& object, const char* key, const std::string& where, glm::vec2& out) {
    const auto it = object.find(key);
    if (it == object.end()) return Fail(where, "missing");
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
      return Fail(where, "expected [x, y]");
    return ToFloat((*it)[0], where, out.x) && ToFloat((*it)[1], where, out.y);
  }

  // A value beyond float range would not survive the conversion.
  bool ToFloat(const json& number, const std::string& where, float& out) {
    // The range is tested on the double, as converting a value too big for a float is undefined:
    // 1e39 is refused. Lost precision is accepted.
    const double wide = number.get<double>();
    if (!std::isfinite(wide) || std::fabs(wide) > std::numeric_limits<float>::max())
      return Fail(where, "number out of range");
    out = static_cast<float>(wide);
    return true;
  }

  // Returns false in every case, so a caller can report and leave in one statement. A full message
  // reads like: stroke_font.json: glyph "A": strokes[0].Index: out of range.
  bool Fail(const std::string& field, const std::string& problem) {
    if (!error_.empty()) return false;
    error_ = file_ + ":";
    if (!glyph_.empty()) error_ += " glyph \"" + glyph_ + "\":";
    if (!field.empty()) error_ += " " + field + ":";
    error_ += " " + problem;
    return false;
  }

  std::string file_;
  // Empty until the first glyph is reached; Fail then leaves the glyph part out.
  std::string glyph_;
  std::string error_;
};

}  // namespace

// Searches from the front, so the first of two equal characters wins. The pointer leads into
// `glyphs` and is good only while that vector is neither changed nor destroyed.
const Glyph* StrokeFont::Find(char character) const {
  for (const Glyph& glyph : glyphs)
    if (glyph.character == character) return &glyph;
  return nullptr;
}

std::string DefaultStrokeFontPath() { return std::string(PENNY_CONTENT_DIR) + "/glyphs/stroke_font.json"; }

StrokeFontLoad LoadStrokeFont(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {{}, path + ": cannot be opened"};
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file is not caught here: it gives empty text, which the parser then reports as
  // malformed.
  if (in.bad()) return {{}, path + ": cannot be read"};
  return ParseStrokeFont(text.str(), path);
}

StrokeFontLoad ParseStrokeFont(const std::string& text, const std::string& fileName) {
  json root;
  // The parser keeps only one of two equal keys; a glyph pasted twice would hide an edit, so it is
  // an error here.
  std::vector<std::set<std::string>> keys;
  std::string repeated;
  // `keys` is a stack with one set of names per object still open, so equal names clash only
  // within the same object: {"a": {"a": 1}} is accepted, {"a": 1, "a": 2} is not. The first
  // repeated name is kept for the message.
  const json::parser_callback_t watchKeys = [&keys, &repeated](int, json::parse_event_t event, json& parsed) {
    if (event == json::parse_event_t::object_start) {
      keys.emplace_back();
    } else if (event == json::parse_event_t::object_end) {
      keys.pop_back();
    } else if (event == json::parse_event_t::key && !keys.empty() &&
               !keys.back().insert(parsed.get<std::string>()).second && repeated.empty()) {
      repeated = parsed.get<std::string>();
    }
    // True tells the parser to keep the value; the callback only watches. Parsing goes on after a
    // repeat, so malformed text later in the file is reported in its place.
    return true;
  };
  // The library reports a malformed file only by exception; it stops here as an error value.
  try {
    root = json::parse(text, watchKeys);
  } catch (const json::exception& e) {
    const std::string what = e.what();
    // The library's messages start with a bracketed exception name and number; the text after the
    // bracket is what helps a reader of the log.
    const std::size_t tag = what.find("] ");
    return {{}, fileName + ": malformed JSON: " + (tag == std::string::npos ? what : what.substr(tag + 2))};
  }
  if (!repeated.empty()) return {{}, fileName + ": key \"" + repeated + "\" given twice in one object"};
  StrokeFontLoad result;
  FontReader reader(fileName);
  if (!reader.Read(root, result.font)) return {{}, reader.error()};
  return result;
}

// The Bernstein form of a cubic: at t = 0.5 the four weights are 1/8, 3/8, 3/8 and 1/8, and at 0
// and 1 the curve is exactly on the two control points. The left handle of `from` and the right
// handle of `to` play no part.
glm::vec2 StrokeSectionPoint(const StrokeControlPoint& from, const StrokeControlPoint& to, float t) {
  const float u = 1.0f - t;
  return u * u * u * from.position + 3.0f * u * u * t * from.handleRight + 3.0f * u * t * t * to.handleLeft +
         t * t * t * to.position;
}

std::vector<glm::vec2> StrokePolyline(const GlyphStroke& stroke, int resolution) {
  if (stroke.isDot) return {stroke.position};
  const std::vector<StrokeControlPoint>& cps = stroke.ControlPoints;
  if (cps.empty()) return {};
  // A resolution of 0 or less counts as 1, which joins the control points by straight lines.
  const int r = std::max(1, resolution);
  std::vector<glm::vec2> points;
  // The early return for an empty list matters here: size() - 1 would wrap around. Three control
  // points at resolution 10 need 2 * 10 + 1 = 21 places.
  points.reserve((cps.size() - 1) * static_cast<std::size_t>(r) + 1);
  // Each section stops one step short of its end, as that point is the next section's k = 0; a
  // joint therefore appears once. With a single control point the loop does not run.
  for (std::size_t s = 0; s + 1 < cps.size(); ++s)
    for (int k = 0; k < r; ++k)
      points.push_back(StrokeSectionPoint(cps[s], cps[s + 1], static_cast<float>(k) / static_cast<float>(r)));
  points.push_back(cps.back().position);
  return points;
}

}  // namespace penny
