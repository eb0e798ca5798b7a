/*
 * Takes an enemy from its table row through hits and burns to its death and the report of it.
 * Bullets enter through BulletHit, skills through Hit; both lower life and end in CheckAlive,
 * which flashes the sprite or calls DestroyByPlayer. Burn repeats that check once a second through
 * BurnTick. Two flags keep the end single: deathRun_ for the kill and reported_ for the
 * announcement in OnDestroy. Between the two, life carries the verdict, since OnDestroy reports to
 * the game manager only when it is at or below 0.
 */
#include "game/opponents/enemies/base_enemy.hpp"

#include <any>
#include <vector>

#include "engine/camera/camera.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/tween/shortcuts.hpp"
#include "game/battle/play_scene.hpp"
#include "game/battle/driver_skill/driver_skill_manager.hpp"
#include "game/battle/event_manager.hpp"
#include "game/battle/bullets/base_bullet.hpp"
#include "game/battle/game_manager.hpp"
#include "game/battle/player.hpp"
#include "game/battle/sounds/gaming_sound_controller.hpp"
#include "game/data/daily_task.hpp"
#include "game/data/level_tables.hpp"
#include "game/opponents/enemies/enemy_weapons.hpp"
#include "game/opponents/spawn/enemy_spawn.hpp"

namespace Game {

// ---- BaseEnemy ----

void BaseEnemy::Hit(BaseBullet& bullet) { Hit(bullet.Power); }

float BaseEnemy::BulletDamageAddition() {
  const DriverSkillManager* driver = DriverSkillManager::Ins();
  return driver ? driver->BulletDamageAddition : 1.0f;
}

void BaseEnemy::PlayBulletClip() {
  if (GamingSoundController* sound = GamingSoundController::Ins()) sound->PlayBulletClip();
}

void BaseEnemy::SetBarShown(engine::GameObject* fill, bool shown) {
  if (fill)
    if (engine::Transform* parent = fill->transform()->parent()) parent->gameObject()->SetActive(shown);
}

void BaseEnemy::Flash(engine::SpriteRenderer* sprite) {
  if (!sprite) return;
  tw_.Kill();
  // The sprite may be destroyed before the tween ends, so the callback looks it up again through
  // the reference instead of keeping the raw pointer.
  engine::Ref<engine::SpriteRenderer> ref(sprite);
  tw_ = engine::tweens::ColorTo(sprite, engine::Color{1, 0, 0, 1}, 0.05f).SetTarget(sprite).OnComplete([ref] {
    if (engine::SpriteRenderer* live = ref.Get()) live->SetColor(engine::Color{1, 1, 1, 1});
  });
}

void BaseEnemy::MayStartBurn(bool alive, std::string_view name, float damage) {
  const DriverSkillManager* driver = DriverSkillManager::Ins();
  if (alive && driver && driver->BulletFiring && !isInFire) StartRoutine(name, Burn(damage));
}

engine::Routine BaseEnemy::Burn(float damage) {
  isInFire = true;
  float elapsed = 0.0f;
  while (true) {
    const DriverSkillManager* driver = DriverSkillManager::Ins();
    // Compared before each wait, so a part of a second counts as a whole tick: a Duration of 2.5
    // gives three ticks, at elapsed 0, 1 and 2.
    if (!driver || !(elapsed < driver->Duration)) break;
    co_await engine::Wait::Seconds(1.0);
    if (deathHasRun()) co_return;
    // Fetched again because the manager may have gone during the wait; the tick then takes nothing
    // off.
    const DriverSkillManager* now = DriverSkillManager::Ins();
    BurnTick(damage * (now ? now->Param : 0.0f));
    elapsed += 1.0f;
  }
  isInFire = false;
}

// ---- Enemy ----

std::int64_t Enemy::LifeOf(float controlArgs, float bloodArgs, float stageFactor, float modeFactor) {
  // Left to right, each product rounded to single precision.
  const float product = controlArgs * bloodArgs * stageFactor * modeFactor;
  // The fraction is dropped: 2.5 × 101 × 1 × 1 = 252.5 gives a life of 252, and Init's
  // whole-number division makes that a score of 5.
  return static_cast<std::int64_t>(product);
}

void Enemy::Awake() {
  if (auto* renderer = GetComponent<engine::SpriteRenderer>()) plane = engine::Ref<engine::SpriteRenderer>(renderer);
}

void Enemy::Init(const GameClient::EnemyData& data) {
  EnemySpawn* spawn = EnemySpawn::Ins();
  const GameManager* game = GameManager::Ins();
  // Without a spawner the life comes out as 0, so the first hit kills.
  const float blood = spawn ? spawn->bloodArgs : 0.0f;
  const float stage = spawn && spawn->currentStage == 3 ? spawn->stage3Args : 1.0f;
  const float mode = game ? game->ControlArgs() : 1.0f;
  Life = LifeOf(data.controlArgs, blood, stage, mode);
  life = static_cast<float>(Life);
  fullLife = life;
  Score = static_cast<int>(Life / 50);
  Damage = spawn ? spawn->levelArgs : 0.0f;
  if (spawn) spawn->AddEnemyToBoardEnemy(this);
  SetBarShown(hpSlider.Get(), false);
}

void Enemy::BulletHit(float power) {
  if (deathRun_ || !isInSceneView || cantBeDamage) return;
  Hit(power);
}

void Enemy::Hit(float damage) {
  if (deathRun_) return;
  SetBarShown(hpSlider.Get(), true);
  life -= BulletDamageAddition() * damage;
  PlayBulletClip();
  // CheckAlive runs before the burn is considered, so a killing hit starts none. The burn gets the
  // damage without the bullet factor.
  MayStartBurn(CheckAlive(), "EnemyFiring", damage);
}

void Enemy::BurnTick(float amount) {
  life -= amount;
  CheckAlive();
}

bool Enemy::CheckAlive() {
  if (deathRun_) return false;
  if (life <= 0.0f) {
    // Only a death by lost life counts here; a contact goes straight to DestroyByPlayer and skips
    // the task and the achievement.
    if (DailyTask* tasks = DailyTask::Ins()) {
      tasks->AddTask(TaskType::KillEnemy, 1);
      tasks->AddAchievement(TaskType::KillEnemy, 0, 1);
    }
    DestroyByPlayer();
    return false;
  }
  if (engine::GameObject* fill = hpSlider.Get()) {
    engine::Vector3 scale = fill->transform()->localScale();
    // A life of 30 out of 120 gives 0.25; the test avoids a division by zero.
    scale.x = fullLife > 0.0f ? life / fullLife : 0.0f;
    fill->transform()->SetLocalScale(scale);
  }
  Flash(plane.Get());
  return true;
}

void Enemy::DestroyByPlayer() {
  if (deathRun_) return;
  deathRun_ = true;
  // A contact can kill an enemy that still has life; the zero makes OnDestroy treat it as a kill.
  life = 0.0f;
  StopAllRoutines();
  // Burn cannot reset this itself once its routine has been stopped.
  isInFire = false;
  const engine::Vector3 at = transform()->position();
  if (!explosionPrefab.empty() && engine::Templates::Contains(explosionPrefab)) {
    engine::Instantiate(explosionPrefab, at + engine::Vector3{0.0f, 1.0f, 0.0f}, engine::Quaternion::Identity());
    if (GamingSoundController* sound = GamingSoundController::Ins()) sound->PlayExplosionClip(0.05f);
  }
  if (!gameObject()->IsDestroyPending()) engine::Destroy(gameObject());
  PlayCamera::Shake(0.05f, 0.03f, 3);
}

void Enemy::StartShoot() {
  if (deathRun_) return;
  if (EnemyWeapons* gun = weapon.Get()) gun->StartShoot();
}

void Enemy::OnDestroy() {
  if (reported_) return;
  reported_ = true;
  KillFlash();
  // The payload is stored as BaseEnemy*, so a listener must cast to exactly that type; std::any
  // does not convert from Enemy*.
  EventManager::EnemyDestroyed.Trigger(std::vector<std::any>{static_cast<BaseEnemy*>(this)});
  if (auto* box = GetComponent<engine::BoxCollider2D>()) box->SetEnabled(false);
  if (life <= 0.0f)
    if (GameManager* game = GameManager::Ins()) game->EnemyBeDestory(this);
}

void Enemy::OnTriggerEnter2D(engine::Collider2D& other) {
  if (deathRun_ || gameObject()->IsDestroyPending()) return;
  const engine::GameObject* go = other.gameObject();
  if (go->CompareTag("DestoryWall")) {
    // Life stays above 0 here, so the game manager hears nothing; the pending test above keeps a
    // later contact in the same frame from turning this into a kill.
    engine::Destroy(gameObject());
  } else if (go->CompareTag("Shell")) {
    DestroyByPlayer();
  } else if (go->CompareTag("Player")) {
    // The object lives until the end of the frame, so Damage can still be read below.
    DestroyByPlayer();
    GameManager* game = GameManager::Ins();
    if (game && !game->Invincible)
      if (Player* player = Player::Ins()) player->BeCrushByEnemy(-Damage, false);
  }
}

}  // namespace Game
