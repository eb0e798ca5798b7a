// The weapon rig in battle: the plane's main weapon, its level changes and "Rage", the shell
// buff, a kind the assets lack, and the weapon assets' refusals.

#include <memory>

#include "engine/physics/collider_2d.hpp"
#include "framework/util/pool.hpp"
#include "game/battle/event_manager.hpp"
#include "game/battle/weapons/main_weapons.hpp"
#include "game/battle/weapons/weapon_controller.hpp"
#include "game/battle/weapons/weapon_templates.hpp"
#include "tests/game/battle/battle_fixture.hpp"

namespace battletest {
namespace {

// Drives the main weapon controller through level changes, weapon swaps and shell events, both on
// the battle's plane and on rigs made by hand from small data rows. A level change is added to the
// current level and kept within 1 to 5; a real change sets the shot interval anew, and level 5 on
// the plane is Rage. The last test works without a battle and checks how the weapon asset list is
// read from JSON.
std::shared_ptr<PlaneData> Row(int id, float fireRate = 0.4f, int harm = 100) {
  auto data = std::make_shared<PlaneData>();
  data->Id = id;
  data->Level = 1;
  data->FireRate = fireRate;
  data->Harm = harm;
  return data;
}

class WeaponRigTest : public BattleTest {
 protected:
  void SetUp() override {
    StartBattle(1);
    UntilPlay();
  }
  static Game::MainWeaponController& MainOfPlane() {
    return *BattleTest::Plane().weaponController->mainWeaponController();
  }
  // A rig of its own, outside the plane (no animator).
  Game::MainWeaponController* Rig() {
    return engine::GameObject::Create("Rig")->AddComponent<Game::MainWeaponController>();
  }
};

TEST_F(WeaponRigTest, ThePlanesMainWeaponFiresPooledVolleysThatKillEnemies) {
  Game::Weapon* weapon = MainOfPlane().usingWeapon();
  ASSERT_NE(weapon, nullptr);
  EXPECT_NE(dynamic_cast<Game::MainWeapon_2001*>(weapon), nullptr) << "plane 1001 carries 2001";
  EXPECT_EQ(weapon->Level, 1);
  EXPECT_FLOAT_EQ(weapon->shootIntervalNow, weapon->ShootInterval);
  Frames(30);
  const auto* list = TevraUtility::BulletPool::Ins()->FindList(Game::MainBulletTemplatePath(2001, 0));
  ASSERT_NE(list, nullptr);
  EXPECT_GT(list->spawnedCount(), 0u);
  const engine::Vector3 at = BattleTest::Plane().transform()->position() + engine::Vector3{0.1f, 3.0f, 0.0f};
  Game::Enemy* enemy = AddEnemy(at);
  // The Ref tests false once the enemy is destroyed, so the wait below can go on asking without
  // touching an object that is gone.
  engine::Ref<Game::Enemy> ref(enemy);
  enemy->isInSceneView = true;
  // Layer, view flag and collider are all set by hand here, so that the plane's bullets can hit
  // this enemy.
  enemy->gameObject()->SetLayer(Game::layers::kEnemy);
  auto* collider = enemy->gameObject()->AddComponent<engine::CircleCollider2D>();
  collider->SetRadius(0.5f);
  collider->SetIsTrigger(true);
  // 300 is both the limit and the failing value: a smaller result means the enemy was killed or
  // removed before the frames ran out.
  EXPECT_LT(FramesUntil([&] { return !ref || ref->killed(); }, 300), 300);
}

TEST_F(WeaponRigTest, LevelChangesClampSkipNoOpsAndFollowRage) {
  Game::MainWeaponController& main = MainOfPlane();
  Game::Weapon* w = main.usingWeapon();
  ASSERT_NE(w, nullptr);
  // 1 + 5 = 6 is cut to 5, the top level.
  main.ChangeWeaponLevel(5);
  EXPECT_EQ(w->Level, 5);
  EXPECT_TRUE(main.isRage());
  w->shootIntervalNow = 123.0f;  // a clamped no-op recomputes nothing
  main.ChangeWeaponLevel(1);
  EXPECT_FLOAT_EQ(w->shootIntervalNow, 123.0f);
  // 5 - 1 = 4 is a real change, so Rage ends and the marker 123 gives way to 0.7 of the base
  // interval.
  main.ChangeWeaponLevel(-1);
  EXPECT_EQ(w->Level, 4);
  EXPECT_FALSE(main.isRage());
  EXPECT_FLOAT_EQ(w->shootIntervalNow, w->ShootInterval * 0.7f);
  // 4 - 10 = -6 is raised to 1, the lowest level.
  main.ChangeWeaponLevel(-10);
  EXPECT_EQ(w->Level, 1);

  // A new weapon: −1 and +1 both give level 1 with the row's interval; no animator, no Rage.
  for (int change : {-1, 1}) {
    Game::MainWeaponController* rig = Rig();
    rig->InitWeapon(Row(1004, 0.4f), change, false);
    ASSERT_NE(rig->usingWeapon(), nullptr);
    EXPECT_EQ(rig->usingWeapon()->Level, 1);
    EXPECT_FLOAT_EQ(rig->usingWeapon()->shootIntervalNow, 0.4f);
    // The same step brought Rage on the plane, but a rig without an animator takes none, and its
    // damage stays the bare Power.
    rig->ChangeWeaponLevel(5);
    EXPECT_FALSE(rig->isRage());
    EXPECT_EQ(rig->usingWeapon()->damageNow, rig->usingWeapon()->Power);
  }
}

TEST_F(WeaponRigTest, AKindTheAssetsLackLeavesNoWeaponAndNothingBreaks) {
  Game::MainWeaponController* rig = Rig();
  // A known kind comes first, so that there is a weapon for the failed change to take away.
  rig->InitWeapon(Row(1002), -1, false);
  engine::Ref<Game::Weapon> old(rig->usingWeapon());
  ASSERT_TRUE(old);
  auto stray = Row(1999);
  ASSERT_EQ(stray->WeaponType(), WeaponType::Other);
  rig->InitWeapon(stray, -1, true);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "no weapon template for kind 9999"));
  EXPECT_EQ(rig->usingWeapon(), nullptr);
  // With no weapon these four calls must do nothing, and the level reads 0 afterwards.
  rig->StartShoot();
  rig->ChangeWeaponLevel(3);
  rig->ChangeUsingWeaponDamageAndShootRate(0.1f, 0.1f);
  rig->StopShoot();
  EXPECT_EQ(rig->Level(), 0);
  // Gives the removal of the old weapon a frame to finish before the Ref is asked.
  Frame();
  EXPECT_FALSE(old) << "the old weapon is gone";
}

TEST_F(WeaponRigTest, InitAllWeaponWithRunFiresTheFirstVolleyTwiceInOneFrame) {
  auto* rig = engine::GameObject::Create("Preview")->AddComponent<Game::WeaponController>();
  // Looked up anew on each call, because the list may not exist before the first bullet is taken
  // from it.
  auto list = [] { return TevraUtility::BulletPool::Ins()->FindList(Game::MainBulletTemplatePath(2001, 0)); };
  // The battle's plane carries the same weapon kind and draws on the same list, so only the
  // difference counts. No frame passes before the check, so the plane cannot add a volley of its
  // own.
  const std::size_t before = list() ? list()->spawnedCount() : 0;
  rig->InitAllWeapon(Row(1001), nullptr, nullptr, 1, true);
  ASSERT_NE(list(), nullptr);
  EXPECT_EQ(list()->spawnedCount() - before, 4u) << "two volleys of two";
}

TEST_F(WeaponRigTest, TheShellBuffOnlyTakesTheMainWeaponsKind) {
  Game::Weapon* w = MainOfPlane().usingWeapon();
  ASSERT_NE(w, nullptr);
  auto armour = [](int id) {
    auto a = std::make_shared<ArmorData>();
    a->Id = id;
    a->BuffVal = 0.5f;
    return a;
  };
  ASSERT_EQ(armour(2002)->BuffType(), ArmorBuffType::MainWeaponShootRateUp);
  // The event's arguments are a flag and the armour row, in this order. std::any gives them back
  // only as the exact types put in.
  Game::EventManager::PlayerShellEnabled.Trigger(std::vector<std::any>{true, armour(2003)});
  EXPECT_FLOAT_EQ(w->BuffUpRate, 1.0f) << "another family's buff";
  Game::EventManager::PlayerShellEnabled.Trigger(std::vector<std::any>{true, armour(2002)});
  EXPECT_FLOAT_EQ(w->BuffUpRate, 0.5f);
  // Switching off with the other family's row still resets the rate to 1: the kind matters only
  // when a buff is switched on.
  Game::EventManager::PlayerShellEnabled.Trigger(std::vector<std::any>{false, armour(2003)});
  EXPECT_FLOAT_EQ(w->BuffUpRate, 1.0f);
  // A replaced weapon hears the event no more; the new one does.
  Game::MainWeaponController& main = MainOfPlane();
  main.InitWeapon(Row(1001), -1, false);
  // Gives the replaced weapon a frame to go before the event is sent.
  Frame();
  Game::EventManager::PlayerShellEnabled.Trigger(std::vector<std::any>{true, armour(2002)});
  EXPECT_FLOAT_EQ(main.usingWeapon()->BuffUpRate, 0.5f);
}

TEST(WeaponAssetsTest, RefusesUnknownKindsAndUnregisteredTemplatesAndTheFirstPairWins) {
  // There is no battle fixture here, so the test sets up an engine of its own.
  engine::Engine engine;
  // Has to come before Parse, which refuses paths that have no registered template.
  Game::RegisterWeaponTemplates();
  engine::RecordingLogSink log;
  const Game::WeaponAssets assets = Game::WeaponAssets::Parse(
      R"([{"weaponType": 2001, "thisTypeWeapons": "Weapons/MainWeapon_2001"},
          {"weaponType": 2001, "thisTypeWeapons": "Weapons/MainWeapon_2002"},
          {"weaponType": 1234, "thisTypeWeapons": "Weapons/MainWeapon_2003"},
          {"weaponType": 2004, "thisTypeWeapons": "Weapons/Nowhere"},
          {"weaponType": "2005"},
          7])",
      "test");
  // Both entries for 2001 stay in the list; the lookup takes the first.
  EXPECT_EQ(assets.allWeaponList.size(), 2u);
  EXPECT_EQ(assets.GetWeaponByType(WeaponType::MainWeapon2001), "Weapons/MainWeapon_2001");
  EXPECT_EQ(assets.GetWeaponByType(WeaponType::MainWeapon2004), std::nullopt);
  // One each for kind 1234, the unregistered path, the entry with a string as its kind and no
  // path, and the bare 7.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 4u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Weapons/Nowhere"));
  // Text that is not JSON at all adds a single error line, from 4 to 5.
  Game::WeaponAssets::Parse("not json", "bad");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 5u);
}

}  // namespace
}  // namespace battletest
