#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace penny::testing {

// A file the app saves, two complete states of it (0 and 1), and a child that saves them.
struct KilledSave {
  std::string fileName;  // within the folder, e.g. "settings.json"
  // Puts state 0 into an empty folder; not killed.
  std::function<void(const std::string& folder)> prepare;
  // In the child process: saves state `first`, then the other, by turns with the app's own code
  // until it is killed, writing a byte to `savedFd` after each save when that is not -1. Never
  // returns.
  std::function<void(const std::string& folder, int first, int savedFd)> saveByTurns;
  // What a later start of the app reads there, with its own reader: 0 or 1, or -1 with `problem`
  // set when the file holds neither whole.
  std::function<int(const std::string& folder, std::string& problem)> read;
  // Where the kills come, in microseconds after the fork, uniformly spread. Without a window
  // (killTo 0) they are paced by the saves the child reports: after none or one of them, at a
  // random point of the next save or a little past it, so they land before, during and after
  // writes however fast the machine is.
  double killFrom = 0.0;
  double killTo = 0.0;
};

struct KillResults {
  int kills = 0;
  int kept = 0;                       // the file read back as it was before the child started
  int changed = 0;                    // it read back as the other state
  int midWrite = 0;                   // a temporary file was left, so the kill came during a write
  std::vector<std::string> failures;  // each with its lane, kill and seed
};

// Kills a child `kills` times at seeded random moments while it saves, in `lanes` folders under
// `folder` side by side (each lane a process of its own that forks its children one at a time).
// After each kill the folder must hold the file in one of the two states and nothing a later start
// trips over: the start removes what the kill left, and the folder then holds the file alone.
KillResults KillWhileSaving(const KilledSave& target, const std::string& folder, int kills, int lanes,
                            std::uint32_t seed);

}  // namespace penny::testing
