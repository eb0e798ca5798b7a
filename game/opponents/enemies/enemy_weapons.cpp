#include "game/opponents/enemies/enemy_weapons.hpp"

#include <charconv>
#include <stdexcept>

#include "engine/core/random.hpp"
#include "game/opponents/enemies/enemy_bullets.hpp"
#include "game/opponents/spawn/enemy_spawn.hpp"

namespace Game {

namespace {

constexpr double kTimeSlack = 1e-9;

using S = EnemyBulletSlot;
using R = VolleyRule;
using W = EnemyWeapons;

constexpr float kSmallRotate[2] = {0, 20};

std::array<PatternRow, 15> MakePatterns() {
  std::array<PatternRow, 15> p{};
  auto set = [&](int n, S slot, int per, int volleys, float pause, float speed, R rule) -> PatternRow& {
    PatternRow& s = p[static_cast<std::size_t>(n - 1)];
    s.number = n;
    s.slot = slot;
    s.perVolley = per;
    s.volleys = volleys;
    s.pause = pause;
    s.speed = speed;
    s.rule = rule;
    return s;
  };
  set(1, S::enemyBullet0, 1, 1, 0.5f, 3, R::None).aimed = true;
  set(2, S::enemyBullet_2, W::fireCount, 8, 0.3f, 3, R::Ring);
  {
    PatternRow& s = set(3, S::enemyBullet, 3, 5, 0.2f, 2, R::Listed);
    s.rotations = W::bulletZRotate;
    s.aimed = true;
  }
  {
    PatternRow& s = set(4, S::enemyBullet10, 4, 30, 0.2f, 5, R::Listed);
    s.rotations = W::Weapon_4_Rotate;
    s.spin = 5;
  }
  {
    PatternRow& s = set(5, S::enemyBullet2, W::weapon_5_fireCount, 1, 2.0f, 2, R::Listed);
    s.rotations = W::bullet2ZRotate;
    s.offsets = W::bullet2pos;
  }
  {
    static constexpr float kDown[6] = {180, 180, 180, 180, 180, 180};
    PatternRow& s = set(6, S::enemyBullet3, W::Weapon_6_fireLine, 1, 2.0f, -2, R::Listed);
    s.rotations = kDown;
    s.missile = true;
  }
  {
    static constexpr float kDown[3] = {180, 180, 180};
    PatternRow& s = set(7, S::enemyBullet4, W::Weapon_7_fireLine, 2, 0.4f, -3, R::Listed);
    s.rotations = kDown;
    s.offsets = W::Weapon_7_bulletpos;
  }
  {
    PatternRow& s = set(8, S::enemyBullet8, W::Weapon_8_fireLine, 6, 0.5f, 4, R::Listed);
    s.rotations = W::Weapon_8_bulletZRotate;
    s.offsets = W::Weapon_8_bulletpos;
  }
  p[8].number = 9;  // the laser: its own steps
  set(10, S::enemyBullet5, 1, 5, 0.2f, 2, R::RandomOffset).aimed = true;
  {
    PatternRow& s = set(11, S::enemyBullet11, 1, 1, 0.0f, 4, R::None);
    s.aimed = true;
    s.firstAfterFrame = true;
  }
  {
    PatternRow& s = set(12, S::enemyBullet6, 3, 2, 1.0f, 3, R::Listed);
    s.rotations = W::bulletZRotate_12;
    s.aimed = true;
    s.firstAfterFrame = true;
  }
  {
    PatternRow& s = set(13, S::enemyBullet13, 2, 10, 0.15f, 3, R::Listed);
    s.rotations = kSmallRotate;
    s.aimAtPoint = true;
  }
  set(14, S::enemyBullet7, 1, 20, 0.1f, 4, R::Sweep);
  {
    PatternRow& s = set(15, S::enemyBullet9, 5, 3, 0.4f, 4, R::Listed);
    s.rotations = W::bulletZRotate_15;
    s.aimed = true;
  }
  return p;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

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

std::string WeaponText(int type, float damage) {
  char buffer[64];
  auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, damage);
  (void)ec;
  return std::to_string(type) + "," + std::string(buffer, ptr);
}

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

void EnemyWeapons::OnDisable() { runs_.clear(); }

void EnemyWeapons::StopShoot() { gameObject()->SetActive(false); }

void EnemyWeapons::Shoot() {
  if (usingWeaponData.empty() || !gameObject()->activeInHierarchy()) return;
  const int pick = engine::Random::Range(0, static_cast<int>(usingWeaponData.size()));
  const EnemyWeaponData& entry = usingWeaponData[static_cast<std::size_t>(pick)];
  const int type = static_cast<int>(entry.weaponType);
  const int n = type >= 1001 && type <= 1015 ? type - 1000 : 0;
  if (n == 0) return;
  if (!poolsResolved_) {
    EnemyBullets& owner = EnemyBullets::Get();
    for (std::size_t i = 0; i < bullets.size(); ++i) pools_[i] = owner.PoolOf(bullets[i]);
    poolsResolved_ = true;
  }
  Run run;
  run.damage = static_cast<int>(entry.damage);
  if (n == 9) {
    if (engine::GameObject* warning = larserWaring.Get()) warning->SetActive(true);
    run.phase = 0;
    Begin(run, 0.25);
    runs_.push_back(run);
    return;
  }
  run.pattern = &EnemyPatterns()[static_cast<std::size_t>(n - 1)];
  if (run.pattern->rule == VolleyRule::Ring) run.spinStart = engine::Random::Range(0, 360);
  if (run.pattern->firstAfterFrame) {
    Begin(run, -1.0);
  } else if (!Step(run)) {
    return;
  }
  runs_.push_back(run);
}

void EnemyWeapons::Begin(Run& run, double seconds) {
  run.waitStart = engine::Time::time();
  run.waitFrame = engine::Time::frameCount();
  run.waitFor = seconds;
}

bool EnemyWeapons::Ready(const Run& run) const {
  if (engine::Time::frameCount() <= run.waitFrame) return false;
  return run.waitFor < 0.0 || engine::Time::time() - run.waitStart + kTimeSlack >= run.waitFor;
}

bool EnemyWeapons::Step(Run& run) {
  const PatternRow& pattern = *run.pattern;
  if (run.sweepPause) {
    run.sweepPause = false;
    Begin(run, 0.1);
    return true;
  }
  if (run.volley >= pattern.volleys) return false;
  FireVolley(run);
  ++run.volley;
  if (pattern.rule == VolleyRule::Sweep && run.volley % 10 == 0) run.sweepPause = true;
  if (run.volley >= pattern.volleys && pattern.pause <= 0.0f) return false;
  Begin(run, pattern.pause);
  return true;
}

bool EnemyWeapons::StepLaser(Run& run) {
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
      if (engine::GameObject* laser = enemyLaser_1.Get()) {
        laser->SetActive(true);
        for (EnemyBaseBullet* piece : laser->GetComponentsInChildren<EnemyBaseBullet>(true)) piece->damage = 999;
      }
      run.phase = 2;
      Begin(run, 2.0);
      return true;
    default:
      if (engine::GameObject* laser = enemyLaser_1.Get()) laser->SetActive(false);
      return false;
  }
}

void EnemyWeapons::FireVolley(Run& run) {
  const PatternRow& pattern = *run.pattern;
  EnemyBullets& owner = EnemyBullets::Get();
  const int pool = pools_[static_cast<std::size_t>(pattern.slot)];
  const engine::Vector3 origin = transform()->position();
  for (int k = 0; k < pattern.perVolley; ++k) {
    engine::Vector3 at = origin;
    float rotation = 0.0f;
    switch (pattern.rule) {
      case VolleyRule::None: break;
      case VolleyRule::Ring: rotation = static_cast<float>(angles * k + 30 + run.spinStart); break;
      case VolleyRule::Listed:
        rotation = pattern.rotations[k] + pattern.spin * static_cast<float>(run.volley);
        if (pattern.offsets) {
          at.x += pattern.offsets[k].x;
          at.y += pattern.offsets[k].y;
        }
        break;
      case VolleyRule::RandomOffset: {
        const float x = engine::Random::Range(-0.5f, 0.5f);
        const float y = engine::Random::Range(-0.3f, 0.0f);
        at.x += x;
        at.y += y;
        break;
      }
      case VolleyRule::Sweep: {
        const int j = run.volley % 10;
        rotation = bulletZRotate_14[j < 5 ? j : 9 - j];
        break;
      }
    }
    EnemyBaseBullet* bullet = owner.Fire(pool, at, rotation);
    if (!bullet) continue;
    bullet->damage = run.damage;
    bullet->SetSpeed(pattern.scaled ? pattern.speed * bulletSpeedReduction() : pattern.speed);
    if (pattern.aimed) bullet->SetTarget();
    if (pattern.aimAtPoint) bullet->SetTarget(engine::Vector3{0.0f, -1.0f, 0.0f});
    if (pattern.missile)
      if (auto* missile = dynamic_cast<EnemyBullet_3*>(bullet)) missile->MoveBullet(bulletXPos[k], static_cast<float>(k));
  }
}

void EnemyWeapons::Update() { RunVolleys(); }

void EnemyWeapons::RunVolleys() {
  for (Run& run : runs_) {
    if (!Ready(run)) continue;
    const bool going = run.pattern ? Step(run) : StepLaser(run);
    if (!going) run.waitFor = -2.0;  // ended
  }
  std::erase_if(runs_, [](const Run& run) { return run.waitFor == -2.0; });
}

}  // namespace Game
