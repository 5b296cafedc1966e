#pragma once

#include <functional>
#include <string>

namespace engine {

// Replaces the file at `path` with `bytes` so that a kill or a power cut at any moment leaves
// either the old file or the new one whole: a temporary file beside it, written, synced and
// renamed over it. The folder is created when missing. Empty on success, otherwise what failed;
// the old file is left as it was.
std::string WriteFileAtomically(const std::string& path, const std::string& bytes);

// Called with the path after each file WriteFileAtomically has put in place, e.g. to copy the
// data folder on to storage that outlives a browser tab. None by default; an empty one clears it.
void SetFileWrittenHook(std::function<void(const std::string& path)> hook);

}  // namespace engine
