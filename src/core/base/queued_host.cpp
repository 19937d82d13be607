/*
 * Moves work onto the thread that built the host. Post appends to a mutex-guarded queue and wakes
 * any waiter. Synchronize posts a call and blocks until it is done. The building thread drains the
 * queue with RunPosted or WaitAndRunPosted.
 */
#include "base/queued_host.h"

#include <chrono>
#include <exception>
#include <memory>

namespace korvane {

// The constructing thread becomes the user-interface thread that OnUIThread compares against.
QueuedHost::QueuedHost() : uiThread_(std::this_thread::get_id()) {}

void QueuedHost::Synchronize(const std::function<void()>& fn) {
  if (OnUIThread()) {
    fn();
    return;
  }
  struct Call {
    std::mutex mutex;
    std::condition_variable done_cv;
    bool done = false;
    std::exception_ptr error;
  };
  // The Call is shared, so the flag and mutex stay alive until both the queued lambda and this
  // waiter are done; fn is captured by reference because this frame waits for it.
  auto call = std::make_shared<Call>();
  Post([call, &fn] {
    try {
      fn();
    } catch (...) {
      // The exception is caught on the user-interface thread and rethrown to the caller below, so
      // it never escapes the queue loop.
      call->error = std::current_exception();
    }
    std::lock_guard<std::mutex> lock(call->mutex);
    call->done = true;
    call->done_cv.notify_all();
  });
  std::unique_lock<std::mutex> lock(call->mutex);
  call->done_cv.wait(lock, [&] { return call->done; });
  if (call->error) std::rethrow_exception(call->error);
}

void QueuedHost::Post(std::function<void()> fn) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(fn));
  }
  queued_.notify_all();
}

int QueuedHost::RunPosted() {
  std::deque<std::function<void()>> pending;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The queue is taken whole and run outside the lock, so a running call may Post again; such
    // calls wait for the next RunPosted.
    pending.swap(queue_);
  }
  for (auto& fn : pending) fn();
  return static_cast<int>(pending.size());
}

int QueuedHost::WaitAndRunPosted(int timeoutMs) {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate skips spurious wakeups and returns at once if something is already queued;
    // after a timeout RunPosted still runs, possibly returning 0.
    queued_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return !queue_.empty(); });
  }
  return RunPosted();
}

}  // namespace korvane
