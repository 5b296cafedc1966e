#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "app/touch_script.h"

namespace app {

struct SoakOptions {
  std::uint32_t seed = 1;
  long long events = 20000;  // touch events in all, split evenly over the visits
  int visits = 3;            // of each scene, one after another
  // This process tours every `shards`-th scene, starting at `shard`.
  int shard = 0;
  int shards = 1;
  std::vector<std::string> scenes;  // none: every scene in the content
  glm::ivec2 size{1280, 720};
  // A frame (or scene load) that spends longer than this on the processor, or stands still ten
  // times as long, is a hang. A stuck frame never returns, so a watchdog thread reports it.
  double hangSeconds = 1.0;
  // Where the replay of a failing stretch is written.
  std::string replayDir = ".";
  std::string contentDir = PENNY_CONTENT_DIR;
};

// What the runtime owns after a fresh load of a scene.
struct LiveCounts {
  std::size_t objects = 0;
  std::size_t components = 0;
  std::size_t sequences = 0;
};

struct SceneVisits {
  std::string scene;
  std::vector<LiveCounts> afterVisit;  // counted after each visit, on a fresh load of the scene
};

// A fresh load of a scene may differ by what its pages build at random (how many counting
// pictures an exercise shows, say); a leak grows with every visit. The allowance covers the
// first: this many objects or components, or this share of them, whichever is more.
constexpr std::size_t kGrowthAllowance = 64;
constexpr double kGrowthShare = 0.05;

// A frame has hung when it has spent the limit on the processor (a loop that never ends), or
// when the main thread has not run at all for this many times the limit (a wait that never
// ends). Wall time alone would blame the app for a machine busy with other work, where the same
// frame takes many times as long.
constexpr std::int64_t kHangWaitFactor = 10;
bool IsHang(std::int64_t cpuNs, std::int64_t stuckNs, std::int64_t limitNs);

// One line naming what grew from the first visit to the last beyond the allowance; "" when
// nothing did (or there were fewer than two visits).
std::string GrowthFinding(const SceneVisits& visits);

// Events as a touch script, `frame finger phase x y`, frames counted from `firstFrame`.
std::string FormatTouchScript(const std::vector<ScriptedTouch>& events, int firstFrame);

struct SoakResult {
  long long events = 0;
  long long frames = 0;
  std::int64_t slowestFrameNs = 0;  // wall clock, scene loads included
  std::string slowestFrameScene;
  std::int64_t mostCpuFrameNs = 0;  // the most processor time one frame took
  int quitsAsked = 0;               // the exit button was pressed; the tour goes on
  std::vector<SceneVisits> visits;
  std::vector<std::string> findings;  // empty: the soak passed
};

// Tours the scenes: each is loaded and touched `visits` times, the random fingers now and then
// joined by the robot child, who plays far enough to bring up celebrations and adverts. A crash,
// a sanitizer report or a hang ends the process after printing what led to it to `out`;
// growth across visits is a finding in the result. Progress lines also go to `out`.
SoakResult RunSoak(const SoakOptions& options, std::ostream& out);

}  // namespace app
