#pragma once
// The wingmen: WingController, the following Wing and the eight wing patterns.
//
// WingController makes two wings from the template that "Weapons/WingAssets" names for the
// wingman row's WeaponType, keeps their common level (wingLevel), starts and stops them, passes
// the endless buffs on and sends them off the sides at the end (FlyAway).
//   Battle: wing i is made at world wingOffset[i] with no parent and follows the plane.
//   Display mode (justForDisPlay, the previews): wing i stands at displayPos[i] (its place and
//   scale) under the controller, slides in along x from DisplayTween[i] in 0.5 s and never
//   follows the plane.
// InitWing(row, level, run) stores `level` before it changes the level by `level` again, so the
// wings end at clamp(2 × level, 1, 5): 1 in battle (−1), 2 in the previews (+1).
//
// Wing: each frame, unless dontMove, closes a tenth of the distance to the plane + offset.
// Each wing fires its pattern in the restartable routine "WeaponShoot"; I is the shot wait
// shootIntervalNow × BuffUpRate, L the level, d = +1 on the left wing and −1 on the right:
//   Wing_1  one shot per step at 3i° (i = −5 … 5), then 2i° (i = 5 … −5), I after each; (0, 0.5)
//   Wing_2  three shots 0.1 s apart at −d·{−15, −5, 5}°, then I; (0, 1)
//   Wing_3  seven at once at d·{0 … 60}° on the left, −{0 … 60}° on the right; 1 − 0.08 L s; I
//   Wing_4  a ring of 36 at 10k + 30 + r° (r whole, 0..359, drawn per ring); 3 s; 0.4 − 0.08 L s; I
//   Wing_5  sixteen shots of baseBullets[3] at d·4i° (i = 0 … 7, then 8 … 1), 0.1 s apart;
//           0.4 − 0.08 L s; I
//   Wing_6  three at once at 30°, 0°, −30°; 0.4 − 0.08 L s; I
//   Wing_7  WaveIIBullet shots at 15 − 3i° (i = 0 … 9, then 10 … 1), 0.08 s apart; 0.4 − 0.08 L s; I
//   Wing_8  four Bullet at the offsets of Pos, their Move speed (−2, 10) left, (2, 10) right; I
// A bullet template without the component its pattern needs is logged once and that bullet
// ends at once; Wing_5 without a fourth template fires nothing and logs once. The shell buff
// of kind WingmanShootRateUp (6002) sets BuffUpRate.

#include <array>
#include <memory>
#include <vector>

#include "game/battle/weapons/weapon.hpp"

namespace Game {

enum class WingDirection : int { Left = 0, Right = 1 };

class Wing : public Weapon {
 public:
  engine::Vector3 offset;
  bool dontMove = false;
  WingDirection wingDir = WingDirection::Left;

  void SetOffet(engine::Vector3 newOffset, bool justForDisPlay) {
    offset = newOffset;
    dontMove = justForDisPlay;
  }
  void SetDir(WingDirection dir) { wingDir = dir; }

  void Shoot() override;
  void StopShoot() override { StopLoop(); }

 protected:
  void Update() override;
  virtual engine::Routine Loop() = 0;
  void ShellBuffUpRate(GameClient::ClientEvent& sender, const GameClient::EventArgs& args) override;
  // A copy of `slot` at the wing + offset turned by `angle`, its `Kind` component (logged once
  // and ended when the copy lacks it).
  template <class Kind = BaseBullet>
  Kind* Fire(const BulletSlot& slot, engine::Vector2 at, float angle = 0.0f);
  template <class Kind = BaseBullet>
  Kind* FireUsing(engine::Vector2 at, float angle = 0.0f) { return Fire<Kind>(usingBullet, at, angle); }
  engine::Wait ShotWait() const { return engine::Wait::Seconds(CurrentInterval()); }
  // The shared pause 0.4 − 0.08 L seconds.
  engine::Wait Pause() const { return engine::Wait::Seconds(0.4f - 0.08f * static_cast<float>(Level)); }
  float Side() const { return wingDir == WingDirection::Left ? 1.0f : -1.0f; }
};

class Wing_1 : public Wing {
 protected:
  engine::Routine Loop() override;
};

class Wing_2 : public Wing {
 public:
  std::array<float, 3> Euler = {-15.0f, -5.0f, 5.0f};

 protected:
  engine::Routine Loop() override;
};

class Wing_3 : public Wing {
 public:
  std::array<float, 7> Euler = {0.0f, 10.0f, 20.0f, 30.0f, 40.0f, 50.0f, 60.0f};

 protected:
  engine::Routine Loop() override;
};

class Wing_4 : public Wing {
 public:
  int fireCount = 36;
  float angles = 10.0f;

 protected:
  engine::Routine Loop() override;
};

class Wing_5 : public Wing {
 protected:
  engine::Routine Loop() override;
};

class Wing_6 : public Wing {
 public:
  std::array<float, 3> Euler = {30.0f, 0.0f, -30.0f};
  int fireCount = 3;

 protected:
  engine::Routine Loop() override;
};

class Wing_7 : public Wing {
 public:
  int fireCount = 10;

 protected:
  engine::Routine Loop() override;
};

class Wing_8 : public Wing {
 public:
  std::array<engine::Vector2, 4> Pos = {{{0.0f, 1.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}};

 protected:
  engine::Routine Loop() override;
};

class WingController : public engine::Behaviour {
 public:
  static constexpr const char* kAssetsPath = "Weapons/WingAssets";
  static constexpr std::array<int, 2> DisplayTween = {-3, 3};

  std::vector<engine::Ref<Wing>> UsingWings;
  int wingLevel = 0;
  // Display mode (previews) and the wings' places there (scene values).
  bool justForDisPlay = false;
  std::vector<engine::Ref<engine::Transform>> displayPos;
  std::array<engine::Vector3, 2> wingOffset = {{{-0.8f, -0.2f, 0.0f}, {0.8f, -0.2f, 0.0f}}};

  void InitWing(std::shared_ptr<WingmanData> data, int level, bool run);
  void ChangeWingLevel(int change);
  void StartShoot();
  void StopShoot();
  // Every wing stops following; wing 0 moves to world x −8, wing 1 to +8, in 4 s.
  void FlyAway();
  void ChangeUsingWeaponDamageAndShootRate(float damageChangePrecent, float shootChangePrecent);

  // The same as ChangeWingLevel (the rig's common name).
  void ChangeWeaponLevel(int change) { ChangeWingLevel(change); }
  int Level() const { return wingLevel; }
  // The live wings (destroyed ones left out).
  std::vector<Wing*> Wings() const;

 protected:
  void Awake() override;

 private:
  void GeneratePlayerWing(const std::string& templatePath, const WingmanData& data);
  void ClearWingbefore();
  void ChangeAllWingLevel(int level);

  std::shared_ptr<const WeaponAssets> weaponAssets;
};

// The templates "Weapons/Wing_<kind>" (kind 4001 … 4008) and their bullets
// "Bullets/Wing_<kind>_<n>" (n 0..4), registered when not yet registered.
void RegisterWingTemplates();
std::string WingTemplatePath(int kind);
std::string WingBulletTemplatePath(int kind, int index);

}  // namespace Game
