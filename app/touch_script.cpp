/*
 * Turns touch script text into events ordered by frame and feeds them to the input queue. The text
 * is cut into lines and each line into fields, which are checked from left to right, so an error
 * names the first bad field. The first bad line ends the parse, and the events read before it are
 * dropped. Loading from a path only adds the reading and its errors, then hands the text to the
 * same parser. The player steps forward through the list once, relying on the frame order that the
 * parser's sort gives.
 */
#include "app/touch_script.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace app {
namespace {

using Kind = engine::TouchEvent::Kind;

constexpr std::size_t kFields = 5;
constexpr std::size_t kShownTokenLength = 24;

// '\r' counts as blank because files are read in binary mode: a line ending in "\r\n" still has
// its '\r' here.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    // Trailing blanks end the line with `i == start`. Pushing that empty field would spoil the
    // field count, and a blank line would reach `front()` on an empty view.
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

// A field as the error shows it: short, and nothing that could break the one line.
std::string Shown(std::string_view field) {
  std::string out = "'";
  for (char c : field.substr(0, kShownTokenLength)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
  if (field.size() > kShownTokenLength) out += "...";
  return out + "'";
}

// The whole field must be used up: "12x" stops at the 'x', so `ptr != end` rejects it. A value too
// large for an int comes back as an error in `ec`.
std::optional<int> WholeNumber(std::string_view text, int low) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || value < low) return std::nullopt;
  return value;
}

std::optional<float> Coordinate(std::string_view text) {
  float value = 0.0f;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars reads "nan" and "inf" too; neither is a place on a screen.
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<Kind> Phase(std::string_view text) {
  if (text == "down") return Kind::Down;
  if (text == "move") return Kind::Move;
  if (text == "up") return Kind::Up;
  return std::nullopt;
}

// "" when the line is an event (then in `out`) or nothing; otherwise what is wrong with it.
std::string ParseLine(std::string_view line, std::optional<ScriptedTouch>& out) {
  out.reset();
  const std::vector<std::string_view> fields = Fields(line);
  // '#' counts only at the start of the first field. A remark after an event adds fields and fails
  // the count below: "0 1 down 5 5 # x" has seven.
  if (fields.empty() || fields[0].front() == '#') return "";
  if (fields.size() != kFields)
    return "expected 'frame finger phase x y', got " + std::to_string(fields.size()) +
           (fields.size() == 1 ? " field" : " fields");

  const auto frame = WholeNumber(fields[0], 0);
  if (!frame) return "frame " + Shown(fields[0]) + " is not a whole number of at least 0";
  const auto finger = WholeNumber(fields[1], 1);
  if (!finger) return "finger " + Shown(fields[1]) + " is not a whole number of at least 1";
  const auto phase = Phase(fields[2]);
  if (!phase) return "phase " + Shown(fields[2]) + " is not down, move or up";
  const auto x = Coordinate(fields[3]);
  if (!x) return "x " + Shown(fields[3]) + " is not a number";
  const auto y = Coordinate(fields[4]);
  if (!y) return "y " + Shown(fields[4]) + " is not a number";

  out = ScriptedTouch{*frame, engine::TouchEvent{*phase, *finger, {*x, *y}}};
  return "";
}

}  // namespace

ParsedTouchScript ParseTouchScript(std::string_view text, const std::string& fileName) {
  std::vector<ScriptedTouch> events;
  int lineNumber = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    // A last line without a newline gives npos, clamped here to the size. For "a\nb", `start` goes
    // 0, 2, 4 and the loop ends past size 3.
    const std::size_t newline = std::min(text.find('\n', start), text.size());
    ++lineNumber;
    std::optional<ScriptedTouch> event;
    if (std::string problem = ParseLine(text.substr(start, newline - start), event); !problem.empty())
      return {std::nullopt,
              "touch script '" + fileName + "' line " + std::to_string(lineNumber) + ": " + problem};
    if (event) events.push_back(*event);
    start = newline + 1;
  }
  // A script may list frames out of order; within a frame the file's order is the order of play.
  std::stable_sort(events.begin(), events.end(),
                   [](const ScriptedTouch& a, const ScriptedTouch& b) { return a.frame < b.frame; });
  return {std::move(events), ""};
}

ParsedTouchScript LoadTouchScript(const std::string& path) {
  std::error_code ec;
  // A folder opens as a stream on Linux and then reads as nothing.
  if (std::filesystem::is_directory(path, ec))
    return {std::nullopt, "cannot read touch script '" + path + "': it is a folder"};
  std::ifstream file(path, std::ios::binary);
  if (!file) return {std::nullopt, "cannot read touch script '" + path + "': " + std::strerror(errno)};
  std::ostringstream text;
  // An empty file sets the fail bit on `text`, not the bad bit on `file`, so it parses to an empty
  // event list without an error.
  text << file.rdbuf();
  if (file.bad()) return {std::nullopt, "cannot read touch script '" + path + "': read error"};
  return ParseTouchScript(text.str(), path);
}

// Stops at the first event after `frame`, so `events_` must be sorted by frame. With events at 0,
// 3 and 5, calls for frames 0 and 4 queue the first, then the second.
void TouchScriptPlayer::Inject(int frame, engine::Input& input) {
  for (; next_ < events_.size() && events_[next_].frame <= frame; ++next_)
    input.Enqueue(events_[next_].event);
}

}  // namespace app
