/*
 * Checks when the next frame may start, given a due time, the present time and a frame cap; each
 * table row gives its times relative to the due time.
 */
#include "app/frame_pacer.h"

#include <gtest/gtest.h>

namespace app {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

struct PaceCase {
  const char* what;
  int fps;
  Clock::duration nowAfterDue;
  Clock::duration expectedAfterDue;
};
void PrintTo(const PaceCase& c, std::ostream* os) { *os << c.what; }

class FramePacerNextStart : public testing::TestWithParam<PaceCase> {};

TEST_P(FramePacerNextStart, KeepsTheCadenceWithoutBursts) {
  const Clock::time_point due{10s};
  const PaceCase& c = GetParam();
  EXPECT_EQ(FramePacer::NextStart(due, due + c.nowAfterDue, c.fps) - due, c.expectedAfterDue) << c.what;
}

constexpr Clock::duration kThirtieth = std::chrono::duration_cast<Clock::duration>(1s) / 30;

// A slot at 30 fps is about 33.3 ms. At 50 ms late the answer is still due + 33.3 ms, already
// past; at 200 ms late the old beat is dropped.
const PaceCase kCases[] = {
    {"frame took no time", 30, 0ms, kThirtieth},
    {"frame took part of its slot", 30, 10ms, kThirtieth},
    {"frame overran a little: start at once, keep the beat", 30, 50ms, kThirtieth},
    {"exactly one slot behind still keeps the beat", 30, 2 * kThirtieth, kThirtieth},
    {"stalled: start afresh from now", 30, 200ms, 200ms},
    {"uncapped", 0, 5ms, 5ms},
    {"no cap asked for", -1, 5ms, 5ms},
    {"fast cap", 1000, 0ms, 1ms},
};

INSTANTIATE_TEST_SUITE_P(Table, FramePacerNextStart, testing::ValuesIn(kCases));

}  // namespace
}  // namespace app
