#include "game/opponents/boss/boss_weapons.hpp"

#include <algorithm>

#include "engine/core/random.hpp"
#include "framework/util/pool.hpp"
#include "game/opponents/boss/boss_bullets.hpp"
#include "game/opponents/enemies/base_enemy.hpp"
#include "game/opponents/spawn/boss_spawn_controller.hpp"

namespace Game {

namespace {

constexpr double kTimeSlack = 1e-9;

using S = BossBulletSlot;
using R = BossVolleyRule;
using W = BossWeapons;

constexpr int kSweepLength = 22;  // 11 angles out and 11 back
constexpr int kSideWaveLength = 18;

struct Circle {
  float at[W::fireCount];
  constexpr Circle() : at{} {
    for (int k = 0; k < W::fireCount; ++k) at[k] = static_cast<float>(W::angles * k + 30);
  }
};
constexpr Circle kCircle{};
constexpr float kDown[6] = {180, 180, 180, 180, 180, 180};

std::array<BossPatternRow, 15> MakePatterns() {
  std::array<BossPatternRow, 15> p{};
  auto set = [&](int n, S slot, int per, int volleys, float pause, float speed, R rule) -> BossPatternRow& {
    BossPatternRow& s = p[static_cast<std::size_t>(n - 1)];
    s.number = n;
    s.slot = slot;
    s.perVolley = per;
    s.volleys = volleys;
    s.pause = pause;
    s.speed = speed;
    s.rule = rule;
    return s;
  };
  auto list = [](BossPatternRow& s, const float* rotations, int count, const engine::Vector2* offsets = nullptr) {
    s.rotations = rotations;
    s.rotationCount = count;
    s.offsets = offsets;
  };
  set(1, S::bossBullet0, 1, 8, 0.5f, 6, R::None).aimed = true;
  {
    BossPatternRow& s = set(2, S::bossBullet, W::fireCount, 6, 0.3f, 3, R::Listed);
    list(s, kCircle.at, W::fireCount);
    s.stopsHover = true;
  }
  list(set(3, S::bossBullet, W::fireLine, 10, 0.2f, 5, R::Listed), W::bulletZRotate, 3, W::bulletpos);
  {
    BossPatternRow& s = set(4, S::bossBullet, 4, 90, 0.02f, 6, R::Listed);
    list(s, W::Weapon_4_Rotate, 4);
    s.spin = 1;
    s.stopsHover = true;
  }
  list(set(5, S::bossBullet2, W::weapon_5_fireCount, 1, 2.0f, 2, R::Listed), W::bullet2ZRotate, 5, W::bullet2pos);
  {
    // The pause is 1 s, the hover resumes, then 2 s more.
    BossPatternRow& s = set(6, S::bossBullet3, W::Weapon_6_fireLine, 1, 1.0f, -2, R::Listed);
    list(s, kDown, 6);
    s.missile = true;
    s.stopsHover = true;
  }
  list(set(7, S::bossBullet4, W::Weapon_7_fireLine, 5, 0.4f, -6, R::Listed), kDown, 3, W::Weapon_7_bulletpos);
  {
    BossPatternRow& s = set(8, S::bossBullet, W::Weapon_8_fireLine, 8, 0.2f, 5, R::Listed);
    list(s, W::Weapon_8_bulletZRotate, 6, W::Weapon_8_bulletpos);
    s.stopsHover = true;
  }
  p[8].number = 9;  // the laser: its own steps
  {
    BossPatternRow& s = set(10, S::bossBullet10, 7, 5, 0.3f, 3, R::Listed);
    list(s, W::bulletZRotate_10, 7);
    s.aimed = true;
  }
  list(set(11, S::bossBullet11, 1, 5 * kSweepLength, 0.1f, 5, R::Sweep), W::bulletZRotate_11, 11);
  set(12, S::bossBullet12, 1, 400, 0.01f, 3, R::Spiral).stopsHover = true;
  set(13, S::bossBullet13, 2, 5 * kSideWaveLength, 0.02f, 4, R::SideWave).stopsHover = true;
  list(set(14, S::bossBullet14, 20, 8, 0.5f, 6, R::Fans), W::Weapon_14_Rotate, 4);
  {
    BossPatternRow& s = set(15, S::bossBullet15, 12, 8, 0.04f, 3, R::Hexagon);
    list(s, W::Weapon_15_Rotate, 6);
    s.stopsHover = true;
  }
  return p;
}

Boss* CurrentBoss() {
  BossSpawnController* spawner = BossSpawnController::Ins();
  return spawner ? spawner->boss.Get() : nullptr;
}

}  // namespace

const std::array<BossPatternRow, 15>& BossPatterns() {
  static const std::array<BossPatternRow, 15> patterns = MakePatterns();
  return patterns;
}

void BossWeapons::Awake() { runs_.reserve(16); }

void BossWeapons::OnDisable() {
  runs_.clear();
  looping_ = false;
}

void BossWeapons::StopShoot() {
  gameObject()->SetActive(false);
  StopAllRoutines();
  runs_.clear();
  looping_ = false;
}

void BossWeapons::StartShoot(const std::vector<BossWeaponData>& bossWeaponList, float shootRate) {
  usingWeaponData = bossWeaponList;
  ShootRate = shootRate;
  if (looping_ || !gameObject()->activeInHierarchy()) return;
  looping_ = true;
  StartRoutine("FireLoop", FireLoop());
}

engine::Routine BossWeapons::FireLoop() {
  co_await engine::Wait::NextFrame();
  while (true) {
    co_await engine::Wait::Seconds(static_cast<double>(ShootRate));
    if (usingWeaponData.empty()) continue;
    const int pick = engine::Random::Range(0, static_cast<int>(usingWeaponData.size()));
    ++started_;
    Fire(usingWeaponData[static_cast<std::size_t>(pick)]);
  }
}

void BossWeapons::Fire(const BossWeaponData& entry) {
  const int type = static_cast<int>(entry.weaponType);
  const int n = type >= 1001 && type <= 1015 ? type - 1000 : 0;
  if (n == 0 || !gameObject()->activeInHierarchy()) return;
  Run run;
  run.damage = entry.damage;
  if (n == 9) {
    if (engine::GameObject* warning = larserWaring.Get()) warning->SetActive(true);
    Begin(run, 0.25);
    runs_.push_back(run);
    return;
  }
  run.pattern = &BossPatterns()[static_cast<std::size_t>(n - 1)];
  if (run.pattern->stopsHover)
    if (Boss* boss = CurrentBoss()) boss->StopMove();
  if (!Step(run)) {
    End(run);
    return;
  }
  runs_.push_back(run);
}

void BossWeapons::Begin(Run& run, double seconds) {
  run.waitStart = engine::Time::time();
  run.waitFrame = engine::Time::frameCount();
  run.waitFor = seconds;
}

bool BossWeapons::Ready(const Run& run) const {
  if (engine::Time::frameCount() <= run.waitFrame) return false;
  return engine::Time::time() - run.waitStart + kTimeSlack >= run.waitFor;
}

void BossWeapons::End(Run& run) {
  run.ended = true;
  if (run.pattern && run.pattern->stopsHover && !run.pattern->missile)
    if (Boss* boss = CurrentBoss()) boss->ContinueMove();
}

bool BossWeapons::Step(Run& run) {
  const BossPatternRow& pattern = *run.pattern;
  if (pattern.missile && run.volley >= pattern.volleys) {
    if (run.phase == 1) return false;
    // The first second is over: the hover resumes, the pattern lasts 2 s more.
    if (Boss* boss = CurrentBoss()) boss->ContinueMove();
    run.phase = 1;
    Begin(run, 2.0);
    return true;
  }
  if (run.sweepPause) {
    run.sweepPause = false;
    Begin(run, pattern.pause);
    return true;
  }
  if (run.volley >= pattern.volleys) return false;
  FireVolley(run);
  ++run.volley;
  if (pattern.rule == BossVolleyRule::Sweep && run.volley % kSweepLength == 0) run.sweepPause = true;
  Begin(run, pattern.pause);
  return true;
}

bool BossWeapons::StepLaser(Run& run) {
  switch (run.phase) {
    case 0:
      if (engine::GameObject* warning = larserWaring.Get()) warning->SetActive(false);
      run.phase = 1;
      Begin(run, 0.25);
      return true;
    case 1:
      run.laserCount += 0.5f;
      if (run.laserCount <= 2.0f) {
        if (engine::GameObject* warning = larserWaring.Get()) warning->SetActive(true);
        run.phase = 0;
        Begin(run, 0.25);
        return true;
      }
      if (engine::GameObject* laser = bossLaser_1.Get()) {
        laser->SetActive(true);
        for (BossBaseBullet* piece : laser->GetComponentsInChildren<BossBaseBullet>(true)) piece->damage = 999;
      }
      run.phase = 2;
      Begin(run, 2.0);
      return true;
    default:
      if (engine::GameObject* laser = bossLaser_1.Get()) laser->SetActive(false);
      return false;
  }
}

void BossWeapons::FireVolley(Run& run) {
  const BossPatternRow& pattern = *run.pattern;
  TevraUtility::BulletPool* pool = TevraUtility::BulletPool::Ins();
  if (!pool) return;
  const std::string& path = bullets[static_cast<std::size_t>(pattern.slot)];
  if (path.empty()) return;
  const engine::Vector3 origin = transform()->position();
  const int v = run.volley;
  float fan = 0.0f;
  for (int k = 0; k < pattern.perVolley; ++k) {
    engine::Vector3 at = origin;
    float rotation = 0.0f;
    switch (pattern.rule) {
      case BossVolleyRule::None: break;
      case BossVolleyRule::Listed:
        rotation = pattern.rotations[k % pattern.rotationCount] + pattern.spin * static_cast<float>(v);
        if (pattern.offsets) {
          at.x += pattern.offsets[k].x;
          at.y += pattern.offsets[k].y;
        }
        break;
      case BossVolleyRule::Sweep: {
        const int j = v % kSweepLength;
        const int half = kSweepLength / 2;
        rotation = pattern.rotations[j < half ? j : kSweepLength - 1 - j];
        break;
      }
      case BossVolleyRule::Spiral: {
        const int j = v < 200 ? v : 400 - v;
        rotation = static_cast<float>(angles * j + 10);
        break;
      }
      case BossVolleyRule::SideWave: {
        const int w = v % kSideWaveLength;
        const int i = w < 9 ? w : kSideWaveLength - w;
        rotation = static_cast<float>(k == 0 ? 10 * i : -10 * i);
        break;
      }
      case BossVolleyRule::Fans:
        if (k % 5 == 0) fan = static_cast<float>(engine::Random::Range(0, 180));
        rotation = pattern.rotations[k / 5] + fan + static_cast<float>(10 * (k % 5));
        break;
      case BossVolleyRule::Hexagon:
        rotation = pattern.rotations[k / 2] + static_cast<float>(k % 2 == 0 ? -4 * v : 4 * v);
        break;
    }
    engine::GameObject* go = pool->Spawn(path, at, engine::Quaternion::Euler(0.0f, 0.0f, rotation));
    auto* bullet = go ? go->GetComponent<BossBaseBullet>() : nullptr;
    if (!bullet) continue;
    ++fired_;
    bullet->damage = run.damage;
    bullet->speed = pattern.speed;
    if (pattern.aimed) bullet->SetTarget();
    if (pattern.missile)
      if (auto* missile = dynamic_cast<BossBullet_3*>(bullet)) missile->MoveBullet(bulletXPos[k], static_cast<float>(k));
  }
}

void BossWeapons::Update() { RunVolleys(); }

void BossWeapons::RunVolleys() {
  // Runs started during the pass (none today) would join from the next frame.
  const std::size_t count = runs_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Run& run = runs_[i];
    if (run.ended || !Ready(run)) continue;
    const bool going = run.pattern ? Step(run) : StepLaser(run);
    if (!going) End(run);
  }
  std::erase_if(runs_, [](const Run& run) { return run.ended; });
}

}  // namespace Game
