#pragma once
// FlipBook: frame-by-frame animation of a sprite. It counts frames of a fixed length in game
// time (or unscaled time) and shows each new frame: given the frames' sprites (SetSprites), it
// puts the frame's sprite on the SpriteRenderer of its object, when the object has one; then
// it hands the frame's index to its show callback, when one is set.
//
// Play(loop) starts from frame 0 and shows it at once; a loop wraps from the last frame to
// the first, a single run stops on its last frame and calls onFinished. Stop() keeps the frame
// that is shown. Fewer than two frames never play (there is nothing to flip), and a frame
// length that is not above 0 is refused with a warning.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/render/sprite.hpp"

namespace engine {

class FlipBook : public Behaviour {
 public:
  // `count` frames of `secondsPerFrame` each.
  void SetFrames(int count, float secondsPerFrame);
  // One frame per sprite, of `secondsPerFrame` each (as SetFrames). A frame without a sprite
  // (a null entry, or an index past the list after SetFrames) leaves the renderer's sprite.
  void SetSprites(std::vector<std::shared_ptr<Sprite>> frames, float secondsPerFrame);
  const std::vector<std::shared_ptr<Sprite>>& sprites() const { return sprites_; }
  void SetShow(std::function<void(int frame)> show) { show_ = std::move(show); }
  void SetOnFinished(std::function<void()> finished) { finished_ = std::move(finished); }
  void SetUnscaledTime(bool unscaled) { unscaled_ = unscaled; }
  void SetPlayOnStart(bool play, bool loop = true) {
    playOnStart_ = play;
    loop_ = loop;
  }

  void Play(bool loop);
  void Stop() { playing_ = false; }

  bool isPlaying() const { return playing_; }
  bool isLooping() const { return loop_; }
  int frame() const { return frame_; }
  int frameCount() const { return count_; }

  // Moves the animation on by `seconds` (Update calls it with the frame's time).
  void Advance(float seconds);

  void Start() override;
  void Update() override;

 private:
  void Show(int frame, bool force = false);

  std::function<void(int)> show_;
  std::vector<std::shared_ptr<Sprite>> sprites_;
  std::function<void()> finished_;
  int count_ = 0;
  float secondsPerFrame_ = 0.1f;
  double played_ = 0;
  int frame_ = 0;
  bool playing_ = false;
  bool loop_ = true;
  bool unscaled_ = false;
  bool playOnStart_ = false;
};

}  // namespace engine
