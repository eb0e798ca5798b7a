/*
 * These components run the plane's skills from Start and destroy their own object when finished.
 * Timing lives in coroutines and tweens, and whatever can vanish during a wait is held by
 * engine::Ref and tested again afterwards. Skills with parallel parts count them in left_ or
 * running_, and the part that brings the count to zero removes the object. Damage is a multiple of
 * the plane's Power, mostly read at the moment of the shot or hit. The camera shake is one tween
 * shared by all of them.
 */
#include "game/battle/skills/skills.hpp"

#include "engine/camera/camera.hpp"
#include "engine/core/random.hpp"
#include "engine/tween/shortcuts.hpp"
#include "game/battle/play_scene.hpp"
#include "framework/util/extensions.hpp"
#include "framework/util/pool.hpp"
#include "game/battle/bullets/player_bullets.hpp"
#include "game/battle/player.hpp"
#include "game/opponents/enemies/base_enemy.hpp"
#include "game/opponents/spawn/boss_spawn_controller.hpp"
#include "game/opponents/spawn/enemy_spawn.hpp"
#include "ui/toolkit/effects/uv_chain_lightning.hpp"

namespace Game {

namespace {

engine::Vector3 PlanePosition() {
  const Player* plane = Player::Ins();
  return plane ? plane->transform()->position() : engine::Vector3{0.0f, 0.0f, 0.0f};
}

// A pool copy of `path` at `at` turned by `angle`, with `power`; none without a pool or a
// BaseBullet (logged).
BaseBullet* SpawnPooled(const std::string& path, engine::Vector3 at, float angle, float power) {
  TevraUtility::BulletPool* pool = TevraUtility::BulletPool::Ins();
  if (!pool) return nullptr;
  engine::GameObject* go = pool->Spawn(path, at, engine::Quaternion::Euler(0.0f, 0.0f, angle));
  if (!go) return nullptr;
  // Pool copies may come back inactive, and an inactive one would neither move nor hit.
  if (!go->activeSelf()) go->SetActive(true);
  BaseBullet* bullet = go->GetComponent<BaseBullet>();
  if (!bullet) {
    engine::Log::Error("Skill: bullet template " + path + " has no BaseBullet");
    pool->Despawn(engine::Ref<engine::GameObject>(go));
    return nullptr;
  }
  bullet->Power = power;
  return bullet;
}

// The live target of a strike: the enemy, else nothing.
BaseEnemy* Alive(const engine::Ref<BaseEnemy>& target) {
  BaseEnemy* enemy = target.Get();
  if (!enemy) return nullptr;
  // A killed Enemy can still exist as an object for a while, so a filled reference is not enough.
  // Other kinds of BaseEnemy pass on existence alone.
  if (const auto* plain = dynamic_cast<const Enemy*>(enemy); plain && plain->killed()) return nullptr;
  return enemy;
}

// Destroys the whole object with its children, not just the component, so balls, orb or wall
// bullets still under it go too.
void RemoveObject(engine::Behaviour* self) { engine::Destroy(self->gameObject()); }

}  // namespace

float SkillPower() {
  // Read afresh on each call, so a Power change in mid-skill affects later hits. Without a plane
  // the skill still runs, with zero damage.
  const Player* plane = Player::Ins();
  return plane ? plane->Power : 0.0f;
}

// ---- Camera shakes ----

engine::Tween& SkillShake::current() {
  // One static tween for every caller, which is how a second skill can find and finish the shake
  // of the first.
  static engine::Tween tween;
  return tween;
}

bool SkillShake::running() { return current().IsActive(); }

void SkillShake::Shake(float seconds) {
  engine::Tween& tween = current();
  // A running shake ends first, putting the camera back where it rests.
  if (tween.IsActive()) tween.Complete();
  tween = PlayCamera::Shake(seconds, 0.3f, 30);
}

// ---- Escort planes (Skill_1, Skill_4) ----

void EscortSkill::Start() {
  if (!engine::Templates::Contains(planeObj)) {
    engine::Log::Error("Skill: no escort plane template \"" + planeObj + "\"");
    RemoveObject(this);
    return;
  }
  // The tween callbacks can outlive this component, so they capture a reference and not the bare
  // pointer.
  engine::Ref<EscortSkill> self(this);
  for (std::size_t i = 0; i < StartPos.size(); ++i) {
    engine::GameObject* plane = engine::Instantiate(planeObj, StartPos[i], engine::Quaternion::Identity());
    if (!plane) continue;
    // Raised per plane actually made and lowered in Leave; the skill object lasts until the last
    // plane has gone.
    ++left_;
    engine::Ref<engine::GameObject> ref(plane);
    const int index = static_cast<int>(i);
    engine::tweens::MoveY(plane->transform(), StartPos[i].y + 4.0f, 0.4f)
        .SetTarget(plane->transform())
        .OnComplete([self, ref, index] {
          // Firing starts after the climb of 4 units in 0.4 s, and just when both skill and plane
          // still exist.
          if (EscortSkill* live = self.Get(); live && ref) live->StartRoutine(live->Shoot(ref, GetWaitTime(index)));
        });
  }
  // With no plane made nobody would ever call Leave, so the object is removed here.
  if (left_ == 0) RemoveObject(this);
}

void EscortSkill::Leave(engine::Ref<engine::GameObject> plane) {
  engine::GameObject* go = plane.Get();
  if (!go) return;
  engine::Transform* t = go->transform();
  // Turns the plane to face straight down before it flies off 4 units in that direction.
  PluginExtension::LookAt2D(*t, t->position() + engine::Vector3{0.0f, -1.0f, 0.0f});
  engine::Ref<EscortSkill> self(this);
  engine::tweens::MoveY(t, t->position().y - 4.0f, 1.0f).SetTarget(t).OnComplete([self, plane] {
    if (plane) engine::Destroy(plane.Get());
    EscortSkill* live = self.Get();
    // The count drops in the callback, after the descent, so the object is not removed while a
    // plane is still leaving.
    if (live && --live->left_ <= 0) RemoveObject(live);
  });
}

engine::Routine Skill_1::Shoot(engine::Ref<engine::GameObject> plane, float extraTime) {
  float t = 0.0f;
  for (;;) {
    if (!plane) co_return;
    // Position and Power are taken per shot. One shot every 0.1 s for 5 s makes about fifty per
    // plane.
    SpawnPooled(usingBullet, plane->transform()->position(), 0.0f, SkillPower() * 5.0f);
    co_await engine::Wait::Seconds(0.1);
    t += 0.1f;
    if (!(t <= 5.0f)) break;
  }
  if (extraTime > 0.0f) co_await engine::Wait::Seconds(extraTime);
  Leave(plane);
}

engine::Routine Skill_4::Shoot(engine::Ref<engine::GameObject> plane, float extraTime) {
  if (!plane) co_return;
  // The laser built for this skill is 12 units long and centred on its object, so lifting it by 6
  // puts its lower end at the plane.
  const engine::Vector3 at = plane->transform()->position() + engine::Vector3{0.0f, 6.0f, 0.0f};
  engine::GameObject* beam = engine::Instantiate(usingBullet, at, engine::Quaternion::Identity());
  engine::Ref<engine::GameObject> beamRef(beam);
  if (beam) {
    beam->SetActive(true);
    if (auto* laser = beam->GetComponentInChildren<Laser>(true)) {
      // Set once for the beam's whole life, unlike Skill_1, which reads the Power for every
      // bullet.
      laser->Power = SkillPower();
      laser->damageRate = 0.5f;
    } else {
      engine::Log::Error("Skill_4: laser template " + usingBullet + " has no Laser");
    }
  }
  co_await engine::Wait::Seconds(5.0);
  // The beam is not a child of the plane and would stay behind if it were not destroyed before the
  // plane leaves.
  if (beamRef) engine::Destroy(beamRef.Get());
  if (extraTime > 0.0f) co_await engine::Wait::Seconds(extraTime);
  Leave(plane);
}

// ---- Skill_2 ----

void Skill_2::Awake() {
  // The whole wall shares one value fixed at Awake; later Power changes do not reach it.
  const float power = SkillPower() * 10.0f;
  for (const engine::Ref<BaseBullet>& bullet : bullets)
    if (BaseBullet* live = bullet.Get()) live->Power = power;
}

void Skill_2::Start() {
  engine::Ref<engine::GameObject> self(gameObject());
  // Bullets still in the template's wall are children of this object and disappear with it when
  // the time is up.
  Invoke("Remove", lifeSeconds, [self] {
    if (self) engine::Destroy(self.Get());
  });
}

// ---- Thunder balls (Skill_3, Skill_5006) ----

void ThunderBallSkill::Start() { StartRoutine("DoSkill", DoSkill()); }

engine::Routine ThunderBallSkill::DoSkill() {
  engine::GameObject* first = engine::Instantiate(ballObj, PlanePosition(), engine::Quaternion::Identity());
  if (!first) {
    engine::Log::Error("Skill: no thunder ball template \"" + ballObj + "\"");
    RemoveObject(this);
    co_return;
  }
  // Parented with its world position kept, so it is removed with the skill and does not jump.
  first->transform()->SetParent(transform(), true);
  engine::tweens::Move(first->transform(), FirstStop(), 1.0f).SetEase(engine::Ease::InCubic).SetTarget(first->transform());
  engine::tweens::Scale(first->transform(), 1.2f, 1.0f).SetTarget(first->transform());
  engine::Ref<engine::GameObject> firstRef(first);
  co_await engine::Wait::Seconds(1.0);

  std::vector<engine::Ref<engine::GameObject>> balls;
  // The first ball may be gone after the second of waiting; its planned stop then serves as the
  // starting point for the others.
  const engine::Vector3 from = firstRef ? firstRef->transform()->position() : FirstStop();
  for (const engine::Vector3& to : targetPos) {
    engine::GameObject* ball = engine::Instantiate(ballObj, from, engine::Quaternion::Identity());
    if (!ball) continue;
    ball->SetActive(true);
    ball->transform()->SetParent(transform(), true);
    engine::tweens::Move(ball->transform(), to, 0.5f).SetTarget(ball->transform());
    engine::tweens::Scale(ball->transform(), 0.8f, 0.3f).SetTarget(ball->transform());
    balls.emplace_back(ball);
  }
  if (firstRef) engine::Destroy(firstRef.Get());
  SkillShake::Shake(8.0f);
  // Spins the root, not the balls: being its children, they circle around its position.
  if (Turns()) engine::tweens::SpinZ(transform(), 360.0f, 1.0f).SetTarget(transform());
  co_await engine::Wait::Seconds(0.2);

  for (const engine::Ref<engine::GameObject>& ball : balls) {
    if (!ball) continue;
    auto* lightning = ball->GetComponentInChildren<UVChainLightning>(true);
    if (!lightning) {
      engine::Log::Error("Skill: thunder ball template \"" + ballObj + "\" has no UVChainLightning");
      continue;
    }
    lightning->gameObject()->SetActive(true);
    // Counted before the routine starts, since that routine lowers the count when it ends and
    // removes the object at zero.
    ++running_;
    StartRoutine(DestoryEnemyByThunder(engine::Ref<UVChainLightning>(lightning)));
  }
  // No ball got a lightning routine, so none is left to remove the object.
  if (running_ == 0) RemoveObject(this);
}

engine::Routine ThunderBallSkill::DestoryEnemyByThunder(engine::Ref<UVChainLightning> chainLightning) {
  // Falls by 0.2 per round, which makes about thirty strikes; float rounding decides on the last
  // one. The body runs at least once.
  float timer = 6.0f;
  do {
    engine::Ref<BaseEnemy> enemy;
    engine::Ref<BaseEnemy> boss;
    EnemySpawn* spawn = EnemySpawn::Ins();
    BossSpawnController* bosses = BossSpawnController::Ins();
    if (Enemy* picked = spawn ? spawn->GetRandomEnemy() : nullptr) {
      enemy = engine::Ref<BaseEnemy>(picked);
      if (chainLightning) chainLightning->target = picked->transform();
    } else if (bosses && bosses->boss) {
      boss = engine::Ref<BaseEnemy>(bosses->boss.Get());
      if (chainLightning) chainLightning->target = bosses->boss->transform();
    }
    // The lightning shows for 0.2 s before the damage lands. An enemy that dies meanwhile takes
    // none, and the hit does not pass to the boss, because that reference was left empty.
    co_await engine::Wait::Seconds(0.2);
    if (BaseEnemy* target = Alive(enemy)) {
      target->Hit(SkillPower() * 10.0f);
    } else if (BaseEnemy* big = boss.Get()) {
      big->Hit(SkillPower() * BossFactor());
    }
    timer -= 0.2f;
  } while (timer >= 0.0f);

  if (chainLightning) {
    // The lightning sits on a child, so its parent is the ball to pull back and destroy.
    engine::Transform* parent = chainLightning->transform()->parent();
    engine::Ref<engine::GameObject> ball(parent ? parent->gameObject() : nullptr);
    if (ball) engine::tweens::Move(ball->transform(), FirstStop(), 0.3f).SetTarget(ball->transform());
    co_await engine::Wait::Seconds(0.3);
    if (ball) engine::Destroy(ball.Get());
  }
  if (--running_ <= 0) RemoveObject(this);
}

// ---- Skill_8007 ----

void Skill_8007::Start() {
  SkillShake::Shake(8.0f);
  for (int i = 0; i < 3; ++i) {
    // Three independent loops pick targets separately and may strike the same one; the last to
    // finish removes the object.
    ++running_;
    StartRoutine(DestoryEnemyByThunder());
  }
}

engine::Routine Skill_8007::DestoryEnemyByThunder() {
  float timer = 6.0f;
  do {
    EnemySpawn* spawn = EnemySpawn::Ins();
    BossSpawnController* bosses = BossSpawnController::Ins();
    engine::Ref<BaseEnemy> enemy;
    engine::Ref<BaseEnemy> boss;
    engine::Vector3 at;
    if (Enemy* picked = spawn ? spawn->GetRandomEnemy() : nullptr) {
      enemy = engine::Ref<BaseEnemy>(picked);
      at = picked->transform()->position();
    } else if (bosses && bosses->boss) {
      boss = engine::Ref<BaseEnemy>(bosses->boss.Get());
      at = bosses->boss->transform()->position();
    } else {
      // A strike with nobody to hit is mere show. It draws from the cosmetic stream, x before y,
      // at a random spot within ±2.5 by ±3.5.
      engine::RandomStream& cosmetic = engine::Random::Cosmetic();
      const float x = cosmetic.Range(-2.5f, 2.5f);
      const float y = cosmetic.Range(-3.5f, 3.5f);
      at = {x, y, 0.0f};
    }
    if (engine::GameObject* strike = engine::Instantiate(thundObj, at, engine::Quaternion::Identity()))
      strike->SetActive(true);
    ++strikes_;
    co_await engine::Wait::Seconds(0.2);
    if (BaseEnemy* target = Alive(enemy)) {
      // An ordinary enemy takes ten times the Power, a boss five times: with Power 20 that is 200
      // against 100.
      target->Hit(SkillPower() * 10.0f);
    } else if (BaseEnemy* big = boss.Get()) {
      big->Hit(SkillPower() * 5.0f);
    }
    timer -= 0.2f;
  } while (timer >= 0.0f);
  if (--running_ <= 0) RemoveObject(this);
}

// ---- Skill_8008 ----

void Skill_8008::Start() { StartRoutine("DoSkill", DoSkill()); }

engine::Routine Skill_8008::DoSkill() {
  engine::GameObject* orb = ballShowObject.Get();
  if (!orb) {
    engine::Log::Error("Skill_8008: no orb");
    RemoveObject(this);
    co_return;
  }
  // Placed once, one unit above the plane; nothing here makes it follow the plane afterwards.
  orb->transform()->SetPosition(PlanePosition() + engine::Vector3{0.0f, 1.0f, 0.0f});
  orb->SetActive(true);
  SkillShake::Shake(5.0f);
  co_await engine::Wait::Seconds(1.0);
  float t = 0.0f;
  while (t < _existTime) {
    if (ballShowObject) {
      const engine::Vector3 at = ballShowObject->transform()->position();
      // One bullet per angle leaves from the orb's current position, so the volleys would follow
      // if the orb were moved.
      for (float angle : eulersZ) SpawnPooled(ballObj, at, angle, SkillPower());
    }
    co_await engine::Wait::Seconds(hitEnemyInterval);
    t += hitEnemyInterval;
  }
  // A last second with the orb still visible but no longer firing, before it is hidden and the
  // skill object removed.
  co_await engine::Wait::Seconds(1.0);
  if (ballShowObject) ballShowObject->SetActive(false);
  RemoveObject(this);
}

}  // namespace Game
