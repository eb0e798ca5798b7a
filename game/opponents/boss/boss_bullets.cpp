#include "game/opponents/boss/boss_bullets.hpp"

#include <cmath>

#include "engine/physics/collider_2d.hpp"
#include "framework/util/pool.hpp"
#include "game/battle/player.hpp"

namespace Game {

namespace {
// The engine's own slack on waits of game time.
constexpr double kTimeSlack = 1e-9;
}  // namespace

// ---- BossBaseBullet ----

void BossBaseBullet::SetTarget(engine::Vector3 point) { targetDir = (point - transform()->position()).Normalized(); }

void BossBaseBullet::SetTarget() {
  if (const Player* player = Player::Ins()) SetTarget(player->transform()->position());
}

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
    const int step = 360 / count;
    for (int k = 0; k < count; ++k) {
      engine::GameObject* go = pool->Spawn(bullet1, at, engine::Quaternion::Euler(0.0f, 0.0f, static_cast<float>(step * k)));
      if (auto* ring = go ? go->GetComponent<BossBaseBullet>() : nullptr) ring->speed = 2.0f;
    }
  }
  DestroySelf();
  splitting_ = false;
}

// ---- BossBullet_3 ----

bool BossBullet_3::Due(double since, std::int64_t sinceFrame, double seconds) const {
  return engine::Time::frameCount() > sinceFrame && engine::Time::time() - since + kTimeSlack >= seconds;
}

void BossBullet_3::MoveBullet(float targetPosX, float delay) {
  slideX_ = targetPosX;
  sliding_ = true;
  SlideOnce();
  isWait = false;
  delayTime = delay * 0.5f;
  step_ = Step::Drifting;
  stepAt_ = engine::Time::time();
  stepFrame_ = engine::Time::frameCount();
}

void BossBullet_3::SlideOnce() {
  engine::Vector3 local = transform()->localPosition();
  if (std::fabs(local.x - slideX_) <= 0.01f) {
    sliding_ = false;
    return;
  }
  local.x = local.x + (slideX_ - local.x) * 0.15f;
  local.z = 0.0f;
  transform()->SetLocalPosition(local);
  slideAt_ = engine::Time::time();
  slideFrame_ = engine::Time::frameCount();
}

void BossBullet_3::Update() {
  BossBaseBullet::Update();
  if (sliding_ && Due(slideAt_, slideFrame_, 0.02)) SlideOnce();
  if (step_ == Step::Drifting && Due(stepAt_, stepFrame_, 1.0)) {
    isWait = true;
    step_ = Step::Waiting;
    stepAt_ = engine::Time::time();
    stepFrame_ = engine::Time::frameCount();
  }
  if (step_ == Step::Waiting && (delayTime <= 0.0f || Due(stepAt_, stepFrame_, delayTime))) {
    speed = -8.0f;
    isWait = false;
    step_ = Step::Done;
  }
}

void BossBullet_3::DestroySelf() {
  sliding_ = false;
  step_ = Step::Idle;
  BossBaseBullet::DestroySelf();
}

}  // namespace Game
