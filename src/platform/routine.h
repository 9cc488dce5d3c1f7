#pragma once
// Timed routines: resumable steps with waits in scaled time, run by the engine
// on the main thread after the frame handlers.
//
//   Routine check() {
//     ...
//     co_await wait(0.1f);
//     ...
//   }
#include <coroutine>
#include <exception>
#include <utility>

namespace velora {

class Routine {
public:
  struct promise_type {
    float wait = 0.0f; // seconds asked for by the last co_await
    std::exception_ptr error;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() { reset(); }

  bool done() const { return !handle_ || handle_.done(); }
  // Runs the next steps up to the next wait; returns the wait asked for.
  float resume() {
    handle_.resume();
    if (handle_.promise().error) std::rethrow_exception(std::exchange(handle_.promise().error, {}));
    return handle_.promise().wait;
  }

private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  template <class P> void await_suspend(std::coroutine_handle<P> h) const noexcept {
    h.promise().wait = seconds;
  }
  void await_resume() const noexcept {}
};

// Wait this many seconds of scaled time (0: until the next frame).
inline WaitSeconds wait(float seconds) { return WaitSeconds{seconds}; }

} // namespace velora
