#pragma once
// SpriteFrameAnim: a flip-book of sprites on the sprite renderer of its object, played once or
// in a loop with an optional pause between cycles, in game time.
//
// Each frame while playing: a pause still running takes the frame's time and nothing else
// changes; otherwise the time in the cycle grows and picks the frame (time / duration,
// truncated). A loop that runs past the last frame wraps, shows the first frame at once and
// holds it for ColdTime seconds; a single play that runs past it stops on the last frame shown.
// A frame longer than a whole cycle, or a tiny duration, wraps by the remainder of the cycle
// in one step.
//
// Fewer than two frames never play; nor does a duration that is not above 0 (with a
// warning). Without a sprite renderer the animation does nothing.

#include <memory>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"

class SpriteFrameAnim : public engine::Behaviour {
 public:
  std::vector<std::shared_ptr<engine::Sprite>> sprite_frames;
  float duration = 0.1f;  // seconds per frame
  bool is_loop = false;
  bool play_onload = false;
  float played_time = 0.0f;  // seconds into the current cycle
  bool is_playing = false;
  float ColdTime = 0.0f;  // pause between loop cycles

  void play_loop() { Play(true); }
  void play_once() { Play(false); }
  void stop_anim() { is_playing = false; }

  // The pause left before the cycle runs on.
  float coldTime() const { return coldTime_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void Play(bool loop);
  // Enough frames and a usable duration; warns about the duration.
  bool CanPlay() const;

  float coldTime_ = 0.0f;
  engine::Ref<engine::SpriteRenderer> spriteRender_;
};
