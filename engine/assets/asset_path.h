#pragma once

#include <optional>
#include <string>

namespace engine {

class Runtime;

// The file behind an asset path such as "art/star.svg": first under the content folder, then
// under the folder of assets generated at build time (voices, music, effects, pictures).
// Absolute paths and paths that climb out with ".." are refused: a scene file must not reach
// files outside those folders. Nullopt when refused or when no such file exists.
std::optional<std::string> ResolveAssetPath(const Runtime& runtime, const std::string& path);

// Why ResolveAssetPath refuses a path ("an absolute path", ...), or "" when it may be looked up.
std::string RefusedAssetPathReason(const std::string& path);

// The folder of generated assets this build was made with.
const std::string& GeneratedAssetDir();

}  // namespace engine
