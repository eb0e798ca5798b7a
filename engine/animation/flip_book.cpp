/*
 * Keeps a running total of seconds since the run began and derives the frame from it by division,
 * so a long tick skips frames instead of lagging behind. Update feeds Advance, which hands the
 * frame index to Show; Show passes on changes only, unless Play forces the first frame.
 */
#include "engine/animation/flip_book.hpp"

#include <cmath>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace engine {

void FlipBook::SetFrames(int count, float secondsPerFrame) {
  if (!(std::isfinite(secondsPerFrame) && secondsPerFrame > 0)) {
    Log::Warning("FlipBook: the frame length must be above 0 seconds; it stays " + std::to_string(secondsPerFrame_));
  } else {
    secondsPerFrame_ = secondsPerFrame;
  }
  count_ = count < 0 ? 0 : count;
  if (frame_ >= count_) frame_ = 0;
  if (count_ < 2) playing_ = false;
}

void FlipBook::SetSprites(std::vector<std::shared_ptr<Sprite>> frames, float secondsPerFrame) {
  const int count = static_cast<int>(frames.size());
  sprites_ = std::move(frames);
  SetFrames(count, secondsPerFrame);
}

void FlipBook::Play(bool loop) {
  if (count_ < 2) return;
  loop_ = loop;
  playing_ = true;
  played_ = 0;
  // Forced because frame_ can already be 0 without having been shown: it starts at 0 and SetFrames
  // resets it silently.
  Show(0, true);
}

void FlipBook::Advance(float seconds) {
  if (!playing_ || count_ < 2) return;
  played_ += seconds;
  auto index = static_cast<long long>(std::floor(played_ / secondsPerFrame_));
  if (index >= count_) {
    if (loop_) {
      // Four frames of 0.5 s at 2.25 s wrap to 0.25 s, frame 0; % count_ covers a quotient rounded
      // up to count_.
      const double cycle = static_cast<double>(count_) * secondsPerFrame_;
      played_ = std::fmod(played_, cycle);
      index = static_cast<long long>(std::floor(played_ / secondsPerFrame_)) % count_;
    } else {
      playing_ = false;
      played_ = 0;
      Show(count_ - 1);
      if (finished_) {
        // Run from a copy, so a callback that replaces finished_ does not destroy the function
        // being run.
        std::function<void()> f = finished_;
        f();
      }
      return;
    }
  }
  Show(static_cast<int>(index));
}

void FlipBook::Show(int frame, bool force) {
  if (frame == frame_ && !force) return;  // only newly shown frames
  frame_ = frame;
  const auto index = static_cast<std::size_t>(frame);
  if (index < sprites_.size() && sprites_[index]) {
    if (auto* renderer = GetComponent<SpriteRenderer>()) renderer->SetSprite(sprites_[index]);
  }
  if (show_) show_(frame);
}

void FlipBook::Start() {
  if (playOnStart_) Play(loop_);
}

void FlipBook::Update() { Advance(unscaled_ ? Time::unscaledDeltaTime() : Time::deltaTime()); }

}  // namespace engine
