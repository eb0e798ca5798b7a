#include "game/battle/weapons/main_weapons.hpp"

#include "game/battle/bullets/base_bullet.hpp"
#include "game/battle/bullets/player_bullets.hpp"

namespace Game {

namespace {
using V = engine::Vector2;
constexpr V kCentre{0.0f, 0.0f};

// Step k of an index sweep of 2·count steps: 0, 1 … count, then count − 1 … 1.
int Sweep(int k, int count) { return k <= count ? k : 2 * count - k; }
}  // namespace

// ---- MainWeapon ----

void MainWeapon::Shoot() {
  if (NeedsActive() && !gameObject()->activeInHierarchy()) return;
  RestartLoop(Loop());
}

void MainWeapon::ShellBuffUpRate(GameClient::ClientEvent&, const GameClient::EventArgs& args) {
  ApplyShellBuff(args, ArmorBuffType::MainWeaponShootRateUp);
}

BaseBullet* MainWeapon::Fire(int t, V offset, float angle) {
  const BulletSlot* slot = BulletAt(t);
  return slot ? SpawnBullet(*slot, t, offset, angle) : nullptr;
}

BaseBullet* MainWeapon::FireUsing(V offset, float angle) {
  if (usingBullet.empty()) {
    LogOnce(Level - 1, "no bullet template for level " + std::to_string(Level));
    return nullptr;
  }
  return SpawnBullet(usingBullet, Level - 1, offset, angle);
}

engine::Routine DirectMainWeapon::Loop() {
  for (;;) {
    Volley();
    co_await engine::Wait::Seconds(CurrentInterval());
  }
}

engine::Routine ByLevelMainWeapon::Loop() {
  for (;;) {
    co_await ShootByLevel();
    co_await engine::Wait::Seconds(CurrentInterval());
  }
}

engine::Routine ByLevelMainWeapon::ShootByLevel() {
  Volley();
  co_await engine::Wait::NextFrame();
}

void ByLevelMainWeapon::OnDisable() {
  // Deactivation stopped every routine: no wave or ring runs any more.
  IsWave1Shoot = IsWave2Shoot = isCircle = false;
}

void ByLevelMainWeapon::Normal(int n, int t, const std::vector<V>& offsets, const float* angles) {
  for (int i = 0; i < n && i < static_cast<int>(offsets.size()); ++i)
    Fire(t, offsets[static_cast<std::size_t>(i)], angles ? angles[i] : 0.0f);
}

void ByLevelMainWeapon::Rotate(int n, int t, const std::vector<float>& angles) {
  for (int i = 0; i < n && i < static_cast<int>(angles.size()); ++i) Fire(t, kCentre, angles[static_cast<std::size_t>(i)]);
}

// ---- 2001 ----

MainWeapon_2001::MainWeapon_2001() {
  startPosDic[1] = {{-0.1f, 0.1f}, {0.1f, 0.1f}};
  startPosDic[2] = {{-0.15f, 0.1f}, {0.0f, 0.25f}, {0.15f, 0.1f}};
  startPosDic[3] = {{-0.3f, 0.2f}, {-0.1f, 0.3f}, {0.1f, 0.3f}, {0.3f, 0.2f}};
  startPosDic[4] = {{-0.5f, 0.2f}, {-0.2f, 0.3f}, {0.0f, 0.25f}, {0.2f, 0.3f}, {0.5f, 0.2f}};
  startPosDic[5] = {{-0.6f, 0.2f}, {-0.4f, 0.5f}, {-0.2f, 0.8f}, {0.0f, 1.0f}, {0.2f, 0.8f}, {0.4f, 0.5f}, {0.6f, 0.2f}};
}

void MainWeapon_2001::Volley() {
  auto it = startPosDic.find(Level);
  if (it == startPosDic.end()) return;
  for (std::size_t i = 0; i < it->second.size(); ++i)
    FireUsing(it->second[i], Level == 5 ? ZRotation[i] : 0.0f);
}

// ---- 2002 ----

MainWeapon_2002::MainWeapon_2002() {
  startPosEuler[1] = {-2, 2};
  startPosEuler[2] = {-2.5f, 0, 2.5f};
  startPosEuler[3] = {-4.5f, -1.5f, 1.5f, 4.5f};
  startPosEuler[4] = {-6, -3, 0, 3, 6};
  startPosEuler[5] = {-10.5f, -7, -3.5f, 0, 3.5f, 7, 10.5f};
}

void MainWeapon_2002::Volley() {
  auto it = startPosEuler.find(Level);
  if (it == startPosEuler.end()) return;
  for (float angle : it->second) FireUsing(kCentre, angle);
}

// ---- 2003 ----

void MainWeapon_2003::Awake() {
  MainWeapon::Awake();
  if (engine::SceneManager::GetActiveScene().name() == "Main") transform()->SetLocalScale({100.0f, 100.0f, 0.0f});
}

void MainWeapon_2003::Shoot() {
  if (!gameObject()->activeInHierarchy()) return;
  // StopShoot hid the beam: show the current level's again at once, even at the same level.
  lastLevel = 0;
  RestartLoop(Loop());
}

void MainWeapon_2003::StopShoot() {
  StopLoop();
  for (const BulletSlot& slot : baseBullets)
    if (BaseBullet* beam = slot.bullet.Get()) beam->gameObject()->SetActive(false);
  if (BaseBullet* beam = usingBullet.bullet.Get()) beam->gameObject()->SetActive(false);
}

void MainWeapon_2003::ShellBuffUpRate(GameClient::ClientEvent& sender, const GameClient::EventArgs& args) {
  lastLevel = 0;
  MainWeapon::ShellBuffUpRate(sender, args);
}

void MainWeapon_2003::Refresh() {
  for (std::size_t i = 0; i < baseBullets.size(); ++i) {
    BaseBullet* beam = baseBullets[i].bullet.Get();
    if (!beam) {
      if (static_cast<int>(i) + 1 == Level) LogOnce(static_cast<int>(i), "beam " + std::to_string(i) + " is missing");
      continue;
    }
    if (static_cast<int>(i) + 1 != Level) {
      beam->gameObject()->SetActive(false);
      continue;
    }
    auto* laser = dynamic_cast<Laser*>(beam);
    if (!laser) {
      LogOnce(static_cast<int>(i), "beam " + std::to_string(i) + " is not a Laser");
      continue;
    }
    usingBullet = baseBullets[i];
    laser->gameObject()->SetActive(true);
    laser->Power = static_cast<float>(damageNow);
    laser->damageRate = CurrentInterval();
  }
  lastLevel = Level;
}

engine::Routine MainWeapon_2003::Loop() {
  for (;;) {
    if (lastLevel != Level) Refresh();
    co_await engine::Wait::Seconds(CurrentInterval());
  }
}

// ---- 2004 ----

void MainWeapon_2004::Volley() {
  const auto& P = startPosDic;
  const auto& Z = ZRotation;
  switch (Level) {
    case 1:
      Fire(0, P[0]);
      Fire(0, P[1]);
      break;
    case 2:
      Fire(1, kCentre);
      Fire(0, P[0], Z[0]);
      Fire(0, P[1], Z[1]);
      break;
    case 3:
      Fire(2, P[0]);
      Fire(2, P[1]);
      Fire(1, P[2], Z[0]);
      Fire(1, P[3], Z[1]);
      break;
    case 4:
    case 5:
      Fire(4, kCentre);
      Fire(3, P[0]);
      Fire(3, P[1]);
      Fire(2, P[2], Z[0]);
      Fire(2, P[3], Z[1]);
      if (Level == 5) {
        Fire(2, P[4], Z[2]);
        Fire(2, P[5], Z[3]);
      }
      break;
    default:
      break;
  }
}

// ---- 2005 ----

void MainWeapon_2005::Volley() {
  switch (Level) {
    case 1:
      Normal(2, 0, startPosDic);
      break;
    case 2:
      Normal(2, 1, startPosDic);
      Rotate(2, 0, ZRotation);
      break;
    case 3:
      Normal(4, 1, startPosDic);
      Rotate(2, 0, ZRotation);
      break;
    case 4:
      Normal(4, 1, startPosDic);
      StartRoutine("WaveShoot", WaveShoot(7));
      break;
    case 5:
      Normal(4, 1, startPosDic);
      StartRoutine("WaveShootII", WaveShootII(7));
      StartRoutine("CircleShoot", CircleShoot());
      break;
    default:
      break;
  }
}

engine::Routine MainWeapon_2005::WaveShoot(int count) {
  if (IsWave1Shoot) co_return;
  IsWave1Shoot = true;
  for (int i = count; i >= 1; --i) {
    Fire(3, kCentre, 4.0f * static_cast<float>(i));
    Fire(3, kCentre, -4.0f * static_cast<float>(i));
    co_await engine::Wait::Seconds(0.1);
  }
  co_await engine::Wait::Seconds(0.5);
  IsWave1Shoot = false;
}

engine::Routine MainWeapon_2005::WaveShootII(int count) {
  if (IsWave2Shoot) co_return;
  IsWave2Shoot = true;
  for (int k = 0; k < 2 * count; ++k) {
    const float i = static_cast<float>(Sweep(k, count));
    Fire(3, kCentre, 4.0f * i);
    Fire(3, kCentre, -4.0f * i);
    co_await engine::Wait::Seconds(0.1);
  }
  IsWave2Shoot = false;
}

engine::Routine MainWeapon_2005::CircleShoot() {
  if (isCircle) co_return;
  isCircle = true;
  const int r = engine::Random::Range(0, 360);
  co_await engine::Wait::Seconds(1.0);
  for (int j = 0; j < fireCount; ++j) Fire(4, kCentre, angles * static_cast<float>(j) + 30.0f + static_cast<float>(r));
  co_await engine::Wait::Seconds(1.0);
  isCircle = false;
}

// ---- 2006 ----

void MainWeapon_2006::Volley() {
  switch (Level) {
    case 1:
      Normal(2, 0, startPosDic, ZRotation.data());
      break;
    case 2:
      Normal(3, 1, startPosDic, ZRotation.data());
      break;
    case 3:
      Fire(1, kCentre);
      StartRoutine("WaveShoot", WaveShoot(3));
      break;
    case 4:
      Normal(3, 1, startPosDic, ZRotation.data());
      StartRoutine("WaveShootII", WaveShootII(8));
      break;
    case 5:
      Normal(3, 1, startPosDic, ZRotation.data());
      StartRoutine("WaveShoot", WaveShoot(3));
      StartRoutine("WaveShootII", WaveShootII(8));
      break;
    default:
      break;
  }
}

engine::Routine MainWeapon_2006::WaveShoot(int count) {
  if (IsWave1Shoot) co_return;
  IsWave1Shoot = true;
  for (int i = 0; i < count && i < static_cast<int>(ZRotation6.size()); ++i) {
    Fire(3, kCentre, ZRotation6[static_cast<std::size_t>(i)]);
    Fire(3, kCentre, -ZRotation6[static_cast<std::size_t>(i)]);
    co_await engine::Wait::Seconds(0.02);
  }
  co_await engine::Wait::Seconds(0.5);
  IsWave1Shoot = false;
}

engine::Routine MainWeapon_2006::WaveShootII(int count) {
  if (IsWave2Shoot) co_return;
  IsWave2Shoot = true;
  for (int i = 0; i < count; ++i) {
    Fire(4, kCentre, 10.0f * static_cast<float>(i));
    Fire(4, kCentre, -10.0f * static_cast<float>(i));
    co_await engine::Wait::Seconds(0.1);
  }
  co_await engine::Wait::Seconds(0.5);
  IsWave2Shoot = false;
}

// ---- 2007 ----

engine::Routine MainWeapon_2007::ShootByLevel() {
  Volley();
  if (Level == 1) co_await engine::Wait::Seconds(0.1);
  if (Level == 2) co_await engine::Wait::Seconds(0.05);
  co_await engine::Wait::NextFrame();
}

void MainWeapon_2007::Volley() {
  switch (Level) {
    case 1:
      Normal(5, 0, startPosDic);
      break;
    case 2:
      Normal(5, 0, startPosDic);
      Rotate(2, 1, ZRotation);
      break;
    case 3:
      Normal(3, 2, startPosDic);
      Rotate(2, 1, ZRotation);
      break;
    case 4:
      Normal(3, 2, startPosDic);
      Rotate(2, 3, ZRotation);
      StartRoutine("WaveShoot", WaveShoot(10, 0));
      break;
    case 5:
      Normal(3, 2, startPosDic);
      Rotate(2, 3, ZRotation);
      StartRoutine("WaveShoot", WaveShoot(10, 0));
      StartRoutine("WaveShootII", WaveShootII(10, 4));
      break;
    default:
      break;
  }
}

void MainWeapon_2007::WavePair(int t, float angle, float to) {
  for (float sign : {1.0f, -1.0f}) {
    BaseBullet* bullet = Fire(t, kCentre, sign * angle);
    if (!bullet) continue;
    if (auto* turning = dynamic_cast<WaveIIBullet*>(bullet)) {
      turning->StartRotation(sign * to);
    } else {
      LogOnce(100 + t, "bullet template " + std::to_string(t) + " has no WaveIIBullet");
      bullet->DestroySelf();
    }
  }
}

engine::Routine MainWeapon_2007::WaveShoot(int count, int t) {
  if (IsWave1Shoot) co_return;
  IsWave1Shoot = true;
  for (int k = 0; k < 2 * count; ++k) {
    WavePair(t, 50.0f - 1.5f * static_cast<float>(Sweep(k, count)), -50.0f);
    co_await engine::Wait::Seconds(0.05);
  }
  IsWave1Shoot = false;
}

engine::Routine MainWeapon_2007::WaveShootII(int count, int t) {
  if (IsWave2Shoot) co_return;
  IsWave2Shoot = true;
  for (int k = 0; k < 2 * count; ++k) {
    WavePair(t, 80.0f - 1.5f * static_cast<float>(Sweep(k, count)), -40.0f);
    co_await engine::Wait::Seconds(0.02);
  }
  IsWave2Shoot = false;
}

// ---- 2008 ----

void MainWeapon_2008::Volley() {
  const auto& P = startPosDic;
  const auto& Z = ZRotation;
  switch (Level) {
    case 1:
      Fire(0, P[0]);
      Fire(0, P[1]);
      break;
    case 2:
      Fire(1, kCentre);
      Fire(0, P[0]);
      Fire(0, P[1]);
      break;
    case 3:
      Fire(3, P[0]);
      Fire(3, P[1]);
      Fire(2, P[2], Z[0]);
      Fire(2, P[3], Z[1]);
      break;
    case 4:
      Fire(3, kCentre);
      Fire(2, P[0]);
      Fire(2, P[1]);
      Fire(4, P[2], Z[0]);
      Fire(4, P[3], Z[1]);
      break;
    case 5:
      Fire(3, kCentre);
      Fire(2, P[0]);
      Fire(2, P[1]);
      Fire(3, P[2], Z[0]);
      Fire(3, P[3], Z[1]);
      Fire(4, P[2], -8.0f);
      Fire(4, P[3], 8.0f);
      break;
    default:
      break;
  }
}

// ---- FireSingleCircle ----

void FireSingleCircle::Awake() {
  // No shell listener: the ring has no interval to shorten.
  if (fireCount <= 0) fireCount = 36;
  angles = 360.0f / static_cast<float>(fireCount);
}

void FireSingleCircle::Shoot() {
  for (int i = 0; i < fireCount; ++i) {
    BaseBullet* bullet = SpawnBullet(usingBullet, 0, kCentre, angles * static_cast<float>(i) + 30.0f);
    if (!bullet) continue;
    if (auto* plain = dynamic_cast<Bullet*>(bullet)) {
      plain->Power = static_cast<float>(Power);
    } else {
      LogOnce(200, "ring template has no Bullet");
      bullet->DestroySelf();
    }
  }
}

}  // namespace Game
