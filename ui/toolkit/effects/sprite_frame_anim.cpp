/*
 * Turns accumulated game time into a frame index and hands that sprite to the renderer. Each start
 * goes through Play, which rewinds the clock, and Update advances it until a single play ends or
 * stop_anim clears is_playing. CanPlay guards both, since the frames and duration are public and
 * can change during play.
 */
#include "ui/toolkit/effects/sprite_frame_anim.hpp"

#include <cmath>
#include <string>

bool SpriteFrameAnim::CanPlay() const {
  if (sprite_frames.size() < 2) return false;
  if (!(duration > 0.0f) || !std::isfinite(duration)) {
    engine::Log::Warning(ToString() + ": a frame duration of " + std::to_string(duration) +
                         " cannot play; it must be above 0");
    return false;
  }
  return true;
}

void SpriteFrameAnim::Play(bool loop) {
  if (!CanPlay()) return;
  played_time = 0.0f;
  is_playing = true;
  is_loop = loop;
}

void SpriteFrameAnim::Start() {
  spriteRender_ = GetComponent<engine::SpriteRenderer>();
  if (play_onload) Play(is_loop);
}

void SpriteFrameAnim::Update() {
  engine::SpriteRenderer* renderer = spriteRender_.Get();
  if (!is_playing || !renderer) return;
  // Stopping here also keeps the duration warning from repeating every frame.
  if (!CanPlay()) {
    is_playing = false;
    return;
  }
  const float dt = engine::Time::deltaTime();
  if (coldTime_ > 0.0f) {
    coldTime_ -= dt;
    return;
  }
  const int n = static_cast<int>(sprite_frames.size());
  played_time += dt;
  const float q = played_time / duration;
  // Limits the value before the cast, because converting a float beyond the int range is
  // undefined.
  int index = q < static_cast<float>(2 * n) ? static_cast<int>(q) : 2 * n;
  if (is_loop) {
    if (index >= n) {
      if (index < 2 * n) {
        // With 4 frames of 0.1 s, a time of 0.43 gives index 4 and wraps to 0.03 and index 0.
        played_time -= duration * static_cast<float>(n);
        index -= n;
      } else {
        // Past a whole further cycle in one frame: wrap by the remainder, never frame by frame.
        played_time = std::fmod(played_time, duration * static_cast<float>(n));
        const float r = played_time / duration;
        // Rounding can bring r up to n, which would index past the last frame.
        index = r < static_cast<float>(n) ? static_cast<int>(r) : n - 1;
      }
      coldTime_ = ColdTime;
    }
  } else if (index >= n) {
    is_playing = false;
    played_time = 0.0f;
    return;
  }
  renderer->SetSprite(sprite_frames[static_cast<std::size_t>(index)]);
}
