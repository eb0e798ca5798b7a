// Pickups and buffs in a battle: the drop rolls, the count the level end waits on, the coin
// award and its flight, the magnet, the weapon timer, the shared shell and magnet icon and the
// shield counter, and the shell's report to its listeners. Frames are at the headless step of 1/60 s; a 0.02 s timer step takes two.

#include <any>
#include <deque>
#include <memory>
#include <vector>

#include "battle_fixture.hpp"
#include "engine/ui/image.hpp"
#include "game/battle/bullets/player_bullets.hpp"
#include "game/battle/event_manager.hpp"
#include "game/battle/pickups/drop_manager.hpp"
#include "game/battle/pickups/player_buff_manager.hpp"
#include "game/battle/weapons/weapon_controller.hpp"
#include "game/data/plane_controller.hpp"
#include "game/opponents/enemies/base_enemy.hpp"

using battletest::BattleTest;
using Game::DropManager;
using Game::ItemBuff;
using Game::PlayerBuffManager;

namespace {

// Only roots of the active scene are looked at, so an object parented under another is not
// counted. Objects already marked for destruction stay in the list until the engine removes them,
// so they are skipped.
int CountRoots(std::string_view name) {
  int n = 0;
  for (engine::GameObject* go : engine::SceneManager::GetActiveScene().GetRootGameObjects())
    if (go->name() == name && !go->IsDestroyPending()) ++n;
  return n;
}

// Returns a copy, not a view of the scene, so callers can destroy each pickup while they loop over
// the result. The pointers are plain and dangle after that. A pickup below a parent object is not
// found, because only the root's own component is asked for.
std::vector<ItemBuff*> Pickups() {
  std::vector<ItemBuff*> found;
  for (engine::GameObject* go : engine::SceneManager::GetActiveScene().GetRootGameObjects())
    if (ItemBuff* buff = go->GetComponent<ItemBuff>(); buff && !go->IsDestroyPending()) found.push_back(buff);
  return found;
}

class PickupTest : public BattleTest {
 protected:
  void SetUp() override {
    StartBattle(1);
    UntilPlay();
    // Stopped once play has begun, so the enemies in a test are those it adds itself. Invincible
    // keeps the plane in the battle through the long frame runs below.
    Game::EnemySpawn::Ins()->stopSpawnEnemy = true;
    Gm().Invincible = true;
  }
  DropManager& Drops() { return *DropManager::Ins(); }
  PlayerBuffManager& Buffs() { return *PlayerBuffManager::Ins(); }
  // The next rolls the drop manager draws.
  void Script(std::initializer_list<int> rolls) {
    // The lambda holds its own share of the queue, so the numbers live as long as the roll
    // function does. It ignores the range it is asked for and does not check for an empty queue. A
    // script therefore needs a number for every draw: one for a kill that fails the first roll,
    // two for one that passes it, one for a boss drop.
    scripted_ = std::make_shared<std::deque<int>>(rolls);
    Drops().roll = [q = scripted_](int, int) {
      const int r = q->front();
      q->pop_front();
      return r;
    };
  }
  // Gives null when nothing was instantiated or when the root has no ItemBuff. The pickup does not
  // come from DropItem, so it is not a counted drop.
  ItemBuff* Place(const char* path, engine::Vector3 at) {
    engine::GameObject* go = engine::Instantiate(path, at, engine::Quaternion::Identity());
    return go ? go->GetComponent<ItemBuff>() : nullptr;
  }
  // Applies a pickup of the template at `path` as if the plane had touched it.
  void Apply(const char* path) {
    // The ASSERT needs a void function and leaves only Apply, not the calling test. The pickup is
    // destroyed at once after its effect, before a frame can run in which the plane might touch it
    // and collect it again.
    ItemBuff* buff = Place(path, {2.5f, 4.0f, 0.0f});
    ASSERT_NE(buff, nullptr);
    Buffs().AddBuffToPlayer(buff);
    engine::DestroyImmediate(buff->gameObject());
  }
  int WeaponLevel() { return Plane().weaponController->MainLevel(); }

  std::shared_ptr<std::deque<int>> scripted_;
};

}  // namespace

TEST_F(PickupTest, KillRollsChooseTheKindAndTheWeaponCoolDownDropsNothing) {
  struct Case {
    int first, second;
    int dropped;  // -1: nothing
  };
  // The first roll must be above 65, which gives 35 chances in 100. The second picks the kind: 100
  // is health, 98 and 99 the magnet, 63 to 97 the weapon, 62 and below coins. The weapon case
  // comes before the two coin cases, so those already run inside the cool-down.
  const Case cases[] = {{65, 100, -1},
                        {66, 100, static_cast<int>(BuffType::Up_HP)},
                        {66, 99, static_cast<int>(BuffType::Magnet)},
                        {66, 98, static_cast<int>(BuffType::Magnet)},
                        {66, 97, static_cast<int>(BuffType::Up_Weapon)},
                        {100, 1, static_cast<int>(BuffType::Add_Coin)},
                        {66, 62, static_cast<int>(BuffType::Add_Coin)}};
  Game::Enemy* enemy = AddEnemy({0, 3, 0});
  for (const Case& c : cases) {
    // Earlier pickups are cleared and the count is set back by hand, so the sizes and counts
    // checked below belong to this one kill.
    for (ItemBuff* old : Pickups()) engine::DestroyImmediate(old->gameObject());
    Drops().dropItemsCount = 0;
    Script({c.first, c.second});
    Drops().DropItem(enemy);
    const auto found = Pickups();
    if (c.dropped < 0) {
      EXPECT_TRUE(found.empty()) << c.first;
      EXPECT_EQ(Drops().dropItemsCount, 0);
      continue;
    }
    ASSERT_EQ(found.size(), 1u) << c.first << " " << c.second;
    EXPECT_EQ(static_cast<int>(found[0]->type), c.dropped) << c.second;
    EXPECT_EQ(found[0]->transform()->position(), (engine::Vector3{0, 3, 0}));
    EXPECT_EQ(Drops().dropItemsCount, 1);
  }
  // The weapon drop above started the cool-down: a weapon roll within 4 s drops nothing at
  // all, a coin roll still drops.
  for (ItemBuff* old : Pickups()) engine::DestroyImmediate(old->gameObject());
  // Two numbers per kill: 66 then 63 is a weapon roll and is swallowed by the cool-down, without
  // turning into another kind; 66 then 1 is a coin roll.
  Script({66, 63, 66, 1});
  Drops().DropItem(enemy);
  EXPECT_TRUE(Pickups().empty());
  Drops().DropItem(enemy);
  ASSERT_EQ(Pickups().size(), 1u);
  EXPECT_EQ(Pickups()[0]->type, BuffType::Add_Coin);
  // 241 frames are 4.02 s, just past the 4 s. No frame has run since the weapon drop, so the whole
  // wait has to happen here.
  Frames(241);
  EXPECT_FALSE(Drops().justDropWeapons);
  Script({66, 80});
  for (ItemBuff* old : Pickups()) engine::DestroyImmediate(old->gameObject());
  Drops().DropItem(enemy);
  ASSERT_EQ(Pickups().size(), 1u);
  EXPECT_EQ(Pickups()[0]->type, BuffType::Up_Weapon);
}

TEST_F(PickupTest, BossRollsIgnoreTheCoolDownAndLandBesideTheBoss) {
  engine::GameObject* go = engine::GameObject::Create("TestBoss");
  // Made inactive before the component is added, so the boss does not act in the scene. The drop
  // is checked against nothing but its position.
  go->SetActive(false);
  go->transform()->SetPosition({1, 2, 0});
  Game::Boss* boss = go->AddComponent<Game::Boss>();
  // Sets by hand the state in which an ordinary kill's weapon roll drops nothing. The cases 70 and
  // 1 still expect a weapon, which shows that the boss path does not look at the flag.
  Drops().justDropWeapons = true;
  // One roll per boss drop: 76 and up is health, 71 to 75 the magnet, 70 and below the weapon.
  // There is no roll that gives nothing.
  const std::pair<int, BuffType> cases[] = {{76, BuffType::Up_HP}, {75, BuffType::Magnet}, {71, BuffType::Magnet},
                                            {70, BuffType::Up_Weapon}, {1, BuffType::Up_Weapon}};
  for (const auto& [r, type] : cases) {
    for (ItemBuff* old : Pickups()) engine::DestroyImmediate(old->gameObject());
    Script({r});
    Drops().JustDropFromBoss(boss);
    ASSERT_EQ(Pickups().size(), 1u) << r;
    EXPECT_EQ(Pickups()[0]->type, type) << r;
    const engine::Vector3 at = Pickups()[0]->transform()->position();
    // The boss stands at x = 1, so the pickup may land up to 0.5 to either side, at the same
    // height.
    EXPECT_GE(at.x, 0.5f);
    EXPECT_LE(at.x, 1.5f);
    EXPECT_EQ(at.y, 2.0f);
  }
}

TEST_F(PickupTest, AboutAThirdOfManyKillsDrop) {
  Game::Enemy* enemy = AddEnemy({0, 3, 0});
  int drops = 0;
  for (int i = 0; i < 10000; ++i) {
    const int before = Drops().dropItemsCount;
    // No frame runs in this loop, so a started cool-down would never end and later weapon rolls
    // would be lost. Resetting it before each kill leaves the first roll as the only reason for no
    // drop.
    Drops().ResetWeaponDrop();
    Drops().DropItem(enemy);
    if (Drops().dropItemsCount > before) ++drops;
    if (i % 200 == 0)
      for (ItemBuff* old : Pickups()) engine::DestroyImmediate(old->gameObject());
  }
  // The real random rolls are used here. 35 in 100 gives 3500 expected drops with a standard
  // deviation of about 48, so the 200 allowed on each side is over four deviations and a chance
  // failure is very rare.
  EXPECT_GT(drops, 3300);
  EXPECT_LT(drops, 3700);
}

TEST_F(PickupTest, OnlyCountedPickupsLowerTheCountAndItNeverGoesBelowZero) {
  // A bonus group's coins were never counted.
  engine::GameObject* bonus = engine::Instantiate("Bonus/Bonus1", engine::Vector3{0, 3, 0}, engine::Quaternion::Identity());
  Script({66, 1});
  Drops().DropItem(AddEnemy({2, 3, 0}));
  ASSERT_EQ(Drops().dropItemsCount, 1);
  // Destroy takes effect later, hence the frame before the check. The count has to stay at 1:
  // lowering it for coins that were never added would let the level end while a counted pickup is
  // still falling.
  engine::Destroy(bonus);
  Frame();
  EXPECT_EQ(Drops().dropItemsCount, 1);
  // The counted one falls off the bottom.
  ASSERT_LT(FramesUntil([this] { return Drops().dropItemsCount == 0; }, 600), 600);
  EXPECT_TRUE(Pickups().empty());
  // Reports a pickup gone when none is counted. A count of -1 would make the next real drop bring
  // it to 0, as if nothing were left to wait for.
  Drops().PickupGone();
  EXPECT_EQ(Drops().dropItemsCount, 0);
}

// CoinAward needs no manager object, so no battle is started. The 4 coins for level 1 are the
// amount the coin pickup test below expects, as its battle is at level 1.
TEST(CoinAward, FollowsTheLevel) {
  const std::pair<int, int> cases[] = {{1, 4}, {10, 8}, {50, 29}, {100, 60}};
  for (const auto& [level, coins] : cases) EXPECT_EQ(PlayerBuffManager::CoinAward(level), coins) << level;
}

TEST_F(PickupTest, ACoinPickupFliesFourToSixCoinsAndPaysOnceAfterASecond) {
  const int before = Gm().coinTotalGet;
  Apply("Item/Add_Coin");
  // The number of flying coins is only for show and varies; the amount paid comes from the level.
  const int flying = CountRoots("CoinPrefab");
  EXPECT_GE(flying, 4);
  EXPECT_LE(flying, 6);
  // Time stands still at a time scale of 0.
  engine::Time::SetTimeScale(0.0f);
  // 120 frames are twice the flight time, so a flight or payment that ignored the time scale would
  // be over by now. The scale is set back to 1 afterwards, or the frames that follow would stand
  // still too.
  Frames(120);
  EXPECT_EQ(CountRoots("CoinPrefab"), flying);
  EXPECT_EQ(Gm().coinTotalGet, before);
  engine::Time::SetTimeScale(1.0f);
  // 55 frames are 0.92 s, just short of the payment. The exact frame is left open, so the next
  // line waits for the change with a limit of 30 frames.
  Frames(55);
  EXPECT_EQ(Gm().coinTotalGet, before);
  ASSERT_LT(FramesUntil([&] { return Gm().coinTotalGet != before; }, 30), 30);
  EXPECT_EQ(Gm().coinTotalGet, before + 4);
  // Another second shows that the coins do not each pay on landing and that all of them are
  // removed.
  Frames(60);
  EXPECT_EQ(Gm().coinTotalGet, before + 4);
  EXPECT_EQ(CountRoots("CoinPrefab"), 0);
}

TEST_F(PickupTest, ADiamondFliesAndPaysOneDiamondAfterASecond) {
  engine::GameObject* go = engine::Instantiate("Item/Add_Coin", engine::Vector3{2.5f, 4.0f, 0.0f}, engine::Quaternion::Identity());
  ItemBuff* buff = go->GetComponent<ItemBuff>();
  // The coin template is turned into a diamond by its type alone, which must be set before the
  // pickup is applied. The flight and payment then go on without the pickup, which is destroyed
  // right after.
  buff->type = BuffType::Diamond;
  buff->ChangeToCoin();
  EXPECT_EQ(buff->type, BuffType::Diamond);  // coins and diamonds stay what they are
  const int before = Gm().diamond;
  Buffs().AddBuffToPlayer(buff);
  engine::DestroyImmediate(go);
  EXPECT_EQ(CountRoots("DiamondPrefab"), 1);
  Frames(55);
  EXPECT_EQ(Gm().diamond, before);
  Frames(10);
  EXPECT_EQ(Gm().diamond, before + 1);
  EXPECT_EQ(CountRoots("DiamondPrefab"), 0);
}

TEST_F(PickupTest, TheMagnetDrawsPickupsOnTheBoardInAndTheyAreCollected) {
  const engine::Vector3 plane = Plane().transform()->position();
  Script({66, 80});
  Drops().DropItem(AddEnemy({plane.x, plane.y + 6.0f, 0}));
  ItemBuff* pickup = Pickups().at(0);
  // The reference turns false once the pickup is destroyed, while the plain pointer would dangle.
  // It is what the wait for the collection tests.
  engine::Ref<ItemBuff> ref(pickup);
  Buffs().EnableMagnet();
  EXPECT_TRUE(Gm().startCollectAllCoin);
  const float start = (pickup->transform()->position() - plane).Magnitude();
  // 15 frames are 0.25 s, in which the magnet alone covers 2 units. The pickup is straight above
  // the plane, so its fall can add up to 0.375 more; the check accepts that range with 0.05 to
  // spare.
  Frames(15);
  ASSERT_TRUE(ref);
  const float after = (ref->transform()->position() - Plane().transform()->position()).Magnitude();
  // 8 units a second towards the plane, against a fall of 1.5 units a second.
  EXPECT_NEAR(start - after, 0.25f * (8.0f + 1.5f / 2), 0.25f * 1.5f / 2 + 0.05f);
  ASSERT_LT(FramesUntil([&] { return !ref; }, 120), 120);
  EXPECT_EQ(Drops().dropItemsCount, 0);
  // A weapon pickup was scripted so that the level shows the outcome: it rises from 1 to 2 only if
  // the plane really got the pickup, not if it merely vanished.
  EXPECT_EQ(Buffs().currentLevel, 2);
}

TEST_F(PickupTest, TheTopWeaponLevelLasts151StepsAndAnotherPickupRefillsIt) {
  // Adds 3 levels to the starting 1, which leaves the next pickup to make the step to the timed
  // top level.
  Buffs().UpdateWeapon(3);
  ASSERT_EQ(WeaponLevel(), 4);
  Apply("Item/Up_Weapon");
  EXPECT_EQ(WeaponLevel(), 5);
  EXPECT_TRUE(Buffs().isBulletActived);
  EXPECT_TRUE(Buffs().bulletBuffObj->activeSelf());
  // 151 timer steps of two frames each are 302 frames. After 150 frames 75 steps are used and
  // about half the bar is left; after 301 the level still holds, and frame 302 ends it.
  Frames(150);
  EXPECT_NEAR(Buffs().bulletRemainTimer->fillAmount(), 0.5f, 0.02f);
  Frames(151);
  EXPECT_EQ(WeaponLevel(), 5);
  Frame();
  EXPECT_EQ(WeaponLevel(), 4);
  EXPECT_EQ(Buffs().currentLevel, 4);
  EXPECT_FALSE(Buffs().bulletBuffObj->activeSelf());

  // A second gain at the top refills the timer.
  Apply("Item/Up_Weapon");
  // 200 frames use 100 of the 151 steps. The second pickup leaves the level at 5 but starts the
  // steps afresh, so 300 frames later, 500 after the first pickup, the top level still holds.
  Frames(200);
  Apply("Item/Up_Weapon");
  EXPECT_EQ(Buffs().currentLevel, 5);
  Frames(300);
  EXPECT_EQ(WeaponLevel(), 5);
  Frames(4);
  EXPECT_EQ(WeaponLevel(), 4);
}

TEST_F(PickupTest, RevivalGivenClampsToTheTopAndStartsTheTimer) {
  ASSERT_EQ(Buffs().currentLevel, 1);
  Buffs().RevivalGiven();
  EXPECT_EQ(Buffs().currentLevel, 5);
  EXPECT_EQ(WeaponLevel(), 5);
  EXPECT_TRUE(Buffs().isBulletActived);
}

TEST_F(PickupTest, ShellAndMagnetShareTheIconAndTheFirstToEndHidesIt) {
  Game::ShellController& shell = *Game::ShellController::Ins();
  EXPECT_EQ(shell.modelsMade(), 1);  // at the end of the fly-in
  // The fly-in has already made the shell model. Enabling the shell again must reuse it, which
  // modelsMade shows by staying at 1.
  Buffs().EnableShell();
  Buffs().EnableMagnet();
  EXPECT_EQ(shell.modelsMade(), 1);
  ASSERT_TRUE(shell.shell);
  EXPECT_TRUE(shell.shell->activeSelf());
  EXPECT_EQ(shell.shell->CompareTag("Shell"), true);
  EXPECT_NE(shell.shell->GetComponent<_Scripts::PlayScene::Weapons::Armor::ArmorBullet>(), nullptr);
  EXPECT_TRUE(Buffs().shellBuffObj->activeSelf());
  // The magnet lasts 802 frames, or 401 timer steps, and the shell 1000 frames, or 500 steps. Both
  // were started in the same frame, so the magnet ends first and takes the icon with it while the
  // shell runs on for 198 frames.
  Frames(801);
  EXPECT_TRUE(Game::MagnetController::Ins()->isOn());
  Frame();
  EXPECT_FALSE(Game::MagnetController::Ins()->isOn());
  EXPECT_FALSE(Gm().startCollectAllCoin);
  EXPECT_FALSE(Buffs().shellBuffObj->activeSelf());
  EXPECT_TRUE(shell.isOn());
  Frames(197);
  EXPECT_TRUE(shell.isOn());
  Frame();
  EXPECT_FALSE(shell.isOn());
  EXPECT_FALSE(shell.shell->activeSelf());
  // At its end the model was only made inactive, so this switches the same object on again.
  Buffs().EnableShell();
  EXPECT_EQ(shell.modelsMade(), 1);
  EXPECT_TRUE(shell.shell->activeSelf());
}

TEST_F(PickupTest, InOverWeaponAndShellPickupsDoNothingWhileAMagnetStillWorks) {
  // The shell is still on from the fly-in and has to be off before the state changes, or the
  // checks below could not tell a refused shell from the old one.
  Game::ShellController::Ins()->DisableShell();
  Gm().gameState = GameState::Over;
  Apply("Item/Up_Weapon");
  Buffs().EnableShell();
  Apply("Item/Magnet");
  EXPECT_EQ(Buffs().currentLevel, 1);
  EXPECT_FALSE(Buffs().isShellActived);
  EXPECT_FALSE(Game::ShellController::Ins()->isOn());
  EXPECT_TRUE(Game::MagnetController::Ins()->isOn());
}

TEST_F(PickupTest, TheShieldCounterCountsDownAndHides) {
  Plane().AddDefenceAttackTimes(2);
  Game::ShieldDefenseController* counter = Game::ShieldDefenseController::Ins();
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->transform()->parent(), Plane().transform());
  EXPECT_EQ(counter->transform()->localPosition(), (engine::Vector3{0.3f, 0.5f, 0.0f}));
  EXPECT_EQ(counter->shownText(), "x2");
  // Each crash uses up one defence. At zero the text is empty, not "x0".
  Plane().BeCrushByEnemy(10.0f, false);
  EXPECT_EQ(counter->shownText(), "x1");
  Plane().BeCrushByEnemy(10.0f, false);
  EXPECT_EQ(counter->shownText(), "");
}

TEST_F(PickupTest, AListWithoutTheKindDropsNothingAndLogsOnce) {
  Drops().buffItemList.clear();
  // Both second rolls, 1 and 2, ask for coins, so the same kind is missing twice but logged once.
  // The count must stay at 0, or the level end would wait for a pickup that does not exist.
  Script({66, 1, 66, 2});
  Game::Enemy* enemy = AddEnemy();
  Drops().DropItem(enemy);
  Drops().DropItem(enemy);
  EXPECT_TRUE(Pickups().empty());
  EXPECT_EQ(Drops().dropItemsCount, 0);
  int logged = 0;
  for (const std::string& line : log_.Messages(engine::LogLevel::Error))
    if (line.find("no pickup of kind 3") != std::string::npos) ++logged;
  EXPECT_EQ(logged, 1);
}

// Uses the base fixture, because PickupTest would already have started a battle in the normal
// mode.
TEST_F(BattleTest, TheEndlessModeDoublesTheCoinAward) {
  StartBattle(1, GameMode::EndlessMode);
  UntilPlay();
  ASSERT_EQ(Gm().coinBonus(), 2);
  const int before = Gm().coinTotalGet;
  engine::GameObject* go = engine::Instantiate("Item/Add_Coin", engine::Vector3{2.5f, 4.0f, 0.0f}, engine::Quaternion::Identity());
  PlayerBuffManager::Ins()->AddBuffToPlayer(go->GetComponent<ItemBuff>());
  engine::DestroyImmediate(go);
  Frames(70);
  EXPECT_EQ(Gm().coinTotalGet, before + 2 * PlayerBuffManager::CoinAward(Gm().challengeLevel));
}

namespace {
struct ShellReport {
  bool on;
  ArmorData* armour;
};
// The listeners are plain functions without captures, so what they record and the switch for the
// one-time reaction live outside the test. They outlast it, which is why the test clears the list
// first.
std::vector<ShellReport> shellReports;
bool switchOffOnce = false;
void RecordShell(GameClient::ClientEvent&, const GameClient::EventArgs& args) {
  ASSERT_EQ(args.size(), 2u);
  // The pointer form of any_cast gives null for a wrong type, so a changed argument fails the
  // check instead of throwing. Only the address is kept, for comparison.
  const auto* armour = std::any_cast<std::shared_ptr<ArmorData>>(&args[1]);
  ASSERT_NE(armour, nullptr);
  shellReports.push_back({std::any_cast<bool>(args[0]), armour->get()});
}
void SwitchOffFromTheReport(GameClient::ClientEvent&, const GameClient::EventArgs& args) {
  if (!switchOffOnce || !std::any_cast<bool>(args[0])) return;
  // Cleared before the call, because DisableShell raises the same event and enters this function
  // again before it returns.
  switchOffOnce = false;
  Game::ShellController::Ins()->DisableShell();
}
}  // namespace

TEST_F(PickupTest, TheShellReportsItsStateAndTheArmourEachTimeEvenWhenAListenerSwitchesItAgain) {
  PlaneController* planes = PlaneController::Ins();
  ASSERT_NE(planes, nullptr);
  ArmorData* armour = planes->UsingArmor() ? planes->UsingArmor()->Data.get() : nullptr;
  ASSERT_NE(armour, nullptr);
  Game::ShellController& shell = *Game::ShellController::Ins();
  // Done before the listeners are registered, so this change is not recorded and the first report
  // comes from EnableShell.
  shell.DisableShell();
  shellReports.clear();
  // The order matters: this listener runs before the recorder. On the last EnableShell its nested
  // "off" reaches the recorder before the outer "on" does, giving on, off, off, on.
  Game::EventManager::PlayerShellEnabled.Register(&SwitchOffFromTheReport);
  Game::EventManager::PlayerShellEnabled.Register(&RecordShell);
  shell.EnableShell();
  shell.DisableShell();
  switchOffOnce = true;
  shell.EnableShell();  // the first listener switches it off again while the "on" report runs
  // Removed before the ASSERT below, which can leave the test early; otherwise the functions would
  // stay registered for later tests.
  Game::EventManager::PlayerShellEnabled.Remove(&RecordShell);
  Game::EventManager::PlayerShellEnabled.Remove(&SwitchOffFromTheReport);
  ASSERT_EQ(shellReports.size(), 4u);
  EXPECT_TRUE(shellReports[0].on);
  EXPECT_FALSE(shellReports[1].on);
  EXPECT_FALSE(shellReports[2].on);  // the inner report comes first ...
  EXPECT_TRUE(shellReports[3].on);   // ... and the outer one still says "on"
  for (const ShellReport& report : shellReports) EXPECT_EQ(report.armour, armour);
  // The last report said "on", yet the shell is off: a listener that needs the current state has
  // to ask the controller.
  EXPECT_FALSE(shell.isOn());
}
