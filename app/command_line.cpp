#include "app/command_line.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>

namespace app {

const char* const kUsage =
    "usage: pennypen [options]\n"
    "  --scene NAME     start in scene NAME (content/scenes/NAME_a.json); default Startup\n"
    "  --headless       no window: a fixed 1/30 s step, one frame unless --frames says more\n"
    "  --frames N       stop after N frames\n"
    "  --size WxH       window (or headless screen) size in pixels; default 1280x720\n"
    "  --fullscreen     open the window full screen\n"
    "  --data-dir DIR   keep the settings file in DIR\n"
    "  --seed N         seed the random source for a repeatable run\n"
    "  --help           show this text\n";

namespace {

constexpr int kMaxSide = 16384;

// Whole decimal number in [low, high], nothing else around it.
std::optional<std::int64_t> ParseInteger(std::string_view text, std::int64_t low, std::int64_t high) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value < low || value > high) return std::nullopt;
  return value;
}

bool IsSceneName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::optional<glm::ivec2> ParseSize(std::string_view text) {
  const auto x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const auto width = ParseInteger(text.substr(0, x), 1, kMaxSide);
  const auto height = ParseInteger(text.substr(x + 1), 1, kMaxSide);
  if (!width || !height) return std::nullopt;
  return glm::ivec2(static_cast<int>(*width), static_cast<int>(*height));
}

ParsedCommandLine Fail(std::string error) { return {std::nullopt, std::move(error)}; }

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inlineValue;
    if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = name.substr(eq + 1);
      name.resize(eq);
    }

    if (name == "--headless" || name == "--fullscreen" || name == "--help") {
      if (inlineValue) return Fail(name + " takes no value");
      if (name == "--headless") options.headless = true;
      if (name == "--fullscreen") options.fullscreen = true;
      if (name == "--help") options.help = true;
      continue;
    }
    if (name != "--scene" && name != "--frames" && name != "--size" && name != "--data-dir" &&
        name != "--seed")
      return Fail("unknown argument '" + args[i] + "' (see --help)");

    std::string value;
    if (inlineValue) {
      value = *inlineValue;
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      return Fail(name + " needs a value");
    }

    if (name == "--scene") {
      if (!IsSceneName(value))
        return Fail("--scene: '" + value + "' is not a scene name (letters, digits and '_' only)");
      options.scene = value;
    } else if (name == "--frames") {
      const auto frames = ParseInteger(value, 1, std::numeric_limits<int>::max());
      if (!frames) return Fail("--frames: '" + value + "' is not a whole number of at least 1");
      options.frames = static_cast<int>(*frames);
    } else if (name == "--size") {
      const auto size = ParseSize(value);
      if (!size)
        return Fail("--size: '" + value + "' is not WxH with both sides from 1 to " +
                    std::to_string(kMaxSide));
      options.size = *size;
    } else if (name == "--data-dir") {
      if (value.empty()) return Fail("--data-dir needs a folder");
      options.dataDir = value;
    } else {
      const auto seed = ParseInteger(value, 0, std::numeric_limits<std::uint32_t>::max());
      if (!seed) return Fail("--seed: '" + value + "' is not a whole number from 0 to 4294967295");
      options.seed = static_cast<std::uint32_t>(*seed);
    }
  }
  return {options, ""};
}

}  // namespace app
