/*
 * Checks the JSON report of a run: its scene name, its settings, and the optional parts for
 * autoplay and profiling. Reports are built by hand and turned into JSON, then compared with
 * literal JSON. The last test writes one to disk and reads it back, then tries a path that cannot
 * work.
 */
#include "app/run_report.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/app/run_test_support.h"

namespace app {
namespace {

TEST(LogicalSceneName, DropsTheFileSuffixOnlyWhenItIsThere) {
  // Just one suffix is dropped, so "Page_a_a" keeps its first "_a", and a bare "_a" stays whole,
  // as nothing would be left of it.
  const std::pair<std::string, std::string> cases[] = {
      {"MenuScene_a", "MenuScene"},
      {"Math_Add_level1_a", "Math_Add_level1"},
      {"Startup", "Startup"},
      {"Page_a_a", "Page_a"},
      {"_a", "_a"},
      {"Gallery_b", "Gallery_b"},
      {"", ""},
  };
  for (const auto& [file, logical] : cases) EXPECT_EQ(LogicalSceneName(file), logical) << file;
}

TEST(ReportJson, HoldsTheSceneFramesAndSettingsAndTheRobotChildWhenItPlayed) {
  // The values after the frame count are ServeAds, the effects and voice volumes and
  // SubstractionsStyle; the two nullopts leave out autoplay and profile.
  RunReport report{"MenuScene", 42, 0, 0.7f, 0.25f, 1, std::nullopt, std::nullopt};
  EXPECT_EQ(ReportJson(report), nlohmann::json::parse(R"({
    "scene": "MenuScene", "frames": 42,
    "settings": {"ServeAds": 0, "EffectsVolume": 0.7, "VoiceVolume": 0.25, "SubstractionsStyle": 1}})"));
  // Floats show as the decimals they were set from, not as their nearest doubles.
  EXPECT_NE(ReportJson(report).dump().find("\"EffectsVolume\":0.7,"), std::string::npos)
      << ReportJson(report).dump();

  // An empty scene is written as null, so the key is present either way.
  report.scene.reset();
  report.autoplay = AutoplaySummary{"TraceLetters", 3, 4};
  const nlohmann::json json = ReportJson(report);
  EXPECT_TRUE(json.at("scene").is_null());
  EXPECT_EQ(json.at("autoplay"),
            nlohmann::json::parse(R"({"page": "TraceLetters", "completed": 3, "attempted": 4})"));
}

TEST(ReportJson, AddsTheProfileFiguresWithNullForWhatWasNotMeasured) {
  RunReport report{"Drawing", 3, 1, 0.7f, 0.7f, 0, std::nullopt, ProfileSummary{}};
  // Refers to the summary inside the report, so the values set below show up in
  // ReportJson(report).
  ProfileSummary& profile = *report.profile;
  // Times are rounded to three decimals: 212.3456789 becomes 212.346.
  profile.startMs = 212.3456789;
  profile.startScene = "IntroScene";
  profile.framesTimed = 2;
  profile.updateMs = TimeSpread{1.25, 2.5, 3.0};
  profile.drawMs = TimeSpread{2.0, 2.0, 9.0};
  // The second load is the slowest, 45.5 against 41.0, and its missing memory figure must come out
  // as null.
  profile.loads = {{"IntroScene", 41.0, 80.5}, {"Drawing", 45.5, std::nullopt}};
  profile.peakResidentMb = 96.25;
  nlohmann::json json = ReportJson(report);
  json.erase("settings");
  EXPECT_EQ(json, nlohmann::json::parse(R"({
    "scene": "Drawing", "frames": 3,
    "start_ms": 212.346, "start_scene": "IntroScene", "frames_timed": 2,
    "update_ms": {"median": 1.25, "p95": 2.5, "worst": 3.0},
    "draw_ms": {"median": 2.0, "p95": 2.0, "worst": 9.0},
    "loads": [{"scene": "IntroScene", "ms": 41.0, "resident_mb": 80.5},
              {"scene": "Drawing", "ms": 45.5, "resident_mb": null}],
    "slowest_load": {"scene": "Drawing", "ms": 45.5},
    "peak_rss_mb": 96.25})"));

  // With nothing measured the keys stay and hold null, but the loads are an empty list, so a
  // reader can always loop over them.
  report.profile = ProfileSummary{};
  json = ReportJson(report);
  for (const char* key : {"start_ms", "start_scene", "update_ms", "draw_ms", "slowest_load", "peak_rss_mb"})
    EXPECT_TRUE(json.at(key).is_null()) << key;
  EXPECT_EQ(json.at("loads"), nlohmann::json::array());
}

TEST(WriteReport, WritesTheJsonOrSaysWhyNot) {
  TempFolder folder("write_report");
  const RunReport report{"Startup", 3, 1, 0.5f, 0.5f, 0, std::nullopt, std::nullopt};
  std::string error;
  ASSERT_TRUE(WriteReport(report, folder / "report.json", error)) << error;
  EXPECT_EQ(ReadJson(folder / "report.json"), ReportJson(report));

  // The parent folder is not created for the report; the message carries the path and the system's
  // reason.
  const std::string nowhere = folder / "missing/report.json";
  EXPECT_FALSE(WriteReport(report, nowhere, error));
  EXPECT_EQ(error, "--report: cannot write '" + nowhere + "': No such file or directory");
}

}  // namespace
}  // namespace app
