/*
 * Turns a weapon's Level into bullets, beams or rings. For the looping weapons, Shoot restarts one
 * routine that fires the level's volley, or refreshes the beam, and then waits CurrentInterval().
 * Volleys reach SpawnBullet through Fire, which takes a numbered template, or FireUsing, which
 * takes the current one. By-level weapons may also start waves and rings beside the loop, and bool
 * members shared with those routines keep two of a kind from overlapping. The ring weapon at the
 * end has no loop and fires once per Shoot.
 */
#include "game/battle/weapons/main_weapons.hpp"

#include <algorithm>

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
  // A refused Shoot returns before RestartLoop, so it leaves the routines as they were.
  if (NeedsActive() && !gameObject()->activeInHierarchy()) return;
  // Restarting instead of adding a loop keeps repeated Shoot calls from doubling the fire rate.
  RestartLoop(Loop());
}

void MainWeapon::ShellBuffUpRate(GameClient::ClientEvent&, const GameClient::EventArgs& args) {
  ApplyShellBuff(args, ArmorBuffType::MainWeaponShootRateUp);
}

// Returns null when the template is missing or cannot be spawned, so callers that use the bullet
// must check it.
BaseBullet* MainWeapon::Fire(int t, V offset, float angle) {
  const BulletSlot* slot = BulletAt(t);
  return slot ? SpawnBullet(*slot, t, offset, angle) : nullptr;
}

// Level − 1 serves only as the log key here; the template itself is whatever usingBullet holds.
BaseBullet* MainWeapon::FireUsing(V offset, float angle) {
  if (usingBullet.empty()) {
    LogOnce(Level - 1, "no bullet template for level " + std::to_string(Level));
    return nullptr;
  }
  return SpawnBullet(usingBullet, Level - 1, offset, angle);
}

// The interval is read anew each cycle, so a buff or level change affects the next wait, not the
// one already running.
engine::Routine DirectMainWeapon::Loop() {
  for (;;) {
    Volley();
    co_await engine::Wait::Seconds(CurrentInterval());
  }
}

// The interval starts only after ShootByLevel has finished, so its own waits lengthen the cycle.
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

// A wave cut off midway does not reach the line that clears its guard. Left true, the guard would
// make later starts of that wave return at once.
void ByLevelMainWeapon::OnDisable() {
  // Deactivation stopped every routine: no wave or ring runs any more.
  IsWave1Shoot = IsWave2Shoot = isCircle = false;
}

// n is capped by the offsets alone. When angles is given, it must hold at least as many entries as
// there are shots.
void ByLevelMainWeapon::Normal(int n, int t, const std::vector<V>& offsets, const float* angles) {
  for (int i = 0; i < n && i < static_cast<int>(offsets.size()); ++i)
    Fire(t, offsets[static_cast<std::size_t>(i)], angles ? angles[i] : 0.0f);
}

void ByLevelMainWeapon::Rotate(int n, int t, const std::vector<float>& angles) {
  for (int i = 0; i < n && i < static_cast<int>(angles.size()); ++i) Fire(t, kCentre, angles[static_cast<std::size_t>(i)]);
}

// The result tells the caller whether to go on to its waves. For example, 2005 at level 2 fires T1
// from (−0.2, 0) and (0.2, 0), then T0 from the centre at 4 and −4 degrees.
bool ByLevelMainWeapon::FireSpread(const Spread (&levels)[5], const std::vector<V>& offsets, const std::vector<float>& angles) {
  if (Level < 1 || Level > 5) return false;
  const Spread& s = levels[Level - 1];
  if (s.centre >= 0) Fire(s.centre, kCentre);
  Normal(s.normal, s.normalT, offsets, s.turned ? angles.data() : nullptr);
  Rotate(s.rotate, s.rotateT, angles);
  return true;
}

// At angle 0 both bullets leave on the same line, so the first step of a sweep from 0 fires two
// overlapping shots.
void ByLevelMainWeapon::FirePair(int t, float angle) {
  Fire(t, kCentre, angle);
  Fire(t, kCentre, -angle);
}

// guard is held by reference across the waits, so it must be a member that outlives the routine;
// step is kept by value.
template <typename Step>
engine::Routine ByLevelMainWeapon::Wave(bool& guard, int steps, double gap, double hold, Step step) {
  // The guard belongs to the wave already running, so this early exit must not clear it.
  if (guard) co_return;
  guard = true;
  for (int k = 0; k < steps; ++k) {
    step(k);
    co_await engine::Wait::Seconds(gap);
  }
  // The hold comes before the guard is cleared, so it delays the next wave of this kind and not
  // only the end of this one.
  if (hold > 0.0) co_await engine::Wait::Seconds(hold);
  guard = false;
}

// ---- 2001 ----

MainWeapon_2001::MainWeapon_2001() {
  startPosDic[1] = {{-0.1f, 0.1f}, {0.1f, 0.1f}};
  startPosDic[2] = {{-0.15f, 0.1f}, {0.0f, 0.25f}, {0.15f, 0.1f}};
  startPosDic[3] = {{-0.3f, 0.2f}, {-0.1f, 0.3f}, {0.1f, 0.3f}, {0.3f, 0.2f}};
  startPosDic[4] = {{-0.5f, 0.2f}, {-0.2f, 0.3f}, {0.0f, 0.25f}, {0.2f, 0.3f}, {0.5f, 0.2f}};
  // Seven muzzles, matching the seven entries of ZRotation that Volley reads with the same index
  // at this level.
  startPosDic[5] = {{-0.6f, 0.2f}, {-0.4f, 0.5f}, {-0.2f, 0.8f}, {0.0f, 1.0f}, {0.2f, 0.8f}, {0.4f, 0.5f}, {0.6f, 0.2f}};
}

void MainWeapon_2001::Volley() {
  auto it = startPosDic.find(Level);
  if (it == startPosDic.end()) return;
  // Only level 5 turns its shots: the leftmost by 5 degrees and the rightmost by −5, while the
  // five between fly straight.
  for (std::size_t i = 0; i < it->second.size(); ++i)
    FireUsing(it->second[i], Level == 5 ? ZRotation[i] : 0.0f);
}

// ---- 2002 ----

MainWeapon_2002::MainWeapon_2002() {
  // Angles in degrees for shots that all leave from the centre; the number of entries is the
  // number of bullets at that level.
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
  // The base call registers the shell listener; without it the beam would not receive the fire
  // rate buff.
  MainWeapon::Awake();
  if (engine::SceneManager::GetActiveScene().name() == "Main") transform()->SetLocalScale({100.0f, 100.0f, 0.0f});
}

void MainWeapon_2003::Shoot() {
  if (!gameObject()->activeInHierarchy()) return;
  // StopShoot hid the beam: show the current level's again at once, even at the same level.
  lastLevel = 0;
  // With lastLevel at 0, the first cycle finds a difference from any level of 1 or more and calls
  // Refresh.
  RestartLoop(Loop());
}

void MainWeapon_2003::StopShoot() {
  // A loop left running could show a beam again after the next level change.
  StopLoop();
  for (const BulletSlot& slot : baseBullets)
    if (BaseBullet* beam = slot.bullet.Get()) beam->gameObject()->SetActive(false);
  if (BaseBullet* beam = usingBullet.bullet.Get()) beam->gameObject()->SetActive(false);
}

void MainWeapon_2003::ShellBuffUpRate(GameClient::ClientEvent& sender, const GameClient::EventArgs& args) {
  // The beam holds a copy of the interval, made in Refresh. Forgetting the shown level makes the
  // next cycle copy it again, so a buff reaches the beam.
  lastLevel = 0;
  MainWeapon::ShellBuffUpRate(sender, args);
}

// Beam i belongs to level i + 1: at level 3, beam 2 is shown and the others are hidden.
void MainWeapon_2003::Refresh() {
  for (std::size_t i = 0; i < baseBullets.size(); ++i) {
    BaseBullet* beam = baseBullets[i].bullet.Get();
    if (!beam) {
      // Only the current level's missing beam is reported; gaps at other levels are passed over
      // silently.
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
    // Power and damage period are copies, so they stay as they are until the next Refresh.
    laser->Power = static_cast<float>(damageNow);
    laser->damageRate = CurrentInterval();
  }
  // Set even when the beam was missing or of the wrong type, so a failed level is not tried again
  // every cycle.
  lastLevel = Level;
}

engine::Routine MainWeapon_2003::Loop() {
  for (;;) {
    if (lastLevel != Level) Refresh();
    co_await engine::Wait::Seconds(CurrentInterval());
  }
}

// ---- 2004 and 2008 ----

void SixGunMainWeapon::FireGuns(std::initializer_list<GunShot> shots) {
  // Gun and turn indices are used unchecked: gun must be below 6 and turn below 4. For example,
  // {2, 3, 1} fires T2 from (0.4, 0) turned by −4 degrees, and {1, -1} fires T1 straight from the
  // centre.
  for (const GunShot& s : shots)
    Fire(s.t, s.gun < 0 ? kCentre : startPosDic[static_cast<std::size_t>(s.gun)],
         s.turn < 0 ? s.angle : ZRotation[static_cast<std::size_t>(s.turn)]);
}

void MainWeapon_2004::Volley() {
  switch (Level) {
    case 1: FireGuns({{0, 0}, {0, 1}}); break;
    case 2: FireGuns({{1, -1}, {0, 0, 0}, {0, 1, 1}}); break;
    case 3: FireGuns({{2, 0}, {2, 1}, {1, 2, 0}, {1, 3, 1}}); break;
    case 4: FireGuns({{4, -1}, {3, 0}, {3, 1}, {2, 2, 0}, {2, 3, 1}}); break;
    // Seven shots that fan outwards: the centre and guns 0 and 1 fire straight, guns 2 and 3 turn
    // by ±4 degrees, and guns 4 and 5 by ±10.
    case 5: FireGuns({{4, -1}, {3, 0}, {3, 1}, {2, 2, 0}, {2, 3, 1}, {2, 4, 2}, {2, 5, 3}}); break;
    default: break;
  }
}

// ---- 2005 ----

void MainWeapon_2005::Volley() {
  // Indexed by Level − 1. Levels 4 and 5 share one spread and differ only in the routines started
  // below.
  static constexpr Spread kLevels[5] = {{.normal = 2, .normalT = 0},
                                        {.normal = 2, .normalT = 1, .rotate = 2, .rotateT = 0},
                                        {.normal = 4, .normalT = 1, .rotate = 2, .rotateT = 0},
                                        {.normal = 4, .normalT = 1},
                                        {.normal = 4, .normalT = 1}};
  // At a level outside 1 to 5 nothing has been fired, so no wave or ring starts either.
  if (!FireSpread(kLevels, startPosDic, ZRotation)) return;
  if (Level == 4) StartRoutine("WaveShoot", WaveShoot(7));
  if (Level == 5) {
    StartRoutine("WaveShootII", WaveShootII(7));
    StartRoutine("CircleShoot", CircleShoot());
  }
}

// Pairs at ±4·count down to ±4, then a hold.
engine::Routine MainWeapon_2005::WaveShoot(int count) {
  // With count 7 the angles run 28, 24 … 4. The guard stays set for at least 7 · 0.1 + 0.5 = 1.2
  // seconds, and volleys in that time add no second wave.
  return Wave(IsWave1Shoot, count, 0.1, 0.5, [this, count](int k) { FirePair(3, 4.0f * static_cast<float>(count - k)); });
}

// Pairs swept from 0 out to ±4·count and back.
engine::Routine MainWeapon_2005::WaveShootII(int count) {
  // With count 7 there are 14 steps: 0, 4 … 28, then 24 … 4. The sweep stops short of 0 because
  // the next wave begins there.
  return Wave(IsWave2Shoot, 2 * count, 0.1, 0.0, [this, count](int k) { FirePair(3, 4.0f * static_cast<float>(Sweep(k, count))); });
}

engine::Routine MainWeapon_2005::CircleShoot() {
  if (isCircle) co_return;
  isCircle = true;
  // Drawn once per ring, so the whole ring turns by r while its spacing stays even.
  const int r = engine::Random::Range(0, 360);
  co_await engine::Wait::Seconds(1.0);
  // The defaults close the circle, 36 shots at 10 degrees; changing fireCount or angles alone
  // would leave a gap or an overlap.
  for (int j = 0; j < fireCount; ++j) Fire(4, kCentre, angles * static_cast<float>(j) + 30.0f + static_cast<float>(r));
  co_await engine::Wait::Seconds(1.0);
  isCircle = false;
}

// ---- 2006 ----

void MainWeapon_2006::Volley() {
  static constexpr Spread kLevels[5] = {{.normal = 2, .normalT = 0, .turned = true},
                                        {.normal = 3, .normalT = 1, .turned = true},
                                        {.centre = 1},
                                        {.normal = 3, .normalT = 1, .turned = true},
                                        {.normal = 3, .normalT = 1, .turned = true}};
  if (!FireSpread(kLevels, startPosDic, ZRotation)) return;
  // Level 3 runs the first wave, level 4 the second and level 5 both, which can overlap because
  // each has its own guard.
  if (Level == 3 || Level == 5) StartRoutine("WaveShoot", WaveShoot(3));
  if (Level >= 4) StartRoutine("WaveShootII", WaveShootII(8));
}

// Pairs at ±ZRotation6, then a hold.
engine::Routine MainWeapon_2006::WaveShoot(int count) {
  // The cap keeps k inside ZRotation6, whatever count is asked for.
  return Wave(IsWave1Shoot, std::min(count, static_cast<int>(ZRotation6.size())), 0.02, 0.5,
              [this](int k) { FirePair(3, ZRotation6[static_cast<std::size_t>(k)]); });
}

// Pairs at 0, ±10 … ±10·(count − 1), then a hold.
engine::Routine MainWeapon_2006::WaveShootII(int count) {
  return Wave(IsWave2Shoot, count, 0.1, 0.5, [this](int k) { FirePair(4, 10.0f * static_cast<float>(k)); });
}

// ---- 2007 ----

engine::Routine MainWeapon_2007::ShootByLevel() {
  Volley();
  // These waits add to the interval, so the two lowest levels fire more slowly than the interval
  // alone would give.
  if (Level == 1) co_await engine::Wait::Seconds(0.1);
  if (Level == 2) co_await engine::Wait::Seconds(0.05);
  co_await engine::Wait::NextFrame();
}

void MainWeapon_2007::Volley() {
  static constexpr Spread kLevels[5] = {{.normal = 5, .normalT = 0},
                                        {.normal = 5, .normalT = 0, .rotate = 2, .rotateT = 1},
                                        {.normal = 3, .normalT = 2, .rotate = 2, .rotateT = 1},
                                        {.normal = 3, .normalT = 2, .rotate = 2, .rotateT = 3},
                                        {.normal = 3, .normalT = 2, .rotate = 2, .rotateT = 3}};
  if (!FireSpread(kLevels, startPosDic, ZRotation)) return;
  if (Level >= 4) StartRoutine("WaveShoot", WaveShoot(10, 0));
  if (Level == 5) StartRoutine("WaveShootII", WaveShootII(10, 4));
}

// The sign flips both the start and the target, so the two bullets mirror each other: with 50 and
// −50, one turns from 50 to −50 and the other from −50 to 50.
void MainWeapon_2007::WavePair(int t, float angle, float to) {
  for (float sign : {1.0f, -1.0f}) {
    BaseBullet* bullet = Fire(t, kCentre, sign * angle);
    if (!bullet) continue;
    if (auto* turning = dynamic_cast<WaveIIBullet*>(bullet)) {
      turning->StartRotation(sign * to);
    } else {
      // The offset of 100 keeps this key apart from the template's own index, under which Fire may
      // already have logged.
      LogOnce(100 + t, "bullet template " + std::to_string(t) + " has no WaveIIBullet");
      bullet->DestroySelf();
    }
  }
}

// Pairs swept from ±50 in to ±(50 − 1.5·count) and back, turned to ∓50.
engine::Routine MainWeapon_2007::WaveShoot(int count, int t) {
  // With count 10 the start angle goes from 50 to 35 at k = 10 and is back at 48.5 at k = 19.
  return Wave(IsWave1Shoot, 2 * count, 0.05, 0.0,
              [this, count, t](int k) { WavePair(t, 50.0f - 1.5f * static_cast<float>(Sweep(k, count)), -50.0f); });
}

// Pairs swept from ±80 in to ±(80 − 1.5·count) and back, turned to ∓40.
engine::Routine MainWeapon_2007::WaveShootII(int count, int t) {
  return Wave(IsWave2Shoot, 2 * count, 0.02, 0.0,
              [this, count, t](int k) { WavePair(t, 80.0f - 1.5f * static_cast<float>(Sweep(k, count)), -40.0f); });
}

// ---- 2008 ----

void MainWeapon_2008::Volley() {
  switch (Level) {
    case 1: FireGuns({{0, 0}, {0, 1}}); break;
    case 2: FireGuns({{1, -1}, {0, 0}, {0, 1}}); break;
    case 3: FireGuns({{3, 0}, {3, 1}, {2, 2, 0}, {2, 3, 1}}); break;
    case 4: FireGuns({{3, -1}, {2, 0}, {2, 1}, {4, 2, 0}, {4, 3, 1}}); break;
    // Guns 2 and 3 fire twice, T3 at ±4 degrees and T4 at ∓8. The 8 is given directly, with turn
    // −1, because ZRotation has no such entry.
    case 5: FireGuns({{3, -1}, {2, 0}, {2, 1}, {3, 2, 0}, {3, 3, 1}, {4, 2, -1, -8.0f}, {4, 3, -1, 8.0f}}); break;
    default: break;
  }
}

// ---- FireSingleCircle ----

void FireSingleCircle::Awake() {
  // No shell listener: the ring has no interval to shorten.
  if (fireCount <= 0) fireCount = 36;
  // Derived from fireCount so that the ring closes, replacing any angles set before: 36 copies
  // give 10 degrees, 24 give 15.
  angles = 360.0f / static_cast<float>(fireCount);
}

void FireSingleCircle::Shoot() {
  for (int i = 0; i < fireCount; ++i) {
    BaseBullet* bullet = SpawnBullet(usingBullet, 0, kCentre, angles * static_cast<float>(i) + 30.0f);
    if (!bullet) continue;
    if (auto* plain = dynamic_cast<Bullet*>(bullet)) {
      // SpawnBullet has already written damageNow; this puts the weapon's base Power in its place.
      plain->Power = static_cast<float>(Power);
    } else {
      LogOnce(200, "ring template has no Bullet");
      bullet->DestroySelf();
    }
  }
}

}  // namespace Game
