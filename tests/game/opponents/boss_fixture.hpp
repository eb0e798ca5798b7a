#pragma once
// The bosses' fixture: a battle of level 5 (its boss row: id 1, life 6940, patterns 1002 and
// 1006 at 31, rate 1.2) with the spawner stopped, the plane in play with its guns off and a
// life that nothing here ends, and bosses made as the arrival makes them.

#include <string>
#include <vector>

#include "game/battle/pickups/drop_manager.hpp"
#include "game/battle/weapons/weapon_controller.hpp"
#include "game/opponents/boss/boss_templates.hpp"
#include "game/opponents/boss/boss_weapons.hpp"
#include "game/opponents/spawn/boss_spawn_controller.hpp"
#include "opponents_fixture.hpp"

namespace bosstest {

using Game::Boss;
using Game::BossSpawnController;
using Game::BossWeapons;

inline int Pickups() {
  int n = 0;
  for (engine::GameObject* go : engine::SceneManager::GetActiveScene().GetRootGameObjects())
    if (go->GetComponent<Game::ItemBuff>() && !go->IsDestroyPending()) ++n;
  return n;
}

class BossTest : public opponentstest::OpponentsTest {
 protected:
  void SetUp() override {
    StartBattle(5);  // its boss row: id 1, life 6940, 1002 and 1006 at 31, rate 1.2
    Game::EnemySpawn::Ins()->StopSpawnEnemy();
    UntilPlay();
    Plane().Hp = Plane().curHp = 1e12f;
    // No plane bullets in the way: its guns start in the first poll of Play; stop them and
    // let their bullets leave.
    FramesUntil([] { return Plane().weaponController->isShooting(); }, 30);
    Plane().StopShoot();
    Frames(90);
  }
  static BossSpawnController& Spawner() { return *BossSpawnController::Ins(); }

  // A boss of `id` made as the arrival makes it, with these weapons and rate.
  Boss* MakeBoss(std::vector<BossWeaponData> weapons = {}, float rate = 0.5f, bool hard = false, float life = 1000.0f,
                 int id = 1) {
    GameClient::BossData row;
    row.id = id;
    row.life = life;
    row.shootrate = rate;
    row.isHard = hard;
    row.SetBossUseWeapons(std::move(weapons));
    engine::GameObject* go = engine::Instantiate(Game::BossTemplates::PathOf(id), {0.0f, 5.0f, 0.0f},
                                                 engine::Quaternion::Euler(0.0f, 0.0f, 180.0f));
    Boss* boss = go->GetComponent<Boss>();
    Spawner().boss = engine::Ref<Boss>(boss);
    boss->Init(row);
    return boss;
  }
  // A boss hovering at the top of the board, in view, with its gun off.
  Boss* StillBoss(bool hard = false, float life = 1000.0f) {
    Boss* boss = MakeBoss({}, 0.5f, hard, life);
    EXPECT_LT(FramesUntil([boss] { return boss->arrived(); }, 60), 60);
    Frame();
    boss->isInSceneView = true;
    return boss;
  }
};

}  // namespace bosstest
