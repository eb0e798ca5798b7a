#include <gtest/gtest.h>

#include <vector>

#include "engine/animation/flip_book.hpp"
#include "engine/core/engine.hpp"

namespace engine {
namespace {

class FlipBookTest : public ::testing::Test {
 protected:
  FlipBookTest() {
    engine_.SetHeadlessFrameStep(0.1);
    book_ = GameObject::Create("explosion")->AddComponent<FlipBook>();
    book_->SetFrames(3, 0.2f);
    book_->SetShow([this](int f) { shown_.push_back(f); });
    book_->SetOnFinished([this] { ++finished_; });
  }
  Engine engine_;
  RecordingLogSink log_;
  FlipBook* book_ = nullptr;
  std::vector<int> shown_;
  int finished_ = 0;
};

TEST_F(FlipBookTest, LoopWrapsToTheFirstFrame) {
  book_->Play(true);
  engine_.RunFrames(9);  // 0.9 s of 0.2 s frames: 0.3 s into the second cycle
  EXPECT_EQ(shown_, (std::vector<int>{0, 1, 2, 0, 1}));
  EXPECT_TRUE(book_->isPlaying());
  EXPECT_EQ(book_->frame(), 1);
}

TEST_F(FlipBookTest, OnceStopsOnTheLastFrame) {
  book_->Play(false);
  engine_.RunFrames(10);
  EXPECT_EQ(shown_, (std::vector<int>{0, 1, 2}));
  EXPECT_FALSE(book_->isPlaying());
  EXPECT_EQ(book_->frame(), 2);
  EXPECT_EQ(finished_, 1);
}

TEST_F(FlipBookTest, StopKeepsTheFrameAndTimeScaleZeroHoldsIt) {
  book_->Play(true);
  engine_.RunFrames(3);
  Time::SetTimeScale(0);
  engine_.RunFrames(5);
  EXPECT_EQ(book_->frame(), 1);
  Time::SetTimeScale(1);
  book_->Stop();
  engine_.RunFrames(5);
  EXPECT_EQ(book_->frame(), 1);
}

TEST_F(FlipBookTest, TooFewFramesOrABadLengthNeverPlay) {
  book_->SetFrames(1, 0.2f);
  book_->Play(true);
  EXPECT_FALSE(book_->isPlaying());
  book_->SetFrames(4, -1);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "frame length"));
  book_->Play(false);
  engine_.RunFrames(8);
  EXPECT_EQ(shown_, (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace
}  // namespace engine
