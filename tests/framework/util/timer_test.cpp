/*
 * Runs the timer helpers frame by frame on a controlled engine clock, then the singleton base
 * class. Scheduled tasks are routines living on a host component, so the tests check both when
 * they fire and that they end with the host. The polled game timer has no host and advances only
 * when its Update is called after a frame. The frame step or time source is replaced where exact
 * moments matter.
 */
#include <gmock/gmock.h>

#include <stdexcept>

#include "framework/util/singleton.hpp"
#include "framework/util/timer.hpp"
#include "tests/framework/util/util_test_support.hpp"

namespace utiltest {
namespace {

using engine::GameObject;
using engine::Time;

class TimerTest : public EngineTest {
 protected:
  Host* NewHost() { return GameObject::Create("host")->AddComponent<Host>(); }
};

// Holds a reference to the caller's flag, so that flag must outlive the routine.
engine::Routine ScaledWait(double seconds, bool& done) {
  co_await engine::Wait::Seconds(seconds);
  done = true;
}

TEST_F(TimerTest, RealSecondsRunAtTimeScaleZeroWhileScaledWaitsStandStill) {
  Host* host = NewHost();
  Time::SetTimeScale(0);
  int runs = 0;
  bool scaledDone = false;
  Timer::Schedule(host, 0.5f, [&] { ++runs; });
  host->StartRoutine(ScaledWait(0.1, scaledDone));
  // Just short of the delay: 29/60 is about 0.483 s, and the next frame brings it to 0.5 s.
  engine_.RunFrames(29);  // 29/60 s of real time
  EXPECT_EQ(runs, 0);
  engine_.Frame();  // 30/60 s
  EXPECT_EQ(runs, 1);
  engine_.RunFrames(60);
  EXPECT_EQ(runs, 1);  // once only
  EXPECT_FALSE(scaledDone);
  EXPECT_EQ(Time::time(), 0.0);
}

TEST_F(TimerTest, RealSecondsFollowTheWallClockNotTheFrameCount) {
  double now = 100;
  engine_.SetRealTimeSource([&] { return now; });
  engine_.SetClockMode(engine::ClockMode::WallClock);
  Host* host = NewHost();
  int runs = 0;
  Timer::Schedule(host, 2, [&] { ++runs; });
  // Ten frames at the default step would add up to some time, but the wall clock has not moved, so
  // the task must not run.
  for (int i = 0; i < 10; ++i) engine_.Frame();  // the clock stands still
  EXPECT_EQ(runs, 0);
  now += 2;
  engine_.Frame();
  EXPECT_EQ(runs, 1);
}

TEST_F(TimerTest, ZeroDelayAndNextFrameRunInALaterFrameOnly) {
  Host* host = NewHost();
  std::vector<std::string> order;
  Timer::Schedule(host, 0, [&] { order.push_back("schedule@" + std::to_string(Time::frameCount())); });
  Timer::NextFrame(host, [&] { order.push_back("next@" + std::to_string(Time::frameCount())); });
  EXPECT_TRUE(order.empty());
  engine_.RunFrames(3);
  // Both fire in frame 1 and only once in the three frames. Their order within the frame is left
  // open.
  EXPECT_THAT(order, ::testing::UnorderedElementsAre("schedule@1", "next@1"));
}

TEST_F(TimerTest, LoopTaskRunsInsideTheCallThenEveryDelay) {
  // Half-second steps make the 2 s delay exactly four frames.
  engine_.SetHeadlessFrameStep(0.5);
  Host* host = NewHost();
  int runs = 0;
  engine::RoutineHandle loop = Timer::LoopTask(host, 2, [&] { ++runs; });
  EXPECT_EQ(runs, 1);
  engine_.RunFrames(3);  // 1.5 s
  EXPECT_EQ(runs, 1);
  engine_.Frame();  // 2 s
  EXPECT_EQ(runs, 2);
  engine_.RunFrames(4);  // 4 s
  EXPECT_EQ(runs, 3);
  EXPECT_TRUE(host->StopRoutine(loop));
  engine_.RunFrames(8);
  EXPECT_EQ(runs, 3);
}

TEST_F(TimerTest, TaskEndsWithItsHost) {
  struct Case {
    const char* name;
    void (*end)(Host*);
  };
  // Lambdas without captures convert to plain function pointers, so each row can carry its own way
  // of ending the host.
  const Case cases[] = {
      {"destroyed", [](Host* h) { engine::DestroyImmediate(h->gameObject()); }},
      {"component destroyed", [](Host* h) { engine::DestroyImmediate(h); }},
      {"deactivated", [](Host* h) { h->gameObject()->SetActive(false); }},
      {"stopped", [](Host* h) { h->StopAllRoutines(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Host* host = NewHost();
    engine::Ref<Host> ref(host);
    int runs = 0;
    Timer::Schedule(host, 0.5f, [&] { ++runs; });
    Timer::NextFrame(host, [&] { ++runs; });
    c.end(host);
    engine_.RunFrames(60);
    // The reference is empty in the cases that destroy the host or its component, so this branch
    // runs for the deactivated and the stopped one.
    if (ref) {  // a deactivated host that comes back does not resume the task
      ref->gameObject()->SetActive(true);
      engine_.RunFrames(60);
      engine::Destroy(ref->gameObject());
      engine_.Frame();
    }
    EXPECT_EQ(runs, 0);
  }
}

TEST_F(TimerTest, CallerCancelsThroughTheHandle) {
  Host* host = NewHost();
  int runs = 0;
  engine::RoutineHandle handle = Timer::Schedule(host, 1, [&] { ++runs; });
  engine_.RunFrames(30);
  EXPECT_TRUE(handle.IsRunning());
  EXPECT_TRUE(host->StopRoutine(handle));
  engine_.RunFrames(60);
  EXPECT_EQ(runs, 0);
}

TEST_F(TimerTest, ATaskThatThrowsEndsItsLoopAndIsLogged) {
  Host* host = NewHost();
  int runs = 0;
  engine::RoutineHandle loop = Timer::LoopTask(host, 0.1f, [&] {
    // The first run happens inside LoopTask itself, so throwing on the second puts the exception
    // in a later frame, where the engine has to catch it.
    if (++runs == 2) throw std::runtime_error("boom");
  });
  engine_.RunFrames(60);
  EXPECT_EQ(runs, 2);
  EXPECT_FALSE(loop.IsRunning());
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Exception, "boom"));
}

TEST_F(TimerTest, MissingHostOrTaskIsRefused) {
  Host* host = NewHost();
  EXPECT_FALSE(Timer::Schedule(nullptr, 1, [] {}));
  EXPECT_FALSE(Timer::NextFrame(host, nullptr));
  EXPECT_FALSE(Timer::LoopTask(host, 1, {}));
  // One error for each refused call. None of them may leave a routine behind on the valid host.
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 3u);
  EXPECT_EQ(host->RunningRoutineCount(), 0);
}

TEST_F(TimerTest, UnstartedRoutinesRunWhenStartedOnAHost) {
  Host* host = NewHost();
  int runs = 0;
  engine::Routine routine = Timer::DoLoopTask([&] { ++runs; }, 1);
  EXPECT_EQ(runs, 0);
  host->StartRoutine(std::move(routine));
  // Creating the routine ran nothing; starting it runs up to the first wait at once, and that
  // includes the first task call.
  EXPECT_EQ(runs, 1);
}

TEST_F(TimerTest, GameTimerFiresWhenTheIntervalIsReachedAndDropsTheOvershoot) {
  engine_.SetHeadlessFrameStep(0.4);
  std::vector<std::int64_t> frames;
  GameTimer timer(1, [&] { frames.push_back(Time::frameCount()); }, true);
  for (int i = 0; i < 6; ++i) {
    engine_.Frame();
    timer.Update();
  }
  // Steps of 0.4 s reach 1.2 s in frame 3. Had the extra 0.2 s been kept, the second firing would
  // come around frame 5 and not in frame 6.
  EXPECT_THAT(frames, ::testing::ElementsAre(3, 6));  // 1.2 s, then from 0 again
}

TEST_F(TimerTest, GameTimerCountsScaledOrUnscaledSteps) {
  engine_.SetHeadlessFrameStep(0.25);
  Time::SetTimeScale(0);
  int scaled = 0, unscaled = 0;
  GameTimer scaledTimer(0.5f, [&] { ++scaled; }, true);
  GameTimer unscaledTimer(0.5f, [&] { ++unscaled; }, false);
  for (int i = 0; i < 4; ++i) {
    engine_.Frame();
    scaledTimer.Update();
    unscaledTimer.Update();
  }
  EXPECT_EQ(scaled, 0);
  // Four steps of 0.25 s make two full intervals of 0.5 s, even though scaled time stands still.
  // Both values are exact in binary, so rounding cannot shift the result.
  EXPECT_EQ(unscaled, 2);
  unscaledTimer.SetTime(10);
  EXPECT_EQ(unscaledTimer.time(), 10);
}

// ---- Singleton ----

class Manager : public Singleton<Manager> {
 public:
  // Stays 0 until Awake has run, then becomes 1 if the instance was already stored at that point,
  // or -1 if not.
  int setUps = 0;

 protected:
  void Awake() override {
    // The base version stores the instance, so it must come before anything that uses Ins().
    Singleton::Awake();
    setUps = Ins() == this ? 1 : -1;  // the own set-up sees itself stored
  }
};

class OtherManager : public Singleton<OtherManager> {};

TEST_F(TimerTest, SingletonReachesTheLastToComeToLife) {
  EXPECT_EQ(Manager::Ins(), nullptr);  // never creates itself
  EXPECT_EQ(engine_.objectCount(), 0u);

  Manager* first = GameObject::Create("first")->AddComponent<Manager>();
  EXPECT_EQ(Manager::Ins(), first);
  EXPECT_EQ(first->setUps, 1);
  Manager* second = GameObject::Create("second")->AddComponent<Manager>();
  EXPECT_EQ(Manager::Ins(), second);
  EXPECT_EQ(OtherManager::Ins(), nullptr);  // one instance per class

  // The first one is no longer the stored instance, so its destruction must not clear the entry
  // that now belongs to the second.
  engine::Destroy(first->gameObject());
  engine_.Frame();
  EXPECT_EQ(Manager::Ins(), second);

  Manager* third = GameObject::Create("third")->AddComponent<Manager>();
  engine::Destroy(third->gameObject());
  engine_.Frame();
  EXPECT_EQ(Manager::Ins(), nullptr);  // the older one is not brought back
  EXPECT_TRUE(second->IsAlive());
}

TEST_F(TimerTest, SingletonOnAnInactiveObjectIsStoredWhenItWakes) {
  GameObject* go = GameObject::Create("sleeper");
  go->SetActive(false);
  Manager* m = go->AddComponent<Manager>();
  // Adding a component to an inactive object does not call Awake yet, so nothing is stored until
  // the object is activated.
  EXPECT_EQ(Manager::Ins(), nullptr);
  go->SetActive(true);
  EXPECT_EQ(Manager::Ins(), m);
}

}  // namespace
}  // namespace utiltest
