/*
 * Runs callbacks later, either by routines on a host component or by a timer stepped by hand.
 * Schedule, NextFrame and LoopTask all pass through Start, which checks host and task, has one of
 * the small adapters make the routine and starts it on the host. GameTimer is independent of this
 * and advances only when its Update is called.
 */
#include "framework/util/timer.hpp"

#include <utility>

namespace {
engine::Routine ScheduledOnce(Timer::Task task, float delay) { return Timer::DoTask(std::move(task), delay); }
// Takes a delay it does not use, so that all three adapters fit the function pointer Start
// expects.
engine::Routine NextFrameOnce(Timer::Task task, float) { return Timer::DoNextFrame(std::move(task)); }
engine::Routine Looping(Timer::Task task, float delay) { return Timer::DoLoopTask(std::move(task), delay); }
}  // namespace

// The task is taken by value so that it lives in the coroutine's frame across the wait; a
// reference could dangle by then.
engine::Routine Timer::DoTask(Task task, float delay) {
  co_await engine::Wait::RealSeconds(delay);
  task();
}

engine::Routine Timer::DoNextFrame(Task task) {
  co_await engine::Wait::NextFrame();
  task();
}

engine::Routine Timer::DoLoopTask(Task task, float delay) {
  for (;;) {
    task();
    co_await engine::Wait::RealSeconds(delay);
  }
}

engine::RoutineHandle Timer::Start(const char* what, engine::Behaviour* behaviour, Task task,
                                   engine::Routine (*make)(Task, float), float delay) {
  // Checked before the task, since the message for a missing task calls ToString on the host.
  if (!behaviour || !behaviour->IsAlive()) {
    engine::Log::Error(std::string("Timer.") + what + ": no host component to run the task on");
    return {};
  }
  if (!task) {
    engine::Log::Error(std::string("Timer.") + what + ": no task given (host " + behaviour->ToString() + ")");
    return {};
  }
  return behaviour->StartRoutine(make(std::move(task), delay));
}

engine::RoutineHandle Timer::Schedule(engine::Behaviour* behaviour, float delay, Task task) {
  return Start("Schedule", behaviour, std::move(task), &ScheduledOnce, delay);
}

engine::RoutineHandle Timer::NextFrame(engine::Behaviour* behaviour, Task task) {
  return Start("NextFrame", behaviour, std::move(task), &NextFrameOnce, 0);
}

engine::RoutineHandle Timer::LoopTask(engine::Behaviour* behaviour, float delay, Task task) {
  return Start("LoopTask", behaviour, std::move(task), &Looping, delay);
}

GameTimer::GameTimer(float time, Action action, bool timeScale)
    : time_(time), action_(std::move(action)), timeScale_(timeScale) {}

void GameTimer::Update() {
  timer_ += timeScale_ ? engine::Time::deltaTime() : engine::Time::unscaledDeltaTime();
  // However long the step, the action runs at most once per call. With an interval of 1 and steps
  // of 0.4 it runs on the third call, at 1.2, and counting restarts from 0.
  if (time_ <= timer_) {
    timer_ = 0;
    if (action_) action_();
  }
}
