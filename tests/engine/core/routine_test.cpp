/*
 * Exercises the life of coroutine routines and timed invocations owned by behaviours. StartRoutine
 * runs a routine up to its first wait inside the call; after that the engine resumes it from Frame
 * or RunFrames, so tests step the frames, at 1/60 s each, and compare logged frame numbers.
 * Stopping a routine, deactivating or destroying its object, or throwing from it ends it, while
 * invocations follow their own rules and outlive deactivation.
 */
#include <gmock/gmock.h>

#include <stdexcept>

#include "tests/engine/core/core_test_support.hpp"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Host : public Behaviour {
 public:
  std::vector<std::string> log;

  // Logs before it waits, so volley 0 appears during StartRoutine and volley n after n intervals.
  // The loop has no exit; it ends by being stopped.
  Routine Volleys(double interval) {
    for (int i = 0;; ++i) {
      log.push_back("volley " + std::to_string(i) + " @" + std::to_string(Time::frameCount()));
      co_await Wait::Seconds(interval);
    }
  }
  Routine Once(Wait wait, std::string label) {
    co_await std::move(wait);
    log.push_back(label + " @" + std::to_string(Time::frameCount()));
  }
  void Shoot() {
    // The stop has to come first: with the two calls swapped it would end the new routine as well,
    // since both share the name.
    StopRoutine("WeaponShoot");
    StartRoutine("WeaponShoot", Volleys(1.0));
  }
};

class RoutineTest : public CoreTest {
 protected:
  Host* NewHost(const std::string& name = "host") { return GameObject::Create(name)->AddComponent<Host>(); }
};

TEST_F(RoutineTest, RestartByNameRunsToTheFirstWaitInsideTheCall) {
  Host* h = NewHost();
  h->Shoot();
  EXPECT_THAT(h->log, ElementsAre("volley 0 @0"));
  engine_.RunFrames(30);
  h->Shoot();  // the old one stops, the new one fires at once
  EXPECT_THAT(h->log, ElementsAre("volley 0 @0", "volley 0 @30"));
  EXPECT_EQ(h->RunningRoutineCount(), 1);
  engine_.RunFrames(60);
  // The second shot in frame 30 sets its own clock, so its next volley is 60 frames later; the
  // stopped routine would have fired in frame 60.
  EXPECT_THAT(h->log, ElementsAre("volley 0 @0", "volley 0 @30", "volley 1 @90"));
}

TEST_F(RoutineTest, ScaledWaitResumesInTheFirstFrameThatReachesIt) {
  Host* h = NewHost();
  engine_.Frame();
  // The start is in frame 1. One frame adds about 0.0167 s, short of 0.02, and two add about
  // 0.0333 s, so the wait ends in frame 3 and not early.
  h->StartRoutine(h->Once(Wait::Seconds(0.02), "done"));
  engine_.Frame();  // 1/60 s elapsed: not yet
  EXPECT_THAT(h->log, IsEmpty());
  engine_.Frame();  // 2/60 s elapsed: the second frame after the start
  EXPECT_THAT(h->log, ElementsAre("done @3"));
}

TEST_F(RoutineTest, WaitKindsResumeWhereTheFrameOrderPutsThem) {
  Host* h = NewHost();
  h->StartRoutine(h->Once(Wait::NextFrame(), "next"));
  h->StartRoutine(h->Once(Wait::Frames(3), "three"));
  h->StartRoutine(h->Once(Wait::EndOfFrame(), "end"));
  h->StartRoutine(h->Once(Wait::FixedStep(), "fixed"));
  int counter = 0;
  // The condition is first tested in frame 1, not at the start of the wait, so the counter reaches
  // 2 in frame 2.
  h->StartRoutine(h->Once(Wait::Until([&] { return ++counter >= 2; }), "until"));
  h->StartRoutine(h->Once(Wait::While([] { return Time::frameCount() < 3; }), "while"));
  engine_.RunFrames(4);
  // Frame 1: next and the end-of-frame wait. Frame 2 holds the first fixed step (0.02 s).
  EXPECT_THAT(h->log, ElementsAre("next @1", "end @1", "fixed @2", "until @2", "three @3", "while @3"));
}

TEST_F(RoutineTest, RealTimeWaitsRunAtTimeScaleZeroWhileScaledWaitsStandStill) {
  Host* h = NewHost();
  Time::SetTimeScale(0);
  h->StartRoutine(h->Once(Wait::Seconds(0.5), "scaled"));
  h->StartRoutine(h->Once(Wait::RealSeconds(0.5), "real"));
  engine_.RunFrames(60);
  EXPECT_THAT(h->log, ElementsAre("real @30"));
  EXPECT_DOUBLE_EQ(Time::time(), 0.0);
  Time::SetTimeScale(1);
  engine_.RunFrames(30);
  EXPECT_THAT(h->log, ElementsAre("real @30", "scaled @90"));
}

TEST_F(RoutineTest, DeactivationEndsRoutinesWhileInvocationsGoOn) {
  Host* h = NewHost();
  h->StartRoutine("loop", h->Volleys(0.1));
  int fired = 0;
  h->InvokeRepeating("tick", 0.1, 0.1, [&] { ++fired; });
  engine_.RunFrames(6);
  EXPECT_EQ(fired, 1);
  // Ends the routines inside the call, before another frame runs. The repeating invocation keeps
  // its pace: one call in the first 6 frames and two more in the next 12.
  h->gameObject()->SetActive(false);
  EXPECT_EQ(h->RunningRoutineCount(), 0);
  const auto volleys = h->log.size();
  engine_.RunFrames(12);
  EXPECT_EQ(h->log.size(), volleys);
  EXPECT_EQ(fired, 3);
  EXPECT_TRUE(h->IsInvoking("tick"));
  // A routine cannot start on an inactive object.
  EXPECT_FALSE(h->StartRoutine(h->Volleys(1)));
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "host (GameObject) is inactive"));
}

TEST_F(RoutineTest, StoppingRoutinesLeavesInvocationsAndDisablingLeavesBoth) {
  Host* h = NewHost();
  int fired = 0;
  h->Invoke("later", 0.5, [&] { ++fired; });
  h->StartRoutine("loop", h->Volleys(0.1));
  h->StopAllRoutines();
  EXPECT_TRUE(h->IsInvoking("later"));
  h->StartRoutine("loop", h->Volleys(0.1));
  // Disabling the behaviour, unlike deactivating its object, stops neither kind. Two entries come
  // from the two starts, so more than three means that the loop went on afterwards.
  h->SetEnabled(false);
  EXPECT_EQ(h->RunningRoutineCount(), 1);
  engine_.RunFrames(30);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(h->IsInvoking());
  EXPECT_GT(h->log.size(), 3u);
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsRoutinesAndInvocations) {
  Host* h = NewHost();
  RoutineHandle handle = h->StartRoutine(h->Volleys(0.1));
  int fired = 0;
  h->Invoke("later", 0.5, [&] { ++fired; });
  Destroy(h->gameObject());
  engine_.Frame();
  EXPECT_FALSE(handle.IsRunning());
  engine_.RunFrames(60);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(engine_.routineCount(), 0u);
  EXPECT_EQ(engine_.invocationCount(), 0u);
}

TEST_F(RoutineTest, StopByNameStopsEveryRoutineOfThatName) {
  Host* h = NewHost();
  h->StartRoutine("a", h->Volleys(1));
  h->StartRoutine("a", h->Volleys(1));
  RoutineHandle b = h->StartRoutine("b", h->Volleys(1));
  EXPECT_EQ(h->StopRoutine("a"), 2);
  EXPECT_EQ(h->StopRoutine("a"), 0);
  EXPECT_TRUE(b.IsRunning());
  EXPECT_EQ(b.name(), "b");
}

TEST_F(RoutineTest, StoppingTwiceOrWithAForeignHandleLogsAndReturnsFalse) {
  Host* h = NewHost("one");
  Host* other = NewHost("two");
  RoutineHandle handle = h->StartRoutine("r", h->Volleys(1));
  EXPECT_FALSE(other->StopRoutine(handle));
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "routine \"r\" is not owned by two (Host)"));
  EXPECT_TRUE(h->StopRoutine(handle));
  EXPECT_FALSE(h->StopRoutine(handle));
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "StopRoutine: routine \"r\" of one (Host) already ended or was stopped"));
  EXPECT_FALSE(h->StopRoutine(RoutineHandle()));
  // Starting by name alone needs an earlier RegisterRoutine; without one the result is an empty
  // handle and an error.
  EXPECT_FALSE(h->StartRoutine("unregistered"));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "has no routine registered as \"unregistered\""));
}

TEST_F(RoutineTest, RegisteredRoutinesStartByName) {
  Host* h = NewHost();
  h->RegisterRoutine("WeaponShoot", [h] { return h->Volleys(0.5); });
  EXPECT_TRUE(h->StartRoutine("WeaponShoot").IsRunning());
  EXPECT_THAT(h->log, ElementsAre("volley 0 @0"));
}

TEST_F(RoutineTest, NestedRoutinesResumeTheirParentAndStopWithIt) {
  struct Nest : Behaviour {
    std::vector<std::string> log;
    Routine Inner(int frames) {
      log.push_back("inner start");
      co_await Wait::Frames(frames);
      log.push_back("inner end");
    }
    Routine Instant() {
      log.push_back("instant");
      co_return;
    }
    Routine Outer() {
      // Instant never suspends, so the outer routine passes this line in the same step and goes on
      // into Inner before StartRoutine returns.
      co_await Instant();
      co_await Inner(2);
      log.push_back("outer after @" + std::to_string(Time::frameCount()));
    }
  };
  auto* n = GameObject::Create("n")->AddComponent<Nest>();
  RoutineHandle outer = n->StartRoutine(n->Outer());
  EXPECT_THAT(n->log, ElementsAre("instant", "inner start"));
  engine_.RunFrames(2);
  EXPECT_THAT(n->log, ElementsAre("instant", "inner start", "inner end", "outer after @2"));
  EXPECT_FALSE(outer.IsRunning());

  n->log.clear();
  outer = n->StartRoutine(n->Outer());
  // The nested routine counts as one of its own, so Outer and Inner make 2, and stopping the outer
  // one takes both away.
  EXPECT_EQ(n->RunningRoutineCount(), 2);
  n->StopRoutine(outer);
  EXPECT_EQ(n->RunningRoutineCount(), 0);
  engine_.RunFrames(3);
  EXPECT_THAT(n->log, ElementsAre("instant", "inner start"));
}

TEST_F(RoutineTest, WaitingOnAnIndependentRoutine) {
  Host* h = NewHost();
  RoutineHandle first = h->StartRoutine(h->Once(Wait::Frames(2), "first"));
  struct Waiter : Behaviour {
    std::vector<std::string>* log = nullptr;
    Routine After(RoutineHandle other) {
      co_await other;
      log->push_back("after @" + std::to_string(Time::frameCount()));
    }
  };
  auto* w = h->gameObject()->AddComponent<Waiter>();
  w->log = &h->log;
  w->StartRoutine(w->After(first));
  // The waiter started after the routine it waits for, so it resumes in the same frame in which
  // that one ends, not one later.
  engine_.RunFrames(3);
  EXPECT_THAT(h->log, ElementsAre("first @2", "after @2"));
}

TEST_F(RoutineTest, AnExceptionEndsOnlyItsRoutine) {
  struct Thrower : Behaviour {
    Routine Boom() {
      co_await Wait::NextFrame();
      throw std::runtime_error("boom");
    }
  };
  auto* t = GameObject::Create("t")->AddComponent<Thrower>();
  RoutineHandle handle = t->StartRoutine("Boom", t->Boom());
  Host* h = NewHost();
  h->StartRoutine(h->Once(Wait::Frames(2), "other"));
  // The throw comes in frame 1 and is logged with the routine's name and owner. It must not leave
  // the frame loop, or the other routine would not resume in frame 2.
  engine_.RunFrames(2);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_TRUE(log_.Contains(LogLevel::Exception, "Routine \"Boom\" of t (Thrower): boom"));
  EXPECT_THAT(h->log, ElementsAre("other @2"));
}

TEST_F(RoutineTest, InvocationsByName) {
  Host* h = NewHost();
  std::vector<std::string> fired;
  h->Invoke("once", 0.05, [&] { fired.push_back("once @" + std::to_string(Time::frameCount())); });
  // With delay 0 the first call comes in frame 1, not inside InvokeRepeating. Later ones are due
  // at 0.5 s and 1 s, frames 30 and 60, so the period counts from the scheduled time and not from
  // the actual call.
  h->InvokeRepeating("rep", 0, 0.5, [&] { fired.push_back("rep @" + std::to_string(Time::frameCount())); });
  h->Invoke("cancelled", 0.01, [&] { fired.push_back("cancelled"); });
  h->CancelInvoke("cancelled");
  EXPECT_TRUE(h->IsInvoking("once"));
  EXPECT_FALSE(h->IsInvoking("cancelled"));
  engine_.RunFrames(61);
  h->CancelInvoke();
  engine_.RunFrames(60);
  EXPECT_THAT(fired, ElementsAre("rep @1", "once @3", "rep @30", "rep @60"));
  h->InvokeRepeating("bad", 1, 0, [] {});
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "the period must be at least 0.00001 s"));
  EXPECT_FALSE(h->IsInvoking());
}

TEST_F(RoutineTest, AStoppedRoutineReleasesItsLocals) {
  auto token = std::make_shared<int>(1);
  struct Holder : Behaviour {
    Routine Hold(std::shared_ptr<int> held) {
      (void)held;
      for (;;) co_await Wait::Seconds(100);
    }
  };
  auto* holder = GameObject::Create("h")->AddComponent<Holder>();
  // The second owner is the copy in the coroutine frame. Stopping destroys the frame at once,
  // within the call, so the count falls back to 1 without another engine frame being run.
  RoutineHandle handle = holder->StartRoutine(holder->Hold(token));
  EXPECT_EQ(token.use_count(), 2);
  holder->StopRoutine(handle);
  EXPECT_EQ(token.use_count(), 1);
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectEndsSafely) {
  struct Self : Behaviour {
    int after = 0;
    Routine Run() {
      co_await Wait::NextFrame();
      // This ends the routine while its own code is running, so its frame has to stay valid until
      // the step reaches the next wait.
      gameObject()->SetActive(false);
      ++after;  // the routine's own step finishes; it never resumes again
      co_await Wait::NextFrame();
      ++after;
    }
  };
  auto* s = GameObject::Create("s")->AddComponent<Self>();
  s->StartRoutine(s->Run());
  engine_.RunFrames(3);
  EXPECT_EQ(s->after, 1);
  EXPECT_EQ(engine_.routineCount(), 0u);
}

}  // namespace
}  // namespace engine::testing
