#pragma once
// MotionTrail: the base of every enemy formation. The spawner instantiates a formation's
// template, sets WaveFinished (main formations only) and calls Init with one enemy row; the
// formation then spawns its members from the row's enemy template (SpawnMember), arms them and
// fires (ArmMember), hovers them (AddFineHover), and ends once (FinishMotion): it stops
// listening, cancels its invocations and routines, calls WaveFinished at most once and
// destroys itself with its child members, whose destruction scores nothing.
//
// The base end test runs at every enemy destruction on the board (EventManager.EnemyDestroyed,
// heard from the formation's birth): the destroyed enemy leaves motionsEnemys, then
// CheckMotionFinish ends the formation when the list is empty. Members override either step.

#include <functional>
#include <vector>

#include "client/host/client_event.hpp"
#include "engine/core/engine.hpp"
#include "game/data/level_tables.hpp"
#include "game/opponents/enemies/base_enemy.hpp"

namespace Game {

class MotionTrail : public engine::Behaviour {
 public:
  std::function<void()> WaveFinished;
  GameClient::EnemyData enemyData;
  std::vector<engine::Ref<BaseEnemy>> motionsEnemys;

  // Keeps the row and spawns the members.
  void Init(const GameClient::EnemyData& baseEnemy);
  virtual void FinishMotion();
  bool finished() const { return finished_; }

  // The row's enemy at `position` turned by `angle` about z, a child of `parent` (keeping its
  // world position) when given, initialised with the row and, with `listed`, put on
  // motionsEnemys. None (logged) when the row's template is missing.
  BaseEnemy* SpawnMember(engine::Vector3 position, float angle, engine::Transform* parent = nullptr,
                         bool listed = true);
  // Gives the enemy a weapon once ("Enemies/EnemyWeapon", text "weaponType,Damage") and fires
  // one pattern. False (logged) when the weapon text does not parse: the caller's routine ends.
  bool ArmMember(BaseEnemy* enemy);
  // A slow hover: UIRandomMove of radius 0.12, offset 0.1, speed 0.08.
  static void AddFineHover(BaseEnemy* enemy);
  // Switches off the member's hover, if it has one, when a move takes over.
  static void StopHover(BaseEnemy* enemy);
  // Turns `t` about the z axis through the world point `pivot` by `degrees` (counter-clockwise
  // for positive degrees): its position goes round the pivot and its rotation turns with it.
  static void RotateAround(engine::Transform* t, engine::Vector3 pivot, float degrees);

 protected:
  virtual void SpawnEnemy() = 0;
  virtual void RemoveEnemyFromDestory(GameClient::ClientEvent& evt, const GameClient::EventArgs& args);
  virtual void CheckMotionFinish();
  void Awake() override;
  void OnDestroy() override;
  // Whether the row's enemy template can be made; logs an error when it cannot. Formations
  // that would otherwise wait for members that never come end at once on false.
  bool MembersAvailable() const;

 private:
  void StopListening();
  bool listening_ = false;
  bool finished_ = false;
};

}  // namespace Game
