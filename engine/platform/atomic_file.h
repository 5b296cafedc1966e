#pragma once

#include <functional>
#include <string>

namespace engine {

// Replaces the file at `path` with `bytes` so that a kill or a power cut at any moment leaves
// either the old file or the new one whole: a temporary file of its own beside it
// (`NAME.tmp-PID-N`), written in full, synced, renamed over the file, and the folder synced. The
// folder is created when missing. Empty on success, otherwise what failed; the temporary file is
// removed then, and the old file is left as it was unless only the final folder sync failed (the
// new file is in place, but a power cut may still take it back). Safe on any thread.
std::string WriteFileAtomically(const std::string& path, const std::string& bytes);

// Whether `name` (a bare file name) is one of the temporary files WriteFileAtomically makes for
// the file named `fileName`, or the one earlier versions of the app made (`NAME.tmp`).
bool IsTempFileFor(const std::string& name, const std::string& fileName);

// Removes the temporary files for `path` that a killed or cut-off save left in its folder: those
// of processes no longer running, and of this one that no write has open. A missing folder is
// nothing to do. Empty when nothing was there, otherwise one line on what was removed or could
// not be.
std::string RemoveStaleTempFiles(const std::string& path);

// Called with the path after each file WriteFileAtomically has put in place, e.g. to copy the
// data folder on to storage that outlives a browser tab. None by default; an empty one clears it.
void SetFileWrittenHook(std::function<void(const std::string& path)> hook);

}  // namespace engine
