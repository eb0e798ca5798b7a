/*
 * Checks against a headless engine that a stamped lifetime ends on the expected frame. Timed is
 * both the behaviour and the receiver of the end: a test stamps its life, runs frames, then reads
 * how often and in which frame the end came. The counts rest on a step of 1/60 s, so 10 s is 600
 * frames.
 */
#include "game/battle/bullet_lifetime.hpp"

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"

namespace {

class Timed : public engine::Behaviour, public Game::LifetimeEnd {
 public:
  void OnLifetimeEnd() override {
    ++ends;
    endFrame = engine::Time::frameCount();
    if (restartOnEnd) life.Start(*this, 1.0);
  }
  Game::BulletLifetime life;
  int ends = 0;
  std::int64_t endFrame = -1;
  bool restartOnEnd = false;
};

class BulletLifetimeTest : public ::testing::Test {
 protected:
  Timed* Make() { return engine::GameObject::Create("b")->AddComponent<Timed>(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.Frame();
  }
  engine::Engine engine_;
};

TEST_F(BulletLifetimeTest, EndsInTheFirstFrameThatReachesTheStampAndOnlyOnce) {
  engine_.Frame();  // time 1/60
  Timed* b = Make();
  // Stamped at frame 1, so the end is due at 1 + 600 = 601; frame 600, reached after the next 599,
  // must still be quiet.
  b->life.Start(*b, 10.0);
  EXPECT_TRUE(b->life.pending());
  Frames(599);
  EXPECT_EQ(b->ends, 0);
  engine_.Frame();
  EXPECT_EQ(b->ends, 1);
  EXPECT_EQ(b->endFrame, 601);
  EXPECT_FALSE(b->life.pending());
  Frames(700);
  EXPECT_EQ(b->ends, 1);
}

TEST_F(BulletLifetimeTest, CancelAndRestartLeaveNoStaleEnd) {
  Timed* b = Make();
  b->life.Start(*b, 10.0);
  Frames(594);  // 9.9 s
  b->life.Cancel();  // a hit hands the copy back
  Frames(3);
  b->life.Start(*b, 10.0);  // handed out again: a fresh 10 s
  // Now at frame 1194, past the first stamp's 600 but short of the second's 597 + 600 = 1197.
  Frames(597);
  EXPECT_EQ(b->ends, 0) << "the first stamp must not strike the reused copy";
  Frames(3);
  EXPECT_EQ(b->ends, 1);
  EXPECT_EQ(Game::BulletLifetimeUpdater::Ins().entryCount(), 0u);
}

TEST_F(BulletLifetimeTest, StandsStillAtTimeScaleZeroAndDropsDestroyedBullets) {
  Timed* a = Make();
  Timed* gone = Make();
  a->life.Start(*a, 0.5);
  gone->life.Start(*gone, 0.5);
  engine::Destroy(gone->gameObject());
  engine::Time::SetTimeScale(0.0f);
  Frames(100);
  EXPECT_EQ(a->ends, 0);
  engine::Time::SetTimeScale(1.0f);
  Frames(30);
  EXPECT_EQ(a->ends, 1);
  EXPECT_EQ(Game::BulletLifetimeUpdater::Ins().entryCount(), 0u);
}

TEST_F(BulletLifetimeTest, AnEndMayStampAgain) {
  Timed* b = Make();
  b->restartOnEnd = true;
  // The end at frame 60 stamps again from inside its own callback, so the next falls at 120.
  b->life.Start(*b, 1.0);
  Frames(60);
  EXPECT_EQ(b->ends, 1);
  EXPECT_TRUE(b->life.pending());
  Frames(60);
  EXPECT_EQ(b->ends, 2);
}

}  // namespace
