/*
 * Runs a boss's gun from a table of fifteen patterns and a loop that draws weapon entries. The
 * loop hands an entry to Fire, which turns its type into a table row and passes row and damage to
 * the inherited StartPattern; the overrides supply the pool bullets, the laser's damage and the
 * boss's hover. The loop reads the entries and the rate afresh each round, so both can change
 * under it. looping_ keeps a second loop from starting and must be cleared wherever the loop ends,
 * or the gun could not be started again.
 */
#include "game/opponents/boss/boss_weapons.hpp"


#include "engine/core/random.hpp"
#include "framework/util/pool.hpp"
#include "game/opponents/boss/boss_bullets.hpp"
#include "game/opponents/enemies/base_enemy.hpp"
#include "game/opponents/spawn/boss_spawn_controller.hpp"

namespace Game {

namespace {

using S = BossBulletSlot;
using R = VolleyRule;
using W = BossWeapons;

constexpr int kSweepLength = 22;  // 11 angles out and 11 back
constexpr int kSideWaveLength = 18;
// Half turns for the listed-angle rows: pattern 6 takes all six entries, pattern 7 the first
// three, and both rows pair them with a negative speed.
constexpr float kDown[6] = {180, 180, 180, 180, 180, 180};

std::array<PatternRow, 15> MakePatterns() {
  std::array<PatternRow, 15> p{};
  auto set = [&](int n, S slot, int per, int volleys, float pause, float speed, R rule) -> PatternRow& {
    // The returned reference points into p, so a row's options have to be set before p is
    // returned.
    return SetPattern(p, n, static_cast<int>(slot), per, volleys, pause, speed, rule);
  };
  set(1, S::bossBullet0, 1, 8, 0.5f, 6, R::None).aimed = true;
  set(2, S::bossBullet, W::fireCount, 6, 0.3f, 3, R::Ring).stopsHover = true;  // angles × k + 30
  ListAngles(set(3, S::bossBullet, W::fireLine, 10, 0.2f, 5, R::Listed), W::bulletZRotate, 3, W::bulletpos);
  {
    PatternRow& s = ListAngles(set(4, S::bossBullet, 4, 90, 0.02f, 6, R::Listed), W::Weapon_4_Rotate, 4);
    s.spin = 1;
    s.stopsHover = true;
  }
  ListAngles(set(5, S::bossBullet2, W::weapon_5_fireCount, 1, 2.0f, 2, R::Listed), W::bullet2ZRotate, 5, W::bullet2pos);
  {
    // The pause is 1 s, the hover resumes, then 2 s more.
    PatternRow& s = ListAngles(set(6, S::bossBullet3, W::Weapon_6_fireLine, 1, 1.0f, -2, R::Listed), kDown, 6);
    s.missile = true;
    s.stopsHover = true;
    s.hoverBackAfter = 2.0;
  }
  ListAngles(set(7, S::bossBullet4, W::Weapon_7_fireLine, 5, 0.4f, -6, R::Listed), kDown, 3, W::Weapon_7_bulletpos);
  ListAngles(set(8, S::bossBullet, W::Weapon_8_fireLine, 8, 0.2f, 5, R::Listed), W::Weapon_8_bulletZRotate, 6,
       W::Weapon_8_bulletpos)
      .stopsHover = true;
  // Index 8 is pattern 9. Only its number is set; the other members keep their defaults.
  p[8].number = kLaserPattern;  // the laser: its own steps
  ListAngles(set(10, S::bossBullet10, 7, 5, 0.3f, 3, R::Listed), W::bulletZRotate_10, 7).aimed = true;
  {
    // Five sweeps of 22: −50 .. 50 and back, the pause after each shot and once more after a sweep.
    PatternRow& s = ListAngles(set(11, S::bossBullet11, 1, 5 * kSweepLength, 0.1f, 5, R::Sweep), W::bulletZRotate_11, 11);
    // With this rest the pauses add up to 110 × 0.1 s + 5 × 0.1 s = 11.5 s.
    s.sweepRest = s.pause;
  }
  set(12, S::bossBullet12, 1, 400, 0.01f, 3, R::Spiral).stopsHover = true;
  set(13, S::bossBullet13, 2, 5 * kSideWaveLength, 0.02f, 4, R::SideWave).stopsHover = true;
  // This row and the next list fewer angles than bullets per volley (4 for 20, 6 for 12), unlike
  // pattern 10 with one angle for each of its 7 bullets.
  ListAngles(set(14, S::bossBullet14, 20, 8, 0.5f, 6, R::Fans), W::Weapon_14_Rotate, 4);
  ListAngles(set(15, S::bossBullet15, 12, 8, 0.04f, 3, R::Hexagon), W::Weapon_15_Rotate, 6).stopsHover = true;
  return p;
}

Boss* CurrentBoss() {
  BossSpawnController* spawner = BossSpawnController::Ins();
  return spawner ? spawner->boss.Get() : nullptr;
}

}  // namespace

const std::array<PatternRow, 15>& BossPatterns() {
  static const std::array<PatternRow, 15> patterns = MakePatterns();
  return patterns;
}

void BossWeapons::Awake() { runs_.reserve(16); }

void BossWeapons::OnDisable() {
  VolleyWeapon::OnDisable();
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
  // The values are stored before this test, so a call on an inactive object keeps them but starts
  // no loop; activate the object first.
  if (looping_ || !gameObject()->activeInHierarchy()) return;
  looping_ = true;
  StartRoutine("FireLoop", FireLoop());
}

engine::Routine BossWeapons::FireLoop() {
  co_await engine::Wait::NextFrame();
  while (true) {
    co_await engine::Wait::Seconds(static_cast<double>(ShootRate));
    // Tested after the wait, so an empty list costs one wait per round instead of spinning without
    // a pause.
    if (usingWeaponData.empty()) continue;
    const int pick = engine::Random::Range(0, static_cast<int>(usingWeaponData.size()));
    // Counts the draw, before Fire looks at the type; direct calls of Fire are not counted.
    ++started_;
    Fire(usingWeaponData[static_cast<std::size_t>(pick)]);
  }
}

void BossWeapons::Fire(const BossWeaponData& entry) {
  // Type 1006 gives 6, which is index 5 of the table; 0 stands for a type without a pattern.
  const int n = PatternNumber(static_cast<int>(entry.weaponType));
  if (n == 0 || !gameObject()->activeInHierarchy()) return;
  StartPattern(BossPatterns(), n, entry.damage);
}

void BossWeapons::SetHover(bool on) {
  if (Boss* boss = CurrentBoss()) {
    if (on) {
      boss->ContinueMove();
    } else {
      boss->StopMove();
    }
  }
}

void BossWeapons::ArmLaser(engine::GameObject& laser) {
  // A fixed value: the damage of the weapon entry plays no part in the laser's pieces.
  for (BossBaseBullet* piece : laser.GetComponentsInChildren<BossBaseBullet>(true)) piece->damage = 999;
}

bool BossWeapons::CanFire(const PatternRow& pattern) {
  // FireBullet uses the pool without testing it again, so this must hold before a bullet is fired.
  return TevraUtility::BulletPool::Ins() && !bullets[static_cast<std::size_t>(pattern.slot)].empty();
}

void BossWeapons::FireBullet(const PatternRow& pattern, int k, engine::Vector3 at, float rotation, int damage,
                             float speed) {
  const std::string& path = bullets[static_cast<std::size_t>(pattern.slot)];
  engine::GameObject* go =
      TevraUtility::BulletPool::Ins()->Spawn(path, at, engine::Quaternion::Euler(0.0f, 0.0f, rotation));
  auto* bullet = go ? go->GetComponent<BossBaseBullet>() : nullptr;
  if (!bullet) return;
  // Reached only when the spawned copy carries a BossBaseBullet; a failed spawn leaves the count
  // as it was.
  ++fired_;
  Arm<BossBullet_3>(*bullet, pattern, k, damage, speed);
}

}  // namespace Game
