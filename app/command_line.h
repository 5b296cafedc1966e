#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace app {

struct Options {
  std::string scene = "Startup";  // logical name; the file loaded is <scene>_a
  bool headless = false;
  std::optional<int> frames{};  // run until quit when absent (headless: one frame)
  glm::ivec2 size{1280, 720};
  std::string dataDir{};  // "" → the user's data folder (headless: settings in memory only)
  std::optional<std::uint32_t> seed{};
  bool fullscreen = false;
  bool help = false;
  bool autoplay = false;      // the robot child plays the scenes it knows
  std::string screenshot{};   // PNG written after the last frame; "" for none
  std::string report{};       // JSON summary written at exit; "" for none
  std::string touchScript{};  // file of scripted touches; "" for none
  int screenshotEvery = 0;    // a numbered PNG in screenshotDir every this many frames; 0: none
  std::string screenshotDir{};
  bool sound = false;    // headless: play on the sound device, in step with it (a window always does)
  bool profile = false;  // time every frame (a headless run draws each one) and report the figures
  int tourFrames = 0;    // visit every scene file for this many frames each, then end; 0: no tour

  bool operator==(const Options&) const = default;
};

// Either options or one line naming what is wrong with the arguments.
struct ParsedCommandLine {
  std::optional<Options> options;
  std::string error;
};

// `args` are the arguments after the program name. Values follow their option as the next
// argument or after '=' ("--frames 3", "--frames=3").
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

extern const char* const kUsage;

}  // namespace app
