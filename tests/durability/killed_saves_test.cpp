// The app killed (SIGKILL) at random moments while it saves: a child process runs the app's own
// saving code on two known states by turns, and after each kill the app's own reader must find one
// of them whole, with nothing left over that a later start trips over.
#include <gtest/gtest.h>

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "drawing/drawing_file.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/file_settings_store.h"
#include "engine/platform/headless_platform.h"
#include "engine/platform/memory_settings_store.h"
#include "engine/render/texture.h"
#include "tests/durability/kill_lanes.h"
#include "tests/engine/platform/temp_folder.h"

namespace penny {
namespace {

using engine::Color32;
using Values = engine::MemorySettingsStore::Values;

constexpr int kKills = 1000;
// A lane for each core the test may use, from two (the saves and reads are mostly work for the
// processor) to eight.
int Lanes() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  const int count = ::sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 2;
  return std::clamp(count, 2, 8);
}

std::uint32_t Seed() {
  // PENNY_KILL_SEED picks other kill moments; a failure names the seed and the lane it came in.
  const char* seed = std::getenv("PENNY_KILL_SEED");
  return seed != nullptr ? static_cast<std::uint32_t>(std::strtoul(seed, nullptr, 10)) : 20261226u;
}

// The settings the app keeps, and enough more of them that a write takes a while: a save that
// rewrote the file in place would be caught halfway.
Values SavedSettingsState(int state) {
  Values values{
      {"ServeAds", 1}, {"EffectsVolume", 0.25f}, {"VoiceVolume", 0.5f}, {"SubstractionsStyle", state}};
  for (int i = 0; i < 200; ++i) values.emplace("Stars" + std::to_string(i), i % 4);
  return values;
}

// State 0 in one write; from there each save changes one setting.
void PrepareSavedSettings(const std::string& folder) {
  nlohmann::json document = {{"ints", nlohmann::json::object()}, {"floats", nlohmann::json::object()}};
  for (const auto& [key, value] : SavedSettingsState(0)) {
    if (const int* i = std::get_if<int>(&value))
      document["ints"][key] = *i;
    else
      document["floats"][key] = std::get<float>(value);
  }
  if (const std::string error = engine::WriteFileAtomically(engine::SettingsFileIn(folder), document.dump());
      !error.empty()) {
    std::cerr << "settings not saved: " << error << "\n";
    std::abort();
  }
}

void SaveSettings(const std::string& folder, int state) {
  // A start of the app that changes a setting: only SubstractionsStyle differs between the two
  // states, so each save is one write of the whole file.
  engine::FileSettingsStore store(engine::SettingsFileIn(folder));
  for (const auto& [key, value] : SavedSettingsState(state)) {
    if (const int* i = std::get_if<int>(&value))
      store.SetInt(key, *i);
    else
      store.SetFloat(key, std::get<float>(value));
  }
}

int ReadSavedSettings(const std::string& folder, std::string& problem) {
  const engine::FileSettingsStore store(engine::SettingsFileIn(folder));
  for (int state = 0; state < 2; ++state)
    if (store.values() == SavedSettingsState(state)) return state;
  problem = "read " + std::to_string(store.values().size()) + " settings";
  return -1;
}

constexpr int kCanvasWidth = 1024;  // the drawing page's canvas
constexpr int kCanvasHeight = 768;

// Two pictures a child might paint: a few thick strokes of colour on white, distinct everywhere
// they are painted.
const std::vector<Color32>& Picture(int state) {
  static const std::vector<std::vector<Color32>> pictures = [] {
    std::vector<std::vector<Color32>> made;
    for (int state = 0; state < 2; ++state) {
      engine::Texture picture(kCanvasWidth, kCanvasHeight);
      const Color32 ink = state == 0 ? Color32(230, 40, 40, 255) : Color32(30, 90, 220, 255);
      for (int y = 0; y < kCanvasHeight; ++y)
        for (int x = 0; x < kCanvasWidth; ++x) {
          // State 0: a wave across the canvas; state 1: a ring and a bar.
          const double wave = kCanvasHeight / 2.0 + 150.0 * std::sin(x / 90.0);
          const double ring = std::hypot(x - 500.0, y - 380.0);
          const bool painted = state == 0 ? std::abs(y - wave) < 14.0 || (x > 100 && x < 130)
                                          : std::abs(ring - 250.0) < 16.0 || (y > 600 && y < 630);
          picture.SetPixel(x, y, painted ? ink : Color32(255, 255, 255, 255));
        }
      made.push_back(picture.pixels());
    }
    return made;
  }();
  return pictures[static_cast<std::size_t>(state)];
}

void SaveDrawing(const std::string& folder, int state) {
  // What the canvas's worker thread runs two seconds after a change.
  const std::string error = DrawingFile::WriteFile(folder + "/" + DrawingFile::kFileName, kCanvasWidth,
                                                   kCanvasHeight, Picture(state));
  if (!error.empty()) std::cerr << "drawing not saved: " << error << "\n";
}

int ReadDrawing(const std::string& folder, std::string& problem) {
  engine::Texture canvas(kCanvasWidth, kCanvasHeight);
  if (!DrawingFile(folder).Load(canvas)) {
    problem = "the canvas did not load";
    return -1;
  }
  // Byte for byte: a pixel-by-pixel comparison is slow in an unoptimised build.
  static_assert(sizeof(Color32) == 4);
  for (int state = 0; state < 2; ++state)
    if (std::memcmp(canvas.pixels().data(), Picture(state).data(),
                    canvas.pixels().size() * sizeof(Color32)) == 0)
      return state;
  problem = "the picture is neither one saved";
  return -1;
}

void PrepareDrawing(const std::string& folder) { SaveDrawing(folder, 0); }

// A child that saves by turns with `save`, killed before its first write, during its writes and
// between them.
testing::KilledSave ForkedSaves(const std::string& fileName, void (*prepare)(const std::string&),
                                void (*save)(const std::string&, int),
                                int (*read)(const std::string&, std::string&)) {
  return {fileName, prepare,
          [save](const std::string& folder, int first, int savedFd) {
            for (int state = first;; state = 1 - state) {
              save(folder, state);
              const char saved = 's';
              if (::write(savedFd, &saved, 1) != 1) ::_exit(4);
            }
          },
          read};
}

class KilledSaves : public ::testing::Test {
 protected:
  KilledSaves() {
    platform_.SetQuiet(true);
    engine::SetCurrentPlatform(&platform_);
  }
  ~KilledSaves() override { engine::SetCurrentPlatform(nullptr); }

  void ExpectEveryKillSurvived(const testing::KilledSave& target) {
    const std::uint32_t seed = Seed();
    const testing::KillResults results =
        testing::KillWhileSaving(target, folder_.path(), kKills, Lanes(), seed);
    EXPECT_EQ(results.kills, kKills) << "seed " << seed;
    for (const std::string& failure : results.failures) ADD_FAILURE() << failure;
    std::cout << target.fileName << ": " << results.kills << " kills, " << results.kept << " kept the file, "
              << results.changed << " found it changed, " << results.midWrite << " came during a write (seed "
              << seed << ")\n";
    // Unless kills came before, during and after writes, the run showed nothing.
    EXPECT_GT(results.kept, 0);
    EXPECT_GT(results.changed, 0);
    EXPECT_GT(results.midWrite, 0);
  }

  engine::HeadlessPlatform platform_;
  engine::testing::TempFolder folder_;
};

TEST_F(KilledSaves, SettingsReadBackAsTheOldOrTheNewStateWhole) {
  ExpectEveryKillSurvived(ForkedSaves(std::filesystem::path(engine::SettingsFileIn(".")).filename().string(),
                                      PrepareSavedSettings, SaveSettings, ReadSavedSettings));
}

TEST_F(KilledSaves, TheDrawingReadsBackAsTheOldOrTheNewPictureWhole) {
  Picture(0);  // drawn once, before the lanes fork
  ExpectEveryKillSurvived(ForkedSaves(DrawingFile::kFileName, PrepareDrawing, SaveDrawing, ReadDrawing));
}

}  // namespace
}  // namespace penny
