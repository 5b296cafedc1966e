/*
 * Keeps settings in a map in memory and mirrors that map to one JSON file. Construction clears
 * leftover temporary files, then reads and parses the file into the map, and from then on every
 * read is answered from memory alone. A change goes to the map first and then rewrites the whole
 * file; a failed write raises a flag that lets the next Put or Save try again. The helpers report
 * trouble as text, where empty means success, and the class turns that text into log lines.
 */
#include "engine/platform/file_settings_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/platform/atomic_file.h"
#include "engine/platform/platform.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Values = MemorySettingsStore::Values;

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

// At most one of missing and error is set. With neither, text is the whole file, which may be
// empty.
struct FileText {
  bool missing = false;
  std::string text;
  std::string error;
};

FileText ReadText(const std::string& path) {
  FileText result;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // ENOTDIR: a part of the folder path is a file, so no settings file can be there either; the
    // first write reports it.
    if (errno == ENOENT || errno == ENOTDIR)
      result.missing = true;
    else
      result.error = "cannot be read: " + ErrnoText(errno);
    return result;
  }
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      result.text.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      // A read interrupted by a signal (EINTR) goes round the loop again. Any other failure stops
      // here with part of the file in text, so callers must look at error first.
      result.error = "cannot be read: " + ErrnoText(errno);
      break;
    }
  }
  ::close(fd);
  return result;
}

// The parser stores 5 as unsigned and -5 as signed. The unsigned test must come first, since
// is_number_integer is true for both. 2147483648 is one above INT_MAX and gives nullopt, as does
// 1.0, which is not an integer to the parser.
std::optional<int> IntOf(const json& value) {
  if (value.is_number_unsigned()) {
    const auto v = value.get<std::uint64_t>();
    if (v <= static_cast<std::uint64_t>(INT_MAX)) return static_cast<int>(v);
  } else if (value.is_number_integer()) {
    const auto v = value.get<std::int64_t>();
    if (v >= INT_MIN && v <= INT_MAX) return static_cast<int>(v);
  }
  return std::nullopt;
}

// Whole numbers are accepted too, so a hand-written 1 reads as 1.0f.
std::optional<float> FloatOf(const json& value) {
  if (!value.is_number()) return std::nullopt;
  const auto v = value.get<double>();
  // Converting a double beyond the float range is undefined.
  if (!(std::fabs(v) <= FLT_MAX)) return std::nullopt;
  return static_cast<float>(v);
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// Empty when `text` holds settings (then in `out`), otherwise what is wrong with it.
std::string Parse(const std::string& text, Values& out) {
  json document;
  try {
    document = json::parse(text);
  } catch (const json::exception& e) {
    // Drop the library's "[json.exception.parse_error.101] " tag.
    const std::string what = e.what();
    const auto tagEnd = what.find("] ");
    return "not valid JSON (" + (tagEnd == std::string::npos ? what : what.substr(tagEnd + 2)) + ")";
  }
  if (!document.is_object()) return "the top level is not an object";
  // An error return can leave `out` partly filled, so the caller must drop it unless the result is
  // empty.
  for (const auto& section : document.items()) {
    const bool ints = section.key() == "ints";
    if (!ints && section.key() != "floats") return "unknown member " + Quoted(section.key());
    if (!section.value().is_object()) return Quoted(section.key()) + " is not an object";
    for (const auto& entry : section.value().items()) {
      const std::string& key = entry.key();
      // Both sections fill one map, so a name used in both is refused instead of one value hiding
      // the other. A JSON object holds a key once, so a clash can only come from the other
      // section.
      if (out.contains(key)) return Quoted(key) + " is both an int and a float";
      if (ints) {
        const auto value = IntOf(entry.value());
        if (!value) return "ints." + Quoted(key) + " is not a 32-bit integer";
        out.emplace(key, *value);
      } else {
        const auto value = FloatOf(entry.value());
        if (!value) return "floats." + Quoted(key) + " is not a number in the float range";
        out.emplace(key, *value);
      }
    }
  }
  return {};
}

// Both sections are written even when empty, and each value goes to the section of its stored
// type, which is how Parse gets the type back.
std::string Serialise(const Values& values) {
  json document = {{"ints", json::object()}, {"floats", json::object()}};
  for (const auto& [key, value] : values) {
    if (const int* i = std::get_if<int>(&value))
      document["ints"][key] = *i;
    else
      document["floats"][key] = static_cast<double>(std::get<float>(value));  // exact, round-trips
  }
  // Keys come from code, but a stray invalid UTF-8 byte must not throw.
  return document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace

std::string DefaultDataDir() {
  // A relative XDG_DATA_HOME is invalid by the XDG rules and would follow the working folder.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return (fs::path(xdg) / "pennypen").string();
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') {
    // Without HOME, the user's entry in the password database gives the home folder. If that fails
    // too, the path starts at the working folder.
    const passwd* user = ::getpwuid(::getuid());
    home = user != nullptr ? user->pw_dir : nullptr;
  }
  return (fs::path(home != nullptr ? home : ".") / ".local/share/pennypen").string();
}

std::string SettingsFileIn(const std::string& dataDir) {
  return (fs::path(dataDir) / "settings.json").string();
}

FileSettingsStore::FileSettingsStore(std::string path) : path_(std::move(path)) {
  // A save cut short by a kill leaves its temporary file; the settings file itself is whole.
  if (const std::string note = RemoveStaleTempFiles(path_); !note.empty())
    Log("Settings file " + path_ + ": " + note);
  Load();
}

void FileSettingsStore::Load() {
  const FileText file = ReadText(path_);
  // No file is the normal state of a first start, so nothing is logged.
  if (file.missing) return;
  std::string problem = file.error;
  // Parsed into a local map, so a file that fails halfway leaves memory_ as it was.
  Values values;
  if (problem.empty()) problem = Parse(file.text, values);
  if (!problem.empty()) {
    Log("Settings file " + path_ + ": " + problem + "; starting with no saved settings");
    return;
  }
  memory_ = MemorySettingsStore(std::move(values));
}

void FileSettingsStore::Write() {
  const std::string error = WriteFileAtomically(path_, Serialise(memory_.values()));
  if (!error.empty() && !unsaved_)
    Log("Settings file " + path_ + ": " + error + "; settings are kept until the app closes");
  // Set after the test above, which needs the outcome of the previous write: fail, fail, success,
  // fail logs two lines.
  unsaved_ = !error.empty();
}

int FileSettingsStore::GetInt(const std::string& key, int defaultValue) const {
  return memory_.GetInt(key, defaultValue);
}

float FileSettingsStore::GetFloat(const std::string& key, float defaultValue) const {
  return memory_.GetFloat(key, defaultValue);
}

void FileSettingsStore::SetInt(const std::string& key, int value) { Put(key, value); }

void FileSettingsStore::SetFloat(const std::string& key, float value) {
  if (!std::isfinite(value)) {
    Log("Settings file " + path_ + ": ignored a value for " + Quoted(key) + " that is not a finite number");
    return;
  }
  Put(key, value);
}

void FileSettingsStore::Put(const std::string& key, MemorySettingsStore::Value value) {
  // Callers save every setting at once, often with most of them unchanged.
  const auto it = memory_.values().find(key);
  // Skips the write only when the file is up to date; after a failed write even an unchanged value
  // tries again. Variants compare type as well as value, so int 1 replaced by float 1.0 counts as
  // a change.
  if (!unsaved_ && it != memory_.values().end() && it->second == value) return;
  memory_.Set(key, value);
  Write();
}

bool FileSettingsStore::HasKey(const std::string& key) const { return memory_.HasKey(key); }

void FileSettingsStore::DeleteKey(const std::string& key) {
  // Deleting an absent key changes nothing, so the file is not rewritten.
  if (!memory_.HasKey(key)) return;
  memory_.DeleteKey(key);
  Write();
}

void FileSettingsStore::DeleteAll() {
  memory_.DeleteAll();
  Write();
}

void FileSettingsStore::Save() {
  if (unsaved_) Write();
}

}  // namespace engine
