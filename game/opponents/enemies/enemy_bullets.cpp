/*
 * Fires enemy bullets out of per-template pools, moves them, and takes them back once spent. Fire
 * stamps a bullet's birth and puts it on live_; Advance, run from Update, moves the listed bullets
 * and checks their times. Destroy on a pooled bullet marks it and queues it on releasing_, and
 * Flush in LateUpdate switches it off and rests it in its pool. A listed bullet's slot_ must match
 * its index in live_.
 */
#include "game/opponents/enemies/enemy_bullets.hpp"

#include <cmath>
#include <numbers>

#include "engine/physics/collider_2d.hpp"
#include "game/opponents/fire/fire_timing.hpp"
#include "game/battle/player.hpp"

namespace Game {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
}  // namespace

// ---- EnemyBaseBullet ----

void EnemyBaseBullet::Recompute() {
  // With the default direction (0, -1, 0), speed 3 and a rotation of 90, d is (0, -3, 0), the
  // cosine about 0 and the sine 1, so the velocity comes out as (3, 0, 0).
  const float a = rotationZ_ * kDegToRad;
  const float c = std::cos(a);
  const float s = std::sin(a);
  const engine::Vector3 d{targetDir.x * speed, targetDir.y * speed, targetDir.z * speed};
  velocity_ = {d.x * c - d.y * s, d.x * s + d.y * c, d.z};
}

void EnemyBaseBullet::SetSpeed(float value) {
  speed = value;
  Recompute();
}

void EnemyBaseBullet::SetDirection(engine::Vector3 direction) {
  targetDir = direction;
  Recompute();
}

void EnemyBaseBullet::SetRotationZ(float degrees) {
  rotationZ_ = degrees;
  transform()->SetEulerAngles({0.0f, 0.0f, degrees});
  Recompute();
}

// Recompute still turns the new direction by rotationZ_, so the bullet heads straight for the
// point only at a rotation of 0 or full turns.
void EnemyBaseBullet::SetTarget(engine::Vector3 point) {
  SetDirection((point - transform()->position()).Normalized());
}

void EnemyBaseBullet::SetTarget() {
  if (const Player* player = Player::Ins()) SetTarget(player->transform()->position());
}

bool EnemyBaseBullet::Due(double since, std::int64_t sinceFrame, double seconds) const {
  return FireDue(since, sinceFrame, seconds);
}

// The activeSelf test turns away a bullet already resting in its pool, and releasing_ one already
// queued, so Flush can't put the same object in a pool twice.
void EnemyBaseBullet::Destroy() {
  if (releasing_ || !gameObject()->activeSelf()) return;
  if (pool_ < 0) {
    engine::Destroy(gameObject());
    return;
  }
  releasing_ = true;
  if (EnemyBullets* owner = EnemyBullets::Ins()) {
    owner->releasing_.push_back(this);
  } else {
    engine::Destroy(gameObject());
  }
}

void EnemyBaseBullet::OnTriggerEnter2D(engine::Collider2D& other) {
  // A bullet destroyed by an earlier contact of the step still answers this one, as an
  // object given to Destroy does until the end of the frame.
  const engine::GameObject* go = other.gameObject();
  if (go->CompareTag("Player")) {
    if (Player* player = Player::Ins()) player->BeCrushByEnemy(-static_cast<float>(damage), false);
    if (!DontDestroy) Destroy();
  } else if (go->CompareTag("Shell") || go->CompareTag("Armor")) {
    if (!DontDestroy) Destroy();
  }
}

// live_ and releasing_ hold raw pointers, so a bullet whose object is destroyed has to leave both,
// or a later Advance or Flush would use a dead object.
void EnemyBaseBullet::OnDestroy() {
  if (EnemyBullets* owner = EnemyBullets::Ins()) owner->Unlist(this);
}

// ---- The kinds ----

EnemyBullet_1::EnemyBullet_1() { lifetime_ = kLifetime; }

void EnemyBullet_1::Tick(EnemyBullets&) {
  if (Due(bornAt(), bornFrame(), kLifetime)) Destroy();
}

void EnemyBullet_2::Tick(EnemyBullets& owner) {
  if (!Due(bornAt(), bornFrame(), kSplitAfter)) return;
  const engine::Vector3 at = transform()->position();
  const int count = fireCount;
  if (count > 0) {
    // Whole-number division: 12 bullets give a step of 30 and angles 0 to 330, while 7 give 51 and
    // end at 306, leaving a gap of 54. The test on count keeps zero out of the division.
    const int step = 360 / count;
    const int pool = owner.PoolOf(bullet1);
    for (int k = 0; k < count; ++k)
      if (EnemyBaseBullet* ring = owner.Fire(pool, at, static_cast<float>(step * k))) ring->SetSpeed(2.2f);
  }
  Destroy();
}

// Fire calls this on a reused bullet. With isWait back at true, Moving is false and Advance leaves
// the position alone; stopping steps_ drops a sequence left from the last life.
void EnemyBullet_3::ResetKind() {
  isWait = true;
  delayTime = 0.0f;
  steps_.Stop();
}

void EnemyBullet_3::MoveBullet(float targetPosX, float delay) {
  steps_.Start(*transform(), targetPosX, delay, isWait, delayTime);
}

void EnemyBullet_3::Tick(EnemyBullets&) {
  if (Due(bornAt(), bornFrame(), kLifetime)) {
    Destroy();
    return;
  }
  if (steps_.Step(*transform(), isWait, delayTime)) SetSpeed(MissileSteps::kDiveSpeed);
}

// ---- EnemyBullets ----

EnemyBullets* EnemyBullets::Ins() { return instance_.Get(); }

EnemyBullets& EnemyBullets::Get() {
  if (EnemyBullets* live = instance_.Get()) return *live;
  return *engine::GameObject::Create("EnemyBullets")->AddComponent<EnemyBullets>();
}

void EnemyBullets::Awake() {
  instance_ = engine::Ref<EnemyBullets>(this);
  Reserve(1024);
}

// Bullets that outlive the updater must not keep an index into the cleared list. instance_ is
// reset only if it still points here, because another updater's Awake may have replaced it.
void EnemyBullets::OnDestroy() {
  for (EnemyBaseBullet* bullet : live_) bullet->slot_ = -1;
  live_.clear();
  releasing_.clear();
  if (instance_.Get() == this) instance_.Reset();
}

void EnemyBullets::Reserve(std::size_t count) {
  live_.reserve(count);
  releasing_.reserve(count);
}

void EnemyBullets::Prewarm(int poolIndex, int count) {
  if (poolIndex < 0 || poolIndex >= static_cast<int>(pools_.size())) return;
  // The bullets are held here until all have been fired. Released one by one into an empty pool,
  // the first would be taken out again by the next Fire, leaving one object instead of count.
  std::vector<EnemyBaseBullet*> made;
  made.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    if (EnemyBaseBullet* bullet = Fire(poolIndex, {0.0f, 100.0f, 0.0f}, 0.0f)) made.push_back(bullet);
  for (EnemyBaseBullet* bullet : made) Release(bullet);
  Reserve(live_.size() + static_cast<std::size_t>(count));
  pools_[static_cast<std::size_t>(poolIndex)].resting.reserve(pools_[static_cast<std::size_t>(poolIndex)].resting.size() +
                                                              static_cast<std::size_t>(count));
}

int EnemyBullets::restingCount() const {
  int n = 0;
  for (const Pool& pool : pools_)
    for (const auto& go : pool.resting)
      if (go) ++n;
  return n;
}

int EnemyBullets::PoolOf(std::string_view path) {
  const std::string key(path);
  if (auto it = poolIndex_.find(key); it != poolIndex_.end()) return it->second;
  const int index = static_cast<int>(pools_.size());
  pools_.push_back({key, {}});
  poolIndex_.emplace(key, index);
  return index;
}

EnemyBaseBullet* EnemyBullets::Fire(std::string_view path, engine::Vector3 position, float rotationZ) {
  return Fire(PoolOf(path), position, rotationZ);
}

EnemyBaseBullet* EnemyBullets::Fire(int poolIndex, engine::Vector3 position, float rotationZ) {
  if (poolIndex < 0 || poolIndex >= static_cast<int>(pools_.size())) return nullptr;
  Pool& pool = pools_[static_cast<std::size_t>(poolIndex)];
  EnemyBaseBullet* bullet = nullptr;
  while (!pool.resting.empty() && !bullet) {
    engine::GameObject* go = pool.resting.back().Get();
    pool.resting.pop_back();
    if (!go) continue;
    bullet = go->GetComponent<EnemyBaseBullet>();
    if (!bullet) continue;
    // Written directly, without Recompute, because SetRotationZ below works out the velocity from
    // these values; it therefore has to stay after them.
    const EnemyBaseBullet::Values& v = bullet->template_;
    bullet->damage = v.damage;
    bullet->targetDir = v.targetDir;
    bullet->speed = v.speed;
    bullet->DontDestroy = v.DontDestroy;
    bullet->ResetKind();
    go->transform()->SetPosition(position);
  }
  if (!bullet) {
    engine::GameObject* go = engine::Instantiate(pool.path, position, engine::Quaternion::Euler(0, 0, rotationZ));
    bullet = go ? go->GetComponent<EnemyBaseBullet>() : nullptr;
    if (!bullet) {
      bool logged = false;
      for (const std::string& path : missing_) logged = logged || path == pool.path;
      if (!logged) {
        missing_.push_back(pool.path);
        engine::Log::Error("EnemyBullets: \"" + pool.path + "\" is no enemy bullet template");
      }
      if (go) engine::Destroy(go);
      return nullptr;
    }
    ++made_;
    // Taken straight after instantiation, before the caller can change the bullet, so a later
    // reuse gets the template's own values.
    bullet->template_ = {bullet->damage, bullet->targetDir, bullet->speed, bullet->DontDestroy};
    bullet->pool_ = poolIndex;
  }
  bullet->releasing_ = false;
  bullet->bornAt_ = engine::Time::time();
  bullet->bornFrame_ = engine::Time::frameCount();
  bullet->SetRotationZ(rotationZ);
  bullet->transform_ = bullet->transform();
  bullet->slot_ = static_cast<int>(live_.size());
  live_.push_back(bullet);
  ++fired_;
  // For a reused object activation comes last, so code that runs on enabling finds the bullet
  // stamped, turned and listed.
  bullet->gameObject()->SetActive(true);
  return bullet;
}

void EnemyBullets::Update() { Advance(); }

void EnemyBullets::LateUpdate() { Flush(); }

void EnemyBullets::Advance() {
  const float dt = engine::Time::deltaTime();
  const double now = engine::Time::time();
  const std::int64_t frame = engine::Time::frameCount();
  // Bullets fired during the pass (rings of a split) join from the next frame.
  const std::size_t count = live_.size();
  for (std::size_t i = 0; i < count && i < live_.size(); ++i) {
    EnemyBaseBullet* bullet = live_[i];
    if (bullet->releasing_) continue;
    const double lifetime = bullet->lifetime_;
    if (lifetime > 0.0 || bullet->Moving()) {
      // Bullets are roots: the local position is the world one.
      engine::Transform* t = bullet->transform_;
      const engine::Vector3 v = bullet->velocity_;
      engine::Vector3 at = t->localPosition();
      at.x += v.x * dt;
      at.y += v.y * dt;
      at.z += v.z * dt;
      t->SetPosition(at);
    }
    if (lifetime > 0.0) {
      // A bullet never ends here in the frame it was fired. Born at 3.0 with a lifetime of 10, it
      // ends in the first later frame whose time plus kFireTimeSlack reaches 13.0.
      if (frame > bullet->bornFrame_ && now - bullet->bornAt_ + kFireTimeSlack >= lifetime) bullet->Destroy();
    } else {
      bullet->Tick(*this);
    }
  }
}

// Removal without shifting: taking B out of A, B, C, D moves D into slot 1 and leaves A, D, C. If
// the bullet is itself the last one, the swap writes its own slot_, so the -1 must be set
// afterwards.
void EnemyBullets::TakeOffLive(EnemyBaseBullet* bullet) {
  const int slot = bullet->slot_;
  if (slot >= 0 && slot < static_cast<int>(live_.size()) && live_[static_cast<std::size_t>(slot)] == bullet) {
    EnemyBaseBullet* last = live_.back();
    live_[static_cast<std::size_t>(slot)] = last;
    last->slot_ = slot;
    live_.pop_back();
  }
  bullet->slot_ = -1;
}

void EnemyBullets::Unlist(EnemyBaseBullet* bullet) {
  TakeOffLive(bullet);
  std::erase(releasing_, bullet);
}

// Expects a pooled bullet, since pool_ is used as an index. The object joins resting after it is
// switched off, so a disable hook that fires a bullet can't be handed this one.
void EnemyBullets::Release(EnemyBaseBullet* bullet) {
  TakeOffLive(bullet);
  bullet->releasing_ = false;
  bullet->gameObject()->SetActive(false);
  pools_[static_cast<std::size_t>(bullet->pool_)].resting.emplace_back(bullet->gameObject());
}

void EnemyBullets::Flush() {
  // Releasing may release more (a disable hook); take the list as it stands each round.
  while (!releasing_.empty()) {
    EnemyBaseBullet* bullet = releasing_.back();
    releasing_.pop_back();
    Release(bullet);
  }
}

}  // namespace Game
