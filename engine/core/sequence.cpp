/*
 * Runs coroutines across frames, with one SequenceRunner per started sequence holding its root
 * frame and the innermost frame to resume. The awaiters resume nothing themselves: they note in
 * the runner what to wait for, or that another coroutine takes over, and Run and ResumeAll act on
 * it. Start runs a sequence at once up to its first wait; ResumeAll continues it later, relying on
 * the frame number set by BeginFrame. Frames are not destroyed while executing, and runners are
 * not removed while a resume is on the stack.
 */
#include "engine/core/sequence.h"

#include <algorithm>

namespace engine {

void Sequence::FinalAwaiter::await_suspend(Handle finished) noexcept {
  promise_type& promise = finished.promise();
  // A root has no continuation: it stays suspended at its end, handover remains false and Run sees
  // root.done().
  if (!promise.continuation) return;
  promise.runner->current = promise.continuation;
  promise.runner->handover = true;
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

// In `co_await Child()` the child lives in the parent's frame, so destroying a root frame destroys
// the chain below it.
Sequence::~Sequence() {
  if (handle_) handle_.destroy();
}

void Sequence::await_suspend(Handle parent) noexcept {
  promise_type& child = handle_.promise();
  child.runner = parent.promise().runner;
  child.continuation = parent;
  child.runner->current = handle_;
  child.runner->handover = true;
}

Sequence::Handle Sequence::Release() {
  Handle h = handle_;
  handle_ = {};
  return h;
}

void SequenceHandle::Awaiter::await_suspend(Sequence::Handle waiting) noexcept {
  SequenceRunner* runner = waiting.promise().runner;
  runner->wait = SequenceWait::Sequence;
  // The shared status outlives the awaited runner, which may be removed before this sequence is
  // resumed.
  runner->awaited = status;
}

void NextFrame::await_suspend(Sequence::Handle waiting) noexcept {
  SequenceRunner* runner = waiting.promise().runner;
  runner->wait = SequenceWait::NextFrame;
  // ResumeAll skips runners whose waitFrame is the current frame, so a wait begun in Update does
  // not end in the same frame.
  runner->waitFrame = runner->scheduler->frame();
}

void Seconds::await_suspend(Sequence::Handle waiting) noexcept {
  SequenceRunner* runner = waiting.promise().runner;
  runner->wait = SequenceWait::Seconds;
  runner->waitFrame = runner->scheduler->frame();
  // Counting starts with the next frame: with frames of 0.1 s, Seconds(0.2f) begun in frame 10
  // ends in frame 12.
  runner->remaining = seconds;
}

SequenceScheduler::~SequenceScheduler() { StopEverything(); }

SequenceHandle SequenceScheduler::Start(Component* owner, Sequence sequence) {
  Sequence::Handle root = sequence.Release();
  if (!root) return {};
  auto runner = std::make_unique<SequenceRunner>();
  runner->scheduler = this;
  runner->owner = owner;
  runner->root = root;
  runner->current = root;
  root.promise().runner = runner.get();
  // Taken before Run, which may finish the sequence and delete its runner.
  SequenceHandle handle(runner->status);
  SequenceRunner& r = *runner;
  runners_.push_back(std::move(runner));
  Run(r);
  return handle;
}

void SequenceScheduler::Run(SequenceRunner& runner) {
  runner.wait = SequenceWait::None;
  runner.executing = true;
  // Counts nested runs and resume loops, since a sequence may start another; Compact waits until
  // it is back to zero.
  ++resumeDepth_;
  // A sequence that starts a sub-sequence, or ends and goes back to the one awaiting it, hands
  // over here rather than resuming the other itself: the stack stays flat however long the
  // chain, without the tail calls a browser's WebAssembly may lack.
  do {
    runner.handover = false;
    runner.current.resume();
  } while (runner.handover);
  --resumeDepth_;
  runner.executing = false;
  if (runner.root.done() && !runner.status->stopped) runner.status->finished = true;
  // A sequence stopped while it ran is torn down only now that its frames are off the stack.
  if (runner.status->stopped || runner.status->finished) Halt(runner);
  // The runner may be deleted here, so it must not be used afterwards.
  if (resumeDepth_ == 0) Compact();
}

void SequenceScheduler::Halt(SequenceRunner& runner) {
  if (!runner.status->finished) runner.status->stopped = true;
  // An executing sequence is only marked; Run calls Halt again once it has suspended.
  if (runner.executing || !runner.root) return;
  Sequence::Handle root = runner.root;
  // Cleared before destroy(), so a nested Halt from a local's destructor finds no root.
  runner.root = {};
  runner.current = {};
  root.destroy();
}

void SequenceScheduler::Stop(Component* owner, const SequenceHandle& handle) {
  if (handle.IsEmpty()) return;
  for (auto& runner : runners_)
    if (runner->owner == owner && runner->status == handle.status()) Halt(*runner);
}

void SequenceScheduler::StopAll(Component* owner) {
  for (std::size_t i = 0; i < runners_.size(); ++i)
    if (runners_[i]->owner == owner) Halt(*runners_[i]);
}

void SequenceScheduler::ResumeAll(float deltaTime) {
  const std::uint64_t frame = frame_;
  // Sequences started during the loop already ran their first stretch in Start and are left for a
  // later frame.
  const std::size_t count = runners_.size();
  ++resumeDepth_;
  for (std::size_t i = 0; i < count; ++i) {
    SequenceRunner& runner = *runners_[i];
    if (!runner.root || runner.status->stopped || runner.status->finished) continue;
    if (runner.waitFrame >= frame) continue;  // suspended during this very frame
    bool ready = false;
    switch (runner.wait) {
      case SequenceWait::None:
      case SequenceWait::NextFrame:
        ready = true;
        break;
      case SequenceWait::Seconds:
        runner.remaining -= deltaTime;
        // Allow for float rounding, so that 30 frames of 1/30 s make one second.
        ready = runner.remaining <= 1e-5f;
        break;
      case SequenceWait::Sequence:
        if (runner.awaited->stopped) {
          // Stopping spreads: whoever waits on this sequence is halted in turn.
          Halt(runner);
          continue;
        }
        ready = runner.awaited->finished;
        break;
    }
    if (ready) Run(runner);
  }
  --resumeDepth_;
  Compact();
}

void SequenceScheduler::StopEverything() {
  for (auto& runner : runners_) Halt(*runner);
  Compact();
}

void SequenceScheduler::Compact() {
  // Erasing now would upset the indexes and references of an outer loop.
  if (resumeDepth_ > 0) return;
  std::erase_if(runners_, [](const std::unique_ptr<SequenceRunner>& r) { return !r->root; });
}

std::size_t SequenceScheduler::runningCount() const {
  return std::count_if(runners_.begin(), runners_.end(),
                       [](const std::unique_ptr<SequenceRunner>& r) { return r->root && !r->status->stopped; });
}

}  // namespace engine
