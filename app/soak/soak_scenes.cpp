/*
 * Builds scene names from a folder listing by cutting a fixed suffix off each file name; a folder
 * that cannot be opened gives an empty list, because the error code form yields an end iterator
 * instead of throwing.
 */
#include "app/soak/soak_scenes.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace app {

std::vector<std::string> SoakScenes(const std::string& contentDir) {
  constexpr std::string_view kSuffix = "_a.json";
  constexpr std::string_view kGallery = "Gallery";
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(contentDir) / "scenes", error)) {
    if (!entry.is_regular_file(error)) continue;
    const std::string file = entry.path().filename().string();
    // `<=` also drops a file named just `_a.json`, which would leave an empty name.
    if (file.size() <= kSuffix.size() || !file.ends_with(kSuffix)) continue;
    const std::string name = file.substr(0, file.size() - kSuffix.size());
    if (name.ends_with(kGallery)) continue;
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace app
