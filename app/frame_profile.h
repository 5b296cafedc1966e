#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The middle, the 95th percentile and the worst of a set of times, by nearest rank: each is one
// of the times measured, never a blend of two.
struct TimeSpread {
  double median = 0.0;
  double p95 = 0.0;
  double worst = 0.0;

  bool operator==(const TimeSpread&) const = default;
};

// None for no times at all.
std::optional<TimeSpread> SpreadOf(std::vector<double> milliseconds);

// One scene load: from the moment it began to the end of the first frame that drew the new scene
// (its components awake and started, its first update run and drawn), and the resident memory
// just after.
struct SceneLoadTime {
  std::string scene;  // logical name
  double ms = 0.0;
  std::optional<double> residentMb;

  bool operator==(const SceneLoadTime&) const = default;
};

// What --profile adds to the report.
struct ProfileSummary {
  std::optional<double> startMs;  // process start to the end of the first drawn frame
  std::string startScene;         // the scene that frame showed
  int framesTimed = 0;            // the frames in the spreads: every frame but those with a load
  std::optional<TimeSpread> updateMs;
  std::optional<TimeSpread> drawMs;
  std::vector<SceneLoadTime> loads;  // in the order they happened
  std::optional<double> peakResidentMb;

  const SceneLoadTime* slowestLoad() const;
};

// Collects the frame times of a profiled run. A frame in which a scene load ran counts as part of
// that load rather than as a frame: its update and draw are the new scene's first, and a load
// would otherwise stand as the worst frame of every run.
class FrameProfile {
 public:
  // A frame's update and draw times. `loadedScene`: the scene a load in this frame (or, for the
  // first frame, before it) brought in; `loadMsBefore` what that load took before the frame.
  void AddFrame(double updateMs, double drawMs, const std::optional<std::string>& loadedScene = std::nullopt,
                double loadMsBefore = 0.0);
  // Process start to the end of the first drawn frame; the first call counts.
  void SetStart(double ms, const std::string& scene);
  bool hasStart() const { return startMs_.has_value(); }

  // With the peak resident memory as the process has it now.
  ProfileSummary Summary() const;

 private:
  std::vector<double> update_;
  std::vector<double> draw_;
  std::vector<SceneLoadTime> loads_;
  std::optional<double> startMs_;
  std::string startScene_;
};

}  // namespace app
