#pragma once
// Timed routines as C++20 coroutines. A component writes
//   Routine Wait() { co_await seconds(6); load(); }
// and starts it with startRoutine(Wait()). The body runs at once up to its
// first wait; the engine resumes it when the wait is over. A routine belongs
// to the component that started it and stops when that component's object
// stops being active, is destroyed or its scene goes; between two waits it
// always runs through, even if it deactivates its own object.

#include <exception>
#include <utility>

#include "platform/engine/std_compat.h"

namespace rw {

enum class WaitClock { Scaled, Real };

struct RoutineWait {
  WaitClock clock = WaitClock::Scaled;
  double seconds = 0.0;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait pending;  // the wait the body asked for at its last suspension
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  Handle release() { return std::exchange(handle_, {}); }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().pending = wait; }
  void await_resume() const noexcept {}
};

// Waits in scaled game time (stands still while the time scale is 0).
inline WaitAwaiter seconds(double s) { return {{WaitClock::Scaled, s}}; }
// Waits in real time, whatever the time scale.
inline WaitAwaiter realSeconds(double s) { return {{WaitClock::Real, s}}; }

}  // namespace rw
