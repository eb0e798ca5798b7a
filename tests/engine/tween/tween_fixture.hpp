/*
 * Gives the tween tests a headless engine with a fixed frame step, a log recorder and helpers that
 * note events or tween a float.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/tween/tween.hpp"

namespace engine::testing {

// An engine whose frames are `step` seconds long, and a list of events.
class TweenTest : public ::testing::Test {
 protected:
  explicit TweenTest(double step = 0.25) { engine_.SetHeadlessFrameStep(step); }
  // The time scale outlives the engine, so a test that sets it to 0 would otherwise freeze later
  // ones.
  ~TweenTest() override { Time::SetTimeScale(1); }

  void Frames(int n) { engine_.RunFrames(static_cast<std::uint64_t>(n)); }
  std::function<void()> Note(std::string what) {
    return [this, what] { events_.push_back(what); };
  }
  // The tween keeps a reference to x, so x must live as long as the tween runs.
  TweenOf<float> FloatTo(float& x, float to, float duration) {
    return Tweens::To<float>([&x] { return x; }, [&x](const float& v) { x = v; }, to, duration);
  }

  Engine engine_;
  RecordingLogSink log_;
  std::vector<std::string> events_;
};

}  // namespace engine::testing
