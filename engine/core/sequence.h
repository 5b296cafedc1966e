#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

namespace engine {

class Component;
struct SequenceRunner;

// A routine that runs across frames, written as a coroutine returning Sequence:
//
//   Sequence Blink() { Close(); co_await Seconds(0.2f); Open(); }
//
// A Sequence does nothing until a component starts it (Component::StartSequence) or another
// sequence awaits it (`co_await Child()` runs the child to its end, then continues).
// Parameters are copied into the frame; pass by value and never make a capturing lambda a
// coroutine, so nothing the frame refers to can die before it.
class Sequence {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    void await_suspend(Handle finished) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    SequenceRunner* runner = nullptr;
    Handle continuation;  // the sequence awaiting this one as a sub-sequence

    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };

  Sequence() = default;
  Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Sequence& operator=(Sequence&& other) noexcept;
  ~Sequence();

  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  void await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

  Handle Release();

 private:
  explicit Sequence(Handle handle) : handle_(handle) {}
  Handle handle_;
};

struct SequenceStatus {
  bool finished = false;  // ran to its end
  bool stopped = false;   // stopped, or its owner went away
};

// Names a started sequence, to stop it or to wait for it. Empty when nothing was started.
class SequenceHandle {
 public:
  SequenceHandle() = default;
  explicit SequenceHandle(std::shared_ptr<SequenceStatus> status) : status_(std::move(status)) {}

  bool IsRunning() const { return status_ && !status_->finished && !status_->stopped; }
  bool IsEmpty() const { return !status_; }
  const std::shared_ptr<SequenceStatus>& status() const { return status_; }
  friend bool operator==(const SequenceHandle& a, const SequenceHandle& b) { return a.status_ == b.status_; }

  // `co_await handle` waits until that sequence ends; if it is stopped instead, the waiting
  // sequence ends too rather than hang.
  struct Awaiter {
    std::shared_ptr<SequenceStatus> status;
    bool await_ready() const noexcept { return !status || status->finished; }
    void await_suspend(Sequence::Handle waiting) noexcept;
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() const { return Awaiter{status_}; }

 private:
  std::shared_ptr<SequenceStatus> status_;
};

// Resume at the sequence step of the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle waiting) noexcept;
  void await_resume() const noexcept {}
};

// Resume at the first frame by which `seconds` of (scaled) frame time have passed.
struct Seconds {
  float seconds;
  explicit Seconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle waiting) noexcept;
  void await_resume() const noexcept {}
};

enum class SequenceWait { None, NextFrame, Seconds, Sequence };

class SequenceScheduler;

// One started sequence: the chain of coroutine frames from the started one down to the
// innermost sub-sequence it awaits.
struct SequenceRunner {
  SequenceScheduler* scheduler = nullptr;
  Component* owner = nullptr;
  Sequence::Handle root;
  Sequence::Handle current;
  std::shared_ptr<SequenceStatus> status = std::make_shared<SequenceStatus>();
  SequenceWait wait = SequenceWait::None;
  std::uint64_t waitFrame = 0;
  float remaining = 0.0f;
  std::shared_ptr<SequenceStatus> awaited;
  bool executing = false;
  bool handover = false;  // `current` changed hands and is to be resumed at once
};

// Owns every running sequence of a runtime and resumes them once per frame.
class SequenceScheduler {
 public:
  ~SequenceScheduler();

  SequenceHandle Start(Component* owner, Sequence sequence);
  void Stop(Component* owner, const SequenceHandle& handle);
  void StopAll(Component* owner);
  // Frame number that waits started from now on count from.
  void BeginFrame(std::uint64_t frame) { frame_ = frame; }
  // The sequence step of a frame: resumes each sequence whose wait is over.
  void ResumeAll(float deltaTime);
  void StopEverything();
  std::uint64_t frame() const { return frame_; }
  std::size_t runningCount() const;

 private:
  void Run(SequenceRunner& runner);
  void Halt(SequenceRunner& runner);
  void Compact();

  std::vector<std::unique_ptr<SequenceRunner>> runners_;
  std::uint64_t frame_ = 0;
  int resumeDepth_ = 0;
};

}  // namespace engine
