/*
 * Checks the FlipBook component, which steps through frame indexes as engine time passes and
 * passes each new one to a callback and, when it has sprites, to the SpriteRenderer on its object.
 * The fixture sets up three frames and records the indexes shown and the number of finishes; the
 * tests start the book, run headless frames and compare the record.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/flip_book.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace engine {
namespace {

class FlipBookTest : public ::testing::Test {
 protected:
  FlipBookTest() {
    // Two engine frames of 0.1 s make one 0.2 s book frame, so a full pass of three takes six.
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
  // Time runs again before Stop, so in the next five frames it is Stop, not the zero scale, that
  // holds frame 1.
  Time::SetTimeScale(1);
  book_->Stop();
  engine_.RunFrames(5);
  EXPECT_EQ(book_->frame(), 1);
}

TEST_F(FlipBookTest, TooFewFramesOrABadLengthNeverPlay) {
  book_->SetFrames(1, 0.2f);
  book_->Play(true);
  EXPECT_FALSE(book_->isPlaying());
  // The length -1 is reported, yet the count of 4 is taken: the next Play goes through 0 to 3
  // within 0.8 s. The one-frame Play above left nothing in shown_.
  book_->SetFrames(4, -1);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "frame length"));
  book_->Play(false);
  engine_.RunFrames(8);
  EXPECT_EQ(shown_, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(FlipBookTest, SpriteFramesGoToTheSpriteRendererOnTheObject) {
  std::vector<std::shared_ptr<Sprite>> frames;
  for (int i = 0; i < 3; ++i) {
    frames.push_back(Sprite::Create(std::make_shared<Texture2D>(4, 4)));
    frames.back()->SetName("boom" + std::to_string(i));
  }
  frames[1] = nullptr;  // a frame without a sprite keeps the one shown
  auto* renderer = book_->gameObject()->AddComponent<SpriteRenderer>();
  book_->SetSprites(frames, 0.2f);
  EXPECT_EQ(book_->frameCount(), 3);
  book_->Play(false);
  // Play shows frame 0 at once, before any engine frame has run.
  EXPECT_EQ(renderer->sprite(), frames[0]);
  engine_.RunFrames(2);
  EXPECT_EQ(book_->frame(), 1);
  EXPECT_EQ(renderer->sprite(), frames[0]);
  engine_.RunFrames(2);
  EXPECT_EQ(renderer->sprite(), frames[2]);
  EXPECT_EQ(shown_, (std::vector<int>{0, 1, 2}));  // the callback still hears every frame

  // Without a renderer on the object the frames only reach the callback.
  auto* bare = GameObject::Create("bare")->AddComponent<FlipBook>();
  std::vector<int> bareShown;
  bare->SetShow([&](int f) { bareShown.push_back(f); });
  bare->SetSprites(frames, 0.2f);
  bare->Play(true);
  // The first book was played once and holds its last frame, so its renderer must still show
  // frames[2] after these two frames.
  engine_.RunFrames(2);
  EXPECT_EQ(bareShown, (std::vector<int>{0, 1}));
  EXPECT_EQ(renderer->sprite(), frames[2]);
}

}  // namespace
}  // namespace engine
