#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

// Milliseconds since the process began. On Linux that is the kernel's start time of the process
// (/proc/self/stat), so it counts exec, dynamic linking and static initialisers that a clock read
// in main() never sees; the kernel keeps it in clock ticks (10 ms), rounded down, so the figure
// errs long, never short. Elsewhere, or when /proc cannot be read, it counts from the first call,
// which main() makes first thing.
double MillisecondsSinceProcessStart();

// The start time field (22nd) of a /proc/<pid>/stat line, in clock ticks; none when the line is
// not one. The command name in parentheses may hold spaces and parentheses of its own.
std::optional<std::uint64_t> StartTicksFromStat(const std::string& statLine);

// The peak resident set size of the process in bytes (VmHWM); none where it cannot be read.
std::optional<std::uint64_t> PeakResidentBytes();
// The VmHWM line of a /proc/<pid>/status text, in bytes; none when it has none.
std::optional<std::uint64_t> PeakResidentFromStatus(const std::string& statusText);
// The resident set size now (VmRSS), in bytes.
std::optional<std::uint64_t> ResidentBytes();

}  // namespace app
