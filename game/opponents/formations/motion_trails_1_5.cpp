/*
 * Runs formations 1 to 5, each as a set of spawn routines followed by a clocked departure. In 1, 2
 * and 3, start delays and flight times are matched so that members sent one after another arrive
 * together, and the later steps count on that moment. Formations 1 and 3 also file their members
 * under a float key, a column's x or a row's y, and send them off in rising key order.
 */
#include "game/opponents/formations/motion_trails_1_5.hpp"

#include <algorithm>
#include <cmath>

#include "engine/tween/shortcuts.hpp"
#include "framework/util/extensions.hpp"
#include "game/battle/player.hpp"
#include "game/opponents/enemies/enemy_weapons.hpp"
#include "game/opponents/spawn/enemy_spawn.hpp"

namespace Game {

namespace {

using engine::Vector3;

// The result serves as a map key that is compared exactly, so rounding keeps small float errors
// from splitting one column into two.
float Round2(float x) { return std::round(x * 100.0f) / 100.0f; }

// Hovers the member once the tween ends (a destroyed member's tween ends quietly).
template <class T>
void HoverOnArrival(T&& tween, BaseEnemy* enemy) {
  const engine::Ref<BaseEnemy> member(enemy);
  tween.OnComplete([member] { MotionTrail::AddFineHover(member.Get()); });
}

// Keeps `keys` free of duplicates and each key's members in the order they were made. Keys match
// by exact equality, so one group needs the very same value each time.
void File(std::map<float, std::vector<engine::Ref<BaseEnemy>>>& map, std::vector<float>& keys, BaseEnemy* enemy,
          float key) {
  if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
  map[key].emplace_back(enemy);
}

}  // namespace

// ---- MotionTrail_1 ----

void MotionTrail_1::SpawnEnemy() {
  // Rows stack upward from y = 1 and come in from the right and the left in turn. The 8 passed to
  // SpawnRow gives 6 members, since its loop stops at count - 2.
  for (int r = 0; r < lineCount; ++r) {
    const bool fromRight = r % 2 == 0;
    const Vector3 start{fromRight ? 3.5f : -3.5f, static_cast<float>(r + 1), 0.0f};
    StartRoutine(fromRight ? "SpawnToLeft" : "SpawnToRight", SpawnRow(start, 8, fromRight));
  }
  StartRoutine("QueqeMove", QueqeMove());
  InvokeRepeating("RandomShoot", 2.0, 5.0, [this] { RandomShoot(); });
}

engine::Routine MotionTrail_1::SpawnRow(Vector3 start, int count, bool fromRight) {
  for (int i = 1; i <= count - 2; ++i) {
    // From the right with count 8, member 1 goes to 3.5 - 0.8 x 7 = -2.1 in 0.9 s and member 6 to
    // 3.5 - 0.8 x 2 = 1.9 in 0.4 s. Member i starts at 0.1 (i - 1) s and flies 1 - 0.1 i s, so all
    // arrive at 0.9 s. The flight time reaches zero at i = 10, which limits count.
    const float offset = 0.8f * static_cast<float>(count - i);
    const float key = Round2(fromRight ? start.x - offset : start.x + offset);
    if (BaseEnemy* enemy = SpawnMember(start, 180.0f, transform())) {
      HoverOnArrival(engine::tweens::MoveX(enemy->transform(), key, 1.0f - 0.1f * static_cast<float>(i)), enemy);
      File(queqeEnemys, keys, enemy, key);
    }
    co_await engine::Wait::Seconds(0.1);
  }
}

void MotionTrail_1::RandomShoot() {
  for (int draw = 0; draw < 2; ++draw) {
    // Dead references go out before each draw, so the index falls on a member that still exists.
    // Both draws may hit the same one.
    std::erase_if(motionsEnemys, [](const engine::Ref<BaseEnemy>& m) { return !m; });
    if (motionsEnemys.empty()) return;
    const int pick = engine::Random::Range(0, static_cast<int>(motionsEnemys.size()));
    if (!ArmMember(motionsEnemys[static_cast<std::size_t>(pick)].Get())) return;
  }
}

// Sends the columns off from left to right, 0.5 s after each member and 2 s more after a column. A
// column with nobody left costs no time.
engine::Routine MotionTrail_1::QueqeMove() {
  co_await engine::Wait::Seconds(10.0);
  std::vector<float> order = keys;
  std::sort(order.begin(), order.end());
  for (float key : order) {
    bool dived = false;
    // Copied, because the loop waits between members and should not depend on the map's own list
    // meanwhile.
    const std::vector<engine::Ref<BaseEnemy>> column = queqeEnemys[key];
    for (const engine::Ref<BaseEnemy>& member : column) {
      BaseEnemy* enemy = member.Get();
      if (!enemy || enemy->gameObject()->IsDestroying()) continue;
      StopHover(enemy);
      const Player* player = Player::Ins();
      const Vector3 target = player ? player->transform()->position() : Vector3{0.0f, -4.0f, 0.0f};
      PluginExtension::LookAt2D(*enemy->transform(), target);
      // A diver leaves the list, so RandomShoot no longer draws it. Erasing the last one does not
      // itself end the formation; the next destruction event or the end of this routine does.
      std::erase_if(motionsEnemys, [&](const engine::Ref<BaseEnemy>& m) { return !m || m.Get() == enemy; });
      const Vector3 at = enemy->transform()->position();
      const engine::Ref<engine::GameObject> go(enemy->gameObject());
      engine::tweens::Move(enemy->transform(), (target - at) * 10.0f, 10.0f).OnComplete([go] {
        if (engine::GameObject* live = go.Get()) engine::Destroy(live);
      });
      dived = true;
      co_await engine::Wait::Seconds(0.5);
    }
    if (dived) co_await engine::Wait::Seconds(2.0);
  }
  FinishMotion();
}

// ---- MotionTrail_2 ----

BaseEnemy* MotionTrail_2::SpawnSliding(Vector3 at, float angle, float toX, float seconds) {
  BaseEnemy* enemy = SpawnMember(at, angle, enemyParent.Get());
  if (enemy) engine::tweens::MoveX(enemy->transform(), toX, seconds);
  return enemy;
}

void MotionTrail_2::SpawnEnemy() {
  if (!MembersAvailable()) {
    FinishMotion();
    return;
  }
  if (!enemyParent) enemyParent = engine::Ref<engine::Transform>(transform());
  // SpawnToTop and SpawnToBottom: the vertical arm.
  for (float y : {1.8f, 2.8f, 3.8f}) SpawnSliding({-4.0f, y, 0.0f}, 270.0f, 0.0f, 1.0f);
  for (float y : {0.2f, -0.8f, -1.8f}) SpawnSliding({4.0f, y, 0.0f}, 90.0f, 0.0f, 1.0f);
  StartRoutine("SpawnToLeft", SpawnArm({-4.0f, 1.0f, 0.0f}, 0.0f, 1.0f));
  StartRoutine("SpawnToRight", SpawnArm({4.0f, 1.0f, 0.0f}, 180.0f, -1.0f));
  // The slides are over at 1 s, so the spin takes over members that have reached their places in
  // the cross.
  Invoke("StartRotate", 1.0, [this] { StartRotate(); });
}

engine::Routine MotionTrail_2::SpawnArm(Vector3 start, float angle, float direction) {
  for (int i = 0; i < 3; ++i) {
    // The arm from the left ends at x = -1, -2 and -3. Starts at 0, 0.1 and 0.2 s with flights of
    // 1, 0.9 and 0.8 s all finish at 1 s, when StartRotate is due.
    const float toX = start.x + direction * static_cast<float>(3 - i);
    SpawnSliding(start, angle, toX, 1.0f - 0.1f * static_cast<float>(i));
    if (i < 2) co_await engine::Wait::Seconds(0.1);
  }
}

void MotionTrail_2::StartRotate() {
  if (engine::GameObject* centre = bulletCenter.Get()) centre->SetActive(true);
  if (EnemyWeapons* gun = enemyWeapons.Get()) {
    const EnemySpawn* spawn = EnemySpawn::Ins();
    // Without an EnemySpawn the level factor, and so the damage, is 0.
    const float damage = enemyData.controlArgs * (spawn ? spawn->levelArgs : 0.0f);
    try {
      gun->AnalyzingWeapon(WeaponText(static_cast<int>(EnemyWeaponType::Circle), damage));
    } catch (const std::invalid_argument& e) {
      engine::Log::Error(std::string("MotionTrail_2: ") + e.what());
    }
  }
  if (engine::Transform* pivot = enemyParent.Get()) engine::tweens::SpinZ(pivot, -360.0f, 4.0f);
  InvokeRepeating("EnemyShoot", 1.0, 4.0, [this] {
    if (EnemyWeapons* gun = enemyWeapons.Get()) gun->StartShoot();
  });
}

void MotionTrail_2::FinishMotion() {
  // Tested before the base call, because that call sets the flag and a later test could not tell
  // the first ending from a repeat.
  if (finished()) return;
  MotionTrail::FinishMotion();
  if (engine::GameObject* centre = bulletCenter.Get()) centre->SetActive(false);
}

// ---- MotionTrail_3 ----

void MotionTrail_3::SpawnEnemy() {
  // The four side groups stand round (0, 1): the lower left one ends at (-1, -1), (-1.6, -0.3) and
  // (-2.2, 0.4), and the others mirror it. The last group fills the line x = 0 from y = -1.25 to
  // 3.25.
  StartRoutine("SpawnToLeftDown", SpawnTo({-4, 2, 0}, 3, [](float i) { return Vector3{-1 - 0.6f * i, -1 + 0.7f * i, 0}; }));
  StartRoutine("SpawnToLeftTop", SpawnTo({-4, 0, 0}, 3, [](float i) { return Vector3{-1 - 0.6f * i, 3 - 0.7f * i, 0}; }));
  StartRoutine("SpawnToRightDown", SpawnTo({4, 2, 0}, 3, [](float i) { return Vector3{1 + 0.6f * i, -1 + 0.7f * i, 0}; }));
  StartRoutine("SpawnToRightTop", SpawnTo({4, 0, 0}, 3, [](float i) { return Vector3{1 + 0.6f * i, 3 - 0.7f * i, 0}; }));
  StartRoutine("SpawnToLine", SpawnTo({0, 5, 0}, 7, [](float i) { return Vector3{0, 4 - 0.75f * (7 - i), 0}; }));
  StartRoutine("QueqeMove", QueqeMove());
}

// `target` is taken by value because the routine calls it again after waits, when the caller's
// temporary is gone. Member i starts at 0.1 i s and flies 1 - 0.1 i s, so all arrive at 1 s; a
// count above 10 would bring the flight time to zero.
engine::Routine MotionTrail_3::SpawnTo(Vector3 start, int count, std::function<Vector3(float)> target) {
  for (int i = 0; i < count; ++i) {
    const float fi = static_cast<float>(i);
    const Vector3 to = target(fi);
    if (BaseEnemy* enemy = SpawnMember(start, 180.0f, transform())) {
      HoverOnArrival(engine::tweens::Move(enemy->transform(), to, 1.0f - 0.1f * fi), enemy);
      // Filed by target height, as the member has only just left its start. Left and right groups
      // use the same formula, so mirrored members share a key.
      ClassifyEnemys(enemy, to.y);
    }
    if (i + 1 < count) co_await engine::Wait::Seconds(0.1);
  }
}

void MotionTrail_3::ClassifyEnemys(BaseEnemy* enemy, float key) { File(queqeEnemys, keys, enemy, key); }

engine::Routine MotionTrail_3::QueqeMove() {
  // Rows leave lowest first. Six heights from the side groups and seven from the line make 13
  // keys, so a formation not ended sooner ends at 2 + 13 x 0.3 + 2 = 7.9 s.
  co_await engine::Wait::Seconds(2.0);
  std::sort(keys.begin(), keys.end());
  const std::vector<float> order = keys;
  for (float key : order) {
    const std::vector<engine::Ref<BaseEnemy>> row = queqeEnemys[key];
    for (const engine::Ref<BaseEnemy>& member : row) {
      BaseEnemy* enemy = member.Get();
      if (!enemy || enemy->gameObject()->IsDestroying()) continue;
      StopHover(enemy);
      engine::tweens::MoveY(enemy->transform(), enemy->transform()->position().y - 20.0f, 3.0f);
    }
    co_await engine::Wait::Seconds(0.3);
  }
  co_await engine::Wait::Seconds(2.0);
  FinishMotion();
}

// ---- MotionTrail_4 ----

void MotionTrail_4::SpawnEnemy() {
  // The groups start at 0, 1.8, 3.6 and 5.4 s. The last has its members out by 5.6 s, dives at 7.6
  // s and is down at 9.6 s, inside the 10 s limit.
  for (int g = 0; g < 4; ++g) {
    const bool fromLeft = g % 2 == 0;
    StartRoutine(fromLeft ? "SpawnToRightRotate" : "SpawnToLeftRotate", SpawnGroup(1.8 * g, fromLeft));
  }
  Invoke("FinishMotion", 10.0, [this] { FinishMotion(); });
}

engine::Routine MotionTrail_4::SpawnGroup(double delay, bool fromLeft) {
  if (delay > 0.0) co_await engine::Wait::Seconds(delay);
  const float side = fromLeft ? -1.0f : 1.0f;
  const Vector3 start{4.0f * side, 1.5f, 0.0f};
  const float slideTo = 2.5f * side;
  // After the slide the column stands above this pivot at offsets 0.5 to 4.1. On the left a turn
  // of about -90 degrees lays it along y = 1, from x = -2 to 1.6, and takes the angle from 270 to
  // 180.
  const Vector3 pivot{2.5f * side, 1.0f, 0.0f};
  const float rate = fromLeft ? -180.0f : 180.0f;
  const float angle = fromLeft ? 270.0f : 90.0f;
  std::vector<engine::Ref<BaseEnemy>> group;
  for (int k = 0; k < 5; ++k) {
    if (k > 0) co_await engine::Wait::Seconds(0.05);
    const Vector3 at{start.x, start.y + 0.9f * static_cast<float>(k), 0.0f};
    if (BaseEnemy* enemy = SpawnMember(at, angle, transform())) {
      engine::tweens::MoveX(enemy->transform(), slideTo, 0.5f);
      group.emplace_back(enemy);
      StartRoutine("RotateEnemy", RotateEnemy(engine::Ref<BaseEnemy>(enemy), pivot, rate));
    }
  }
  co_await engine::Wait::Seconds(2.0);
  for (const engine::Ref<BaseEnemy>& member : group)
    if (BaseEnemy* enemy = member.Get()) engine::tweens::MoveY(enemy->transform(), -10.0f, 2.0f);
}

engine::Routine MotionTrail_4::RotateEnemy(engine::Ref<BaseEnemy> member, Vector3 pivot, float rate) {
  // Waits out the 0.5 s slide, so the member is straight above the pivot when the turn starts.
  co_await engine::Wait::Seconds(0.5);
  float clock = 0.0f;
  while (BaseEnemy* enemy = member.Get()) {
    const float dt = engine::Time::deltaTime();
    RotateAround(enemy->transform(), pivot, rate * dt);
    clock += dt;
    // Tested after the turn, so the total passes 180 x 0.5 = 90 degrees by at most one frame's
    // share.
    if (clock > 0.5f) break;
    co_await engine::Wait::NextFrame();
  }
}

// ---- MotionTrail_5 ----

void MotionTrail_5::SpawnEnemy() {
  // A third band would be due at 12 s, when the formation ends, so lineCount is of use up to 2.
  for (int l = 0; l < lineCount; ++l) {
    const bool left = l % 2 == 0;
    StartRoutine(left ? "SpawnToLeft" : "SpawnToRight", SpawnBand(6.0 * l, left));
  }
  Invoke("FinishMotion", 12.0, [this] { FinishMotion(); });
}

engine::Routine MotionTrail_5::SpawnBand(double delay, bool left) {
  if (delay > 0.0) co_await engine::Wait::Seconds(delay);
  const std::vector<Vector3>& base = left ? leftOrignalPos : rightOrignalPos;
  const float angle = left ? 225.0f : 135.0f;
  std::vector<engine::Ref<BaseEnemy>> band;
  for (int a = 0; a < 7; ++a) {
    const float fa = static_cast<float>(a);
    const Vector3 step = left ? Vector3{-fa, fa, 0.0f} : Vector3{fa, fa, 0.0f};
    for (const Vector3& point : base) {
      // No parent is given, so the band flies on when the formation is destroyed. Each further
      // step lies behind the one before: at 225 degrees the flight goes right and down, while the
      // step goes left and up.
      if (BaseEnemy* enemy = SpawnMember(point + step, angle)) {
        engine::tweens::MoveAlongUp(enemy->transform(), 30.0f, 15.0f);
        band.emplace_back(enemy);
      }
    }
  }
  StartRoutine("RandomShoot", RandomShoot(std::move(band)));
}

engine::Routine MotionTrail_5::RandomShoot(std::vector<engine::Ref<BaseEnemy>> band) {
  co_await engine::Wait::Seconds(2.0);
  if (band.empty()) co_return;
  // A draw that hits a dead member is skipped and not repeated, so fewer than five shots may come.
  for (int draw = 0; draw < 5; ++draw) {
    const int pick = engine::Random::Range(0, static_cast<int>(band.size()));
    BaseEnemy* enemy = band[static_cast<std::size_t>(pick)].Get();
    if (!enemy || enemy->gameObject()->IsDestroying()) continue;
    if (!ArmMember(enemy)) co_return;
  }
}

}  // namespace Game
