#pragma once
// Time: the clocks of the running engine (Engine::Current()).
//
// Headless (the default), every clock advances by the fixed frame step (1/60 s unless set), so
// a run repeats exactly; real time too. With the wall clock, unscaled time and real time follow
// the injected real-time source (steady clock by default). The scaled delta is the unscaled
// delta, capped at maximumDeltaTime, times timeScale. Inside a fixed step, time() and
// deltaTime() give the fixed-step clock.

#include <cstdint>

namespace engine {

class Time {
 public:
  static double time();               // scaled seconds since the start
  static float deltaTime();           // scaled seconds of this frame (fixedDeltaTime in a fixed step)
  static double unscaledTime();
  static float unscaledDeltaTime();
  static double realtimeSinceStartup();
  static double fixedTime();          // scaled time of the last fixed step
  static float timeScale();
  static void SetTimeScale(float scale);       // negative values are refused
  static float fixedDeltaTime();               // default 0.02
  static void SetFixedDeltaTime(float step);   // must be > 0
  static float maximumDeltaTime();             // default 1/3 s
  static void SetMaximumDeltaTime(float seconds);
  static std::int64_t frameCount();            // 0 before the first frame, 1 in it
  static bool inFixedTimeStep();
  static int targetFrameRate();                // -1: the platform default
  static void SetTargetFrameRate(int fps);
};

}  // namespace engine
