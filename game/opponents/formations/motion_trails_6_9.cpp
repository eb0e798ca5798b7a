/*
 * Runs four enemy formations as coroutines that wait in game time between spawns, moves and shots.
 * SpawnEnemy starts the routines or timers, and volleys are drawn from motionsEnemys. The laser
 * formation adds two pair lists, tying members to their row and shields to the bearer's partner,
 * and its destroy handler keeps all three in step. Objects can vanish during a wait or tween, so
 * Refs are held across them and asked again before use.
 */
#include "game/opponents/formations/motion_trails_6_9.hpp"

#include <algorithm>

#include "engine/tween/shortcuts.hpp"
#include "game/opponents/enemies/enemy_bullets.hpp"

namespace Game {

namespace {

using engine::Vector3;

// `draws` members drawn from the list (uniform, repeats possible), each armed and firing.
void Draw(MotionTrail& formation, std::vector<engine::Ref<BaseEnemy>>& members, int draws,
          bool (MotionTrail::*arm)(BaseEnemy*)) {
  for (int d = 0; d < draws; ++d) {
    // Pruned before every draw, since a member may be gone by the next one and the pick must index
    // a live entry. Range leaves out its upper bound, so size() itself is never drawn.
    std::erase_if(members, [](const engine::Ref<BaseEnemy>& m) { return !m; });
    if (members.empty()) return;
    const int pick = engine::Random::Range(0, static_cast<int>(members.size()));
    if (!(formation.*arm)(members[static_cast<std::size_t>(pick)].Get())) return;
  }
}

}  // namespace

// ---- MotionTrail_6 ----

void MotionTrail_6_laser::SetLaserShown(bool shown) {
  for (const engine::Ref<EnemyBaseBullet>& piece : laser)
    if (EnemyBaseBullet* p = piece.Get()) p->gameObject()->SetActive(shown);
}

void MotionTrail_6::SpawnEnemy() {
  for (int l = 0; l < lineCount; ++l) StartRoutine("SpawnLaserType", SpawnLaserType(2.0 * l));
  Invoke("FinishMotion", 15.0, [this] { FinishMotion(); });
}

engine::Routine MotionTrail_6::SpawnLaserType(double delay) {
  if (delay > 0.0) co_await engine::Wait::Seconds(delay);
  // Counted before anything can fail, so a row that cannot be made still counts as out; otherwise
  // currentlineCount would fall short of lineCount and RemoveEnemyFromDestory could not end the
  // formation early.
  ++currentlineCount;
  if (laserTypes.empty()) {
    engine::Log::Error("MotionTrail_6: no row templates");
    co_return;
  }
  const std::string& path = laserTypes[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(laserTypes.size())))];
  engine::GameObject* go = engine::Instantiate(path, {0.0f, 6.0f, 0.0f}, engine::Quaternion::Identity());
  MotionTrail_6_laser* row = go ? go->GetComponent<MotionTrail_6_laser>() : nullptr;
  if (!row) {
    engine::Log::Error("MotionTrail_6: \"" + path + "\" is no laser row");
    if (go) engine::Destroy(go);
    co_return;
  }
  const engine::Ref<MotionTrail_6_laser> rowRef(row);
  std::vector<engine::Ref<engine::Transform>> points;
  for (const auto& point : row->enemyPoint)
    if (point) points.push_back(point);
  // A row without points is reported but still crosses the board; one with three or more keeps its
  // first two, because the shield choice below takes 1 - k as the other index.
  if (points.empty() || points.size() > 2) {
    engine::Log::Error("MotionTrail_6: \"" + path + "\" has " + std::to_string(points.size()) +
                       " enemy points; a row takes one or two");
    if (points.size() > 2) points.resize(2);
  }
  std::vector<BaseEnemy*> members;
  for (const auto& point : points) {
    engine::Transform* anchor = point.Get();
    BaseEnemy* enemy = SpawnMember(anchor->position(), 180.0f, anchor);
    // Pushed even when null so that members[i] keeps matching points[i]; the shield code indexes
    // both with the same k.
    members.push_back(enemy);
    if (enemy) laserEnemyies.emplace_back(engine::Ref<BaseEnemy>(enemy), rowRef);
  }
  if (members.size() > 1 && !shellObj.empty()) {
    const int k = engine::Random::Range(0, static_cast<int>(members.size()));
    BaseEnemy* shielded = members[static_cast<std::size_t>(k)];
    BaseEnemy* partner = members[static_cast<std::size_t>(1 - k)];
    if (shielded && partner) {
      engine::Transform* anchor = points[static_cast<std::size_t>(k)].Get();
      if (engine::GameObject* shell = engine::Instantiate(shellObj, anchor->position(), engine::Quaternion::Identity(), anchor)) {
        shell->SetActive(true);
        shielded->cantBeDamage = true;
        // Keyed by the partner, not the shielded member, because the partner's destruction is what
        // has to find the shell.
        enemiesShell.emplace_back(engine::Ref<BaseEnemy>(partner), engine::Ref<engine::GameObject>(shell));
      }
    }
  }
  for (const engine::Ref<EnemyBaseBullet>& piece : row->laser)
    if (EnemyBaseBullet* p = piece.Get()) p->damage = 999;
  go->SetActive(true);
  // The row is done when it has crossed the board.
  const engine::Ref<engine::GameObject> rowObject(go);
  // Clean-up hangs on the row's own tween, not on the formation's end: the row started at 8 s
  // arrives at 20 s, after the 15 s end.
  engine::tweens::MoveY(go->transform(), -20.0f, 12.0f).OnComplete([rowObject] {
    if (engine::GameObject* live = rowObject.Get()) engine::Destroy(live);
  });
}

void MotionTrail_6::RemoveEnemyFromDestory(GameClient::ClientEvent&, const GameClient::EventArgs& args) {
  if (finished() || gameObject()->IsDestroying() || args.empty()) return;
  const BaseEnemy* const* destroyed = std::any_cast<BaseEnemy*>(&args[0]);
  if (!destroyed) return;
  const BaseEnemy* enemy = *destroyed;
  std::erase_if(motionsEnemys, [&](const engine::Ref<BaseEnemy>& m) { return !m || m.Get() == enemy; });
  for (auto it = laserEnemyies.begin(); it != laserEnemyies.end();) {
    // The match is tested before the empty Ref, so the lasers go off for the member named by the
    // event, while entries whose member is already gone are just dropped.
    if (it->first.Get() == enemy) {
      if (MotionTrail_6_laser* row = it->second.Get()) row->SetLaserShown(false);
      it = laserEnemyies.erase(it);
    } else if (!it->first) {
      it = laserEnemyies.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = enemiesShell.begin(); it != enemiesShell.end();) {
    if (it->first.Get() != enemy && it->first) {
      ++it;
      continue;
    }
    if (it->first.Get() == enemy)
      if (engine::GameObject* shell = it->second.Get()) {
        shell->SetActive(false);
        // The pair does not store the shielded member, so it is found through the shell's parent:
        // shell and member were put under the same anchor.
        if (engine::Transform* anchor = shell->transform()->parent())
          for (int c = 0; c < anchor->childCount(); ++c)
            if (auto* shielded = anchor->GetChild(c)->gameObject()->GetComponent<BaseEnemy>())
              shielded->cantBeDamage = false;
      }
    it = enemiesShell.erase(it);
  }
  // An empty list alone is not the end: if all members are gone at 3 s, only 2 of 5 rows are out
  // and the formation waits for the next.
  if (currentlineCount == lineCount && motionsEnemys.empty()) FinishMotion();
}

// ---- MotionTrail_7 ----

void MotionTrail_7::SpawnEnemy() {
  if (!MembersAvailable()) {
    FinishMotion();
    return;
  }
  StartRoutine("SpawnToRight", SpawnBlock({-4.0f, 2.0f, 0.0f}, 1.0f));
  StartRoutine("SpawnToLeft", SpawnBlock({4.0f, 0.0f, 0.0f}, -1.0f));
  Invoke("StartRotateEnemy", 1.2, [this] { StartRotateEnemy(); });
}

engine::Routine MotionTrail_7::SpawnBlock(Vector3 start, float side) {
  for (int j = 0; j < 4; ++j) {
    if (j > 0) co_await engine::Wait::Seconds(0.2);
    const float fj = static_cast<float>(j);
    // With side = 1 the pairs stop at x = 2, 0.72, -0.56 and -1.84, the first going farthest. The
    // last starts at 0.6 s and slides for 0.7 s, so all slides are over at 1.3 s, before the
    // circling takes over the position at 1.7 s.
    const float toX = side * (2.0f - 1.28f * fj);
    for (const Vector3& at : {start, start + Vector3{0.0f, 0.9f, 0.0f}})
      if (BaseEnemy* enemy = SpawnMember(at, 180.0f, transform()))
        engine::tweens::MoveX(enemy->transform(), toX, 1.0f - 0.1f * fj);
  }
}

void MotionTrail_7::StartRotateEnemy() {
  const std::vector<engine::Ref<BaseEnemy>> members = motionsEnemys;
  for (const engine::Ref<BaseEnemy>& member : members)
    if (member) StartRoutine("RotateEnemy", RotateEnemy(member));
  StartRoutine("RandomShoot", RandomShoot());
}

engine::Routine MotionTrail_7::RotateEnemy(engine::Ref<BaseEnemy> member) {
  co_await engine::Wait::Seconds(0.5);
  while (BaseEnemy* enemy = member.Get()) {
    // The facing is set back to 180 degrees every frame, so a turn given by the orbit step cannot
    // add up. A frame of 0.02 s moves the member 1.8 degrees along the circle.
    enemy->transform()->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, 180.0f));
    RotateAround(enemy->transform(), {0.0f, 1.6f, 0.0f}, -90.0f * engine::Time::deltaTime());
    co_await engine::Wait::NextFrame();
  }
}

engine::Routine MotionTrail_7::RandomShoot() {
  while (true) {
    Draw(*this, motionsEnemys, 5, &MotionTrail::ArmMember);
    co_await engine::Wait::Seconds(2.0);
  }
}

// ---- MotionTrail_8 ----

void MotionTrail_8::SpawnEnemy() {
  if (!MembersAvailable()) {
    FinishMotion();
    return;
  }
  StartRoutine("SpawnToRightDown", SpawnColumn({2.0f, 6.0f, 0.0f}));
  StartRoutine("SpawnToLeftDown", SpawnColumn({-2.0f, 6.0f, 0.0f}));
  StartRoutine("RandomShoot", RandomShoot());
}

engine::Routine MotionTrail_8::SpawnColumn(Vector3 start) {
  for (int i = 0; i < lineCount; ++i) {
    if (i > 0) co_await engine::Wait::Seconds(0.4);
    if (BaseEnemy* enemy = SpawnMember(start, 180.0f, transform())) {
      const engine::Ref<BaseEnemy> member(enemy);
      // The first member goes lowest, to y = -1, and the sixth to y = 4. Hovering begins on
      // arrival so that it and the tween do not both drive the position.
      engine::tweens::MoveY(enemy->transform(), static_cast<float>(i - 1), 2.0f)
          .SetEase(engine::Ease::Linear)
          .OnComplete([member] { AddFineHover(member.Get()); });
    }
  }
}

engine::Routine MotionTrail_8::RandomShoot() {
  while (true) {
    co_await engine::Wait::Seconds(3.0);
    Draw(*this, motionsEnemys, 2, &MotionTrail::ArmMember);
  }
}

// ---- MotionTrail_9 ----

void MotionTrail_9::SpawnEnemy() { StartRoutine("DownStone", DownStone()); }

engine::Routine MotionTrail_9::DownStone() {
  for (int blink = 0; blink < 5; ++blink) {
    if (engine::GameObject* warning = larserWaring.Get()) warning->SetActive(true);
    co_await engine::Wait::Seconds(0.25);
    if (engine::GameObject* warning = larserWaring.Get()) warning->SetActive(false);
    co_await engine::Wait::Seconds(0.25);
  }
  for (int s = 0; s < 15; ++s) {
    const float x = engine::Random::Range(-2.5f, 2.5f);
    engine::GameObject* go =
        engine::Instantiate("Enemies/Enemy_Stone", {x, 7.0f, 0.0f}, engine::Quaternion::Euler(0.0f, 0.0f, 180.0f));
    if (BaseEnemy* stone = go ? go->GetComponent<BaseEnemy>() : nullptr) {
      stone->Init(enemyData);
      engine::tweens::MoveY(stone->transform(), -10.0f, 1.6f);
    }
    co_await engine::Wait::Seconds(0.3);
  }
  // The last stone is made at 6.7 s and falls for 1.6 s, so the formation ends before that fall
  // does.
  FinishMotion();
}

}  // namespace Game
