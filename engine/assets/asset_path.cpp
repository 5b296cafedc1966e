/*
 * Maps relative asset paths to files under two root folders, with the refusal rules kept in one
 * function that ResolveAssetPath applies before touching the disk.
 */
#include "engine/assets/asset_path.h"

#include <filesystem>

#include "engine/core/runtime.h"

namespace engine {

std::string RefusedAssetPathReason(const std::string& path) {
  if (path.empty()) return "an empty path";
  const std::filesystem::path p(path);
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return "an absolute path";
  // Whole components are compared, so "art/../x.svg" is refused while "art/..x.svg" passes.
  for (const auto& part : p)
    if (part == "..") return "a path that climbs out with \"..\"";
  return "";
}

const std::string& GeneratedAssetDir() {
  static const std::string dir = PENNY_GENERATED_DIR;
  return dir;
}

std::optional<std::string> ResolveAssetPath(const Runtime& runtime, const std::string& path) {
  if (!RefusedAssetPathReason(path).empty()) return std::nullopt;
  for (const std::string& root : {runtime.contentDir(), GeneratedAssetDir()}) {
    std::error_code error;
    const std::filesystem::path candidate = std::filesystem::path(root) / path;
    // The error_code overload doesn't throw: a root that can't be queried counts as having no such
    // file, and the next one is tried.
    if (std::filesystem::is_regular_file(candidate, error)) return candidate.string();
  }
  return std::nullopt;
}

}  // namespace engine
