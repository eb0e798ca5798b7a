#pragma once
// Weapon: the base of every gun of the player's side. It holds the bullet templates by level,
// the level 1..5 with its interval factor (RateArray), the damage from the equipment row, the
// restartable firing loop "WeaponShoot" and the armour's shell buff on the interval.
//
// Firing loop: Shoot() stops a running "WeaponShoot" and starts it anew; the first volley
// fires inside the call. The loop waits shootIntervalNow × BuffUpRate seconds of scaled game
// time between volleys, reading both afresh at each wait. StopShoot() stops "WeaponShoot"
// only: waves and rings a volley started run to their end, and die with the weapon.
//
// Bullets are pool copies (BulletPool): a volley sets only their place, rotation and Power.
// A bullet template a volley needs but the weapon lacks, or a template without the component
// a step asks for, is logged once per weapon and slot, and that bullet is skipped.
//
// WeaponAssets: the pairs WeaponType → weapon template path, loaded by path through its own
// resource type (shipped JSON "Weapons/MainWeaponAssets", a patch may replace it). An entry
// naming an unknown kind or an unregistered template is refused at load with a log line; the
// first pair of a kind wins.
//
// MainWeaponController: makes the plane's main weapon from the template of its row's kind and
// drives it; the plane model's animator gets the bool "Rage" while the level is 5. A kind the
// assets lack is logged and leaves no weapon: start, stop and level changes then do nothing.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "client/host/client_event.hpp"
#include "engine/animation/animator.hpp"
#include "engine/core/engine.hpp"
#include "game/data/equipment_rows.hpp"

namespace Game {

class BaseBullet;

// A bullet template of a weapon: a template path the bullet pool copies, or a bullet on a
// child object of the weapon (a beam).
struct BulletSlot {
  std::string path;
  engine::Ref<BaseBullet> bullet;
  bool empty() const { return path.empty() && !bullet; }
};

class Weapon : public engine::Behaviour {
 public:
  static constexpr std::array<float, 5> kRateArray = {1.0f, 0.85f, 0.8f, 0.7f, 0.5f};

  // Bullet templates, by convention one per level (index level − 1).
  std::vector<BulletSlot> baseBullets;
  int Level = 0;
  std::int64_t Power = 0;
  float ShootInterval = 0.0f;
  BulletSlot usingBullet;
  float shootIntervalNow = 0.0f;
  std::int64_t damageNow = 0;
  float BuffUpRate = 1.0f;
  std::array<float, 5> RateArray = kRateArray;

  // Starts (or restarts) firing.
  virtual void Shoot() = 0;
  // Damage and interval from a row.
  virtual void InitWeapon(const BaseData& data, ModuleType type);
  virtual void StopShoot() = 0;
  // Level 1..5 (clamped by the caller): the interval of that level and its template.
  void ChangeLevel(int level);
  // Fractions (0.1 = 10 %): the interval shortened, the damage raised; the level factor comes
  // back at the next ChangeLevel.
  void ChangeWeaponDamageAndShootRate(float damageChangePrecent, float shootChangePrecent);

  // The wait between two volleys now.
  float CurrentInterval() const { return shootIntervalNow * BuffUpRate; }
  // The loop "WeaponShoot" runs.
  bool IsShooting() const { return loop_.IsRunning(); }

 protected:
  // Registers the shell listener (removed when the weapon is destroyed).
  void Awake() override;
  void OnDestroy() override;
  // The shell buff; empty in the base.
  virtual void ShellBuffUpRate(GameClient::ClientEvent& sender, const GameClient::EventArgs& args);
  // The shell rule for the family whose buff kind is `own`.
  void ApplyShellBuff(const GameClient::EventArgs& args, ArmorBuffType own);

  // Restarts "WeaponShoot" with `loop`.
  void RestartLoop(engine::Routine loop);
  void StopLoop();
  // A pool copy of the template in `slot` at the weapon's position + offset, turned by `angle`
  // degrees, with Power = damageNow; none (logged once for `slotIndex`) when it cannot be.
  BaseBullet* SpawnBullet(const BulletSlot& slot, int slotIndex, engine::Vector2 offset, float angle);
  // Entry `index` of baseBullets, logged once when missing.
  const BulletSlot* BulletAt(int index);
  // Logs `what` once for `key` on this weapon.
  void LogOnce(int key, std::string_view what);
  bool registered_ = false;

 private:
  engine::RoutineHandle loop_;
  std::vector<int> logged_;
};

struct WeaponList {
  WeaponType weaponType = WeaponType::Other;
  std::string thisTypeWeapons;  // the weapon's template path
};

class WeaponAssets {
 public:
  std::vector<WeaponList> allWeaponList;

  // The template path of a kind; none when the assets do not list it.
  std::optional<std::string> GetWeaponByType(WeaponType weaponType) const;
  // Reads the JSON array [{"weaponType": 2001, "thisTypeWeapons": "Weapons/..."}, ...]; bad
  // entries are refused with a log line. `source` names the asset in those lines.
  static WeaponAssets Parse(std::string_view json, std::string_view source);
  // Registers the resource type (once).
  static void RegisterResType();

 private:
  void Set() const;
  mutable std::unique_ptr<std::unordered_map<int, std::string>> _allWeaponDir;
};

class MainWeaponController : public engine::Behaviour {
 public:
  static constexpr const char* kAssetsPath = "Weapons/MainWeaponAssets";

  void InitWeapon(std::shared_ptr<PlaneData> data, int weaponLevel, bool run);
  void ChangeWeaponLevel(int change);
  void SetPlaneAnim(engine::Animator* animator) { planeAnim = animator; }
  void StartShoot();
  void StopShoot();
  void ChangeUsingWeaponDamageAndShootRate(float damageChangePrecent, float shootChangePrecent);

  Weapon* usingWeapon() const { return _usingWeapon.Get(); }
  int Level() const;
  bool isRage() const { return _isRage; }

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::Animator> planeAnim;
  engine::Ref<Weapon> _usingWeapon;
  std::shared_ptr<const WeaponAssets> weaponAssets;
  bool _isRage = false;
};

}  // namespace Game
