/*
 * Reads a folder's picture manifest into a table of layout entries keyed by file name. Load
 * fetches the text and passes it to Parse, which checks the JSON shape and lets ReadKey validate
 * and store one key at a time. Problems are appended to the caller's list instead of being thrown,
 * so one bad entry doesn't stop the ones after it. Find then answers from the finished table.
 */
#include "engine/assets/art_manifest.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/picture_decoder.h"

namespace engine {
namespace {

using nlohmann::json;

// A number that fits a float, finite.
bool ReadNumber(const json& value, float& out) {
  if (!value.is_number()) return false;
  const double n = value.get<double>();
  // The range is checked while the value is still a double, since converting one beyond float's
  // range is undefined: 1e39 is refused here, as the largest float is about 3.4e38.
  if (!std::isfinite(n) || std::abs(n) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(n);
  return true;
}

// A name as one line of a problem: control characters written out.
std::string Shown(const std::string& name) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (const char c : name) {
    // Plain char may be signed, which would make UTF-8 bytes from 0x80 up negative and pass the <
    // 0x20 test. As unsigned they are copied unchanged, while 0x1b is written as \x1b.
    const auto u = static_cast<unsigned char>(c);
    if (c == '\n')
      out += "\\n";
    else if (u < 0x20 || u == 0x7f)
      out += std::string("\\x") + kHex[u >> 4] + kHex[u & 15];
    else
      out += c;
  }
  return out;
}

bool ReadPositive(const json& value, float& out) { return ReadNumber(value, out) && out > 0.0f; }

// An array of `count` numbers, each at least `min`.
bool ReadNumbers(const json& value, int count, float min, float* out) {
  if (!value.is_array() || static_cast<int>(value.size()) != count) return false;
  // Numbers before the bad one have already been written to out on failure, so callers pass a
  // scratch array and copy from it only on success.
  for (int i = 0; i < count; ++i)
    if (!ReadNumber(value[i], out[i]) || out[i] < min) return false;
  return true;
}

// What is wrong with one key of an entry, or "".
std::string ReadKey(const std::string& name, const std::string& key, const json& value, ArtEntry& entry) {
  float v[4];
  if (key == "size") {
    // ReadNumbers has an inclusive minimum, so [0, 64] gets through it and zero needs its own
    // test.
    if (!ReadNumbers(value, 2, 0.0f, v) || v[0] == 0.0f || v[1] == 0.0f)
      return "expected [w, h], two positive numbers";
    entry.size = glm::vec2(v[0], v[1]);
  } else if (key == "pivot") {
    if (!ReadNumbers(value, 2, -std::numeric_limits<float>::max(), v))
      return "expected [fx, fy], two numbers";
    entry.pivot = {v[0], v[1]};
  } else if (key == "pixelsPerUnit") {
    if (!ReadPositive(value, entry.pixelsPerUnit)) return "expected a positive number";
  } else if (key == "border") {
    if (!ReadNumbers(value, 4, 0.0f, v))
      return "expected [left, bottom, right, top], four numbers of 0 or more";
    entry.border = {v[0], v[1], v[2], v[3]};
  } else if (key == "rasterScale") {
    if (PictureKindOf(name) != PictureKind::Svg) return "applies to SVG pictures only";
    // The value lands in the entry before the upper limit is tested: 9 is stored and then
    // reported. Parse drops an entry with a problem, so the stored value isn't used.
    if (!ReadPositive(value, entry.rasterScale) || entry.rasterScale > ArtManifest::kMaxRasterScale)
      return "expected a positive number of at most 8";
  } else {
    return "unknown key";
  }
  return "";
}

}  // namespace

ArtManifest ArtManifest::Load(const std::string& file, std::vector<std::string>& problems) {
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return {};
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  if (!in || !(text << in.rdbuf())) {
    problems.push_back(file + ": cannot read the file");
    return {};
  }
  return Parse(text.str(), file, problems);
}

ArtManifest ArtManifest::Parse(const std::string& text, const std::string& file,
                               std::vector<std::string>& problems) {
  json root;
  // The library reports a malformed file only by exception (a number beyond a double is an
  // out_of_range, not a parse_error); it stops here as a problem.
  try {
    root = json::parse(text);
  } catch (const json::exception& e) {
    const std::string what = e.what();
    const std::size_t tag = what.find("] ");
    // The library's message starts with a bracketed tag; skipping two characters past the "] "
    // keeps only the readable part.
    problems.push_back(file +
                       ": malformed JSON: " + (tag == std::string::npos ? what : what.substr(tag + 2)));
    return {};
  }
  if (!root.is_object()) {
    problems.push_back(file + ": expected a JSON object of file names at the top");
    return {};
  }
  ArtManifest manifest;
  for (const auto& [name, value] : root.items()) {
    const std::string where = file + ": entry \"" + Shown(name) + "\": ";
    if (name.find_first_of("/\\") != std::string::npos) {
      problems.push_back(where + "entries are file names in this folder, not paths");
      continue;
    }
    if (!value.is_object()) {
      problems.push_back(where + "expected an object");
      continue;
    }
    ArtEntry entry;
    // Declared outside the key loop because it outlives the break: a non-empty text means some key
    // failed, and the whole entry is then left out, including keys that were read correctly.
    std::string problem;
    for (const auto& [key, field] : value.items()) {
      problem = ReadKey(name, key, field, entry);
      if (!problem.empty()) {
        problems.push_back(where + "\"" + Shown(key) + "\": " + problem);
        break;
      }
    }
    if (problem.empty()) manifest.entries_.emplace(name, entry);
  }
  return manifest;
}

const ArtEntry& ArtManifest::Find(const std::string& fileName) const {
  // Static because a reference is returned, and the defaults must outlive the call. A reference to
  // a found entry is valid only while the manifest holds it.
  static const ArtEntry kDefaults;
  const auto found = entries_.find(fileName);
  return found == entries_.end() ? kDefaults : found->second;
}

}  // namespace engine
