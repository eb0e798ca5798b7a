// The boss (declared with the other enemies in game/opponents/enemies/base_enemy.hpp).
//
// When it comes to life it hides its health bar, starts its entry and sets up its drops (one
// pickup from the drop manager 7 s after creation and every 7 s while the object exists, the
// death included). The entry: one frame, then 10 × the frame step along its own up axis (it is
// turned 180°, so down the screen) every 0.02 s until y <= 3, where the hover turns on and the
// weapon starts.
//
// The death runs once: no life left, the weapon off, the plane's guns off, the battle told
// (hasKillBoss, PrepareWin), the hover and the boxes off; then 13 explosions 0.2 s apart with
// camera shakes, GameManager.StartBouns 1.5 s after the death, and a turn, a fall of 12 units
// and a shrink to nothing in 3 s, after which the object is destroyed. Hits, burn ticks and
// skills that come after the death do nothing. The kill counts for the kill task and its
// achievement when the object is destroyed; a boss gives no score and raises no
// EnemyDestroyed.

#include <exception>

#include "engine/camera/camera.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/tween/shortcuts.hpp"
#include "game/battle/play_scene.hpp"
#include "framework/util/pool.hpp"
#include "game/battle/bullets/base_bullet.hpp"
#include "game/battle/driver_skill/driver_skill_manager.hpp"
#include "game/battle/game_manager.hpp"
#include "game/battle/pickups/drop_manager.hpp"
#include "game/battle/player.hpp"
#include "game/battle/sounds/gaming_sound_controller.hpp"
#include "game/data/daily_task.hpp"
#include "game/data/level_tables.hpp"
#include "game/opponents/boss/boss_weapons.hpp"
#include "game/opponents/enemies/base_enemy.hpp"
#include "game/opponents/formations/random_moves.hpp"

namespace Game {

void Boss::Awake() {
  if (auto* renderer = GetComponent<engine::SpriteRenderer>()) plane = engine::Ref<engine::SpriteRenderer>(renderer);
  if (auto* hover = GetComponent<UIRandomMove>()) randomMove = engine::Ref<UIRandomMove>(hover);
  if (engine::GameObject* fill = hpSlider.Get()) barScale_ = fill->transform()->localScale().x;
  SetBarShown(hpSlider.Get(), false);
  StartRoutine("EntryMove", EntryMove());
  engine::Ref<Boss> self(this);
  InvokeRepeating("DropFromBoss", 7.0, 7.0, [self] {
    if (Boss* boss = self.Get())
      if (DropManager* drops = DropManager::Ins()) drops->JustDropFromBoss(boss);
  });
}

void Boss::Init(GameClient::BossData& data) {
  curLife = Life = data.life;
  try {
    bossWeaponData = data.BossUseWeapons();
  } catch (const std::exception& e) {
    engine::Log::Error("Boss: the weapons of boss " + std::to_string(data.id) + " do not read (" + e.what() +
                       "); it fires nothing");
    bossWeaponData.clear();
  }
  ShotRate = data.shootrate;
  damageReduce = data.isHard ? 0.8f : 1.0f;
}

engine::Routine Boss::EntryMove() {
  co_await engine::Wait::NextFrame();
  while (true) {
    transform()->Translate(engine::Vector3{0.0f, 10.0f * engine::Time::deltaTime(), 0.0f}, engine::Space::Self);
    if (transform()->position().y <= 3.0f) {
      if (UIRandomMove* hover = randomMove.Get()) hover->SetEnabled(true);
      arrived_ = true;
      if (BossWeapons* weapon = bossWeapon.Get()) weapon->StartShoot(bossWeaponData, ShotRate);
      co_return;
    }
    co_await engine::Wait::Seconds(0.02);
  }
}

void Boss::StopMove() {
  if (UIRandomMove* hover = randomMove.Get()) hover->SetEnabled(false);
}

void Boss::ContinueMove() {
  if (dead_) return;
  if (UIRandomMove* hover = randomMove.Get()) hover->SetEnabled(true);
}

void Boss::Hit(BaseBullet& bullet) {
  if (dead_ || !isInSceneView) return;
  // Left to right in single precision.
  const float damage = bullet.Power * damageReduce * BulletDamageAddition();
  Hit(damage);
  TevraUtility::HitEffectPool* sparks = TevraUtility::HitEffectPool::Ins();
  if (sparks && !TevraUtility::HitEffectPool::HitEffect.empty()) {
    const engine::Vector3 at = bullet.DontNeedDeSpawn ? transform()->position() : bullet.transform()->position();
    sparks->Spawn(TevraUtility::HitEffectPool::HitEffect, at, engine::Quaternion::Identity());
  }
}

void Boss::Hit(float value) {
  if (dead_) return;
  SetBarShown(hpSlider.Get(), true);
  curLife -= value;
  PlayBulletClip();
  if (engine::GameObject* fill = hpSlider.Get()) {
    engine::Vector3 scale = fill->transform()->localScale();
    scale.x = barScale_ * (Life > 0.0f ? std::max(0.0f, curLife / Life) : 0.0f);
    fill->transform()->SetLocalScale(scale);
  }
  MayStartBurn(CheckAlive(), "BossFiring", value);
}

// A burn tick leaves the bar's fill as it is.
void Boss::BurnTick(float amount) {
  curLife -= amount;
  CheckAlive();
}

bool Boss::CheckAlive() {
  if (dead_) return false;
  if (curLife <= 0.0f) {
    SetBarShown(hpSlider.Get(), false);
    DestroyByPlayer();
    return false;
  }
  Flash(plane.Get());
  return true;
}

void Boss::DestroyByPlayer() {
  if (dead_) return;
  dead_ = true;
  curLife = 0.0f;
  engine::Log::Info("Boss: destroyed by the player");
  SetBarShown(hpSlider.Get(), false);
  StopRoutine("EntryMove");
  if (BossWeapons* weapon = bossWeapon.Get()) weapon->StopShoot();
  if (Player* player = Player::Ins()) player->StopShoot();
  if (GameManager* game = GameManager::Ins()) {
    game->hasKillBoss = true;
    game->gameState = GameState::PrepareWin;
  }
  StopMove();
  for (engine::BoxCollider2D* box : GetComponentsInChildren<engine::BoxCollider2D>(true)) box->SetEnabled(false);
  StartRoutine("DeathSequence", DeathSequence());
}

engine::Routine Boss::DeathSequence() {
  if (isTween) co_return;
  isTween = true;
  Invoke("StartBouns", 1.5, [] {
    if (GameManager* game = GameManager::Ins()) game->StartBouns();
  });
  float count = 0.0f;
  do {
    if (!explosionPrefab.empty() && engine::Templates::Contains(explosionPrefab)) {
      engine::RandomStream& cosmetic = engine::Random::Cosmetic();
      const float x = cosmetic.Range(-2.0f, 2.0f);
      const float y = cosmetic.Range(-0.8f, 2.0f);
      engine::Instantiate(explosionPrefab, transform()->position() + engine::Vector3{x, y, 0.0f},
                          engine::Quaternion::Identity());
      if (GamingSoundController* sound = GamingSoundController::Ins()) sound->PlayExplosionClip(0.05f);
    }
    PlayCamera::Shake(0.05f, 0.1f, 10);
    co_await engine::Wait::Seconds(0.2);
    count += 0.2f;
  } while (count <= 2.5f);
  engine::Transform* t = transform();
  engine::tweens::LocalRotate(t, engine::Vector3{0.0f, 0.0f, 720.0f}, 2.0f).SetTarget(t);
  engine::tweens::LocalMoveY(t, t->localPosition().y - 12.0f, 4.0f).SetTarget(t);
  engine::Ref<engine::GameObject> self(gameObject());
  engine::tweens::Scale(t, 0.0f, 3.0f).SetTarget(t).OnComplete([self] {
    if (engine::GameObject* go = self.Get()) engine::Destroy(go);
  });
}

void Boss::OnDestroy() {
  KillFlash();
  if (!dead_ && Life > 0.0f)
    engine::Log::Info("Boss: gone with life " + std::to_string(static_cast<long long>(curLife)) + " of " +
                      std::to_string(static_cast<long long>(Life)) + " left");
  if (auto* box = GetComponent<engine::BoxCollider2D>()) box->SetEnabled(false);
  if (curLife <= 0.0f && dead_ && !counted_) {
    counted_ = true;
    if (DailyTask* tasks = DailyTask::Ins()) {
      tasks->AddAchievement(TaskType::KillEnemy, 0, 1);
      tasks->AddTask(TaskType::KillEnemy, 1);
    }
  }
}

void Boss::OnTriggerEnter2D(engine::Collider2D& other) {
  const engine::GameObject* go = other.gameObject();
  if (!go->CompareTag("Player") || go->CompareTag("Shell")) return;
  if (Player* player = Player::Ins()) player->BeCrushByEnemy(-1000000000.0f, true);
}

}  // namespace Game
