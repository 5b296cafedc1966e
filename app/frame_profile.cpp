#include "app/frame_profile.h"

#include <algorithm>
#include <cmath>

#include "app/process_stats.h"

namespace app {
namespace {

constexpr double kBytesPerMb = 1024.0 * 1024.0;

std::optional<double> Megabytes(std::optional<std::uint64_t> bytes) {
  if (!bytes) return std::nullopt;
  return static_cast<double>(*bytes) / kBytesPerMb;
}

}  // namespace

std::optional<TimeSpread> SpreadOf(std::vector<double> milliseconds) {
  if (milliseconds.empty()) return std::nullopt;
  std::sort(milliseconds.begin(), milliseconds.end());
  const auto rank = [&milliseconds](double fraction) {
    // Nearest rank: the smallest time that at least `fraction` of the times do not exceed.
    const auto count = static_cast<double>(milliseconds.size());
    const auto index = static_cast<std::size_t>(std::max(1.0, std::ceil(fraction * count - 1e-9))) - 1;
    return milliseconds[std::min(index, milliseconds.size() - 1)];
  };
  return TimeSpread{rank(0.5), rank(0.95), milliseconds.back()};
}

const SceneLoadTime* ProfileSummary::slowestLoad() const {
  const auto slowest = std::max_element(
      loads.begin(), loads.end(), [](const SceneLoadTime& a, const SceneLoadTime& b) { return a.ms < b.ms; });
  return slowest == loads.end() ? nullptr : &*slowest;
}

void FrameProfile::AddFrame(double updateMs, double drawMs, const std::optional<std::string>& loadedScene,
                            double loadMsBefore) {
  if (loadedScene) {
    loads_.push_back({*loadedScene, loadMsBefore + updateMs + drawMs, Megabytes(ResidentBytes())});
    return;
  }
  update_.push_back(updateMs);
  draw_.push_back(drawMs);
}

void FrameProfile::SetStart(double ms, const std::string& scene) {
  if (startMs_) return;
  startMs_ = ms;
  startScene_ = scene;
}

ProfileSummary FrameProfile::Summary() const {
  ProfileSummary summary;
  summary.startMs = startMs_;
  summary.startScene = startScene_;
  summary.framesTimed = static_cast<int>(update_.size());
  summary.updateMs = SpreadOf(update_);
  summary.drawMs = SpreadOf(draw_);
  summary.loads = loads_;
  summary.peakResidentMb = Megabytes(PeakResidentBytes());
  // The kernel's high-water mark is brought up to date only now and then (a thread's page counts
  // are folded in late), so a resident size read earlier can exceed it: the peak is at least that.
  for (const SceneLoadTime& load : loads_)
    if (load.residentMb && summary.peakResidentMb)
      summary.peakResidentMb = std::max(*summary.peakResidentMb, *load.residentMb);
  return summary;
}

}  // namespace app
