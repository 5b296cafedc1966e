#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "app/frame_profile.h"

namespace engine {
class Runtime;
}  // namespace engine

namespace app {

// What the robot child did on its page.
struct AutoplaySummary {
  std::string page;
  int completed = 0;
  int attempted = 0;
};

// The summary --report writes at exit, for tests and reviews.
struct RunReport {
  std::optional<std::string> scene;  // logical name ("MenuScene"); none when nothing loaded
  int frames = 0;
  // The persistent settings as the app holds them (penny::GameSettings).
  std::int32_t serveAds = 0;
  float effectsVolume = 0.0f;
  float voiceVolume = 0.0f;
  std::int32_t substractionsStyle = 0;
  // Filled by the robot child when it plays; the key is left out otherwise.
  std::optional<AutoplaySummary> autoplay;
  // With --profile; its keys are left out otherwise.
  std::optional<ProfileSummary> profile;
};

// The scene name without the "_a" that scene files carry.
std::string LogicalSceneName(const std::string& sceneName);

// The runtime's current scene and the settings as they are now.
RunReport CollectReport(engine::Runtime& runtime, int framesRun);

// {"scene": "MenuScene" or null, "frames": N, "settings": {"ServeAds": 1, "EffectsVolume": 0.7,
//  "VoiceVolume": 0.7, "SubstractionsStyle": 0}, "autoplay": {"page", "completed", "attempted"}},
// and with a profile "start_ms", "start_scene", "frames_timed", "update_ms" and "draw_ms"
// ({"median", "p95", "worst"}), "loads" ([{"scene", "ms", "resident_mb"}]), "slowest_load"
// ({"scene", "ms"}) and "peak_rss_mb"; a figure the run could not measure is null.
nlohmann::json ReportJson(const RunReport& report);

// False, with one line in `error`, when the file cannot be written.
bool WriteReport(const RunReport& report, const std::string& path, std::string& error);

}  // namespace app
