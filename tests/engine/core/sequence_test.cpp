/*
 * Checks how coroutine sequences owned by a component start, wait, nest and stop. Scripted
 * supplies bodies that write to a log around each co_await; a test hands one to StartSequence,
 * which runs it at once to its first wait, then advances frames and compares the log. The handle's
 * status tells a finished sequence from a stopped one, and runningCount shows whether the runtime
 * still holds it.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/core_fixture.h"

namespace engine::testing {
namespace {

using Log = std::vector<std::string>;

class Scripted : public Component {
 public:
  Log log;
  Log* outside = nullptr;  // outlives this component
  SequenceHandle other;

  // The tag is taken by value so that the coroutine frame owns a copy; a reference to the caller's
  // temporary would dangle after the first co_await.
  Sequence Steps(std::string tag) {
    log.push_back(tag + "0");
    co_await NextFrame();
    log.push_back(tag + "1");
    co_await NextFrame();
    log.push_back(tag + "2");
  }
  // Logs the frame number on which it resumed, so a test can check the length of the wait in
  // frames.
  Sequence Wait(float seconds) {
    co_await Seconds(seconds);
    log.push_back("waited@" + std::to_string(Time::frameCount()));
  }
  Sequence Child() {
    log.push_back("child-in");
    co_await NextFrame();
    log.push_back("child-out");
  }
  Sequence Parent() {
    log.push_back("parent-in");
    co_await Child();
    log.push_back("parent-after-child");
    co_await Child();
    log.push_back("parent-out");
  }
  // Reads other when the body runs, so a test must assign it before starting this sequence.
  Sequence WaitFor() {
    co_await other;
    log.push_back("other-ended");
  }
  // The stop comes while the body is running, not suspended, so it can only take effect at the
  // following co_await; "never" must not be logged.
  Sequence StopsItself() {
    log.push_back("before");
    StopAllSequences();
    co_await NextFrame();
    log.push_back("never");
  }
  Sequence DestroysOwner() {
    co_await NextFrame();
    gameObject()->runtime()->DestroyImmediate(gameObject());
    outside->push_back("still-running-this-step");
    co_await NextFrame();
    outside->push_back("never");
  }
};

class SequenceTest : public CoreTest {
 protected:
  Scripted* s = runtime.CreateGameObject("s")->AddComponent<Scripted>();
};

TEST_F(SequenceTest, RunsAtOnceToTheFirstWaitThenOnceAFrame) {
  SequenceHandle h = s->StartSequence(s->Steps("a"));
  EXPECT_EQ(s->log, (Log{"a0"}));
  EXPECT_TRUE(h.IsRunning());
  Step();
  EXPECT_EQ(s->log, (Log{"a0", "a1"}));
  Step();
  EXPECT_EQ(s->log, (Log{"a0", "a1", "a2"}));
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(h.status()->finished);
  EXPECT_EQ(runtime.sequences().runningCount(), 0u);
}

struct SecondsCase {
  float step;
  float wait;
  // First frame whose summed steps reach the wait: steps of 0.1 against 0.25 give 0.1, 0.2, 0.3,
  // so frame 3. A wait of 0 still costs one frame.
  std::uint64_t resumeFrame;
};

class SecondsTest : public CoreTest, public ::testing::WithParamInterface<SecondsCase> {};

TEST_P(SecondsTest, WaitsByFrameTime) {
  const SecondsCase c = GetParam();
  auto* s = runtime.CreateGameObject("s")->AddComponent<Scripted>();
  s->StartSequence(s->Wait(c.wait));
  // The cap of 100 frames makes a sequence that never resumes fail the comparison below instead of
  // looping for ever.
  for (int i = 0; i < 100 && s->log.empty(); ++i) runtime.Frame(c.step);
  EXPECT_EQ(s->log, (Log{"waited@" + std::to_string(c.resumeFrame)}));
}

INSTANTIATE_TEST_SUITE_P(Frames, SecondsTest,
                         ::testing::Values(SecondsCase{1.0f / 30.0f, 1.0f, 30},  // rounding must not cost a frame
                                           SecondsCase{0.1f, 0.25f, 3}, SecondsCase{0.1f, 0.0f, 1},
                                           SecondsCase{0.25f, 0.1f, 1}));

TEST_F(SequenceTest, TimeScaleStretchesSeconds) {
  Time::SetTimeScale(0.5f);
  s->StartSequence(s->Wait(0.2f));
  // At half speed a 0.1 s frame counts as 0.05 s, so 0.2 s takes four frames instead of two.
  for (int i = 0; i < 10 && s->log.empty(); ++i) runtime.Frame(0.1f);
  EXPECT_EQ(s->log, (Log{"waited@4"}));
}

TEST_F(SequenceTest, AStoppedSequenceNeverResumes) {
  SequenceHandle a = s->StartSequence(s->Steps("a"));
  s->StartSequence(s->Steps("b"));
  s->StopSequence(a);
  EXPECT_FALSE(a.IsRunning());
  Step(3);
  EXPECT_EQ(s->log, (Log{"a0", "b0", "b1", "b2"}));
  s->log.clear();
  s->StartSequence(s->Steps("c"));
  s->StopAllSequences();
  Step(2);
  EXPECT_EQ(s->log, (Log{"c0"}));
}

TEST_F(SequenceTest, StoppingItselfEndsAtTheNextWait) {
  s->StartSequence(s->StopsItself());
  Step(2);
  EXPECT_EQ(s->log, (Log{"before"}));
}

TEST_F(SequenceTest, DestroyingTheOwnerMidWaitEndsIt) {
  SequenceHandle h = s->StartSequence(s->Steps("a"));
  runtime.Destroy(s->gameObject());
  Step();  // resumes once in this frame, then the owner is gone at its end
  // The handle is held apart from the component, so its status can still be read when s no longer
  // points at a live object.
  EXPECT_TRUE(h.status()->stopped);
  Step(3);
  EXPECT_EQ(runtime.sequences().runningCount(), 0u);
}

TEST_F(SequenceTest, OwnerDestroyedFromInsideItsOwnSequence) {
  // The log belongs to the test because s->log goes away with the component.
  Log outside;
  s->outside = &outside;
  s->StartSequence(s->DestroysOwner());
  Step(3);
  EXPECT_EQ(outside, (Log{"still-running-this-step"}));
  EXPECT_EQ(runtime.sequences().runningCount(), 0u);
}

TEST_F(SequenceTest, DeactivatingTheObjectStopsItsSequences) {
  SequenceHandle h = s->StartSequence(s->Steps("a"));
  s->gameObject()->SetActive(false);
  // Switching back on does not revive the sequence: its status stays stopped and "a1" is never
  // logged.
  s->gameObject()->SetActive(true);
  Step(2);
  EXPECT_EQ(s->log, (Log{"a0"}));
  EXPECT_TRUE(h.status()->stopped);

  s->gameObject()->SetActive(false);
  // The body does not even reach its first line, which is why "b0" is missing from the log below.
  EXPECT_TRUE(s->StartSequence(s->Steps("b")).IsEmpty()) << "nothing starts on an inactive object";
  EXPECT_EQ(s->log, (Log{"a0"}));
}

TEST_F(SequenceTest, DisablingTheComponentKeepsItsSequences) {
  s->StartSequence(s->Steps("a"));
  s->SetEnabled(false);
  Step(2);
  EXPECT_EQ(s->log, (Log{"a0", "a1", "a2"}));
}

TEST_F(SequenceTest, AwaitingASubSequenceRunsItToItsEnd) {
  SequenceHandle h = s->StartSequence(s->Parent());
  EXPECT_EQ(s->log, (Log{"parent-in", "child-in"}));
  Step();
  // One step gives three new entries: the child's end resumes the parent in the same frame, and
  // the parent's second Child() runs at once to its own wait.
  EXPECT_EQ(s->log, (Log{"parent-in", "child-in", "child-out", "parent-after-child", "child-in"}));
  Step();
  EXPECT_EQ(s->log.back(), "parent-out");
  EXPECT_FALSE(h.IsRunning());
}

TEST_F(SequenceTest, StoppingTheChainStopsTheSubSequenceToo) {
  SequenceHandle h = s->StartSequence(s->Parent());
  s->StopSequence(h);
  Step(3);
  EXPECT_EQ(s->log, (Log{"parent-in", "child-in"}));
}

TEST_F(SequenceTest, AwaitingAHandleEndsWhenItEndsOrIsStopped) {
  s->other = s->StartSequence(s->Steps("a"));
  s->StartSequence(s->WaitFor());
  Step(3);
  EXPECT_EQ(s->log, (Log{"a0", "a1", "a2", "other-ended"}));

  s->log.clear();
  s->other = s->StartSequence(s->Steps("b"));
  SequenceHandle waiting = s->StartSequence(s->WaitFor());
  s->StopSequence(s->other);
  Step(3);
  // The waiter does not carry on past its co_await when the awaited sequence is stopped, so
  // "other-ended" is missing here.
  EXPECT_EQ(s->log, (Log{"b0"}));
  EXPECT_TRUE(waiting.status()->stopped) << "the waiter ends instead of hanging";
}

}  // namespace
}  // namespace engine::testing
