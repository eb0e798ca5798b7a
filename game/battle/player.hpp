#pragma once
// Player: the player's plane in a battle. It takes its hit points, speed and power from the
// equipped rows, owns the WeaponController that fires its guns, follows the finger, takes
// damage (first from its shield charges), dies and is revived, flies in at the start and off
// the top at the end, and carries the hooks through which the endless buffs change it. One
// live instance per play scene (Ins()).
//
// Steering (per frame, once the entry animation has ended and outside Wait and Over): a press
// of the primary pointer (a touch counts) that does not begin over a UI element takes the
// finger; while it is held, and not during the fly-in, the plane moves towards its target by
// at most MoveSpeed × the frame's step:
//   FollowFinger  target = pointer − (pointer − plane at the press), a relative drag;
//   DownFinger    target = the pointer, 0.8 above it;
// both clamped to x in [−2.5, 2.5], y in [−5, 4.5], z = 0 (world units of the play camera).
//
// Damage (negative changes) and healing go through ChangePlayerHp; outside the buff hooks they
// are ignored in Over and PrepareWin. A hit costs a shield charge first, else the damage times
// downDamageRate times damageReducePrecent, in that order, in single precision.

#include <memory>

#include "engine/core/engine.hpp"
#include "engine/math/vector.hpp"
#include "framework/util/singleton.hpp"
#include "game/battle/weapons/weapon_controller.hpp"
#include "game/data/equipment_rows.hpp"

namespace Game {

enum class MoveMethod : int { DownFinger = 0, FollowFinger = 1 };
enum class MoveStatus : int { Left = 0, Normal = 1, Right = 2 };

class Player : public Singleton<Player> {
 public:
  static constexpr float kMinX = -2.5f, kMaxX = 2.5f, kMinY = -5.0f, kMaxY = 4.5f;
  static constexpr float kDownFingerLift = 0.8f;

  engine::Ref<engine::GameObject> normal, left, right;
  float MoveSpeed = 10.0f;
  float Hp = 100.0f;
  float Power = 10.0f;
  float downDamageRate = 1.0f;
  engine::Ref<engine::Transform> mainPlane;
  engine::Ref<WeaponController> weaponController;
  engine::Ref<engine::GameObject> lifePoint;
  bool isGameInit = false;
  engine::Vector3 dir;
  float curHp = 100.0f;
  bool isPress = false;
  bool isWin = false;
  int defenseTimes = 0;
  float damageReducePrecent = 1.0f;

  // The entry animation (scene data): the plane slides from entryFrom to entryTo while its
  // model grows from entryScaleFrom to 1, both over entrySeconds.
  engine::Vector3 entryFrom{0.0f, -7.0f, 0.0f};
  engine::Vector3 entryTo{0.0f, -3.0f, 0.0f};
  float entryScaleFrom = 0.3f;
  float entrySeconds = 1.0f;

  // ---- Set-up and flight ----
  void Init(const PlaneData& data);
  // Bound in the play scene: the fly-in, except in the endless mode.
  void StartFly();
  void FlyTween();
  // The fly-off at the end of a won level; once.
  void FlyAcrossTheBoard();
  void StartShoot();
  void StopShoot();
  void LoadPlaneObj(int id);

  // ---- Health ----
  void ChangePlayerHp(float addHp, bool ignoreGameState);
  void BeCrushByEnemy(float damage, bool isIgnoreBuff);
  void SetPlayerHP(float addHpPrecent) { ChangePlayerHp(Hp * addHpPrecent, false); }
  float GetPlayerHpPercent() const { return curHp / Hp; }

  // ---- Endless buff hooks (fractions) ----
  void UpPlanePower(float p) { Power = (1.0f + p) * Power; }
  void UpArmorProp(float p);
  void UpPlaneShootRate(float p);
  void UpSecondWeaponDamageAndShootRate(float d, float s);
  void UpWingManDamageAndShootRate(float d, float s);
  void ChangePlaneCurHpByBuff(float p) { ChangePlayerHp(curHp * p, true); }
  void ChangePlayerMaxAndCurHpByBuff(float p);
  void RecoverHpByBuff(float p) { ChangePlayerHp(Hp * p, true); }
  void ContinueRecoverHp(float time, float p);
  void ReduceDamageByBuff(float p) { damageReducePrecent = (1.0f - p) * damageReducePrecent; }
  void AddDefenceAttackTimes(int n);
  void AddSkillCountByBuff(int n);

  // ---- Other ----
  MoveStatus moveStatus() const { return _moveStatus; }
  void SetMoveStatus(MoveStatus status);
  MoveMethod moveMethod() const { return _moveMethod; }
  void SetMoveMethod(MoveMethod method) { _moveMethod = method; }
  // Bound in the scene: closes the help overlay once.
  void hideHelp();
  void StopWaver() {}
  // A UI element lies under the pointer (false without an event system).
  bool IfTouchUI() const;
  bool showHelpDialog() const { return _showHelpDialog; }
  void SetShowHelpDialog(bool shown) { _showHelpDialog = shown; }
  // The plane model made by LoadPlaneObj, or none.
  engine::GameObject* planeModel() const { return model_.Get(); }

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Routine Shoot();
  engine::Routine AcrossBoard();
  engine::Routine RecoverHp(float time, float p);
  void PlayerMove();
  engine::Vector3 PointerWorld() const;

  MoveStatus _moveStatus = MoveStatus::Left;
  MoveMethod _moveMethod = MoveMethod::FollowFinger;
  bool _showHelpDialog = false;
  engine::Ref<engine::GameObject> model_;
};

}  // namespace Game
