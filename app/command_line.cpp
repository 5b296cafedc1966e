/*
 * Turns the program's arguments into an Options value, or into one line saying what is wrong with
 * them. ParseCommandLine walks the list once from left to right: it splits off a value given after
 * '=', settles the plain switches, refuses unknown names, then fetches the value and has it
 * checked by the helper for its kind. The first problem ends the walk through Fail, so a caller
 * gets either complete options or an error, not a half-filled mixture. An option given twice keeps
 * its last value.
 */
#include "app/command_line.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>

namespace app {

// The defaults quoted here (Startup, 1280x720) are typed out by hand and repeat those in Options,
// so a change to one needs the other. The extern declaration in the header gives this constant
// external linkage; a const at namespace scope would otherwise be private to this source file.
const char* const kUsage =
    "usage: pennypen [options]\n"
    "  --scene NAME                start in scene NAME (content/scenes/NAME_a.json); default Startup\n"
    "  --headless                  no window: a fixed 1/30 s step, one frame unless --frames says more\n"
    "  --frames N                  stop after N frames\n"
    "  --size WxH                  window (or headless screen) size in pixels; default 1280x720\n"
    "  --fullscreen                open the window full screen\n"
    "  --data-dir DIR              keep the settings file in DIR\n"
    "  --seed N                    seed the random source for a repeatable run\n"
    "  --screenshot FILE.png       save the screen after the last frame (in a window without\n"
    "                              --frames: when the app quits)\n"
    "  --screenshot-every N DIR    save DIR/frame_000030.png and so on every N frames\n"
    "  --report FILE.json          at exit, write the scene, the frames run and the settings\n"
    "  --touch-script FILE         play the touches in FILE, one 'frame finger phase x y' a line\n"
    "  --autoplay                  the robot child plays the pages it knows (from the start it\n"
    "                              opens an exercise); --report says how far it got\n"
    "  --sound                     a headless run plays its sound too, each frame in step with the\n"
    "                              sound device (SDL_AUDIODRIVER=disk records it to a file)\n"
    "  --profile                   time every frame (a headless run draws each one); --report gives\n"
    "                              the start-up time, frame times, scene loads and peak memory\n"
    "  --tour N                    visit every scene in content/scenes in name order, N frames each,\n"
    "                              then end\n"
    "  --help                      show this text\n";

namespace {

// Largest width or height in pixels that --size takes; its error message quotes the same constant.
constexpr int kMaxSide = 16384;

// Whole decimal number in [low, high], nothing else around it.
std::optional<std::int64_t> ParseInteger(std::string_view text, std::int64_t low, std::int64_t high) {
  // 64 bits hold the limits of both int and uint32_t, so the range is checked before a caller
  // narrows the result.
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character that is no digit, so "12a" leaves ptr short of the end
  // and is refused. It skips no leading space and takes no '+'. A number too big even for 64 bits
  // comes back as an error in ec.
  if (text.empty() || ec != std::errc() || ptr != end || value < low || value > high) return std::nullopt;
  return value;
}

// The name becomes part of a file name, <scene>_a, so dots, slashes and spaces are refused. The
// ranges are spelled out to keep the test independent of the locale.
bool IsSceneName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

// Splits at the first 'x', which must be lower case: "800x600" gives 800 and 600. In "800x600x2"
// the second part is "600x2", which ParseInteger refuses, as it does the empty half of "800x".
std::optional<glm::ivec2> ParseSize(std::string_view text) {
  const auto x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const auto width = ParseInteger(text.substr(0, x), 1, kMaxSide);
  const auto height = ParseInteger(text.substr(x + 1), 1, kMaxSide);
  if (!width || !height) return std::nullopt;
  return glm::ivec2(static_cast<int>(*width), static_cast<int>(*height));
}

// Searching backwards from position 0 can match only at the very start, so this is a prefix test.
// A single dash, as in "-5", does not count.
bool LooksLikeOption(std::string_view value) { return value.rfind("--", 0) == 0; }

bool EndsWithPng(std::string_view path) {
  if (path.size() < 4) return false;
  std::string tail(path.substr(path.size() - 4));
  // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes,
  // hence the cast; "A.PNG" passes too.
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".png";
}

// Leaves the options empty, which is how the caller tells failure from success.
ParsedCommandLine Fail(std::string error) { return {std::nullopt, std::move(error)}; }

}  // namespace

// A --help among the arguments only sets its flag; parsing goes on, and a later mistake still
// fails the whole line.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inlineValue;
    // Only the first '=' splits, so "--report=a=b.json" has the value "a=b.json". An argument
    // without leading dashes stays whole and ends up as unknown.
    if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = name.substr(eq + 1);
      name.resize(eq);
    }

    if (name == "--headless" || name == "--fullscreen" || name == "--help" || name == "--autoplay" ||
        name == "--sound" || name == "--profile") {
      // Even an empty value, as in "--headless=", is refused.
      if (inlineValue) return Fail(name + " takes no value");
      if (name == "--headless") options.headless = true;
      if (name == "--fullscreen") options.fullscreen = true;
      if (name == "--help") options.help = true;
      if (name == "--autoplay") options.autoplay = true;
      if (name == "--sound") options.sound = true;
      if (name == "--profile") options.profile = true;
      continue;
    }
    // Checked before a value is fetched, so a mistyped last option is reported as unknown rather
    // than as lacking a value. It also lets the final else below stand for --screenshot-every
    // alone; a new option with a value needs adding both here and in that chain.
    if (name != "--scene" && name != "--frames" && name != "--size" && name != "--data-dir" &&
        name != "--seed" && name != "--screenshot" && name != "--report" && name != "--touch-script" &&
        name != "--screenshot-every" && name != "--tour")
      return Fail("unknown argument '" + args[i] + "' (see --help)");

    std::string value;
    bool fromNextArgument = false;
    if (inlineValue) {
      value = *inlineValue;
    } else if (i + 1 < args.size()) {
      // Moving i on consumes the value, so the loop does not read it again as an option.
      value = args[++i];
      fromNextArgument = true;
    } else {
      return Fail(name == "--screenshot-every" ? name + " needs a frame count and a folder"
                                               : name + " needs a value");
    }
    // "--report --headless" is a forgotten file name far more often than a file named so.
    const auto pathProblem = [&](const std::string& path, bool separate, const char* what) -> std::string {
      if (path.empty()) return name + " needs " + what;
      // A value joined by '=' is plainly meant, so "--report=--x" passes while "--report --x" does
      // not.
      if (separate && LooksLikeOption(path))
        return name + ": '" + path + "' looks like an option, not " + what + " (write ./" + path +
               " if it is one)";
      return "";
    };

    if (name == "--scene") {
      if (!IsSceneName(value))
        return Fail("--scene: '" + value + "' is not a scene name (letters, digits and '_' only)");
      options.scene = value;
    } else if (name == "--frames") {
      const auto frames = ParseInteger(value, 1, std::numeric_limits<int>::max());
      if (!frames) return Fail("--frames: '" + value + "' is not a whole number of at least 1");
      options.frames = static_cast<int>(*frames);
    } else if (name == "--tour") {
      const auto frames = ParseInteger(value, 1, std::numeric_limits<int>::max());
      if (!frames) return Fail("--tour: '" + value + "' is not a whole number of frames of at least 1");
      options.tourFrames = static_cast<int>(*frames);
    } else if (name == "--size") {
      const auto size = ParseSize(value);
      if (!size)
        return Fail("--size: '" + value + "' is not WxH with both sides from 1 to " +
                    std::to_string(kMaxSide));
      options.size = *size;
    } else if (name == "--data-dir") {
      if (auto problem = pathProblem(value, fromNextArgument, "a folder"); !problem.empty())
        return Fail(problem);
      options.dataDir = value;
    } else if (name == "--seed") {
      // The top of the range is the largest uint32_t, so the cast below cannot wrap.
      const auto seed = ParseInteger(value, 0, std::numeric_limits<std::uint32_t>::max());
      if (!seed) return Fail("--seed: '" + value + "' is not a whole number from 0 to 4294967295");
      options.seed = static_cast<std::uint32_t>(*seed);
    } else if (name == "--screenshot") {
      if (auto problem = pathProblem(value, fromNextArgument, "a file"); !problem.empty())
        return Fail(problem);
      if (!EndsWithPng(value)) return Fail("--screenshot: '" + value + "' does not end in .png");
      options.screenshot = value;
    } else if (name == "--report") {
      if (auto problem = pathProblem(value, fromNextArgument, "a file"); !problem.empty())
        return Fail(problem);
      options.report = value;
    } else if (name == "--touch-script") {
      if (auto problem = pathProblem(value, fromNextArgument, "a file"); !problem.empty())
        return Fail(problem);
      options.touchScript = value;
    } else {
      // This option takes two values. The count may follow '=' but the folder is the next argument
      // either way: "--screenshot-every 30 shots" and "--screenshot-every=30 shots" mean the same.
      const auto every = ParseInteger(value, 1, std::numeric_limits<int>::max());
      if (!every) return Fail("--screenshot-every: '" + value + "' is not a whole number of at least 1");
      if (i + 1 >= args.size()) return Fail("--screenshot-every needs a folder after the frame count");
      const std::string dir = args[++i];
      // Passes true because the folder is a separate argument even when the count was inline.
      if (auto problem = pathProblem(dir, true, "a folder"); !problem.empty()) return Fail(problem);
      options.screenshotEvery = static_cast<int>(*every);
      options.screenshotDir = dir;
    }
  }
  return {options, ""};
}

}  // namespace app
