#include "game/opponents/enemies/base_enemy.hpp"

#include "engine/physics/collider_2d.hpp"

#include <any>
#include <vector>

#include "game/battle/driver_skill/driver_skill_manager.hpp"
#include "game/battle/event_manager.hpp"
#include "game/battle/game_manager.hpp"
#include "game/battle/pickups/drop_manager.hpp"
#include "game/battle/player.hpp"
#include "game/battle/sounds/gaming_sound_controller.hpp"

namespace Game {

namespace {
float DamageFactor() {
  const DriverSkillManager* driver = DriverSkillManager::Ins();
  return driver ? driver->BulletDamageAddition : 1.0f;
}
void PlayBulletClip() {
  if (GamingSoundController* sound = GamingSoundController::Ins()) sound->PlayBulletClip();
}
}  // namespace

void Enemy::Hit(float damage) {
  if (killed()) return;
  life -= damage * DamageFactor();
  PlayBulletClip();
  if (life <= 0.0f) DestroyByPlayer();
}

void Enemy::DestroyByPlayer() {
  if (life > 0.0f) life = 0.0f;
  if (!gameObject()->IsDestroyPending()) engine::Destroy(gameObject());
}

void Enemy::OnDestroy() {
  if (reported_) return;
  reported_ = true;
  EventManager::EnemyDestroyed.Trigger(std::vector<std::any>{static_cast<BaseEnemy*>(this)});
  if (life <= 0.0f)
    if (GameManager* game = GameManager::Ins()) game->EnemyBeDestory(this);
}

void Enemy::OnTriggerEnter2D(engine::Collider2D& other) {
  if (killed()) return;
  const engine::GameObject* go = other.gameObject();
  if (go->CompareTag("Player")) {
    DestroyByPlayer();
    GameManager* game = GameManager::Ins();
    if (game && !game->Invincible)
      if (Player* player = Player::Ins()) player->BeCrushByEnemy(-Damage, false);
  } else if (go->CompareTag("Shell")) {
    DestroyByPlayer();
  }
}

void Boss::Start() {
  engine::Ref<Boss> self(this);
  InvokeRepeating("DropFromBoss", 7.0, 7.0, [self] {
    if (Boss* boss = self.Get())
      if (DropManager* drops = DropManager::Ins()) drops->JustDropFromBoss(boss);
  });
}

void Boss::Hit(float damage) {
  if (dead_) return;
  life -= damage;
  PlayBulletClip();
  if (life <= 0.0f) Die();
}

void Boss::Die() {
  if (dead_) return;
  dead_ = true;
  CancelInvoke("DropFromBoss");
  GameManager* game = GameManager::Ins();
  if (game) {
    game->hasKillBoss = true;
    game->gameState = GameState::PrepareWin;
  }
  if (Player* player = Player::Ins()) player->StopShoot();
  Invoke("StartBouns", 1.5, [] {
    if (GameManager* live = GameManager::Ins()) live->StartBouns();
  });
}

}  // namespace Game
