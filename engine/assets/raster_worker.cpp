/*
 * Hands picture-making jobs to background threads and lets whoever needs a result wait for it or
 * do the work on the spot. Post queues a weak reference for Serve to take, while Wait claims a job
 * no thread has begun; a flag under the job's own lock lets just one of them run it. The worker's
 * lock guards the queue and the stop flag, and no job's work runs under it. Without threads, Post
 * runs the job before returning.
 */
#include "engine/assets/raster_worker.h"

#include <algorithm>
#include <atomic>
#include <utility>

#ifdef __linux__
#include <sched.h>
#endif

namespace engine {
namespace {
std::atomic<bool> swapping{false};
}  // namespace

bool RasterJob::done() const {
  std::lock_guard lock(mutex_);
  return done_;
}

bool RasterJob::RunIfUnclaimed() {
  Work work;
  {
    std::lock_guard lock(mutex_);
    if (claimed_) return false;
    claimed_ = true;
    work = std::move(work_);
  }
  // Run outside the lock, so done() can answer while a long raster is still going.
  RasterResult result = work();
  {
    std::lock_guard lock(mutex_);
    result_ = std::move(result);
    done_ = true;
  }
  finished_.notify_all();
  return true;
}

const RasterResult& RasterJob::Wait() {
  if (!RunIfUnclaimed()) {
    std::unique_lock lock(mutex_);
    // The predicate also covers a job finished before this call, whose notification has already
    // gone.
    finished_.wait(lock, [this] { return done_; });
  }
  return result_;
}

RasterResult RasterJob::Take() {
  Wait();
  std::lock_guard lock(mutex_);
  RasterResult out;
  out.size = result_.size;
  out.error = result_.error;
  // A second Take gets the size and error but no texels.
  out.texels = std::exchange(result_.texels, {});
  return out;
}

int RasterWorker::DefaultThreads() {
#ifdef __EMSCRIPTEN__
  return 0;
#else
  unsigned cores = std::thread::hardware_concurrency();
#ifdef __linux__
  // The cores this process may run on, which a small device or taskset may keep below the rest.
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0)
    cores = static_cast<unsigned>(CPU_COUNT(&allowed));
#endif
  // Two cores give 1 thread, four give 3, and sixteen stop at 8.
  return cores > 2 ? static_cast<int>(std::min(cores - 1, 8u)) : 1;
#endif
}

RasterWorker& RasterWorker::Shared() {
  static RasterWorker worker(DefaultThreads());
  return worker;
}

RasterWorker::RasterWorker(int threads) {
#ifndef __EMSCRIPTEN__
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Serve(); });
#else
  (void)threads;
#endif
}

RasterWorker::~RasterWorker() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, or a thread between its check and its sleep would miss the wake-up and
    // join would hang.
    stopping_ = true;
  }
  posted_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

std::shared_ptr<RasterJob> RasterWorker::Post(RasterJob::Work work) {
  auto job = std::make_shared<RasterJob>(std::move(work));
  if (threads_.empty()) {
    job->RunIfUnclaimed();
    return job;
  }
  {
    std::lock_guard lock(mutex_);
    std::erase_if(started_, [](const std::weak_ptr<RasterJob>& held) { return held.expired(); });
    started_.push_back(job);
    queue_.push_back(job);
  }
  posted_.notify_one();
  return job;
}

void RasterWorker::Settle() {
  std::vector<std::shared_ptr<RasterJob>> held;
  {
    std::lock_guard lock(mutex_);
    for (const std::weak_ptr<RasterJob>& weak : started_)
      if (std::shared_ptr<RasterJob> job = weak.lock()) held.push_back(std::move(job));
  }
  // Waited for with the worker's lock released, since Serve needs it to take the next job.
  for (const std::shared_ptr<RasterJob>& job : held) job->Wait();
}

void RasterWorker::Serve() {
  for (;;) {
    std::shared_ptr<RasterJob> job;
    {
      std::unique_lock lock(mutex_);
      posted_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      job = queue_.front().lock();
      queue_.pop_front();
    }
    // Let go by everyone before its turn: nobody wants it drawn any more.
    if (job) job->RunIfUnclaimed();
  }
}

void RasterWorker::SetSwapWhenReady(bool on) { swapping = on; }
bool RasterWorker::swapWhenReady() { return swapping; }

}  // namespace engine
