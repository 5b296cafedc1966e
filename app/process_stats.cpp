#include "app/process_stats.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <string_view>

#if defined(__linux__)
#include <time.h>
#include <unistd.h>
#endif

namespace app {
namespace {

std::optional<std::string> ReadFile(const char* path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The "<key>:   1234 kB" line of a status text, in bytes.
std::optional<std::uint64_t> StatusKilobytes(const std::string& text, std::string_view key) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.size() <= key.size() || line.compare(0, key.size(), key) != 0 || line[key.size()] != ':')
      continue;
    std::istringstream fields(line.substr(key.size() + 1));
    std::uint64_t kilobytes = 0;
    std::string unit;
    if (!(fields >> kilobytes >> unit) || unit != "kB") return std::nullopt;
    return kilobytes * 1024;
  }
  return std::nullopt;
}

std::optional<std::uint64_t> OwnStatus(std::string_view key) {
  const std::optional<std::string> text = ReadFile("/proc/self/status");
  if (!text) return std::nullopt;
  return StatusKilobytes(*text, key);
}

#if defined(__linux__)
// Both on the clock the kernel stamps a process's start with: time since boot, suspend included.
std::optional<double> KernelMillisecondsSinceStart() {
  const std::optional<std::string> stat = ReadFile("/proc/self/stat");
  if (!stat) return std::nullopt;
  const std::optional<std::uint64_t> ticks = StartTicksFromStat(*stat);
  const long ticksPerSecond = sysconf(_SC_CLK_TCK);
  timespec now{};
  if (!ticks || ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return std::nullopt;
  const double nowMs = static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
  const double startMs = static_cast<double>(*ticks) * 1e3 / static_cast<double>(ticksPerSecond);
  return nowMs - startMs;
}
#endif

}  // namespace

std::optional<std::uint64_t> StartTicksFromStat(const std::string& statLine) {
  // "pid (comm) state ppid ..."; comm is whatever the program was named, so the fields start
  // after its last ')'.
  const std::size_t close = statLine.rfind(')');
  if (close == std::string::npos || statLine.find('(') > close) return std::nullopt;
  std::istringstream fields(statLine.substr(close + 1));
  std::string field;
  // Field 3 (state) is the first after the name; the start time is field 22.
  for (int index = 3; index < 22; ++index)
    if (!(fields >> field)) return std::nullopt;
  std::uint64_t ticks = 0;
  if (!(fields >> ticks)) return std::nullopt;
  return ticks;
}

double MillisecondsSinceProcessStart() {
  static const auto firstCall = std::chrono::steady_clock::now();
#if defined(__linux__)
  if (const std::optional<double> kernel = KernelMillisecondsSinceStart(); kernel && *kernel >= 0.0)
    return *kernel;
#endif
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - firstCall).count();
}

std::optional<std::uint64_t> PeakResidentFromStatus(const std::string& statusText) {
  return StatusKilobytes(statusText, "VmHWM");
}

std::optional<std::uint64_t> PeakResidentBytes() { return OwnStatus("VmHWM"); }

std::optional<std::uint64_t> ResidentBytes() { return OwnStatus("VmRSS"); }

}  // namespace app
