/*
 * Lists the scenes of a content folder and walks through them, a fixed number of frames each. The
 * caller brackets each frame with BeforeFrame and AfterFrame; the second counts, and the first
 * moves on when the count is full.
 */
#include "app/scene_tour.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/core/runtime.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene_manager.h"

namespace app {

std::vector<std::string> SceneFilesIn(const std::string& contentDir) {
  constexpr std::string_view kSuffix = "_a.json";
  std::vector<std::string> names;
  std::error_code ec;
  // With ec given, a folder that cannot be opened yields no entries instead of throwing, so the
  // list is empty.
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(contentDir) / "scenes", ec)) {
    const std::string file = entry.path().filename().string();
    if (file.size() > kSuffix.size() && file.ends_with(kSuffix))
      names.push_back(file.substr(0, file.size() - kSuffix.size()));
  }
  // Directory order is unspecified; sorting makes tours repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

SceneTour::SceneTour(std::vector<std::string> scenes, int framesEach)
    : scenes_(std::move(scenes)), framesEach_(framesEach) {}

void SceneTour::BeforeFrame(engine::Runtime& runtime) {
  // With framesEach_ at 60, the starting scene runs frames 0 to 59 and the first load is asked for
  // before frame 60.
  if (framesHere_ < framesEach_ || next_ >= scenes_.size()) return;
  const std::string& scene = scenes_[next_++];
  runtime.platform().Log("tour: " + scene + " (" + std::to_string(next_) + " of " +
                         std::to_string(scenes_.size()) + ")");
  // As a page asks for it: the load runs at the start of the frame about to begin.
  runtime.scenes().LoadScene(scene + "_a");
  framesHere_ = 0;
}

}  // namespace app
