/*
 * Scans SVG text for the two things wanted before it is rasterised: the picture's own size and the
 * first gradient whose coordinates are plain fractions. Both questions go through ForEachStartTag,
 * which skips what is not a start tag, has ReadStartTag split each one into attributes, and stops
 * once the visitor returns true. It is a light scan and builds no tree, so nesting is not tracked.
 * Tags and attributes are views into the caller's text, which must outlive the scan.
 */
#include "engine/assets/svg_text.h"

#include <array>
#include <charconv>
#include <span>
#include <vector>

namespace engine {
namespace {

struct Attribute {
  std::string_view name;
  std::string_view value;
};

struct StartTag {
  std::string_view name;
  std::vector<Attribute> attributes;

  // Names match exactly, letter case included; of a repeated attribute the first one counts.
  std::optional<std::string_view> Find(std::string_view attribute) const {
    for (const Attribute& a : attributes)
      if (a.name == attribute) return a.value;
    return std::nullopt;
  }
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Reads the start tag whose name begins at `pos`; false when the text breaks off inside it.
bool ReadStartTag(std::string_view text, std::size_t& pos, StartTag& tag) {
  const std::size_t nameStart = pos;
  while (pos < text.size() && !IsSpace(text[pos]) && text[pos] != '>' && text[pos] != '/') ++pos;
  tag.name = text.substr(nameStart, pos - nameStart);
  tag.attributes.clear();
  while (pos < text.size()) {
    const char c = text[pos];
    // A slash is passed over like a space, so a self-closing tag reads the same as an open one.
    if (IsSpace(c) || c == '/') {
      ++pos;
    } else if (c == '>') {
      ++pos;
      return true;
    } else {
      const std::size_t attrStart = pos;
      while (pos < text.size() && text[pos] != '=' && !IsSpace(text[pos]) && text[pos] != '>') ++pos;
      const std::string_view name = text.substr(attrStart, pos - attrStart);
      while (pos < text.size() && IsSpace(text[pos])) ++pos;
      // An attribute without a value is dropped and the scan goes on from here. The loop still
      // advances: either the name took a character or the equals sign is stepped over below.
      if (pos >= text.size() || text[pos] != '=') continue;  // not XML; the rasteriser will say so
      ++pos;
      while (pos < text.size() && IsSpace(text[pos])) ++pos;
      // An unquoted value is dropped too: in width=5 the 5 is next read as a name with no value.
      if (pos >= text.size() || (text[pos] != '"' && text[pos] != '\'')) continue;
      // Only the same kind of quote closes the value, so a '>' or the other quote inside it does
      // not end the tag.
      const std::size_t close = text.find(text[pos], pos + 1);
      if (close == std::string_view::npos) return false;
      tag.attributes.push_back({name, text.substr(pos + 1, close - pos - 1)});
      pos = close + 1;
    }
  }
  return false;
}

// Calls `visit(tag)` for each start tag in document order, past comments, declarations and
// character data, until it returns true.
template <class Visit>
void ForEachStartTag(std::string_view text, Visit visit) {
  // Tried in order, so "<!" must stay last: it is a prefix of the comment and CDATA openers, and
  // would end a comment at the first '>' inside it, letting a commented-out tag be read as real.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kSkipped{
      {{"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}, {"<!", ">"}}};
  std::size_t pos = 0;
  StartTag tag;
  while ((pos = text.find('<', pos)) != std::string_view::npos) {
    const std::string_view rest = text.substr(pos);
    bool skipped = false;
    for (const auto& [open, close] : kSkipped)
      if (rest.starts_with(open)) {
        const std::size_t end = text.find(close, pos + open.size());
        // An unclosed comment or section swallows the rest of the text, so the scan ends.
        if (end == std::string_view::npos) return;
        pos = end + close.size();
        skipped = true;
        break;
      }
    if (skipped) continue;
    // An end tag has nothing to read; stepping past its opener lets the next find go on from
    // there.
    if (rest.starts_with("</")) {
      pos += 2;
      continue;
    }
    ++pos;
    // The one tag is reused for each call, so a visitor must copy whatever it wants to keep.
    if (!ReadStartTag(text, pos, tag) || visit(tag)) return;
  }
}

std::optional<float> ParseNumber(std::string_view& s) {
  float value = 0.0f;
  // from_chars ignores the locale, so the decimal point is always a dot. It takes no leading space
  // or plus sign, hence the trimming in the callers. On success the view is left at what follows
  // the number, such as a unit; on failure it is unchanged.
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (error != std::errc()) return std::nullopt;
  s.remove_prefix(static_cast<std::size_t>(end - s.data()));
  return value;
}

// An absolute, positive length in CSS pixels; nullopt for relative units (%, em) and the rest.
std::optional<float> ParseLength(std::string_view text) {
  static constexpr std::array<std::pair<std::string_view, float>, 7> kUnits{{{"", 1.0f},
                                                                             {"px", 1.0f},
                                                                             {"pt", 96.0f / 72.0f},
                                                                             {"pc", 16.0f},
                                                                             {"mm", 96.0f / 25.4f},
                                                                             {"cm", 96.0f / 2.54f},
                                                                             {"in", 96.0f}}};
  text = Trim(text);
  const std::optional<float> number = ParseNumber(text);
  // Written as a negated comparison so that NaN is refused along with zero and negatives.
  if (!number || !(*number > 0.0f)) return std::nullopt;
  // What is left must equal a unit exactly: "72pt" gives 96 pixels, while "50%", "2em" and "10 mm"
  // with its inner space give nothing.
  for (const auto& [unit, pixels] : kUnits)
    if (text == unit) return *number * pixels;
  return std::nullopt;
}

// "min-x min-y width height", by spaces and/or commas; the size when it is positive.
std::optional<glm::vec2> ParseViewBoxSize(std::string_view text) {
  float values[4];
  for (float& value : values) {
    while (!text.empty() && (IsSpace(text.front()) || text.front() == ',')) text.remove_prefix(1);
    // Fewer than four numbers fail here: "0 0 24" runs out on the fourth round.
    const std::optional<float> number = ParseNumber(text);
    if (!number) return std::nullopt;
    value = *number;
  }
  // Anything after the fourth number spoils the whole value. The first two may be negative, as
  // they only place the origin: "-12,-12,24,24" gives 24 by 24.
  if (!Trim(text).empty() || !(values[2] > 0.0f) || !(values[3] > 0.0f)) return std::nullopt;
  return glm::vec2(values[2], values[3]);
}

}  // namespace

std::optional<glm::vec2> SvgOwnSize(std::string_view text, std::string& problem) {
  // The rasteriser reads the text as a C string: it would stop at the byte, size the picture as
  // nothing and leak what it had parsed.
  if (text.find('\0') != std::string_view::npos) {
    problem = "a NUL byte in the text";
    return std::nullopt;
  }
  std::optional<glm::vec2> size;
  bool found = false;
  ForEachStartTag(text, [&](const StartTag& tag) {
    if (tag.name != "svg") return false;
    found = true;
    const std::optional<std::string_view> viewBoxText = tag.Find("viewBox");
    const std::optional<glm::vec2> viewBox = viewBoxText ? ParseViewBoxSize(*viewBoxText) : std::nullopt;
    const std::optional<std::string_view> widthText = tag.Find("width");
    const std::optional<std::string_view> heightText = tag.Find("height");
    const std::optional<float> width = widthText ? ParseLength(*widthText) : std::nullopt;
    const std::optional<float> height = heightText ? ParseLength(*heightText) : std::nullopt;
    // Each side falls back on the viewBox separately: width="100%" height="6" with viewBox "0 0 24
    // 12" gives 24 by 6, since the percentage is no absolute length. Without a viewBox both sides
    // must be given.
    if ((width || viewBox) && (height || viewBox))
      size = glm::vec2(width ? *width : viewBox->x, height ? *height : viewBox->y);
    // Stops at the first svg element even when it gives no size, so a nested one is not used in
    // its place.
    return true;
  });
  if (!found)
    problem = "no <svg> element";
  else if (!size)
    problem = "the <svg> element gives no absolute width and height and no viewBox";
  return size;
}

std::optional<std::string> FindFractionGradient(std::string_view text) {
  static constexpr std::array<std::string_view, 4> kLinear{"x1", "y1", "x2", "y2"};
  static constexpr std::array<std::string_view, 6> kRadial{"cx", "cy", "r", "fx", "fy", "fr"};
  std::optional<std::string> found;
  ForEachStartTag(text, [&](const StartTag& tag) {
    const bool linear = tag.name == "linearGradient";
    if (!linear && tag.name != "radialGradient") return false;
    // A missing attribute compares unequal, so a gradient that names no units is examined as well.
    if (tag.Find("gradientUnits") == "userSpaceOnUse") return false;
    const std::span<const std::string_view> coordinates =
        linear ? std::span<const std::string_view>(kLinear) : std::span<const std::string_view>(kRadial);
    std::string plain;
    for (std::string_view coordinate : coordinates) {
      const std::optional<std::string_view> value = tag.Find(coordinate);
      // Coordinates left out or given in percent pass; any other value is collected, a plain 0
      // included. With x1="0" x2="100%" only x1 is reported.
      if (!value || Trim(*value).ends_with('%')) continue;
      plain += (plain.empty() ? "" : " ") + std::string(coordinate) + "=\"" + std::string(*value) + "\"";
    }
    if (plain.empty()) return false;
    // Built as an owned string, so it stays valid after the text is gone. Coordinates appear in
    // the order of the tables above, not that of the tag, as in: gradient "g": x1="0" x2="1".
    found = "gradient \"" + std::string(tag.Find("id").value_or("")) + "\": " + plain;
    return true;
  });
  return found;
}

}  // namespace engine
