#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/texture.h"

namespace engine {

// Texels a job made, top row last as Texture holds them; no texels and a reason when it failed.
struct RasterResult {
  glm::ivec2 size{0};
  std::vector<Color32> texels;
  std::string error;

  bool ok() const { return error.empty(); }
};

// One picture asked of the worker. Shared by whoever asked and the queue; the worker sees only the
// work it was given and writes only the result, under the job's lock.
class RasterJob {
 public:
  using Work = std::function<RasterResult()>;
  explicit RasterJob(Work work) : work_(std::move(work)) {}

  // Done, so Wait would not block.
  bool done() const;
  // Blocks until the result is in. A job no thread has begun is run here: a page never waits on a
  // queue behind pictures it does not need yet, and one core gets through it all the same.
  const RasterResult& Wait();
  // The texels handed over and the job's copy let go; the size and error stay.
  RasterResult Take();

 private:
  friend class RasterWorker;
  // True when this call ran the work; false when another thread has it or had it.
  bool RunIfUnclaimed();

  mutable std::mutex mutex_;
  std::condition_variable finished_;
  Work work_;
  bool claimed_ = false;
  bool done_ = false;
  RasterResult result_;
};

// A few threads that rasterise pictures while the main thread goes on with the frame. With no
// threads (the web build, or asked for) every job runs at once where it is asked for.
class RasterWorker {
 public:
  // The threads the shared worker starts: the cores but one, at least one; none without threads.
  static int DefaultThreads();
  // The process's worker, started on first use.
  static RasterWorker& Shared();

  explicit RasterWorker(int threads);
  ~RasterWorker();
  RasterWorker(const RasterWorker&) = delete;
  RasterWorker& operator=(const RasterWorker&) = delete;

  // Queued in the order asked; a job whose every holder let it go before a thread took it is
  // skipped.
  std::shared_ptr<RasterJob> Post(RasterJob::Work work);
  // Returns when every job posted so far that someone still holds is done.
  void Settle();
  int threads() const { return static_cast<int>(threads_.size()); }

  // Whether pictures already on the screen are swapped for sharper ones when those are done,
  // rather than the frame waiting for them. Off by default, so a run's frames are the same on any
  // machine; the app turns it on where frames need not repeat.
  static void SetSwapWhenReady(bool on);
  static bool swapWhenReady();

 private:
  void Serve();

  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::weak_ptr<RasterJob>> queue_;
  std::vector<std::weak_ptr<RasterJob>> started_;  // for Settle
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace engine
