/*
 * Tests RasterWorker's queue: Post returns a job handle, and Wait, Take or Settle bring the result
 * back to the caller. Most of the tests hold the only thread on a first job, so that what is
 * queued, dropped or run by the caller does not depend on timing. The rest use a worker without
 * threads and one with two.
 */
#include "engine/assets/raster_worker.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/assets/picture_decoder.h"

namespace engine {
namespace {

// The side identifies the job in its result: Sized(3) has size 3 x 3 and 9 texels.
RasterResult Sized(int side) {
  RasterResult out;
  out.size = {side, side};
  out.texels.assign(static_cast<std::size_t>(side) * side, Color32(side));
  return out;
}

// A one-thread worker whose thread is held on a first job until the test lets it go, so the jobs
// posted meanwhile are all still queued.
class HeldWorker : public ::testing::Test {
 protected:
  HeldWorker() {
    // share() makes the future copyable, and with it the lambda that captures it.
    holder_ = worker_.Post([this, released = release_.get_future().share()] {
      started_.set_value();
      released.wait();
      return Sized(1);
    });
    // Returns once the thread is inside the first job; until then it could still be idle or about
    // to take it.
    started_.get_future().wait();
  }
  // A test that stops early would leave the thread waiting, and joining it would never end.
  ~HeldWorker() override { Release(); }

  void Release() {
    // Setting a promise twice throws, and both the test and the destructor call this.
    if (!released_) release_.set_value();
    released_ = true;
  }
  // Runs on the worker's thread after everything posted before it.
  void WaitForTheQueue() {
    std::promise<void> reached;
    // The handle is kept until the wait is over, since a job nobody holds is skipped.
    const std::shared_ptr<RasterJob> last = worker_.Post([&reached] {
      reached.set_value();
      return Sized(1);
    });
    reached.get_future().wait();
  }

  std::promise<void> started_;
  std::promise<void> release_;
  bool released_ = false;
  RasterWorker worker_{1};  // last: its thread is joined before the promises go
  std::shared_ptr<RasterJob> holder_;
};

TEST_F(HeldWorker, RunsJobsInTheOrderAskedAndSettleWaitsForAllOfThem) {
  std::mutex mutex;
  std::vector<int> order;
  std::vector<std::shared_ptr<RasterJob>> jobs;
  for (int i = 1; i <= 4; ++i)
    jobs.push_back(worker_.Post([&, i] {
      std::lock_guard lock(mutex);
      order.push_back(i);
      return Sized(i);
    }));
  for (const auto& job : jobs) EXPECT_FALSE(job->done());
  Release();
  worker_.Settle();
  for (const auto& job : jobs) EXPECT_TRUE(job->done());
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
  // The third job, with side 3, gives 3 x 3 = 9 texels.
  const RasterResult taken = jobs[2]->Take();
  EXPECT_EQ(taken.size, glm::ivec2(3));
  EXPECT_EQ(taken.texels.size(), 9u);
  EXPECT_TRUE(jobs[2]->Take().texels.empty()) << "the texels are handed over once";
}

TEST_F(HeldWorker, AJobLetGoBeforeItsTurnIsNeverRun) {
  bool ran = false;
  std::shared_ptr<RasterJob> dropped = worker_.Post([&ran] {
    ran = true;
    return Sized(2);
  });
  dropped.reset();
  Release();
  // The one thread goes through the queue in order, so when this returns the dropped job's turn
  // has passed.
  WaitForTheQueue();
  EXPECT_FALSE(ran);
}

TEST_F(HeldWorker, WaitingForAQueuedJobRunsItOnTheCallersThread) {
  std::thread::id ranOn;
  const std::shared_ptr<RasterJob> job = worker_.Post([&ranOn] {
    ranOn = std::this_thread::get_id();
    return Sized(2);
  });
  // The worker's one thread is still held: a wait behind it would never end.
  EXPECT_EQ(job->Wait().size, glm::ivec2(2));
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  Release();
  // The thread has now passed the job's old place in the queue; a second run would have changed
  // ranOn to the worker's id.
  WaitForTheQueue();
  EXPECT_EQ(ranOn, std::this_thread::get_id()) << "run once only";
}

TEST(RasterWorker, WithoutThreadsEveryJobIsDoneWhenPostedOnTheCallersThread) {
  // With no threads, Post runs the job itself before it returns.
  RasterWorker worker(0);
  EXPECT_EQ(worker.threads(), 0);
  std::thread::id ranOn;
  const std::shared_ptr<RasterJob> job = worker.Post([&ranOn] {
    ranOn = std::this_thread::get_id();
    RasterResult failed;
    failed.error = "no picture";
    return failed;
  });
  EXPECT_TRUE(job->done());
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_EQ(job->Wait().error, "no picture");
  worker.Settle();
}

TEST(RasterWorker, ARasterThatFailsOnAThreadComesBackWithTheReasonAndNoTexels) {
  RasterWorker worker(2);
  // The NUL is appended as a char, because a string built from a literal would end at it.
  const std::string text =
      std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">") + '\0' + "</svg>";
  const std::shared_ptr<RasterJob> failed = worker.Post([text] { return RasteriseSvgTexels(text, {4, 4}); });
  const std::shared_ptr<RasterJob> drawn = worker.Post([] {
    return RasteriseSvgTexels(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"><rect width=\"4\" height=\"4\" "
        "fill=\"#FF0000\"/></svg>",
        {8, 8});
  });
  worker.Settle();
  const RasterResult bad = failed->Take();
  EXPECT_FALSE(bad.ok());
  EXPECT_EQ(bad.error, "a NUL byte in the SVG text");
  EXPECT_TRUE(bad.texels.empty());
  const RasterResult good = drawn->Take();
  ASSERT_TRUE(good.ok()) << good.error;
  ASSERT_EQ(good.size, glm::ivec2(8, 8));
  // Index 27 is row 3, column 3 of the 8 texels a row (3 * 8 + 3), inside the rectangle scaled up
  // from 4 x 4.
  EXPECT_EQ(good.texels[27], Color32(255, 0, 0, 255));
}

}  // namespace
}  // namespace engine
