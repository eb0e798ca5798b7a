/*
 * Checks the engine's clocks, the order of work inside one frame, and the seeded random numbers
 * that make a run repeatable. Without a display the clock moves by a fixed 1/60 s a frame, so a
 * number of frames stands for an exact time; one test switches to wall-clock mode and feeds it a
 * time by hand. The random tests first compare bare streams draw by draw, then whole scripted
 * games by their event logs. The last test has callbacks remove themselves in mid-run and counts
 * who still holds their captures.
 */
#include <gmock/gmock.h>

#include <set>

#include "tests/engine/core/core_test_support.hpp"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

class ClockTest : public CoreTest {};

TEST_F(ClockTest, HeadlessClocksAdvanceByTheFrameStep) {
  EXPECT_EQ(Time::frameCount(), 0);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
  Time::SetTimeScale(0.5f);
  engine_.RunFrames(60);
  EXPECT_EQ(Time::frameCount(), 60);
  EXPECT_NEAR(Time::unscaledTime(), 1.0, 1e-9);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0, 1e-9);
  EXPECT_NEAR(Time::time(), 0.5, 1e-6);
  EXPECT_NEAR(Time::deltaTime(), 0.5f / 60, 1e-7);
  EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0f / 60, 1e-7);
  // 60 frames make 1 s of real time and, at half speed, 0.5 s of game time: 0.5 / 0.02 = 25 steps.
  EXPECT_NEAR(Time::fixedTime(), 0.5, 1e-6);  // 25 fixed steps
  Time::SetTimeScale(-1);
  // The negative scale is refused with an error, and the earlier 0.5 stays.
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "Time::SetTimeScale"));
}

TEST_F(ClockTest, FixedStepsSeeTheFixedClock) {
  struct Fixed : Behaviour {
    std::vector<std::string> seen;
    void FixedUpdate() override {
      // Inside a fixed step deltaTime() gives the fixed 0.02 and not the frame's 1/60. Four
      // characters of "0.020000" leave "0.02". Frame 1 ends at 0.0167 s, too early for a step, and
      // frame 2 at 0.033 s runs the first, hence "2:0.02" below.
      seen.push_back(std::to_string(Time::frameCount()) + ":" + std::to_string(Time::deltaTime()).substr(0, 4));
      EXPECT_TRUE(Time::inFixedTimeStep());
    }
  };
  auto* f = GameObject::Create("f")->AddComponent<Fixed>();
  int physics = 0;
  engine_.AddSystem(FramePhase::Physics, "physics", [&] { ++physics; });
  engine_.RunFrames(6);  // 0.1 s: five fixed steps, two of them in frame 2's... spread over frames 2..6
  EXPECT_EQ(physics, 5);
  EXPECT_EQ(f->seen.size(), 5u);  // started in frame 1, so all five steps reach it
  EXPECT_EQ(f->seen.front(), "2:0.02");
}

TEST_F(ClockTest, WallClockFollowsTheInjectedSourceAndCapsTheScaledDelta) {
  double now = 100.0;
  // Set before the mode changes, so the wall clock starts from 100 and the first delta is just the
  // 0.25 added afterwards.
  engine_.SetRealTimeSource([&] { return now; });
  engine_.SetClockMode(ClockMode::WallClock);
  now += 0.25;
  engine_.Frame();
  EXPECT_NEAR(Time::unscaledDeltaTime(), 0.25f, 1e-6);
  EXPECT_NEAR(Time::deltaTime(), 0.25f, 1e-6);
  now += 2.0;  // a stall: the scaled step is capped at maximumDeltaTime
  engine_.Frame();
  EXPECT_NEAR(Time::unscaledDeltaTime(), 2.0f, 1e-6);
  EXPECT_NEAR(Time::deltaTime(), 1.0f / 3.0f, 1e-6);
  // Only the scaled step is capped at 1/3; the real clock keeps the whole stall: 0.25 + 2.0 =
  // 2.25.
  EXPECT_NEAR(Time::realtimeSinceStartup(), 2.25, 1e-9);
  EXPECT_FALSE(Application::isHeadless());
}

TEST_F(ClockTest, SystemsRunInTheirPhaseInRegistrationOrder) {
  std::vector<std::string> order;
  struct Probe : Behaviour {
    std::vector<std::string>* order = nullptr;
    void Start() override { order->push_back("Start"); }
    void FixedUpdate() override { order->push_back("FixedUpdate"); }
    void Update() override { order->push_back("Update"); }
    void LateUpdate() override { order->push_back("LateUpdate"); }
    void OnDestroy() override { order->push_back("OnDestroy"); }
    // Both arguments are taken by value, because the coroutine keeps its own copies while it is
    // suspended; a reference could outlive what the caller passed.
    Routine Step(Wait wait, std::string label) {
      co_await std::move(wait);
      order->push_back(label);
    }
  };
  auto* probe = GameObject::Create("p")->AddComponent<Probe>();
  probe->order = &order;
  probe->StartRoutine(probe->Step(Wait::NextFrame(), "Routine"));
  probe->StartRoutine(probe->Step(Wait::EndOfFrame(), "EndOfFrame"));
  probe->StartRoutine(probe->Step(Wait::FixedStep(), "FixedStepWait"));
  probe->Invoke("invoke", 0, [&] { order.push_back("Invocation"); });
  engine_.AddSystem(FramePhase::Physics, "physics", [&] { order.push_back("Physics"); });
  // With the fixed step equal to the frame step, the first frame already runs one physics step. At
  // the usual 0.02 it would run none, and the fixed entries would be missing.
  Time::SetFixedDeltaTime(1.0f / 60.0f);
  // Destruction waits for the end of the frame, so the probe still gets all its hooks and
  // OnDestroy comes last. It also means OnDestroy runs while the local list still exists.
  Destroy(probe->gameObject());
  // Render is registered first and Input last, so the expected order can only come from the
  // phases; registration order decides just between input.a and input.b.
  engine_.AddSystem(FramePhase::Render, "render", [&] { order.push_back("Render"); });
  engine_.AddSystem(FramePhase::Tweens, "tweens", [&] { order.push_back("Tweens"); });
  engine_.AddSystem(FramePhase::Input, "input.a", [&] { order.push_back("Input.a"); });
  engine_.AddSystem(FramePhase::Input, "input.b", [&] { order.push_back("Input.b"); });
  // A name is taken once per phase, and the second registration is refused.
  EXPECT_FALSE(engine_.AddSystem(FramePhase::Input, "input.a", [] {}));
  engine_.Frame();
  // The object was started this frame, so the fixed step (before Start) skips its FixedUpdate.
  EXPECT_THAT(order, ElementsAre("Input.a", "Input.b", "Physics", "FixedStepWait", "Start", "Update", "Routine",
                                 "Invocation", "LateUpdate", "Tweens", "Render", "EndOfFrame", "OnDestroy"));
  EXPECT_TRUE(engine_.RemoveSystem(FramePhase::Input, "input.a"));
  EXPECT_FALSE(engine_.RemoveSystem(FramePhase::Input, "input.a"));
}

TEST(RandomTest, RangesAndDeterminism) {
  RandomStream a(42), b(42), c(43);
  std::set<int> seen;
  bool differs = false;
  for (int i = 0; i < 2000; ++i) {
    const int x = a.Range(3, 7);
    EXPECT_EQ(x, b.Range(3, 7));
    differs |= x != c.Range(3, 7);
    EXPECT_GE(x, 3);
    EXPECT_LT(x, 7);
    seen.insert(x);
    const float f = a.Range(-1.0f, 1.0f);
    EXPECT_EQ(f, b.Range(-1.0f, 1.0f));
    // The result is dropped, but the draw keeps c in step with the other two, so x is compared at
    // the same position of each stream.
    c.Range(-1.0f, 1.0f);
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
  }
  // The upper bound is left out for integers: 7 never appears, while the float range above may
  // return either end.
  EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
  EXPECT_TRUE(differs);
  // An empty or reversed range gives back its first argument. The last check takes a range with a
  // single value at the lowest int, where careless arithmetic on the bounds would overflow.
  EXPECT_EQ(a.Range(5, 5), 5);
  EXPECT_EQ(a.Range(5, 2), 5);
  EXPECT_EQ(a.Range(2.5f, 2.5f), 2.5f);
  EXPECT_EQ(a.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::min() + 1), std::numeric_limits<int>::min());
  // The sequence is fixed by the algorithm, not by the standard library.
  RandomStream fixed(1);
  EXPECT_EQ(fixed.Range(0, 1000000), RandomStream(1).Range(0, 1000000));
}

// A small game run: spawners with routines, invocations and random draws. Two runs with one
// seed must write the same event log; another seed must not.
std::vector<std::string> RunScripted(std::uint64_t seed) {
  struct Spawner : Behaviour {
    std::vector<std::string>* log = nullptr;
    Routine Waves() {
      // The loop has no end; the routine gives control back only at the wait below, once per wave.
      for (int wave = 0;; ++wave) {
        // Draws 1, 2 or 3, as 4 is left out.
        const int count = Random::Range(1, 4);
        for (int i = 0; i < count; ++i) {
          GameObject* enemy = GameObject::Create("enemy");
          log->push_back("spawn w" + std::to_string(wave) + " @" + std::to_string(Time::frameCount()) + " x" +
                         std::to_string(Random::Range(-50, 50)));
          Destroy(enemy);
        }
        Random::Cosmetic().value();  // cosmetic draws never shift the gameplay stream
        // The pause comes from the seeded stream as well, so the seed decides the timing of the
        // waves and not just their contents.
        co_await Wait::Seconds(Random::Range(0.1f, 0.3f));
      }
    }
    void Start() override {
      StartRoutine("Waves", Waves());
      InvokeRepeating("tick", 0.25, 0.25, [this] { log->push_back("tick @" + std::to_string(Time::frameCount())); });
    }
  };
  // Declared before the engine, so it is destroyed after it, and the spawner's pointer stays valid
  // while the engine shuts down.
  std::vector<std::string> log;
  EngineConfig config;
  config.seed = seed;
  Engine engine(config);
  GameObject::Create("spawner")->AddComponent<Spawner>()->log = &log;
  engine.RunFrames(300);
  return log;
}

TEST(DeterminismTest, TwoHeadlessRunsWithOneSeedWriteTheSameLog) {
  const auto first = RunScripted(7);
  const auto second = RunScripted(7);
  // 300 frames are 5 s: about 20 ticks at 0.25 s, plus a wave of at least one spawn roughly every
  // 0.3 s or sooner. This guards against two empty logs passing as equal.
  EXPECT_GT(first.size(), 20u);
  EXPECT_EQ(first, second);
  EXPECT_NE(first, RunScripted(8));
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

TEST_F(ClockTest, SystemsAndInvocationsMayRemoveThemselvesWhileRunning) {
  auto held = std::make_shared<int>(0);
  engine_.AddSystem(FramePhase::Tweens, "once", [this, held] {
    ++*held;
    // The system is removed while its own function runs. The function object has to live until it
    // returns, or the next line would use a freed capture.
    engine_.RemoveSystem(FramePhase::Tweens, "once");
    ++*held;  // its captures still live
    engine_.AddSystem(FramePhase::Tweens, "later", [] {});
  });
  struct Canceller : Behaviour {};
  auto* c = GameObject::Create("c")->AddComponent<Canceller>();
  // Due at 0 and again at 0.1 s. Ten frames cover 0.167 s, so without the cancel it would run
  // twice.
  c->InvokeRepeating("self", 0, 0.1, [c, held] {
    c->CancelInvoke("self");
    ++*held;
  });
  engine_.RunFrames(10);
  // Two from the system and one from the invocation, so each ran exactly once.
  EXPECT_EQ(*held, 3);
  EXPECT_EQ(held.use_count(), 1);  // both released once the frame ended
}

}  // namespace
}  // namespace engine::testing
