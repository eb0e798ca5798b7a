#pragma once
// The plane's second weapon: SecondWeaponController and the eight second-weapon patterns.
//
// SecondWeaponController owns the one live second weapon, a child object of its own object,
// made from the template that "Weapons/SecondWeaponAssets" names for the row's WeaponType. It
// sets it up from the row, moves its level (a change, clamped to 1..5; a change that clamps to
// the current level calls nothing), starts and stops it and passes the endless buffs on. The
// same controller serves the battle (InitWeapon(row, -1, false), firing from StartShoot) and
// the previews over an empty board (InitWeapon(row, 1, true): firing at once).
//
// Each weapon fires its pattern in the restartable routine "WeaponShoot" (Shoot restarts it at
// its first volley while the object is active; StopShoot stops it, bullets in flight fly on).
// I below is the shot wait shootIntervalNow × BuffUpRate, read as the wait begins; L the level.
//   SecondWeapon_1        two SecondBullet_1 at (±0.5, −0.3) turned ±50° and turning to ∓50°; I
//   SecondWeapon_2_Trace  two TraceBullet at (±0.5, −0.3), homing; I
//   SecondWeapon_3        six SecondBullet_3 thrown to the three offsets and their mirrors;
//                         0.4 − 0.08 L s; I
//   SecondWeapon_4        two SecondBullet_4 at (±0.5, −0.3) swinging 1.5 inwards; I
//   SecondWeapon_5        eight pairs at ±4i° for i = 8 … 1, 0.1 s apart; I
//   SecondWeapon_6        SecondBullet_6 pairs at ±10i° for i = 0 … 8 then 9 … 1, 0.02 s apart;
//                         3 − 0.2 L s; I
//   SecondWeapon_7        eight volleys of twelve SecondBullet_1 at A ∓ 4j° (A 30, 90 … 330),
//                         0.04 s apart; 3 − 0.2 L s; I
//   SecondWeapon_8        three bursts of five Bullet at the five offsets, 0.05 s apart;
//                         2 − 0.2 L s; I
// A bullet template without the component its pattern needs is logged once and that bullet
// ends at once. The shell buff of kind SecondWeaponShootRateUp (6003) sets BuffUpRate.

#include <array>
#include <memory>

#include "game/battle/weapons/weapon.hpp"

namespace Game {

class SecondWeapon : public Weapon {
 public:
  void Shoot() override;
  void StopShoot() override { StopLoop(); }

 protected:
  virtual engine::Routine Loop() = 0;
  void ShellBuffUpRate(GameClient::ClientEvent& sender, const GameClient::EventArgs& args) override;
  // A copy of usingBullet at the weapon + offset turned by `angle`, its `Kind` component (logged
  // once and ended when the copy lacks it).
  template <class Kind>
  Kind* Fire(engine::Vector2 offset, float angle = 0.0f);
  engine::Wait ShotWait() const { return engine::Wait::Seconds(CurrentInterval()); }
  float L() const { return static_cast<float>(Level); }
};

class SecondWeapon_1 : public SecondWeapon {
 public:
  std::array<engine::Vector2, 2> orignalPos = {{{-0.5f, -0.3f}, {0.5f, -0.3f}}};
  std::array<float, 2> ZRotate = {50.0f, -50.0f};

 protected:
  engine::Routine Loop() override;
};

class SecondWeapon_2_Trace : public SecondWeapon {
 public:
  std::array<engine::Vector2, 2> orignalPos = {{{-0.5f, -0.3f}, {0.5f, -0.3f}}};

 protected:
  engine::Routine Loop() override;
};

class SecondWeapon_3 : public SecondWeapon {
 public:
  std::array<engine::Vector2, 3> firstStepPos = {{{-0.5f, -1.0f}, {-1.0f, -0.5f}, {-1.5f, 0.0f}}};

 protected:
  engine::Routine Loop() override;
};

class SecondWeapon_4 : public SecondWeapon {
 public:
  std::array<engine::Vector2, 2> orignalPos = {{{-0.5f, -0.3f}, {0.5f, -0.3f}}};
  std::array<float, 2> TargetX = {1.5f, -1.5f};

 protected:
  engine::Routine Loop() override;
};

class SecondWeapon_5 : public SecondWeapon {
 protected:
  engine::Routine Loop() override;
};

class SecondWeapon_6 : public SecondWeapon {
 protected:
  engine::Routine Loop() override;
};

class SecondWeapon_7 : public SecondWeapon {
 public:
  std::array<float, 6> Weapon_Rotate = {30.0f, 90.0f, 150.0f, 210.0f, 270.0f, 330.0f};

 protected:
  engine::Routine Loop() override;
};

class SecondWeapon_8 : public SecondWeapon {
 public:
  std::array<engine::Vector2, 5> bulletPos = {{{0.0f, 1.0f}, {0.5f, 0.5f}, {-0.5f, 0.5f}, {1.0f, 0.0f}, {-1.0f, 0.0f}}};

 protected:
  engine::Routine Loop() override;
};

class SecondWeaponController : public engine::Behaviour {
 public:
  static constexpr const char* kAssetsPath = "Weapons/SecondWeaponAssets";

  // Replaces the live weapon by one of the row's kind: set up from the row, its level changed
  // by `weaponLevel` (a fresh weapon is at 0, so −1 and +1 both give 1), firing when `run`.
  // A null row leaves no weapon; a kind the assets lack, or a template without a Weapon, is
  // logged and leaves none.
  void InitWeapon(std::shared_ptr<SecondWeaponData> data, int weaponLevel, bool run);
  void ChangeWeaponLevel(int change);
  void StartShoot();
  void StopShoot();
  void ChangeUsingWeaponDamageAndShootRate(float damageChangePrecent, float shootChangePrecent);

  Weapon* secondWeapon() const { return _secondWeapon.Get(); }
  int Level() const;

 protected:
  void Awake() override;

 private:
  engine::Ref<Weapon> _secondWeapon;
  std::shared_ptr<const WeaponAssets> weaponAssets;
};

// The templates "Weapons/SecondWeapon_<kind>" (kind 3001 … 3008) and their bullets
// "Bullets/SecondWeapon_<kind>_<n>" (n 0..4), registered when not yet registered.
void RegisterSecondWeaponTemplates();
std::string SecondWeaponTemplatePath(int kind);
std::string SecondBulletTemplatePath(int kind, int index);

}  // namespace Game
