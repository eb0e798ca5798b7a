#pragma once
// Routines: stepwise C++20 coroutines owned by a Behaviour.
//
//   engine::Routine Blink(int times) {
//     for (int i = 0; i < times; ++i) {
//       Toggle();
//       co_await engine::Wait::Seconds(0.5);
//     }
//   }
//   behaviour->StartRoutine("Blink", Blink(3));
//
// A Routine is created suspended; Behaviour::StartRoutine runs it synchronously up to its
// first wait, inside the call. The waits (Wait::...) are the only things a routine can
// co_await, besides another routine: `co_await Other();` starts Other on the same owner and
// resumes when it ends (stopping the outer routine stops it too); `co_await handle;` waits
// for an independently started routine. An exception that leaves a routine is logged and ends
// that routine. A routine that is only waiting costs no allocation per frame, and costs no work
// in a frame in which its wait is not due.
//
// Memory: routine frames and their bookkeeping are recycled through bounded free lists, so
// starting and ending routines allocates nothing once the lists are warm. Routines are started
// on the main thread only.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace engine {

class Behaviour;

enum class WaitKind : std::uint8_t {
  None,
  Ready,          // resume at the next routine step (used internally)
  NextFrame,      // the next frame's routine step
  Frames,         // N frames later
  ScaledSeconds,  // scaled game time
  RealSeconds,    // unscaled real time; runs on at a time scale of 0
  EndOfFrame,     // after rendering, before deferred destruction
  FixedStep,      // after the next fixed step's physics
  Until,          // each frame from the next on, until the condition is true
  While,          // each frame from the next on, while the condition is true
  Routine,        // until another routine ends
};

// A wait to co_await inside a Routine.
struct Wait {
  WaitKind kind = WaitKind::NextFrame;
  double amount = 0;
  std::function<bool()> condition;

  static Wait NextFrame() { return {WaitKind::NextFrame, 1, {}}; }
  static Wait Frames(int frames) { return {WaitKind::Frames, static_cast<double>(frames), {}}; }
  // Resumes in the first frame at which the elapsed scaled time has reached `seconds`
  // (never in the frame the wait began).
  static Wait Seconds(double seconds) { return {WaitKind::ScaledSeconds, seconds, {}}; }
  static Wait RealSeconds(double seconds) { return {WaitKind::RealSeconds, seconds, {}}; }
  static Wait EndOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
  static Wait FixedStep() { return {WaitKind::FixedStep, 0, {}}; }
  static Wait Until(std::function<bool()> condition) { return {WaitKind::Until, 0, std::move(condition)}; }
  static Wait While(std::function<bool()> condition) { return {WaitKind::While, 0, std::move(condition)}; }
};

namespace detail {
struct RoutineRecord;
void RetainRecord(RoutineRecord* record) noexcept;
void ReleaseRecord(RoutineRecord* record) noexcept;

// A counted reference to a routine's record; a record is recycled once no reference is left.
class RecordRef {
 public:
  RecordRef() = default;
  explicit RecordRef(RoutineRecord* record) noexcept : record_(record) {
    if (record_) RetainRecord(record_);
  }
  RecordRef(const RecordRef& other) noexcept : RecordRef(other.record_) {}
  RecordRef(RecordRef&& other) noexcept : record_(std::exchange(other.record_, nullptr)) {}
  RecordRef& operator=(RecordRef other) noexcept {
    std::swap(record_, other.record_);
    return *this;
  }
  ~RecordRef() {
    if (record_) ReleaseRecord(record_);
  }
  RoutineRecord* get() const noexcept { return record_; }
  RoutineRecord* operator->() const noexcept { return record_; }
  explicit operator bool() const noexcept { return record_ != nullptr; }
  void reset() noexcept { RecordRef().swap(*this); }
  void swap(RecordRef& other) noexcept { std::swap(record_, other.record_); }

 private:
  RoutineRecord* record_ = nullptr;
};

// Bytes of routine frames and records kept for reuse (diagnostics and tests).
std::size_t CachedRoutineBytes();
}  // namespace detail

class RoutineHandle;

class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct WaitAwaiter {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle handle);
    void await_resume() const noexcept {}
  };
  struct HandleAwaiter {
    detail::RecordRef target;
    bool await_ready() const noexcept;
    bool await_suspend(Handle handle);
    void await_resume() const noexcept {}
  };
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child; }
    bool await_suspend(Handle handle);
    void await_resume() const noexcept {}
  };

  struct promise_type {
    detail::RoutineRecord* record = nullptr;
    // Frames come from size-class free lists (main thread only).
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
    Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
    WaitAwaiter await_transform(Wait wait) { return WaitAwaiter{std::move(wait)}; }
    HandleAwaiter await_transform(const RoutineHandle& handle);
    ChildAwaiter await_transform(Routine&& routine) { return ChildAwaiter{routine.Release()}; }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(other.Release()) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool valid() const { return static_cast<bool>(handle_); }
  // Gives up ownership of the suspended coroutine.
  Handle Release() noexcept {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

// A weak handle to a started routine: stop it, test whether it still runs, or co_await it.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  // True while the routine has neither ended nor been stopped.
  bool IsRunning() const;
  // False for the empty handle (a routine that could not start).
  explicit operator bool() const { return static_cast<bool>(record_); }
  const std::string& name() const;

 private:
  friend class Behaviour;
  friend struct Routine::promise_type;
  friend struct Routine::ChildAwaiter;
  explicit RoutineHandle(detail::RecordRef record) : record_(std::move(record)) {}
  detail::RecordRef record_;
};

}  // namespace engine
