/*
 * Exercises the loadout object, which tracks the plane, armour, second weapon and wingman in use
 * together with the level and unlock state of each module. Most tests build it over the fixture's
 * tables, change it through its own calls, then compare the stored "AllInfoJson" text or the
 * combat totals. The profile has to exist first, because unlocking a module takes its price from
 * the profile's coins and saving the profile also saves the loadout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/data/profile_fixture.hpp"

namespace profiletest {
namespace {

class LoadoutTest : public ProfileTest {
 protected:
  LoadoutTest() { profile_ = MakeProfile(); }
  GameData* profile_;
};

// Modules are written in table order, so 1002 comes before 1001, and only the four modules in use
// are unlocked.
constexpr const char* kNewLoadout =
    "{\"UsingPlaneId\":1001,\"UsingArmorId\":2001,\"UsingSecondWeaponId\":4001,\"UsingWingmanId\":5001,"
    "\"PlaneInfoJson\":{\"1002\":{\"Level\":1,\"UnlockStatus\":false,\"AdvanceArr\":[]},"
    "\"1001\":{\"Level\":1,\"UnlockStatus\":true,\"AdvanceArr\":[]}},"
    "\"ArmorInfoJson\":{\"2001\":{\"Level\":1,\"UnlockStatus\":true,\"AdvanceArr\":[]},"
    "\"2002\":{\"Level\":1,\"UnlockStatus\":false,\"AdvanceArr\":[]}},"
    "\"SecondWeaponInfoJson\":{\"4001\":{\"Level\":1,\"UnlockStatus\":true,\"AdvanceArr\":[]}},"
    "\"WingmanInfoJson\":{\"5001\":{\"Level\":1,\"UnlockStatus\":true,\"AdvanceArr\":[]}}}";

TEST_F(LoadoutTest, ANewProfileUnlocksTheModulesInUseAndSavesInTableOrder) {
  int combatReports = 0;
  // Set before the loadout is made, because the one expected combat report comes from the load
  // itself.
  game::data::ProfileLinks::UpdateCombat = [&] { ++combatReports; };
  PlaneController* loadout = MakeLoadout();
  EXPECT_EQ(combatReports, 1);
  EXPECT_EQ(loadout->UsingId(ModuleType::Player), 1001);
  ASSERT_NE(loadout->UsingPlane(), nullptr);
  EXPECT_TRUE(loadout->UsingPlane()->IsUnlock);
  EXPECT_EQ(profile_->TotalCoin(), 500);  // the first modules have no price
  loadout->SaveInfo();
  EXPECT_EQ(Stored("AllInfoJson"), kNewLoadout);
}

TEST_F(LoadoutTest, ChangesSurviveASaveAndARestart) {
  PlaneController* loadout = MakeLoadout();
  // The 500 coins of a new profile would not cover the 800 that plane 1002 asks.
  profile_->ChangeCoin(2000);
  loadout->PlaneInfos.Find(1002)->Unlock();
  loadout->PlaneInfos.Find(1002)->UpgradeLevel();
  loadout->SwitchUsing(ModuleType::Player, 1002);
  loadout->SwitchUsing(ModuleType::Armor, 2002);
  EXPECT_EQ(reports_.back(), (Report{"装备情况", {"装备情况=Armor2002"}}));
  profile_->SaveGame();
  const std::string saved = Stored("AllInfoJson");
  EXPECT_NE(saved.find("\"UsingPlaneId\":1002,\"UsingArmorId\":2002,"), std::string::npos);
  EXPECT_NE(saved.find("\"1002\":{\"Level\":2,\"UnlockStatus\":true,\"AdvanceArr\":[]}"), std::string::npos);
  // The armour in use was switched unchecked; the load unlocks it for nothing (a boss reward).
  EXPECT_NE(saved.find("\"2002\":{\"Level\":1,\"UnlockStatus\":false"), std::string::npos);

  Restart();
  MakeProfile();
  PlaneController* again = MakeLoadout();
  EXPECT_EQ(again->UsingPlane()->NowLevel(), 2);
  EXPECT_TRUE(again->UsingArmor()->IsUnlock);
  EXPECT_EQ(again->UsingId(ModuleType::Armor), 2002);
}

TEST_F(LoadoutTest, AModuleInUseWithAPriceIsPaidByItsFirstUnlock) {
  // Plane 1002 is in use but has no saved entry, so it starts locked and the load has to unlock
  // it. Wingman 5077 and plane 1009 are in no table.
  PlayerPrefsAES::SetString("AllInfoJson", R"({"UsingPlaneId":1002,"UsingWingmanId":5077,"Stale":1,)"
                                           R"("PlaneInfoJson":{"1009":{"Level":5}}})");
  PlaneController* loadout = MakeLoadout();
  EXPECT_TRUE(loadout->UsingPlane()->IsUnlock);
  EXPECT_EQ(profile_->TotalCoin(), 0);  // 800 asked, 500 held
  // A wingman the tables lack falls back to the default; saved ids the tables lack go.
  EXPECT_EQ(loadout->UsingId(ModuleType::Wingman), 5001);
  loadout->SaveInfo();
  EXPECT_EQ(Stored("AllInfoJson").find("1009"), std::string::npos);
}

TEST_F(LoadoutTest, RoutingByIdAndCombatTotals) {
  std::vector<std::string> tips;
  game::data::ProfileLinks::ShowTip = [&](const std::string& text) { tips.push_back(text); };
  PlaneController* loadout = MakeLoadout();
  // Id 3005 belongs to no module kind, so the lookup shows a tip and returns null. Id 1777 further
  // down only lacks a table row: it returns null too, but without a second tip.
  EXPECT_EQ(loadout->GetBaseDataById(3005), nullptr);
  EXPECT_EQ(tips, (std::vector<std::string>{"PLANECONTROLLER_GETBASEDATABYID"}));
  loadout->UnlockById(3005);
  EXPECT_EQ(loadout->GetBaseDataById(1002)->Combat, 100);
  EXPECT_EQ(loadout->GetBaseDataById(2002)->Id, 2002);
  EXPECT_EQ(loadout->GetBaseDataById(1777), nullptr);
  EXPECT_EQ(tips.size(), 1u);

  // Plane 1001, armour 2001, second weapon 4001 and wingman 5001 give 1100.
  EXPECT_EQ(loadout->TotalCombat(), 1000 + 50 + 30 + 20);
  EXPECT_EQ(loadout->GetHighestCombat(), loadout->TotalCombat());
  loadout->UnlockById(2002);  // a stronger armour, not in use
  // The highest total takes the best unlocked module of each kind, in use or not: armour 2002 with
  // 70 replaces 2001 with 50, which makes 1120.
  EXPECT_EQ(loadout->GetHighestCombat(), 1000 + 70 + 30 + 20);
  const auto pilots = MakePilots();
  pilots->SetCurrent(1);  // plane +15 %, armour +50 %, second weapon +4 %, wingman +2 %
  // The pilot's gains apply to each module separately: 1000 becomes 1150, 50 becomes 75, 30
  // becomes 31.2 and counts as 31, 20 becomes 20.4 and counts as 20. The total is 1276.
  EXPECT_EQ(loadout->TotalCombat(), 1150 + 75 + 31 + 20);
}

TEST_F(LoadoutTest, TheLoadoutLoadsOnItsFirstFrameAndNeverSavesBeforeIt) {
  PlayerPrefsAES::SetString("AllInfoJson", R"({"UsingPlaneId":1002})");
  // Built by hand because MakeLoadout would call Load at once, and this test needs the time before
  // loading.
  PlaneController* loadout = engine::GameObject::Create("PlaneController")->AddComponent<PlaneController>();
  profile_->SaveGame();  // too early: the stored loadout stays
  EXPECT_EQ(Stored("AllInfoJson"), R"({"UsingPlaneId":1002})");
  // The tables must be linked before the frame runs, since the loadout fetches them through this
  // link when it loads itself.
  game::data::ProfileLinks::Tables = [this] { return &tables_; };
  engine_->Frame();
  ASSERT_TRUE(loadout->Loaded());
  EXPECT_EQ(loadout->UsingId(ModuleType::Player), 1002);
  EXPECT_EQ(loadout->PlaneInfos.size(), 2u);
}

}  // namespace
}  // namespace profiletest
