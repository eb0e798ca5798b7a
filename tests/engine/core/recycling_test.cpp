// Recycled routine frames and records, waiting queues and pooled invocations: recycling never
// changes order or semantics.
#include <gmock/gmock.h>

#include <array>
#include <numeric>

#include "tests/engine/core/core_test_support.hpp"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

class Gun : public Behaviour {
 public:
  std::vector<std::string> log;

  // Both parameters are taken by value because the coroutine frame keeps them past the wait. A
  // reference to a temporary label would be dead when the routine resumes.
  Routine Note(Wait wait, std::string label) {
    co_await std::move(wait);
    log.push_back(label + " @" + std::to_string(Time::frameCount()));
  }
  // Stops every routine of its own name and starts a fresh one, inside its own step.
  Routine Restarting(int generation) {
    log.push_back("gen " + std::to_string(generation) + " @" + std::to_string(Time::frameCount()));
    co_await Wait::NextFrame();
    if (generation < 2) {
      // The stop also hits the routine that makes the call. Its current step still runs on, so the
      // line after the restart is logged, but it never resumes from its next wait. Generation 2
      // skips this block and is the one that lives on.
      StopRoutine("Fire");
      StartRoutine("Fire", Restarting(generation + 1));
      log.push_back("after restart " + std::to_string(generation));
    }
    co_await Wait::NextFrame();
    log.push_back("gen " + std::to_string(generation) + " lived on");
  }
  Routine Small(int* out) {
    co_await Wait::NextFrame();
    *out += 1;
  }
  Routine Large(int* out) {
    // The array is used on both sides of the wait, so it has to live in the coroutine frame, which
    // makes that frame at least 2400 bytes with 4-byte ints. The sum 600 * 601 / 2 = 180300 would
    // come out wrong if another routine had written into that memory.
    std::array<int, 600> values{};
    std::iota(values.begin(), values.end(), 1);
    co_await Wait::NextFrame();
    if (std::accumulate(values.begin(), values.end(), 0) == 600 * 601 / 2) *out += 1;
  }
  Routine Forever() {
    for (;;) co_await Wait::Seconds(1e9);
  }
};

class RecyclingTest : public CoreTest {
 protected:
  Gun* NewGun(const std::string& name = "gun") { return GameObject::Create(name)->AddComponent<Gun>(); }
};

TEST_F(RecyclingTest, ARoutineThatRestartsItsOwnNameInItsStepEndsAndTheNewOneRuns) {
  Gun* g = NewGun();
  g->StartRoutine("Fire", g->Restarting(0));
  engine_.RunFrames(5);
  // Each new generation logs inside StartRoutine, hence before its starter's "after restart" line.
  // Generation 2 starts in frame 2 and passes its two waits in frames 3 and 4.
  EXPECT_THAT(g->log, ElementsAre("gen 0 @0", "gen 1 @1", "after restart 0", "gen 2 @2", "after restart 1",
                                  "gen 2 lived on"));
  EXPECT_EQ(g->RunningRoutineCount(), 0);
  EXPECT_EQ(engine_.routineCount(), 0u);
}

TEST_F(RecyclingTest, FramesOfOtherSizesReuseNoMemoryOfAnotherSize) {
  Gun* g = NewGun();
  int small = 0, large = 0;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 50; ++i) g->StartRoutine(g->Small(&small));
    // The routines of this round end here and free their frames before the other size is started,
    // so memory is there to be handed out again.
    engine_.Frame();
    for (int i = 0; i < 50; ++i) g->StartRoutine(g->Large(&large));
    engine_.Frame();
  }
  EXPECT_EQ(small, 150);
  EXPECT_EQ(large, 150);
}

TEST_F(RecyclingTest, DueRoutinesRunInStartOrderWhateverTheirWait) {
  Gun* g = NewGun();
  engine_.Frame();  // frame 1; 1/60 s per frame from here
  // Started in frame 1, this is due at 3.5/60 s, which frame 4 is the first to reach. The half
  // frame keeps rounding from shifting it, and the four kinds of wait all fall due together.
  g->StartRoutine(g->Note(Wait::Seconds(2.5 / 60.0), "seconds"));
  g->StartRoutine(g->Note(Wait::Frames(3), "frames"));
  g->StartRoutine(g->Note(Wait::Until([] { return Time::frameCount() >= 4; }), "until"));
  g->StartRoutine(g->Note(Wait::RealSeconds(2.5 / 60.0), "real"));
  engine_.RunFrames(3);
  EXPECT_THAT(g->log, ElementsAre("seconds @4", "frames @4", "until @4", "real @4"));
}

TEST_F(RecyclingTest, AWaiterFreedDuringTheStepJoinsItOnlyWhenItStartedLater) {
  Gun* g = NewGun();
  RoutineHandle target = g->StartRoutine(g->Forever());
  // A lambda coroutine reaches its captures through the closure object, not through its own frame,
  // so waitOn and stopper must stay alive until their routines end.
  auto waitOn = [&](std::string label) -> Routine {
    co_await target;
    g->log.push_back(label + " @" + std::to_string(Time::frameCount()));
  };
  g->StartRoutine(waitOn("early"));
  auto stopper = [&]() -> Routine {
    co_await Wait::NextFrame();
    g->StopRoutine(target);
  };
  g->StartRoutine(stopper());
  g->StartRoutine(waitOn("late"));
  engine_.RunFrames(3);
  // Start order is target, early, stopper, late. When stopper ends target in frame 1, the step is
  // already past early, which waits for frame 2, but has not yet reached late.
  EXPECT_THAT(g->log, ElementsAre("late @1", "early @2"));
}

TEST_F(RecyclingTest, AnInvocationCancelledByAnotherDueOneOfItsOwnerDoesNotRun) {
  Gun* a = NewGun("a");
  Gun* b = NewGun("b");
  std::vector<std::string> ran;
  // Both names are due in frame 1, so the cancellation comes while that frame's invocations are
  // running and must still hold back Second.
  a->Invoke("First", 0.01, [&] {
    ran.push_back("a.First");
    a->CancelInvoke("Second");
  });
  b->Invoke("Other", 0.01, [&] { ran.push_back("b.Other"); });
  a->Invoke("Second", 0.01, [&] { ran.push_back("a.Second"); });
  a->InvokeRepeating("Tick", 0.01, 1.0, [&] {
    ran.push_back("a.Tick");
    // Cancelling from inside the repeating call itself must also drop its next repetition, which
    // the final count of 0 confirms.
    a->CancelInvoke();
  });
  engine_.RunFrames(3);
  EXPECT_THAT(ran, ElementsAre("a.First", "b.Other", "a.Tick"));
  EXPECT_FALSE(a->IsInvoking());
  EXPECT_EQ(engine_.invocationCount(), 0u);
}

TEST_F(RecyclingTest, CancellingOneOwnerAmongTenThousandLeavesTheRestInSchedulingOrder) {
  std::vector<Gun*> owners;
  std::vector<int> ran;
  for (int i = 0; i < 10000; ++i) {
    owners.push_back(NewGun());
    // Later owners are due earlier, but all in the same frame.
    owners.back()->Invoke("Expire", 0.02 - i * 1e-7, [&ran, i] { ran.push_back(i); });
  }
  owners[4321]->CancelInvoke("Expire");
  owners[17]->CancelInvoke("NotScheduled");
  EXPECT_EQ(engine_.invocationCount(), 9999u);
  // Delays go from 0.02 down to about 0.019 s, past the first frame at 1/60 s and within the
  // second at 2/60 s. The calls run in the order they were scheduled, not by due time.
  engine_.RunFrames(2);
  std::vector<int> expected(10000);
  std::iota(expected.begin(), expected.end(), 0);
  expected.erase(expected.begin() + 4321);
  EXPECT_EQ(ran, expected);
  EXPECT_EQ(engine_.invocationCount(), 0u);
}

TEST_F(RecyclingTest, ABurstOfRoutinesGivesItsMemoryBackOnceItEnds) {
  Gun* g = NewGun();
  int large = 0;
  for (int i = 0; i < 20000; ++i) g->StartRoutine(g->Large(&large));
  for (int i = 0; i < 20000; ++i) g->StartRoutine("Long", g->Forever());
  EXPECT_EQ(engine_.routineCount(), 40000u);
  engine_.Frame();
  EXPECT_EQ(g->StopRoutine("Long"), 20000);
  engine_.RunFrames(2);
  EXPECT_EQ(large, 20000);
  EXPECT_EQ(engine_.routineCount(), 0u);
  // 20,000 frames of the large size alone take about 48 MB.
  EXPECT_LT(detail::CachedRoutineBytes(), 4u * 1024 * 1024);
  // The pool still serves new routines.
  g->StartRoutine(g->Large(&large));
  engine_.Frame();
  EXPECT_EQ(large, 20001);
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

// Interfaces at places other than the start of their objects, and classes that share one.
struct Sized {
  virtual ~Sized() = default;
  virtual int Size() const = 0;
};
struct Named {
  virtual ~Named() = default;
  virtual std::string Label() const = 0;
};
class Crate final : public Behaviour, public Sized, public Named {
 public:
  int Size() const override { return 3; }
  std::string Label() const override { return "crate"; }
  double weight = 0;
};
class Box : public Behaviour, public Named {
 public:
  std::string Label() const override { return "box"; }
};
// Its Named part comes through Box and its Sized part after it, while in Crate Sized comes first.
// A cast remembered for one class would give a wrong pointer on the other.
class BigBox final : public Box, public Sized {
 public:
  int Size() const override { return 9; }
};

// Lookups by type remember each class's cast: the second lookup of a class answers what
// the first did, for interfaces at any place in the object, final and open classes alike.
TEST_F(RecyclingTest, LookupsByTypeAnswerTheSameOnceTheirCastIsRemembered) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  Box* plain = a->AddComponent<Box>();
  Crate* crate = a->AddComponent<Crate>();
  BigBox* big = b->AddComponent<BigBox>();
  Crate* second = b->AddComponent<Crate>();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(a->GetComponent<Sized>(), static_cast<Sized*>(crate));
    EXPECT_EQ(a->GetComponent<Named>(), static_cast<Named*>(plain));
    EXPECT_EQ(a->GetComponent<Crate>(), crate);
    // A lookup that finds nothing must go on finding nothing in the later rounds.
    EXPECT_EQ(a->GetComponent<BigBox>(), nullptr);
    EXPECT_EQ(b->GetComponent<Box>(), static_cast<Box*>(big));
    EXPECT_EQ(b->GetComponent<Sized>()->Size(), 9);
    EXPECT_EQ(b->GetComponents<Named>(), (std::vector<Named*>{static_cast<Named*>(big), static_cast<Named*>(second)}));
    EXPECT_EQ(b->GetComponents<Sized>().back()->Size(), 3);
    std::vector<std::string> labels;
    // Returning false passes on to the next component, so one call visits both in the order they
    // were added.
    b->FindComponent<Named>([&](Named* n) {
      labels.push_back(n->Label());
      return false;
    });
    EXPECT_THAT(labels, ElementsAre("box", "crate"));
    EXPECT_TRUE(a->FindComponent<Behaviour>([&](Behaviour* c) { return c == crate; }));
  }
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

// Behaviours that keep the empty default hooks are passed over; every class that overrides
// one, directly, through a base, or calling its base's, still has it called.
class Counting : public Behaviour {
 public:
  int updates = 0, lates = 0, fixed = 0;
  void Update() override { ++updates; }
};
class ChainsToBase final : public Counting {
 public:
  void Update() override {
    // Equal counts in own and updates show that both the override and the base version ran once
    // per frame.
    Counting::Update();
    ++own;
  }
  void LateUpdate() override { ++lates; }
  int own = 0;
};
class InheritsOnly final : public Counting {};
class FixedOnly final : public Behaviour {
 public:
  void FixedUpdate() override { ++fixed; }
  int fixed = 0;
};
class Quiet final : public Behaviour {};

TEST_F(RecyclingTest, OnlyTheHooksAClassOverridesAreCalledAndEveryOneOfThemIs) {
  engine_.SetHeadlessFrameStep(0.02);
  GameObject* go = GameObject::Create("hooks");
  // A class without hooks stands at each end of the object, so passing it over must not drop its
  // neighbours.
  go->AddComponent<Quiet>();
  auto* chained = go->AddComponent<ChainsToBase>();
  auto* inherited = go->AddComponent<InheritsOnly>();
  auto* fixedOnly = go->AddComponent<FixedOnly>();
  go->AddComponent<Quiet>();
  engine_.RunFrames(3);
  EXPECT_EQ(chained->updates, 3);
  EXPECT_EQ(chained->own, 3);
  EXPECT_EQ(chained->lates, 3);
  EXPECT_EQ(inherited->updates, 3);
  EXPECT_EQ(inherited->lates, 0);
  EXPECT_GT(fixedOnly->fixed, 0);
  EXPECT_TRUE(chained->overrides(Behaviour::kUpdateHook));
  EXPECT_FALSE(go->GetComponent<Quiet>()->overrides(Behaviour::kUpdateHook) &&
               go->GetComponent<Quiet>()->overrides(Behaviour::kContactHooks));
}

}  // namespace
}  // namespace engine::testing
