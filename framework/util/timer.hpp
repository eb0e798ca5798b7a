#pragma once
// Timer: callbacks after a delay in real (unscaled) seconds, on the next frame, or in a loop,
// each run by a routine on a host component. A time scale of 0 does not hold them back.
//
// The routine belongs to the host: it ends without running its task when the host is
// destroyed or its object is deactivated, and the caller cancels a pending task by stopping
// the returned handle on the same host (host->StopRoutine(handle)).
//
// GameTimer: a small repeating timer that its owner steps once per frame.

#include <functional>

#include "engine/core/engine.hpp"

class Timer {
 public:
  using Task = std::function<void()>;

  // Runs `task` once after `delay` real seconds (a delay of 0 still waits for a later frame).
  static engine::RoutineHandle Schedule(engine::Behaviour* behaviour, float delay, Task task);
  // Runs `task` once on the next frame.
  static engine::RoutineHandle NextFrame(engine::Behaviour* behaviour, Task task);
  // Runs `task` at once, inside this call, then again after every further `delay` real
  // seconds, until the routine is stopped or its host ends.
  static engine::RoutineHandle LoopTask(engine::Behaviour* behaviour, float delay, Task task);

  // The three routines themselves, unstarted; the operations above start them on the host.
  static engine::Routine DoTask(Task task, float delay);
  static engine::Routine DoNextFrame(Task task);
  static engine::Routine DoLoopTask(Task task, float delay);

 private:
  // Refuses (logs, empty handle) a missing host or task; else starts the routine.
  static engine::RoutineHandle Start(const char* what, engine::Behaviour* behaviour, Task task,
                                     engine::Routine (*make)(Task, float), float delay);
};

class GameTimer {
 public:
  using Action = std::function<void()>;

  // `timeScale` true counts the frame's scaled step, false the unscaled step.
  GameTimer(float time, Action action, bool timeScale);

  // Called by the owner once per frame: adds the frame's step; when the interval is reached,
  // starts again from 0 (the overshoot is dropped) and runs the action.
  void Update();

  float time() const { return time_; }
  void SetTime(float time) { time_ = time; }

 private:
  float timer_ = 0;
  float time_;
  Action action_;
  bool timeScale_;
};
