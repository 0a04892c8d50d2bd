// Routines: C++20 coroutines owned by a component and resumed by the World's scheduler,
// always from the frame loop (never by one coroutine resuming another), so deep chains of
// awaits cannot grow the stack.
//
//   Routine Blink() {
//     for (;;) { light->SetActive(!light->activeSelf()); co_await WaitSeconds(0.5f); }
//   }
//   auto h = StartRoutine(Blink());
//
// Awaitables: NextFrame(), WaitSeconds(game seconds), WaitRealSeconds(real seconds),
// EndOfFrame(), NextFixedStep(), WaitUntil(predicate), and another Routine (runs it to its
// end as a child).
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace kc {

enum class WaitKind : uint8_t { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, FixedStep, Until, Child };

struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double amount = 0;  // seconds to wait, turned into a deadline by the scheduler
    std::function<bool()> until;
    std::coroutine_handle<promise_type> child;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }

  bool valid() const { return static_cast<bool>(h_); }
  // Hands the coroutine over (to the scheduler).
  Handle Release() { return std::exchange(h_, {}); }

  // co_await another routine: it runs as a child until it ends.
  bool await_ready() const noexcept { return !h_; }
  void await_suspend(Handle parent) noexcept {
    parent.promise().wait = WaitKind::Child;
    parent.promise().child = Release();
  }
  void await_resume() const noexcept {}

 private:
  Handle h_;
};

namespace detail {
struct WaitAwaiter {
  WaitKind kind;
  double amount = 0;
  std::function<bool()> until;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept {
    h.promise().wait = kind;
    h.promise().amount = amount;
    h.promise().until = std::move(until);
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter NextFrame() { return {WaitKind::NextFrame}; }
inline detail::WaitAwaiter WaitSeconds(float s) { return {WaitKind::GameSeconds, s}; }
inline detail::WaitAwaiter WaitRealSeconds(float s) { return {WaitKind::RealSeconds, s}; }
inline detail::WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame}; }
inline detail::WaitAwaiter NextFixedStep() { return {WaitKind::FixedStep}; }
inline detail::WaitAwaiter WaitUntil(std::function<bool()> pred) {
  return {WaitKind::Until, 0, std::move(pred)};
}

}  // namespace kc
