/*
 * Tests equipment rows and the saved record built on them. A row gives settings, costs, texts and
 * values with the pilot's bonus; BaseInfo joins a module's rows with saved progress and picks the
 * row in effect. An advance moves from a level's row to the row with that level negated, and an
 * upgrade moves on to the plain row of the next level. Both take their price from the profile, so
 * a test fills it first and reads balances and reports afterwards.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/json/json_writer.hpp"
#include "tests/game/data/profile_fixture.hpp"

namespace profiletest {
namespace {

// The saved form as the loadout writes it, which must be the text of the record's nodes.
template <class T>
std::string Written(const BaseInfo<T>& info) {
  VelPlugin::Data::Json::JsonWriter writer;
  info.WriteJson(writer);
  return writer.ToString();
}

using VelPlugin::Data::Json::JObject;

class EquipmentTest : public ProfileTest {
 protected:
  EquipmentTest() { profile_ = MakeProfile(); }

  // Builds a record from a module's rows and a saved text; the default text gives a locked record
  // on its first row. The id must be one that the fixture's plane table holds.
  BaseInfo<PlaneData> Plane(int id, std::string_view saved = "{}") {
    return BaseInfo<PlaneData>(*tables_.AllPlaneData.Find(id), *JObject::Parse(saved));
  }

  GameData* profile_;
};

TEST_F(EquipmentTest, SettingsComeFromThePlaneConfigWithTheirDefaults) {
  // MakeRow takes the id, the level and the combat value, then optional JSON arrays with the item
  // ids and the amounts of the cost.
  const auto plane = MakeRow<PlaneData>(1001, 1, 10);
  EXPECT_EQ(plane->SkillId(), 7);
  EXPECT_EQ(plane->WeaponType(), WeaponType::MainWeapon2001);
  EXPECT_FLOAT_EQ(plane->MoveSpeed(), 12.5f);
  const auto armour = MakeRow<ArmorData>(2001, 1, 10);
  EXPECT_EQ(armour->BuffType(), ArmorBuffType::LowHarm);
  EXPECT_EQ(MakeRow<SecondWeaponData>(4001, 1, 1)->WeaponType(), WeaponType::SecondWeapon3002);

  // A module without settings reads every default; only a plane's skill is required.
  const auto bare = MakeRow<PlaneData>(1009, 1, 10);
  EXPECT_EQ(bare->UnlockOption(), UnlockOption::None);
  EXPECT_EQ(bare->UnlockAmount(), 0);
  EXPECT_FALSE(bare->CanAdvance());
  EXPECT_TRUE(bare->AdvanceItems().empty());
  EXPECT_EQ(bare->WeaponType(), WeaponType::Other);
  EXPECT_FLOAT_EQ(bare->MoveSpeed(), 10.0f);
  EXPECT_EQ(MakeRow<ArmorData>(2009, 1, 1)->BuffType(), ArmorBuffType::None);
  EXPECT_THROW(bare->SkillId(), std::exception);
}

TEST_F(EquipmentTest, AdvanceOffersAndTheLastLevel) {
  const auto& rows = *tables_.AllPlaneData.Find(1002);
  EXPECT_TRUE(rows.At(2)->CanAdvance());
  EXPECT_FALSE(rows.At(-2)->CanAdvance());  // an advanced row never offers one itself
  EXPECT_FALSE(rows.At(1)->CanAdvance());
  const std::vector<Item>& advance = rows.At(2)->AdvanceItems();
  ASSERT_EQ(advance.size(), 2u);
  EXPECT_EQ(advance[0].ItemId, 3002);
  EXPECT_EQ(advance[1].Amount, 2);
  // The last level is exactly 50. The advanced row -50 does not count as the last, although it
  // belongs to the same level.
  EXPECT_TRUE(MakeRow<PlaneData>(1001, 50, 1)->MaxLevel());
  EXPECT_FALSE(MakeRow<PlaneData>(1001, 49, 1)->MaxLevel());
  EXPECT_FALSE(MakeRow<PlaneData>(1001, -50, 1)->MaxLevel());
}

TEST_F(EquipmentTest, UpgradeCostsPairItemsWithAmounts) {
  const auto row = MakeRow<PlaneData>(1001, 1, 1, "[3001,3003]", "[1500,2]");
  const std::vector<Item>& cost = row->NeedItems();
  ASSERT_EQ(cost.size(), 2u);
  EXPECT_EQ(cost[0].Type, ItemType::Coin);
  EXPECT_EQ(cost[0].Amount, 1500);
  EXPECT_EQ(cost[1].Type, ItemType::Spar1);
  EXPECT_EQ(cost[1].Amount, 2);
  // A cost text that is no JSON gives an empty cost, an id that is no number keeps its entry under
  // None, and two ids with one amount throw.
  EXPECT_TRUE(MakeRow<PlaneData>(1001, 1, 1, "not json", "[1]")->NeedItems().empty());
  const auto odd = MakeRow<PlaneData>(1001, 1, 1, "[\"x\"]", "[4]");
  EXPECT_EQ(odd->NeedItems()[0].Type, ItemType::None);
  EXPECT_THROW(MakeRow<PlaneData>(1001, 1, 1, "[3001,3003]", "[5]")->NeedItems(), std::exception);
}

TEST_F(EquipmentTest, PilotBonusScalesInSinglePrecision) {
  const auto pilots = MakePilots();
  const auto plane = MakeRow<PlaneData>(1001, 1, 333);
  plane->Blood = 1000;
  plane->Harm = 100;
  EXPECT_EQ(plane->ShowHarm(ModuleType::Player), 500);  // pilot 0: no bonus
  EXPECT_EQ(plane->FCombat(), 333);
  pilots->SetCurrent(1);  // plane gain 0.15, armour gain 0.5; read at every call
  // 333 * 1.15 = 382.95, and the fraction is cut off.
  EXPECT_EQ(plane->FCombat(), 382);
  // The float nearest to 1.15 lies just below it. A product widened to double would stay under
  // 1150 and be cut to 1149, while the float product rounds to 1150.
  EXPECT_EQ(plane->FBlood(), 1150);
  EXPECT_EQ(plane->FHarm(), 115);
  EXPECT_EQ(plane->ShowHarm(ModuleType::Player), 575);
  const auto armour = MakeRow<ArmorData>(2001, 1, 10);
  armour->Life = 7;
  EXPECT_EQ(armour->FLife(), 10);
  EXPECT_EQ(armour->FCombat(), 15);
}

TEST_F(EquipmentTest, TextsUseTheKeysOfTheModule) {
  game::data::ProfileLinks::Text = [](std::string_view key) {
    return key == "L_2001_Detail" ? std::string("cuts {0}% of the damage") : "<" + std::string(key) + ">";
  };
  auto armour = MakeRow<ArmorData>(2001, 1, 10);
  armour->BuffVal = 0.85f;
  // BuffVal is the share of the damage that is let through. 1 - 0.85f is slightly less than 0.15,
  // so cutting off the fraction of the percentage would show 14; it has to be rounded.
  EXPECT_EQ(armour->Detail(), "cuts 15% of the damage");
  armour->BuffVal = 0.8f;
  EXPECT_EQ(armour->Detail(), "cuts 20% of the damage");
  EXPECT_EQ(armour->Name(), "<L_2001_Name>");
  EXPECT_EQ(armour->TypeName(), "<ARMORDATA>");
  EXPECT_EQ(MakeRow<PlaneData>(1001, 1, 1)->SkillDesc(), "<L_1001_SkillDesc>");
}

TEST_F(EquipmentTest, SavedProgressPicksTheRowInEffect) {
  // AdvanceArr lists the levels whose advance has been made. Level 2 is among them, so row -2 is
  // in effect while NowLevel stays 2.
  BaseInfo<PlaneData> advanced = Plane(1002, R"({"Level":2,"UnlockStatus":true,"AdvanceArr":[2]})");
  EXPECT_EQ(advanced.NowLevel(), 2);
  EXPECT_EQ(advanced.Data->Level, -2);
  EXPECT_TRUE(advanced.IsUnlock);
  EXPECT_FALSE(advanced.IsAdvance());
  // Odd members read as their defaults.
  BaseInfo<PlaneData> odd = Plane(1002, R"({"Level":"2","UnlockStatus":"yes","AdvanceArr":7})");
  // A level given as the text 2 is still read as 2. The other two members fall back to locked and
  // to no advances, so the advance of level 2 is on offer again.
  EXPECT_EQ(odd.Data->Level, 2);
  EXPECT_FALSE(odd.IsUnlock);
  EXPECT_TRUE(odd.IsAdvance());
  EXPECT_EQ(odd.ToJson()->ToString(), "{\"Level\":2,\"UnlockStatus\":false,\"AdvanceArr\":[]}");
  // A level the table lacks is kept while the first row flies.
  BaseInfo<PlaneData> lost = Plane(1002, R"({"Level":40})");
  EXPECT_EQ(lost.Data->Level, 1);
  EXPECT_EQ(lost.ToJson()->ToString(), "{\"Level\":40,\"UnlockStatus\":false,\"AdvanceArr\":[]}");
  for (const BaseInfo<PlaneData>* info : {&advanced, &odd, &lost}) EXPECT_EQ(Written(*info), info->ToJson()->ToString());
}

TEST_F(EquipmentTest, AdvanceThenUpgradePaysBothAndRecordsTheLevel) {
  BaseInfo<PlaneData> info = Plane(1002, R"({"Level":2,"UnlockStatus":true})");
  profile_->ChangeRuby(60);
  profile_->ChangeItemAmount(ItemType::Spar1, 3);
  reports_.clear();
  ASSERT_TRUE(info.IsAdvance());
  // CheckUpgrade(true) looks at the price of the advance, CheckUpgrade(false) at that of the next
  // level. Advance then takes 50 rubies and 2 of Spar1, which leaves 10 and 1.
  ASSERT_EQ(info.CheckUpgrade(true), OperateState::CanDo);
  info.Advance();
  EXPECT_EQ(info.Data->Level, -2);
  EXPECT_EQ(info.NowLevel(), 2);
  EXPECT_FALSE(info.IsAdvance());
  EXPECT_EQ(profile_->TotalRuby(), 10);
  EXPECT_EQ(profile_->GetItemCount(ItemType::Spar1), 1);
  // The advanced row's own cost takes the record to the plain row of the next level.
  EXPECT_EQ(&info.UpgradeLevel(), &info);
  EXPECT_EQ(info.Data->Level, 3);
  // The 500 starting coins less the 400 that row -2 asks for.
  EXPECT_EQ(profile_->TotalCoin(), 100);
  EXPECT_EQ(info.ToJson()->ToString(), "{\"Level\":3,\"UnlockStatus\":true,\"AdvanceArr\":[2]}");
  EXPECT_EQ(Written(info), info.ToJson()->ToString());
  EXPECT_EQ(reports_[0], (Report{"钻石", {"减少=50"}}));
  EXPECT_EQ(reports_[1], (Report{"钻石", {"消耗途径=进阶"}}));
  EXPECT_EQ(reports_.back(), (Report{"升级情况", {"1002=3"}}));
  // Past the last row the upgrade is refused and nothing is paid.
  reports_.clear();
  // The gain itself is reported, which accounts for the one report expected below; the refused
  // upgrade adds none.
  profile_->ChangeCoin(1000);
  info.UpgradeLevel();
  EXPECT_EQ(info.NowLevel(), 3);
  EXPECT_EQ(profile_->TotalCoin(), 1100);
  EXPECT_EQ(reports_.size(), 1u);
}

TEST_F(EquipmentTest, CostCheckGivesTheFirstMissingItem) {
  BaseInfo<PlaneData> info = Plane(1002);  // 1000 coins and 2 of 3003
  // With 500 coins against a price of 1000, coins are the first thing missing. At 1100 they
  // suffice and the check goes on to Spar1.
  EXPECT_EQ(info.CheckUpgrade(false), OperateState::CoinNotEnough);
  profile_->ChangeCoin(600);
  EXPECT_EQ(info.CheckUpgrade(false), OperateState::ItemNotEnough);
  profile_->ChangeItemAmount(ItemType::Spar1, 2);
  EXPECT_EQ(info.CheckUpgrade(false), OperateState::CanDo);
  // CanDo is therefore no sign that an advance exists; IsAdvance tells that.
  EXPECT_EQ(info.CheckUpgrade(true), OperateState::CanDo);  // no advance offered: nothing to pay
  BaseInfo<PlaneData> second = Plane(1002, R"({"Level":2})");
  EXPECT_EQ(second.CheckUpgrade(true), OperateState::RubyNotEnough);
}

TEST_F(EquipmentTest, UnlockConditionsAndPrices) {
  BaseInfo<PlaneData> byCoin = Plane(1002);
  EXPECT_FALSE(byCoin.CheckUnlock());
  profile_->ChangeCoin(300);
  EXPECT_TRUE(byCoin.CheckUnlock());
  reports_.clear();
  byCoin.Unlock();
  byCoin.Unlock();  // once only: no second payment, no second report
  EXPECT_TRUE(byCoin.IsUnlock);
  EXPECT_EQ(profile_->TotalCoin(), 0);
  EXPECT_EQ(reports_, (std::vector<Report>{{"金币", {"减少=800"}}, {"解锁情况", {"解锁情况=PLANEDATA1002"}}}));

  BaseInfo<ArmorData> byBoss(*tables_.AllArmorData.Find(2002), JObject());
  profile_->ChangeCoin(5000);
  EXPECT_FALSE(byBoss.CheckUnlock());
  // 5000 coins do not meet this module's condition, yet Unlock opens it and takes nothing. Unlock
  // does not test the condition, so a caller has to ask CheckUnlock first.
  byBoss.Unlock();
  EXPECT_TRUE(byBoss.IsUnlock);
  EXPECT_EQ(profile_->TotalCoin(), 5000);
}

}  // namespace
}  // namespace profiletest
