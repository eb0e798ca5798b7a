/*
 * Moves the player's bullets and deals their damage. Turning and swinging run as tweens that the
 * bullet kills when it ends, while thrown and homing bullets move themselves in small steps along
 * their up axis or towards a target. The beam instead keeps a list of the enemies it touches,
 * filled and emptied by the trigger calls, and hurts them on a timer in Update.
 */
#include "game/battle/bullets/player_bullets.hpp"

#include <algorithm>

#include "engine/tween/shortcuts.hpp"
#include "framework/util/extensions.hpp"
#include "game/battle/player.hpp"
#include "game/opponents/enemies/base_enemy.hpp"
#include "game/opponents/spawn/boss_spawn_controller.hpp"
#include "game/opponents/spawn/enemy_spawn.hpp"

namespace Game {

void SecondBullet_1::StartRotation(float endValue) {
  tw = engine::tweens::Rotate(transform(), engine::Vector3{0.0f, 0.0f, endValue}, 0.8f);
}

void SecondBullet_1::DestroySelf() {
  BaseBullet::DestroySelf();
  // The base only puts the copy away; a tween left running would go on turning it after the pool
  // hands it out again.
  tw.Kill();
}

void SecondBullet_6::DestroySelf() {
  SecondBullet_1::DestroySelf();
  for (const auto& trail : trails)
    if (engine::TrailRenderer* t = trail.Get()) t->Clear();
}

void WaveIIBullet::StartRotation(float endValue) {
  tw = engine::tweens::Rotate(transform(), engine::Vector3{0.0f, 0.0f, endValue}, 0.5f);
}

void WaveIIBullet::DestroySelf() {
  BaseBullet::DestroySelf();
  tw.Kill();
}

void SecondBullet_3::StartMove(engine::Vector3 pos) {
  engine::Ref<SecondBullet_3> self(this);
  // The callback holds a Ref, not a bare pointer, because the bullet may be destroyed before the
  // 0.2 s are over.
  engine::tweens::Move(transform(), pos, 0.2f).OnComplete([self] {
    if (SecondBullet_3* b = self.Get()) b->startMove = true;
  });
}

void SecondBullet_3::Update() {
  if (startMove) transform()->Translate(transform()->up() * (10.0f * engine::Time::deltaTime()), engine::Space::World);
}

void SecondBullet_4::StartLoopMove(float startX) {
  // With -1 loops the swing has no end of its own, so DestroySelf has to kill it.
  tw = engine::tweens::MoveX(transform(), startX, 0.2f).SetLoops(-1, engine::LoopType::Yoyo);
}

void SecondBullet_4::DestroySelf() {
  BaseBullet::DestroySelf();
  tw.Kill();
}

void TraceBullet::OnEnable() {
  BaseBullet::OnEnable();
  // A reused copy starts with its short straight flight again.
  _timer = 0.0f;
}

void TraceBullet::StartTracePlane() {
  // Clears the enemy of an earlier life; without a spawner the bullet has no target and flies
  // straight.
  target_.Reset();
  if (EnemySpawn* spawn = EnemySpawn::Ins()) {
    BossSpawnController* bosses = BossSpawnController::Ins();
    if (bosses && bosses->boss)
      target_ = engine::Ref<BaseEnemy>(bosses->boss.Get());
    else
      target_ = engine::Ref<BaseEnemy>(spawn->GetRandomEnemy());
  }
  StartRoutine("TracePlane", TracePlane());
}

void TraceBullet::FlyStraight() {
  transform()->Translate(transform()->up() * (kSpeed * engine::Time::deltaTime()), engine::Space::World);
}

engine::Routine TraceBullet::TracePlane() {
  for (;;) {
    // The timer counts passes, not real time: at 0.01 a pass and a limit of 0.04, the first four
    // fly straight and homing starts with the fifth. The target is kept when it leaves the view,
    // so the bullet flies straight meanwhile and homes again if that enemy returns.
    if (_timer < defaultFlyTime) {
      FlyStraight();
      _timer += 0.01f;
    } else if (BaseEnemy* enemy = target_.Get(); enemy && enemy->isInSceneView) {
      const engine::Vector3 to = enemy->transform()->position();
      transform()->SetPosition(
          engine::Vector3::MoveTowards(transform()->position(), to, kSpeed * engine::Time::deltaTime()));
      PluginExtension::LookAt2D(*transform(), to, 0.0f);
    } else {
      FlyStraight();
    }
    co_await engine::Wait::Seconds(0.01);
  }
}

}  // namespace Game

namespace _Scripts::PlayScene::Weapons::Armor {

void ArmorBullet::Awake() {
  if (Game::Player* player = Game::Player::Ins()) Power = player->Power;
}

void ArmorBullet::OnTriggerEnter2D(engine::Collider2D& other) {
  Game::BaseEnemy* enemy = EnemyByCollider(other);
  // The bullet is not ended here, so it can hit again at the next contact.
  if (enemy && ownActive()) HitEnemy(*enemy);
}

}  // namespace _Scripts::PlayScene::Weapons::Armor

namespace {
bool Holds(const std::vector<engine::Ref<Game::BaseEnemy>>& list, const Game::BaseEnemy* enemy) {
  return std::any_of(list.begin(), list.end(), [enemy](const auto& r) { return r.Get() == enemy; });
}
}  // namespace

void Laser::OnTriggerEnter2D(engine::Collider2D& other) {
  // Listing an enemy once keeps a tick from hurting it twice when several of its colliders touch
  // the beam.
  if (Game::BaseEnemy* enemy = EnemyByBody(other); enemy && !Holds(attackEnemys, enemy))
    attackEnemys.emplace_back(enemy);
  needAttack = !attackEnemys.empty();
}

void Laser::OnTriggerExit2D(engine::Collider2D& other) {
  if (Game::BaseEnemy* enemy = EnemyByBody(other)) {
    auto it = std::find_if(attackEnemys.begin(), attackEnemys.end(), [enemy](const auto& r) { return r.Get() == enemy; });
    if (it != attackEnemys.end()) attackEnemys.erase(it);
  }
  // An enemy destroyed while in contact never reports leaving: drop it here.
  std::erase_if(attackEnemys, [](const auto& r) { return !r; });
  needAttack = !attackEnemys.empty();
}

void Laser::Update() {
  if (!needAttack) {
    timer = 0.0f;
    return;
  }
  timer += engine::Time::deltaTime();
  // Time past the limit is dropped: at 0.5 s and frames of 0.2 s the tick comes at 0.6 s, and the
  // count restarts from 0.
  if (timer < damageRate) return;
  // A hit may end enemies and so change the list: tick over a copy.
  tick_.assign(attackEnemys.begin(), attackEnemys.end());
  for (const auto& ref : tick_)
    if (Game::BaseEnemy* enemy = ref.Get()) HitEnemy(*enemy);
  tick_.clear();
  timer = 0.0f;
}
