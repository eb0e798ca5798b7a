/*
 * Moves the boss's bullets, resolves their contacts and runs the two kinds that act on a delay.
 * The base step reads targetDir and speed afresh each frame, so a pattern may change either in
 * flight. The derived kinds extend DestroySelf to drop their own state (split timer, slide,
 * trails), so a pooled copy does not carry it into its next use.
 */
#include "game/opponents/boss/boss_bullets.hpp"


#include "engine/physics/collider_2d.hpp"
#include "framework/util/pool.hpp"
#include "game/battle/player.hpp"

namespace Game {

// ---- BossBaseBullet ----

void BossBaseBullet::SetTarget(engine::Vector3 point) { targetDir = (point - transform()->position()).Normalized(); }

void BossBaseBullet::SetTarget() {
  if (const Player* player = Player::Ins()) SetTarget(player->transform()->position());
}

// Matches the own-frame move in Update: direction (0, −1, 0) at speed 3 gives (3, 0, 0) once the
// bullet is turned by 90°.
engine::Vector3 BossBaseBullet::velocity() const {
  return transform()->rotation() * (targetDir * speed);
}

void BossBaseBullet::Update() {
  if (Moving()) transform()->Translate(targetDir * (speed * engine::Time::deltaTime()), engine::Space::Self);
}

void BossBaseBullet::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!ownActive()) return;
  const engine::GameObject* go = other.gameObject();
  if (go->CompareTag("Player")) {
    if (Player* player = Player::Ins()) player->BeCrushByEnemy(-static_cast<float>(damage), false);
    if (!DontDestroy) DestroySelf();
  } else if (go->CompareTag("Shell") || go->CompareTag("Armor")) {
    if (!DontDestroy) DestroySelf();
  }
}

// ---- BossBullet_Trail ----

void BossBullet_Trail::DestroySelf() {
  BossBullet_1::DestroySelf();
  for (const auto& trail : trails)
    if (engine::TrailRenderer* t = trail.Get()) t->Clear();
}

// ---- BossBullet_2 ----

void BossBullet_2::OnEnable() {
  BossBaseBullet::OnEnable();
  split_.Start(*this, kSplitAfter);
}

void BossBullet_2::OnLifetimeEnd() { Split(); }

void BossBullet_2::DestroySelf() {
  // A bullet ended early by a contact must not leave its split pending.
  split_.Cancel();
  BossBaseBullet::DestroySelf();
}

void BossBullet_2::Split() {
  if (splitting_ || !ownActive()) return;
  splitting_ = true;
  TevraUtility::BulletPool* pool = TevraUtility::BulletPool::Ins();
  const int count = fireCount;
  if (pool && count > 0 && !bullet1.empty()) {
    const engine::Vector3 at = transform()->position();
    // Whole degrees: 12 bullets stand 30 apart; 7 stand 51 apart, with 54 left before the first.
    const int step = 360 / count;
    for (int k = 0; k < count; ++k) {
      engine::GameObject* go = pool->Spawn(bullet1, at, engine::Quaternion::Euler(0.0f, 0.0f, static_cast<float>(step * k)));
      if (auto* ring = go ? go->GetComponent<BossBaseBullet>() : nullptr) ring->speed = 2.0f;
    }
  }
  // Reached without a ring too (no pool, no template or a count of 0), so the bullet ends either
  // way.
  DestroySelf();
  splitting_ = false;
}

// ---- BossBullet_3 ----

void BossBullet_3::MoveBullet(float targetPosX, float delay) {
  steps_.Start(*transform(), targetPosX, delay, isWait, delayTime);
}

void BossBullet_3::Update() {
  BossBaseBullet::Update();
  // Checked after the move, so the dive speed first counts in the next frame.
  if (steps_.Step(*transform(), isWait, delayTime)) SetSpeed(MissileSteps::kDiveSpeed);
}

void BossBullet_3::DestroySelf() {
  steps_.Stop();
  BossBaseBullet::DestroySelf();
}

}  // namespace Game
