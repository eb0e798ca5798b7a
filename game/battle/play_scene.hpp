#pragma once
// The scene "Play": what the battle puts in it, and the battle's object templates.
//
// The scene holds the play camera (orthographic, size 5), the UI event system, the HUD canvas
// (screen space through the play camera) with the pause button and the skill button, every
// battle singleton, the plane with its guns, and the layer matrix of the battle, in which no
// bullet tests another bullet. It binds the plane's fly-in (Player.StartFly, once, in the
// first frame after InitGame), the pause mask and the wait circle to the finger, the pause button (GameManager.OnPauseGameClick) and the skill
// button (SkillController.ClickUseSkill).
//
// Templates: "BulletHit" (the hit spark, returned to HitEffectPool after 0.5 s), "Player/<id>" for the plane models (a picture with an animator whose bool "Rage"
// tints it while the main weapon is at its top level), "Bonus/Bonus1" to "Bonus/Bonus5"
// (falling groups of coin pickups) and "Explosion/Explosion_2" (the plane's explosion).

#include <string_view>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/tween/tween.hpp"

namespace Game {

namespace layers {
inline constexpr int kPlayer = 8;
inline constexpr int kEnemy = 9;
inline constexpr int kPlayerBullet = 10;
inline constexpr int kEnemyBullet = 11;
inline constexpr int kPickup = 12;
}  // namespace layers

// The play camera's place. Shakes move the camera for the looks only; what the battle reads
// through the camera (the finger's place, the pilot's aim) takes it at this place, so a shake,
// drawn from the cosmetic stream, changes nothing in the battle.
inline constexpr engine::Vector3 kPlayCameraRest{0.0f, 0.0f, -10.0f};

// Screen pixels to world units and back through the main camera as it stands at rest.
engine::Vector3 ScreenToBattleWorld(engine::Vector3 screen);
engine::Vector3 BattleWorldToScreen(engine::Vector3 world);

// The battle's camera shakes (explosions, the boss's death, skills), all through here. A shake
// moves the main camera's draw offset only: its transform stays at rest, so the visibility
// pass (which ends bullets that leave the view) and every conversion through the camera see
// the same camera, shaken or not. Shakes that overlap add up, each around the rest, and the
// camera is drawn at rest again once the last has ended. With `shakes` off nothing shakes.
class PlayCamera {
 public:
  static inline bool shakes = true;
  // A shake of the main camera as drawn; an inactive tween when shakes are off or no camera is.
  // Killing it takes its part of the offset away at once.
  static engine::Tween Shake(float seconds, float strength, int vibrato);
};

class PlayScene {
 public:
  // Sets the content of the scene "Play", names the battle's layers and registers the battle's
  // templates (the plane models of the shipped plane ids). Safe to call again.
  static void Register();
  // The plane model templates "Player/<id>" of these ids (those not registered yet).
  static void RegisterPlaneModels(const std::vector<int>& ids);
  // Builds the battle's objects into the scene being built.
  static void Build();
  // The battle's layer matrix: bullets never test bullets.
  static void ApplyLayerMatrix();
};

// Calls Player.StartFly and shows the wait circle once, in the first frame after
// GameManager.InitGame. Then a finger lifted in Play from a press that began off the interface
// lays the pause mask and the circle; a press off the interface lifts both.
class PlayBindings : public engine::Behaviour {
 protected:
  void Update() override;

 private:
  bool flown_ = false;
  bool pressOffUi_ = false;
};

// Moves its object down the screen at `speed` units a second (scaled time) and destroys it
// below `bottom`: the motion of the bonus stage's coin groups.
class FallingMotion : public engine::Behaviour {
 public:
  float speed = 3.0f;
  float bottom = -7.0f;

 protected:
  void Update() override;
};

}  // namespace Game
