/*
 * Carries what the formations share: the board-wide subscription, the single ending, and the
 * making and arming of members. Init hands over to the derived SpawnEnemy; from then on either a
 * destruction event or the derived class's own clock leads to FinishMotion. The flag finished_
 * lets the first of these count and makes later calls return at once.
 */
#include "game/opponents/formations/motion_trail.hpp"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "game/battle/event_manager.hpp"
#include "game/opponents/enemies/enemy_weapons.hpp"
#include "game/opponents/formations/random_moves.hpp"

namespace Game {

// A derived class that overrides this has to call it, or its formation does not hear of destroyed
// members.
void MotionTrail::Awake() {
  EventManager::EnemyDestroyed.Register(this, &MotionTrail::RemoveEnemyFromDestory);
  listening_ = true;
}

void MotionTrail::OnDestroy() { StopListening(); }

void MotionTrail::StopListening() {
  if (!listening_) return;
  listening_ = false;
  EventManager::EnemyDestroyed.Remove(this, &MotionTrail::RemoveEnemyFromDestory);
}

void MotionTrail::Init(const GameClient::EnemyData& baseEnemy) {
  // The row goes in first because SpawnMember reads it. SpawnEnemy may end the formation on the
  // spot, so WaveFinished has to be set before Init.
  enemyData = baseEnemy;
  SpawnEnemy();
}

void MotionTrail::RemoveEnemyFromDestory(GameClient::ClientEvent&, const GameClient::EventArgs& args) {
  if (finished_ || gameObject()->IsDestroying() || args.empty()) return;
  // The pointer form of any_cast yields null for an argument of another type instead of throwing.
  // The enemy is only compared by address here.
  const BaseEnemy* const* enemy = std::any_cast<BaseEnemy*>(&args[0]);
  if (!enemy) return;
  std::erase_if(motionsEnemys, [&](const engine::Ref<BaseEnemy>& m) { return !m || m.Get() == *enemy; });
  CheckMotionFinish();
}

void MotionTrail::CheckMotionFinish() {
  if (motionsEnemys.empty()) FinishMotion();
}

void MotionTrail::FinishMotion() {
  if (finished_) return;
  finished_ = true;
  StopListening();
  CancelInvoke();
  StopAllRoutines();
  if (WaveFinished) {
    // Moved out and cleared before it runs, so the callback cannot be called twice and may itself
    // touch WaveFinished.
    std::function<void()> report = std::move(WaveFinished);
    WaveFinished = nullptr;
    report();
  }
  engine::Destroy(gameObject());
}

BaseEnemy* MotionTrail::SpawnMember(engine::Vector3 position, float angle, engine::Transform* parent, bool listed) {
  if (!engine::Templates::Contains(enemyData.Prefab)) {
    engine::Log::Error("MotionTrail: no enemy template \"" + enemyData.Prefab + "\"");
    return nullptr;
  }
  engine::GameObject* go = engine::Instantiate(enemyData.Prefab, position, engine::Quaternion::Euler(0, 0, angle));
  if (!go) return nullptr;
  if (parent) go->transform()->SetParent(parent, true);
  auto* enemy = go->GetComponent<BaseEnemy>();
  if (!enemy) {
    engine::Log::Error("MotionTrail: \"" + enemyData.Prefab + "\" carries no enemy");
    engine::Destroy(go);
    return nullptr;
  }
  enemy->Init(enemyData);
  if (listed) motionsEnemys.emplace_back(enemy);
  return enemy;
}

bool MotionTrail::ArmMember(BaseEnemy* enemy) {
  // A member that is gone counts as success, so a firing routine goes on to its own check; false
  // is kept for a weapon that cannot be made or whose text does not parse.
  if (!enemy || enemy->gameObject()->IsDestroying()) return true;
  if (!enemy->weapon) {
    engine::GameObject* go = engine::Instantiate("Enemies/EnemyWeapon", enemy->transform());
    EnemyWeapons* gun = go ? go->GetComponent<EnemyWeapons>() : nullptr;
    if (!gun) return false;
    go->transform()->SetLocalPosition({0, 0, 0});
    go->transform()->SetLocalScale({1, 1, 1});
    enemy->weapon = engine::Ref<EnemyWeapons>(gun);
    const auto* armed = dynamic_cast<const Enemy*>(enemy);
    try {
      gun->AnalyzingWeapon(WeaponText(enemyData.weaponType, armed ? armed->Damage : 0.0f));
    } catch (const std::invalid_argument& e) {
      engine::Log::Error(std::string("MotionTrail: ") + e.what());
      return false;
    }
  }
  enemy->StartShoot();
  return true;
}

bool MotionTrail::MembersAvailable() const {
  if (engine::Templates::Contains(enemyData.Prefab)) return true;
  engine::Log::Error("MotionTrail: no enemy template \"" + enemyData.Prefab + "\"; the formation ends at once");
  return false;
}

void MotionTrail::StopHover(BaseEnemy* enemy) {
  if (!enemy) return;
  if (auto* hover = enemy->GetComponent<UIRandomMove>()) hover->SetEnabled(false);
}

void MotionTrail::RotateAround(engine::Transform* t, engine::Vector3 pivot, float degrees) {
  if (!t) return;
  const float a = degrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(a);
  const float s = std::sin(a);
  const engine::Vector3 p = t->position();
  const float dx = p.x - pivot.x;
  const float dy = p.y - pivot.y;
  // Rotates the offset from the pivot and keeps z. With pivot (-2.5, 1), a point at (-2.5, 1.5)
  // turned by -90 degrees has offset (0, 0.5), which becomes (0.5, 0), so it lands at (-2, 1).
  t->SetPosition({pivot.x + dx * c - dy * s, pivot.y + dx * s + dy * c, p.z});
  t->SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, degrees) * t->rotation());
}

void MotionTrail::AddFineHover(BaseEnemy* enemy) {
  if (!enemy) return;
  auto* hover = enemy->gameObject()->AddComponent<UIRandomMove>();
  hover->Radius = 0.12f;
  hover->offset = 0.1f;
  hover->Speed = 0.08f;
}

}  // namespace Game
