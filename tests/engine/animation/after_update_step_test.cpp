/*
 * Pins the order of work within a frame: Update, sequences, after-update steps in the order they
 * were added, then LateUpdate. A component and several steps write to one shared log, which is
 * compared as a whole after two frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/sequence.h"
#include "engine/platform/headless_platform.h"

namespace engine::testing {
namespace {

// Writes what runs when, to place the after-update steps in the frame.
class FrameLog : public Component {
 public:
  std::vector<std::string>* log = nullptr;

  void Start() override { StartSequence(Each()); }
  void Update() override { log->push_back("Update"); }
  void LateUpdate() override { log->push_back("LateUpdate"); }

 private:
  Sequence Each() {
    while (true) {
      // Waits before it writes, so the first frame has no "sequence" entry.
      co_await NextFrame();
      log->push_back("sequence");
    }
  }
};

TEST(AfterUpdateStepTest, RunsAfterUpdateAndSequencesBeforeLateUpdate) {
  std::vector<std::string> log;
  HeadlessPlatform platform;
  platform.SetQuiet(true);
  Runtime runtime(platform);
  runtime.CreateGameObject("Page")->AddComponent<FrameLog>()->log = &log;
  runtime.AddAfterUpdateStep([&log] { log.push_back("first"); });
  runtime.AddAfterUpdateStep([&log, &runtime] {
    // The log holds 3 entries here in the first frame and 9 in the second, so the limit of 8 lets
    // "late" be added just once.
    log.push_back("second");
    // Added while the steps run: from this frame on, after the others.
    if (log.size() < 8) runtime.AddAfterUpdateStep([&log] { log.push_back("late"); });
  });
  runtime.Frame(1.0f / 30.0f);
  runtime.Frame(1.0f / 30.0f);
  const std::vector<std::string> expected = {"Update",   "first", "second", "late", "LateUpdate", "Update",
                                             "sequence", "first", "second", "late", "LateUpdate"};
  EXPECT_EQ(log, expected);
}

}  // namespace
}  // namespace engine::testing
