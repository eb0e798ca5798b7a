/*
 * Reads an enemy's weapon text into a list of entries and fires a randomly picked one as a pattern
 * from a fixed table. AnalyzingWeapon fills usingWeaponData, Shoot picks an entry and starts its
 * pattern, and FireBullet takes the single bullets from the shared EnemyBullets pools. Shoot
 * resolves the pool numbers before it starts a pattern, and FireBullet depends on that.
 */
#include "game/opponents/enemies/enemy_weapons.hpp"

#include <charconv>
#include <stdexcept>

#include "engine/core/random.hpp"
#include "game/opponents/enemies/enemy_bullets.hpp"
#include "game/opponents/spawn/enemy_spawn.hpp"

namespace Game {

namespace {

using S = EnemyBulletSlot;
using R = VolleyRule;
using W = EnemyWeapons;

constexpr float kSmallRotate[2] = {0, 20};
// These go with the negative speeds of patterns 6 and 7. Speed -3 along the default direction (0,
// -1) gives (0, 3), and the turn by 180 makes it (0, -3): down the screen, with the picture turned
// round.
constexpr float kDown[6] = {180, 180, 180, 180, 180, 180};

// The arguments of set are the pattern number, slot, bullets per volley, volleys, pause, speed and
// angle rule. It returns the row by reference, so the flags chained after a call land in the table
// itself.
std::array<PatternRow, 15> MakePatterns() {
  std::array<PatternRow, 15> p{};
  auto set = [&](int n, S slot, int per, int volleys, float pause, float speed, R rule) -> PatternRow& {
    PatternRow& s = SetPattern(p, n, static_cast<int>(slot), per, volleys, pause, speed, rule);
    s.scaled = true;  // every enemy pattern's speed goes by the level's factor
    return s;
  };
  set(1, S::enemyBullet0, 1, 1, 0.5f, 3, R::None).aimed = true;
  set(2, S::enemyBullet_2, W::fireCount, 8, 0.3f, 3, R::Ring).randomStart = true;
  ListAngles(set(3, S::enemyBullet, 3, 5, 0.2f, 2, R::Listed), W::bulletZRotate, 3).aimed = true;
  ListAngles(set(4, S::enemyBullet10, 4, 30, 0.2f, 5, R::Listed), W::Weapon_4_Rotate, 4).spin = 5;
  ListAngles(set(5, S::enemyBullet2, W::weapon_5_fireCount, 1, 2.0f, 2, R::Listed), W::bullet2ZRotate, 5, W::bullet2pos);
  ListAngles(set(6, S::enemyBullet3, W::Weapon_6_fireLine, 1, 2.0f, -2, R::Listed), kDown, 6).missile = true;
  ListAngles(set(7, S::enemyBullet4, W::Weapon_7_fireLine, 2, 0.4f, -3, R::Listed), kDown, 3, W::Weapon_7_bulletpos);
  ListAngles(set(8, S::enemyBullet8, W::Weapon_8_fireLine, 6, 0.5f, 4, R::Listed), W::Weapon_8_bulletZRotate, 6,
       W::Weapon_8_bulletpos);
  p[8].number = kLaserPattern;  // the laser: its own steps
  set(10, S::enemyBullet5, 1, 5, 0.2f, 2, R::RandomOffset).aimed = true;
  {
    PatternRow& s = set(11, S::enemyBullet11, 1, 1, 0.0f, 4, R::None);
    s.aimed = true;
    s.firstAfterFrame = true;
  }
  {
    PatternRow& s = ListAngles(set(12, S::enemyBullet6, 3, 2, 1.0f, 3, R::Listed), W::bulletZRotate_12, 3);
    s.aimed = true;
    s.firstAfterFrame = true;
  }
  ListAngles(set(13, S::enemyBullet13, 2, 10, 0.15f, 3, R::Listed), kSmallRotate, 2).aimAtPoint = true;
  // Two sweeps of 10: −50 .. 50 and back, 0.1 s after each shot and 0.1 s more after a sweep.
  ListAngles(set(14, S::enemyBullet7, 1, 20, 0.1f, 4, R::Sweep), W::bulletZRotate_14, 5).sweepRest = 0.1;
  ListAngles(set(15, S::enemyBullet9, 5, 3, 0.4f, 4, R::Listed), W::bulletZRotate_15, 5).aimed = true;
  return p;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// True only if the whole trimmed text is one number, so "12x" fails, as does "1.5" read as an int.
// The plus sign is removed by hand because from_chars doesn't accept it.
template <class T>
bool ParseWhole(std::string_view text, T& out) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

const std::array<PatternRow, 15>& EnemyPatterns() {
  static const std::array<PatternRow, 15> patterns = MakePatterns();
  return patterns;
}

// Writes one entry in the form AnalyzingWeapon reads: type 3 with damage 12.5 gives "3,12.5".
// to_chars picks the shortest text that reads back as the same float.
std::string WeaponText(int type, float damage) {
  char buffer[64];
  auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, damage);
  (void)ec;
  return std::to_string(type) + "," + std::string(buffer, ptr);
}

// "1,10;3,12.5" adds two entries to those already in the list. An empty text or a closing
// semicolon leaves an entry without a comma and throws; entries read before the bad one stay in
// the list.
void EnemyWeapons::AnalyzingWeapon(std::string_view weaponDatas) {
  std::size_t start = 0;
  while (true) {
    const std::size_t end = weaponDatas.find(';', start);
    const std::string_view entry = weaponDatas.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    const std::size_t comma = entry.find(',');
    if (comma == std::string_view::npos)
      throw std::invalid_argument("weapon entry \"" + std::string(entry) + "\" has no comma");
    int type = 0;
    float damage = 0.0f;
    if (!ParseWhole(entry.substr(0, comma), type) || !ParseWhole(entry.substr(comma + 1), damage))
      throw std::invalid_argument("weapon entry \"" + std::string(entry) + "\" is not a number and a damage");
    usingWeaponData.push_back({static_cast<EnemyWeaponType>(type), damage});
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
}

float EnemyWeapons::bulletSpeedReduction() const {
  const EnemySpawn* spawn = EnemySpawn::Ins();
  return spawn ? spawn->bulletSpeedReduction : 1.0f;
}

void EnemyWeapons::Awake() { runs_.reserve(8); }

// Switches off the whole weapon object, so Shoot returns at once until it is active again.
void EnemyWeapons::StopShoot() { gameObject()->SetActive(false); }

void EnemyWeapons::Shoot() {
  if (usingWeaponData.empty() || !gameObject()->activeInHierarchy()) return;
  const int pick = engine::Random::Range(0, static_cast<int>(usingWeaponData.size()));
  const EnemyWeaponData& entry = usingWeaponData[static_cast<std::size_t>(pick)];
  const int n = PatternNumber(static_cast<int>(entry.weaponType));
  if (n == 0) return;
  // Looked up once per weapon, on its first shot, so later changes to bullets have no effect on
  // what is fired.
  if (!poolsResolved_) {
    EnemyBullets& owner = EnemyBullets::Get();
    for (std::size_t i = 0; i < bullets.size(); ++i) pools_[i] = owner.PoolOf(bullets[i]);
    poolsResolved_ = true;
  }
  // The cast drops the fraction: an entry with damage 12.5 fires with 12.
  StartPattern(EnemyPatterns(), n, static_cast<int>(entry.damage));
}

// Written straight onto the pieces, which don't pass through Fire and so are not set back to
// template values.
void EnemyWeapons::ArmLaser(engine::GameObject& laser) {
  for (EnemyBaseBullet* piece : laser.GetComponentsInChildren<EnemyBaseBullet>(true)) piece->damage = 999;
}

void EnemyWeapons::FireBullet(const PatternRow& pattern, int k, engine::Vector3 at, float rotation, int damage,
                              float speed) {
  EnemyBaseBullet* bullet = EnemyBullets::Get().Fire(pools_[static_cast<std::size_t>(pattern.slot)], at, rotation);
  if (bullet) Arm<EnemyBullet_3>(*bullet, pattern, k, damage, speed);
}

}  // namespace Game
