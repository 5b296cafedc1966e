// The real app killed while a finger changes a setting again and again on the settings page: the
// settings file must read back whole after every kill.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "engine/platform/file_settings_store.h"
#include "engine/platform/headless_platform.h"
#include "tests/durability/kill_lanes.h"
#include "tests/engine/platform/temp_folder.h"

namespace penny {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Values = engine::MemorySettingsStore::Values;

// Odd: a run to its end leaves the state its first tap chose.
constexpr int kTaps = 61;
constexpr int kFramesPerTap = 3;
// Where the two subtraction cards are on a 1280x720 screen: SubstractionsStyle 0 and 1.
constexpr int kCardX[2] = {784, 496};
constexpr int kCardY = 205;

Values SettingsState(int state) {
  return {{"ServeAds", 1}, {"EffectsVolume", 0.25f}, {"VoiceVolume", 0.5f}, {"SubstractionsStyle", state}};
}

// Taps the card of state `first`, then the other, by turns.
std::string WriteScript(const std::string& folder, int first) {
  const std::string path = folder + "/taps" + std::to_string(first) + ".txt";
  std::ofstream script(path);
  for (int tap = 0; tap < kTaps; ++tap) {
    const int x = kCardX[(first + tap) % 2];
    const int frame = 5 + tap * kFramesPerTap;
    script << frame << " 2 down " << x << ' ' << kCardY << '\n'
           << frame + 1 << " 2 up " << x << ' ' << kCardY << '\n';
  }
  return path;
}

// Runs the app on the settings page of `folder` with the taps of `first`; never returns.
[[noreturn]] void RunApp(const std::string& folder, int first, int frames) {
  const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (quiet >= 0) {
    ::dup2(quiet, STDOUT_FILENO);
    ::dup2(quiet, STDERR_FILENO);
  }
  const std::string script = folder + "/../taps" + std::to_string(first) + ".txt";
  const std::string frameCount = std::to_string(frames);
  ::execl(PENNY_APP, "pennypen", "--headless", "--scene", "Settings", "--size", "1280x720", "--data-dir",
          folder.c_str(), "--touch-script", script.c_str(), "--frames", frameCount.c_str(),
          static_cast<char*>(nullptr));
  ::_exit(127);
}

void PrepareSettings(const std::string& folder) {
  engine::FileSettingsStore store(engine::SettingsFileIn(folder));
  for (const auto& [key, value] : SettingsState(0)) {
    if (const int* i = std::get_if<int>(&value))
      store.SetInt(key, *i);
    else
      store.SetFloat(key, std::get<float>(value));
  }
}

int ReadSettings(const std::string& folder, std::string& problem) {
  const engine::FileSettingsStore store(engine::SettingsFileIn(folder));
  for (int state = 0; state < 2; ++state)
    if (store.values() == SettingsState(state)) return state;
  problem = "read " + std::to_string(store.values().size()) + " settings";
  return -1;
}

ino_t InodeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

class KilledApp : public ::testing::Test {
 protected:
  KilledApp() {
    platform_.SetQuiet(true);
    engine::SetCurrentPlatform(&platform_);
    for (int first = 0; first < 2; ++first) WriteScript(folder_.path(), first);
  }
  ~KilledApp() override { engine::SetCurrentPlatform(nullptr); }

  engine::HeadlessPlatform platform_;
  engine::testing::TempFolder folder_;
};

TEST_F(KilledApp, TheSettingsFileReadsBackWholeAfterEveryKill) {
  // One run to its end: the taps change the setting, and show when the app writes (each save
  // renames a new file into place).
  const std::string calibration = folder_ / "calibration";
  PrepareSettings(calibration);
  const auto start = Clock::now();
  const pid_t app = ::fork();
  ASSERT_GE(app, 0);
  if (app == 0) RunApp(calibration, 1, 5 + kTaps * kFramesPerTap + 5);
  const std::string file = engine::SettingsFileIn(calibration);
  ino_t inode = InodeOf(file);
  double firstWrite = -1.0, lastWrite = -1.0;
  int status = 0;
  while (::waitpid(app, &status, WNOHANG) == 0) {
    if (const ino_t now = InodeOf(file); now != inode && now != 0) {
      inode = now;
      lastWrite = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
      if (firstWrite < 0.0) firstWrite = lastWrite;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  ASSERT_GE(firstWrite, 0.0) << "the taps changed no setting";
  std::string problem;
  ASSERT_EQ(ReadSettings(calibration, problem), 1) << problem;

  const double margin = 0.25 * (lastWrite - firstWrite);
  const testing::KilledSave target{
      "settings.json",
      PrepareSettings,
      [](const std::string& folder, int first, int) { RunApp(folder, first, 1000000); },
      ReadSettings,
      std::max(0.0, firstWrite - margin),
      // Four apps at once run slower than this one did: some kills must still come after the last
      // tap, when the file holds the other state.
      2.0 * lastWrite + margin,
  };
  const int kills = 32;
  const std::uint32_t seed = 20261226u;
  const testing::KillResults results = testing::KillWhileSaving(target, folder_.path(), kills, 4, seed);
  EXPECT_EQ(results.kills, kills);
  for (const std::string& failure : results.failures) ADD_FAILURE() << failure;
  std::cout << "the app: " << results.kills << " kills from " << target.killFrom / 1000.0 << " to "
            << target.killTo / 1000.0 << " ms, " << results.kept << " kept the file, " << results.changed
            << " found it changed, " << results.midWrite << " came during a write\n";
  EXPECT_GT(results.changed, 0) << "no kill came after a write";
}

}  // namespace
}  // namespace penny
