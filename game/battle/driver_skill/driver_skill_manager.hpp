#pragma once
// DriverSkillManager: the pilot's anger meter and rage skill in a battle.
//
// What stands here is the call surface the battle uses, with the factors at rest: no rage is
// active, so the score and bullet-damage factors are 1 and no burn is set. The meter, the rage
// skill and the pilot's side gun fill this module later; until then UpAngerValue,
// ReduceAngerValue and DriverHorShoot only keep what they were told.

#include "framework/util/singleton.hpp"

namespace Game {

class DriverSkillManager : public Singleton<DriverSkillManager> {
 public:
  // Factor on every score gain while the rage is active (1 otherwise).
  float ScoreAddition = 1.0f;
  // Factor on the damage of every player bullet (1 otherwise).
  float BulletDamageAddition = 1.0f;
  // Bullets set enemies burning; the burn's damage share and seconds.
  bool BulletFiring = false;
  float Param = 0.0f;
  float Duration = 0.0f;

  // Starts the meter (at the end of the fly-in).
  void UpAngerValue() { angerRunning_ = true; }
  // A hit on the plane lowers the meter.
  void ReduceAngerValue() { ++hitsTaken_; }
  // The side gun fires or stops with the plane's guns.
  void DriverHorShoot(bool shoot) { sideGunShooting_ = shoot; }

  bool angerRunning() const { return angerRunning_; }
  int hitsTaken() const { return hitsTaken_; }
  bool sideGunShooting() const { return sideGunShooting_; }

 private:
  bool angerRunning_ = false;
  int hitsTaken_ = 0;
  bool sideGunShooting_ = false;
};

}  // namespace Game
