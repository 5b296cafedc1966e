/*
 * Checks how the process's start time and memory use are read from the text Linux gives about a
 * process. The two parsers are fed fixed text, good and bad, and give no value when the wanted
 * field is missing or malformed. On Linux the real figures of the running test program are checked
 * against each other as well.
 */
#include "app/process_stats.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(StartTicksFromStat, ReadsTheTwentySecondFieldAfterTheProgramName) {
  // The state "S" is field 3, which makes 8812345 field 22.
  const std::string tail = " S 1 7 7 0 -1 4194560 120 0 0 0 3 1 0 0 20 0 1 0 8812345 10000 500";
  const std::pair<std::string, std::optional<std::uint64_t>> cases[] = {
      {"4242 (pennypen)" + tail, 8812345},
      // A program may name itself anything, parentheses and spaces included.
      {"4242 (a (b) c) d)" + tail, 8812345},
      {"4242 (pennypen) S 1 7", std::nullopt},
      {"4242 pennypen" + tail, std::nullopt},
      {"4242 (pennypen) S 1 7 7 0 -1 4194560 120 0 0 0 3 1 0 0 20 0 1 0 soon", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [line, ticks] : cases) EXPECT_EQ(StartTicksFromStat(line), ticks) << line;
}

TEST(PeakResidentFromStatus, ReadsVmHWMInBytes) {
  // A kB here is 1024 bytes. The name must match in full and the unit must be kB, so "VmHWMX" and
  // "pages" give nothing.
  const std::pair<std::string, std::optional<std::uint64_t>> cases[] = {
      {"Name:\tpennypen\nVmPeak:\t  900000 kB\nVmHWM:\t   98304 kB\nVmRSS:\t   90000 kB\n", 98304ull * 1024},
      {"VmHWM:\t1 kB", 1024},
      {"VmHWMX:\t5 kB\nVmRSS:\t3 kB\n", std::nullopt},
      {"VmHWM:\t5 pages\n", std::nullopt},
      {"Name:\tpennypen\n", std::nullopt},
  };
  for (const auto& [text, bytes] : cases) EXPECT_EQ(PeakResidentFromStatus(text), bytes) << text;
}

#if defined(__linux__)
TEST(ProcessStats, ThisProcessHasAStartAndAPeakAtLeastItsResidentSize) {
  // The second reading may equal the first but must not be smaller.
  const double first = MillisecondsSinceProcessStart();
  EXPECT_GT(first, 0.0);
  EXPECT_GE(MillisecondsSinceProcessStart(), first);
  // The resident size first: the process may grow between the two reads, and the peak read later
  // covers it.
  const std::optional<std::uint64_t> now = ResidentBytes();
  const std::optional<std::uint64_t> peak = PeakResidentBytes();
  ASSERT_TRUE(peak.has_value());
  ASSERT_TRUE(now.has_value());
  EXPECT_GT(*now, 0u);
  EXPECT_GE(*peak, *now);
}
#endif

}  // namespace
}  // namespace app
