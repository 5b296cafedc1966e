/*
 * Turns the outcome of a run into JSON and writes it to a file. CollectReport copies the scene and
 * the global settings into a plain RunReport, the caller adds the autoplay and profile parts if it
 * has them, and ReportJson and WriteReport then work from that struct without touching the
 * runtime. A single figure that is absent becomes null, while an absent autoplay or profile part
 * leaves its keys out.
 */
#include "app/run_report.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/runtime.h"
#include "engine/scene/scene_manager.h"
#include "shell/game_settings.h"

namespace app {
namespace {

// A float as the shortest decimal that reads back as it: 0.7f shows as 0.7, not 0.699999988.
double Shortest(float value) {
  // The shortest form of a float takes about 15 characters at the longest, as in -1.1754944e-38,
  // so the buffer cannot run out and the result codes need no check.
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  // Reading the text as a double gives the double nearest to that decimal, which prints just as
  // short. A plain cast would carry the float's rounding error along.
  double out = value;
  std::from_chars(text, written.ptr, out);
  return out;
}

// Milliseconds and megabytes to three decimals (a microsecond, a kilobyte): finer is noise.
nlohmann::json Figure(std::optional<double> value) {
  // For example 12.34567 is scaled to 12345.67, rounded to 12346 and comes out as 12.346.
  return value ? nlohmann::json(std::round(*value * 1000.0) / 1000.0) : nlohmann::json(nullptr);
}

nlohmann::json SpreadJson(const std::optional<TimeSpread>& spread) {
  if (!spread) return nullptr;
  return {{"median", Figure(spread->median)}, {"p95", Figure(spread->p95)}, {"worst", Figure(spread->worst)}};
}

void AddProfile(const ProfileSummary& profile, nlohmann::json& json) {
  json["start_ms"] = Figure(profile.startMs);
  // The time decides for both keys, so the scene is null exactly when the time is.
  json["start_scene"] = profile.startMs ? nlohmann::json(profile.startScene) : nlohmann::json(nullptr);
  json["frames_timed"] = profile.framesTimed;
  json["update_ms"] = SpreadJson(profile.updateMs);
  json["draw_ms"] = SpreadJson(profile.drawMs);
  // Made an array from the outset, so that a run without loads writes [] and not null.
  nlohmann::json loads = nlohmann::json::array();
  for (const SceneLoadTime& load : profile.loads)
    loads.push_back(
        {{"scene", load.scene}, {"ms", Figure(load.ms)}, {"resident_mb", Figure(load.residentMb)}});
  json["loads"] = std::move(loads);
  if (const SceneLoadTime* slowest = profile.slowestLoad())
    json["slowest_load"] = {{"scene", slowest->scene}, {"ms", Figure(slowest->ms)}};
  else
    json["slowest_load"] = nullptr;
  json["peak_rss_mb"] = Figure(profile.peakResidentMb);
}

}  // namespace

std::string LogicalSceneName(const std::string& sceneName) {
  constexpr std::string_view kSuffix = "_a";
  // The size test is strict, so a name that is nothing but the suffix stays whole instead of
  // becoming empty.
  if (sceneName.size() > kSuffix.size() && sceneName.ends_with(kSuffix))
    return sceneName.substr(0, sceneName.size() - kSuffix.size());
  return sceneName;
}

RunReport CollectReport(engine::Runtime& runtime, int framesRun) {
  RunReport report;
  if (const std::string& active = runtime.scenes().activeSceneName(); !active.empty())
    report.scene = LogicalSceneName(active);
  report.frames = framesRun;
  report.serveAds = penny::GameSettings::ServeAds;
  report.effectsVolume = penny::GameSettings::EffectsVolume;
  report.voiceVolume = penny::GameSettings::VoiceVolume;
  report.substractionsStyle = penny::GameSettings::SubstractionsStyle;
  return report;
}

nlohmann::json ReportJson(const RunReport& report) {
  nlohmann::json json;
  json["scene"] = report.scene ? nlohmann::json(*report.scene) : nlohmann::json(nullptr);
  json["frames"] = report.frames;
  json["settings"] = {{"ServeAds", report.serveAds},
                      {"EffectsVolume", Shortest(report.effectsVolume)},
                      {"VoiceVolume", Shortest(report.voiceVolume)},
                      {"SubstractionsStyle", report.substractionsStyle}};
  if (report.autoplay)
    json["autoplay"] = {{"page", report.autoplay->page},
                        {"completed", report.autoplay->completed},
                        {"attempted", report.autoplay->attempted}};
  if (report.profile) AddProfile(*report.profile, json);
  return json;
}

bool WriteReport(const RunReport& report, const std::string& path, std::string& error) {
  // Binary mode keeps the line ends the same on every platform, and trunc replaces an earlier
  // report.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    error = "--report: cannot write '" + path + "': " + std::strerror(errno);
    return false;
  }
  file << ReportJson(report).dump(2) << '\n';
  // Closing flushes what is still buffered, so a full disk shows in the stream's state below. Left
  // to the destructor, that failure would go unnoticed.
  file.close();
  if (!file) {
    error = "--report: writing '" + path + "' failed";
    return false;
  }
  return true;
}

}  // namespace app
