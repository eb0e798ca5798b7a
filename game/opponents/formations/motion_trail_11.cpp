/*
 * Runs two scouts side by side, each under its own SpawnToDown routine, which moves it by timed
 * tweens and starts a second routine for its fire. After each wait the scout is looked up again
 * through a Ref, since it can be destroyed meanwhile.
 */
#include "game/opponents/formations/motion_trail_11.hpp"

#include "engine/tween/shortcuts.hpp"

namespace Game {

void MotionTrail_11::SpawnEnemy() {
  if (!MembersAvailable()) {
    FinishMotion();
    return;
  }
  StartRoutine("SpawnToDown", SpawnToDown({2.0f, 6.0f, 0.0f}));
  StartRoutine("SpawnToDown", SpawnToDown({-2.0f, 6.0f, 0.0f}));
}

engine::Routine MotionTrail_11::SpawnToDown(engine::Vector3 start) {
  BaseEnemy* spawned = SpawnMember(start, 180.0f, transform());
  if (!spawned) co_return;
  const engine::Ref<BaseEnemy> member(spawned);
  engine::tweens::MoveY(spawned->transform(), 1.0f, 1.0f).SetEase(engine::Ease::Linear).SetTarget(spawned->gameObject());
  StartRoutine("StartShoot", StartShoot(member));
  co_await engine::Wait::Seconds(2.0);
  if (BaseEnemy* m = member.Get())
    engine::tweens::MoveY(m->transform(), 3.0f, 5.0f).SetEase(engine::Ease::Linear).SetTarget(m->gameObject());
  co_await engine::Wait::Seconds(8.0);
  // Both scouts fire under this one routine name, and both come here at 2 + 8 = 10 s, before the
  // shot that would follow at 13 s.
  StopRoutine("StartShoot");
  if (BaseEnemy* m = member.Get()) {
    m->transform()->SetEulerAngles({0.0f, 0.0f, 0.0f});
    const engine::Ref<engine::GameObject> go(m->gameObject());
    engine::tweens::MoveY(m->transform(), 10.0f, 2.0f)
        .SetEase(engine::Ease::Linear)
        .SetTarget(m->gameObject())
        .OnComplete([go] {
          if (engine::GameObject* live = go.Get()) engine::Destroy(live);
        });
  }
}

engine::Routine MotionTrail_11::StartShoot(engine::Ref<BaseEnemy> member) {
  // One second is the length of the drop, so the first shot falls as the scout reaches y = 1.
  co_await engine::Wait::Seconds(1.0);
  while (BaseEnemy* m = member.Get()) {
    if (!ArmMember(m)) co_return;
    co_await engine::Wait::Seconds(4.0);
  }
}

}  // namespace Game
