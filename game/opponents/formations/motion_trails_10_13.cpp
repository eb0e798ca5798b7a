/*
 * Drives four formations from their SpawnEnemy, with routines for the waits and tweens for the
 * flight. Formations 10 and 13 end by their own clock and keep their flyers outside their own
 * hierarchy, so those fly on after the formation is destroyed; the members of 12 and of the side
 * formation are its children and go with it. Steps that run after a wait or a tween look their
 * member up again through a Ref, because it may be gone by then.
 */
#include "game/opponents/formations/motion_trails_10_13.hpp"

#include <algorithm>

#include "engine/tween/shortcuts.hpp"
#include "framework/util/extensions.hpp"
#include "game/opponents/formations/random_moves.hpp"

namespace Game {

using engine::Vector3;

// ---- MotionTrail_10 ----

void MotionTrail_10::SpawnEnemy() { StartRoutine("DownStone", DownStone()); }

// The public stoneCount is itself the loop counter and is used up. Each pass lowers it even when
// no enemy was made, so 40 passes of 0.2 s end the formation at 8 s; a count of zero or less ends
// it at once.
engine::Routine MotionTrail_10::DownStone() {
  while (stoneCount >= 1) {
    const float y = engine::Random::Range(0.0f, 9.0f);
    // At 135 degrees the up axis points down and to the left, so a stone made at x = 4 flies into
    // the board.
    engine::GameObject* go =
        engine::Instantiate("Enemies/Enemy_Bonus", {4.0f, y, 0.0f}, engine::Quaternion::Euler(0.0f, 0.0f, 135.0f));
    const float scale = engine::Random::Range(0.8f, 1.0f);
    // SpawnMember does not fit here, since the template is the bonus enemy and not the row's own;
    // the row only supplies the data for Init.
    if (BaseEnemy* enemy = go ? go->GetComponent<BaseEnemy>() : nullptr) {
      go->transform()->SetLocalScale(go->transform()->localScale() * scale);
      enemy->Init(enemyData);
      motionsEnemys.emplace_back(enemy);
      engine::tweens::MoveAlongUp(go->transform(), 30.0f, 5.0f);
    }
    co_await engine::Wait::Seconds(0.2);
    --stoneCount;
  }
  FinishMotion();
}

// ---- MotionTrail_12 ----

const std::vector<Vector3>& MotionTrail_12::path1() {
  static const std::vector<Vector3> path{
      {-0.5f, 6.0f, 0.0f},           {-0.5f, 4.5f, 0.0f},           {-0.5f, 3.0f, 0.0f},
      {-1.275904f, 2.665026f, 0.0f}, {-1.953375f, 2.111587f, 0.0f}, {-2.491625f, 1.312744f, 0.0f},
      {-2.698256f, 0.07851613f, 0.0f}, {-2.391318f, -1.176368f, 0.0f}, {-1.35928f, -2.268479f, 0.0f},
      {-0.03821313f, -2.952681f, 0.0f}, {1.367103f, -3.470204f, 0.0f}, {2.585542f, -4.616982f, 0.0f},
      {3.761525f, -5.615742f, 0.0f}};
  return path;
}

const std::vector<Vector3>& MotionTrail_12::path2() {
  static const std::vector<Vector3> path = [] {
    // Mirroring keeps the order and number of points, so the two flyers stay level with each
    // other.
    std::vector<Vector3> mirrored = path1();
    for (Vector3& p : mirrored) p.x = -p.x;
    return mirrored;
  }();
  return path;
}

void MotionTrail_12::SpawnEnemy() {
  // With no members EndPathMove would not start, and nothing would end the formation.
  if (!MembersAvailable()) {
    FinishMotion();
    return;
  }
  SpawnToDown(path1());
  SpawnToDown(path2());
}

void MotionTrail_12::SpawnToDown(const std::vector<Vector3>& path) {
  BaseEnemy* enemy = SpawnMember(transform()->position(), 180.0f, transform());
  if (!enemy) return;
  // EndPathMove cuts this 10 s flight at 5.5 s. Out-cubic has by then reached 1 - 0.45^3 = 0.909,
  // so about 91% of the way is flown.
  engine::tweens::PathMove(enemy->transform(), path, 10.0f, engine::PathType::CatmullRom, engine::PathMode::TopDown2D, 10)
      .SetEase(engine::Ease::OutCubic);
  const engine::Ref<BaseEnemy> member(enemy);
  StartRoutine("StartShoot", StartShoot(member));
  StartRoutine("EndPathMove", EndPathMove(member));
}

engine::Routine MotionTrail_12::StartShoot(engine::Ref<BaseEnemy> member) {
  co_await engine::Wait::Seconds(0.5);
  StartRoutine("LookAtCenter", LookAtCenter(member));
  while (BaseEnemy* enemy = member.Get()) {
    if (!ArmMember(enemy)) co_return;
    co_await engine::Wait::Seconds(0.3);
  }
}

engine::Routine MotionTrail_12::LookAtCenter(engine::Ref<BaseEnemy> member) {
  while (BaseEnemy* enemy = member.Get()) {
    PluginExtension::LookAt2D(*enemy->transform(), Vector3{0.0f, 0.0f, 0.0f});
    co_await engine::Wait::NextFrame();
  }
}

engine::Routine MotionTrail_12::EndPathMove(engine::Ref<BaseEnemy> member) {
  co_await engine::Wait::Seconds(5.5);
  StopRoutine("LookAtCenter");
  StopRoutine("StartShoot");
  // Only this routine's flyer is destroyed here; the other is a child and goes with the formation
  // in FinishMotion.
  if (BaseEnemy* enemy = member.Get())
    if (!enemy->gameObject()->IsDestroyPending()) engine::Destroy(enemy->gameObject());
  FinishMotion();
}

// ---- MotionTrail_13 ----

void TrailTrack::Start() {
  // The origin is read once, so the offsets become fixed world points and do not follow a later
  // move.
  const Vector3 origin = transform()->position();
  std::vector<Vector3> track;
  track.reserve(points.size());
  for (const Vector3& p : points) track.push_back(origin + p);
  const engine::Ref<engine::GameObject> self(gameObject());
  engine::tweens::PathMove(transform(), track, duration, engine::PathType::CatmullRom, engine::PathMode::TopDown2D, 10)
      .SetEase(engine::Ease::Linear)
      .OnComplete([self] {
        if (engine::GameObject* live = self.Get()) engine::Destroy(live);
      });
}

void MotionTrail_13::SpawnEnemy() { StartRoutine("SpawnToTrail", SpawnToTrail()); }

engine::Routine MotionTrail_13::SpawnToTrail() {
  // Ten trails 0.3 s apart end the formation at 3 s, while a track takes 7 s by default. A missing
  // template is logged on the first pass only, and the clock still runs, so the wave still ends.
  for (int i = 0; i < Count; ++i) {
    engine::GameObject* trail = engine::Templates::Contains(trailParent)
                                    ? engine::Instantiate(trailParent, transform()->position(), engine::Quaternion::Identity())
                                    : nullptr;
    if (trail) {
      SpawnMember(trail->transform()->position(), 180.0f, trail->transform());
      trail->SetActive(true);
    } else if (i == 0) {
      engine::Log::Error("MotionTrail_13: no trail template \"" + trailParent + "\"");
    }
    co_await engine::Wait::Seconds(waitTimes);
  }
  FinishMotion();
}

// ---- ETEnemyGenerate ----

void ETEnemyGenerate::SpawnEnemy() {
  int count = spawnEnemyCount;
  // Only complete pairs can be flown: three starts and two ends give two members.
  const int points = static_cast<int>(std::min(startPos.size(), endPos.size()));
  if (points < count) {
    engine::Log::Error("ETEnemyGenerate: " + gameObject()->name() + " has " + std::to_string(startPos.size()) +
                       " start and " + std::to_string(endPos.size()) + " end points for " +
                       std::to_string(spawnEnemyCount) + " enemies");
    count = points;
  }
  for (int i = 0; i < count; ++i) {
    const engine::Transform* from = startPos[static_cast<std::size_t>(i)].Get();
    const engine::Transform* to = endPos[static_cast<std::size_t>(i)].Get();
    if (!from || !to) continue;
    BaseEnemy* enemy = SpawnMember(from->position(), 180.0f, transform());
    if (!enemy) continue;
    const engine::Ref<BaseEnemy> member(enemy);
    // The tween's callback can come after the formation has ended, so the formation is held by Ref
    // as well and checked before it starts a routine.
    const engine::Ref<ETEnemyGenerate> self(this);
    engine::tweens::Move(enemy->transform(), to->position(), moveTimes).OnComplete([member, self] {
      BaseEnemy* arrived = member.Get();
      ETEnemyGenerate* formation = self.Get();
      if (!arrived || !formation || formation->finished()) return;
      arrived->gameObject()->AddComponent<UIRandomMove>();
      formation->StartRoutine("StartShoot", formation->StartShoot(member));
    });
  }
  // A side formation that made nobody has nothing to wait for.
  if (motionsEnemys.empty()) FinishMotion();
}

engine::Routine ETEnemyGenerate::StartShoot(engine::Ref<BaseEnemy> member) {
  while (BaseEnemy* enemy = member.Get()) {
    if (!ArmMember(enemy)) co_return;
    co_await engine::Wait::Seconds(ShootRate);
  }
}

}  // namespace Game
