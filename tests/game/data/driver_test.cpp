/*
 * Tests the pilot service and its pilots against a test profile: unlocking, levels, advances,
 * skills, texts and the stored record. A test puts the tables and any saved record in place first
 * and calls MakePilots after, since the service reads both as it starts. Pilots then draw on the
 * profile's coins, chips and drawings. Save writes the record under the key DriverInfo, and a new
 * service picks it up from there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/data/profile_fixture.hpp"

namespace profiletest {
namespace {

using UI::DriverData;
using UI::DriverInfo;
using VelPlugin::Data::Json::JObject;

class DriverTest : public ProfileTest {
 protected:
  // The profile stands before the test body runs, since unlocks and upgrades take their price from
  // it. It starts with 500 coins, which the payment tests count on.
  DriverTest() { profile_ = MakeProfile(); }
  GameData* profile_;
};

TEST_F(DriverTest, ANewProfileHasTheFreePilotsUnlockedAndPilotZeroInUse) {
  const auto service = MakePilots();
  const std::vector<DriverInfo*> pilots = service->DriverInfos();
  ASSERT_EQ(pilots.size(), 2u);
  // Position and id differ: the table lists pilot 1 first, so pilots[0] is pilot 1 and pilots[1]
  // is pilot 0, the one that is free and in use.
  EXPECT_EQ(pilots[0]->Data.ID, 1);  // table order
  EXPECT_FALSE(pilots[0]->IsUnlock);
  EXPECT_TRUE(pilots[1]->IsUnlock);
  EXPECT_EQ(pilots[1]->Level, 1);
  EXPECT_EQ(pilots[1]->SkillInfo.Level, 1);
  EXPECT_EQ(service->CurrentDriver(), pilots[1]);
  EXPECT_EQ(service->SkillMaxLevel, 3);
  EXPECT_EQ(pilots[0]->Quality(), 0);
  EXPECT_EQ(pilots[1]->Quality(), 1);
  EXPECT_EQ(pilots[0]->UnlockCost().ItemId, 36001);
}

TEST_F(DriverTest, TheRecordIsSavedByteExactAndReadBack) {
  auto service = MakePilots();
  DriverInfo* pilot = service->GetDriver(1);
  profile_->ChangeItemAmount(ItemType::DriverChip1, 45);
  ASSERT_TRUE(pilot->Unlock());
  EXPECT_EQ(profile_->GetItemCount(ItemType::DriverChip1), 15);  // unlocking by chips takes them
  profile_->ChangeCoin(1000);
  ASSERT_TRUE(pilot->Upgrade());
  service->SetCurrent(1);
  service->Save();
  // The text fixes the member order as well as the values: the pilot in use, then the pilots in
  // table order, 1 before 0. A moved member fails here although the JSON means the same.
  const std::string saved =
      "{\"CurrentDriver\":1,\"1\":{\"Level\":2,\"IsUnlock\":true,\"AdvanceLevel\":[],\"SkillInfo\":{\"Level\":1}},"
      "\"0\":{\"Level\":1,\"IsUnlock\":true,\"AdvanceLevel\":[],\"SkillInfo\":{\"Level\":1}}}";
  EXPECT_EQ(Stored("DriverInfo"), saved);

  // The old service goes before the restart, so the second one can get its state only from the
  // stored text. Saving again must give the same bytes, which shows that reading loses nothing.
  service.reset();
  Restart();
  MakeProfile();
  service = MakePilots();
  EXPECT_EQ(service->CurrentDriver()->Data.ID, 1);
  EXPECT_EQ(service->CurrentDriver()->Level, 2);
  service->Save();
  EXPECT_EQ(Stored("DriverInfo"), saved);
}

TEST_F(DriverTest, UpgradeCostFormulaAndPayment) {
  const auto service = MakePilots();
  const DriverData& data = service->GetDriver(1)->Data;  // P1 1000, P2 200, P3 0.1
  // The values fit P1 + P2 * (P3 * L * (L - 1) + L - 1). Level 5 gives 1000 + 200 * (0.1 * 20 + 4)
  // = 2200, level 10 gives 1000 + 200 * (0.1 * 90 + 9) = 4600.
  EXPECT_EQ(data.UpgradeCost(1), 1000);
  EXPECT_EQ(data.UpgradeCost(5), 2200);
  EXPECT_EQ(data.UpgradeCost(10), 4600);
  DriverInfo* pilot = service->GetDriver(0);  // P1 500, P2 100, P3 0.2
  EXPECT_EQ(pilot->UpgradeCost, 500);
  EXPECT_TRUE(pilot->Upgrade());
  EXPECT_EQ(profile_->TotalCoin(), 0);  // the cost of the level left
  EXPECT_EQ(pilot->UpgradeCost, 640);   // trunc((0.4 + 1) * 100 + 500)
  EXPECT_FALSE(pilot->Upgrade());
  EXPECT_EQ(pilot->Level, 2);
}

TEST_F(DriverTest, TheTenthLevelNeedsAnAdvanceThatRequiresButKeepsTheChips) {
  PlayerPrefsAES::SetString("DriverInfo", R"({"1":{"Level":10,"IsUnlock":true}})");
  const auto service = MakePilots();
  DriverInfo* pilot = service->GetDriver(1);
  EXPECT_TRUE(pilot->NeedAdvance());
  EXPECT_FLOAT_EQ(pilot->ScoreGain, 0.1f + 0.01f * 9);
  // While an advance is due, the next gain is the one after that advance at the same level. Once
  // it is made, the next gain is that of level 11.
  EXPECT_FLOAT_EQ(pilot->NextScoreGain, 0.1f + 0.05f + 0.01f * 9);  // (10, 1 advance)
  EXPECT_EQ(pilot->AdvanceCost.ItemId, 36001);
  EXPECT_EQ(pilot->AdvanceCost.Amount, 10);
  EXPECT_FALSE(pilot->Advance());
  profile_->ChangeItemAmount(ItemType::DriverChip1, 10);
  EXPECT_TRUE(pilot->Advance());
  // The 10 chips are a threshold and not a price: Advance fails without them but leaves the count
  // as it was.
  EXPECT_EQ(profile_->GetItemCount(ItemType::DriverChip1), 10);
  EXPECT_FALSE(pilot->NeedAdvance());
  EXPECT_FLOAT_EQ(pilot->ScoreGain, 0.1f + 0.05f + 0.01f * 9);
  EXPECT_FLOAT_EQ(pilot->NextScoreGain, 0.1f + 0.05f + 0.01f * 10);  // (11, 1 advance)
  EXPECT_EQ(pilot->AdvanceCost.Amount, 20);
  EXPECT_EQ(pilot->ToJson()->ToString(),
            "{\"Level\":10,\"IsUnlock\":true,\"AdvanceLevel\":[10],\"SkillInfo\":{\"Level\":1}}");
}

TEST_F(DriverTest, StarsFollowAdvancesAndThePricedAdvancesEnd) {
  PlayerPrefsAES::SetString("DriverInfo", R"({"1":{"Level":30,"IsUnlock":true,"AdvanceLevel":[10,20]}})");
  const auto service = MakePilots();
  DriverInfo* pilot = service->GetDriver(1);
  EXPECT_EQ(pilot->Quality(), 2);
  // Level 30 is the DriverMaxLevel of the fixture's table, yet the advance due at that level can
  // still be made.
  EXPECT_TRUE(pilot->IsMaxLevel());
  profile_->ChangeItemAmount(ItemType::DriverChip1, 40);
  ASSERT_TRUE(pilot->Advance());  // the third and last priced advance
  EXPECT_EQ(pilot->Quality(), 2);
  EXPECT_EQ(pilot->AdvanceCost.Amount, 0);
}

TEST_F(DriverTest, PastThePricedAdvancesTheAdvanceIsFreeAndTheLevelsGoOn) {
  // A table patched past the advance prices: three priced advances, pilots up to level 50.
  std::string misc = kMiscConfig;
  const std::string maxLevel = R"({"Key": "DriverMaxLevel", "Value": 30})";
  // If the text is not found, find returns npos and replace throws, so a changed fixture table
  // stops the test instead of leaving the limit at 30 unnoticed.
  misc.replace(misc.find(maxLevel), maxLevel.size(), R"({"Key": "DriverMaxLevel", "Value": 50})");
  files_["MiscConfig"] = misc;
  MiscConfig::Reset([this](std::string_view path) -> std::optional<std::string> { return files_.at(std::string(path)); });
  PlayerPrefsAES::SetString("DriverInfo", R"({"1":{"Level":40,"IsUnlock":true,"AdvanceLevel":[10,20,30]}})");
  const auto service = MakePilots();
  DriverInfo* pilot = service->GetDriver(1);
  ASSERT_TRUE(pilot->NeedAdvance());
  EXPECT_EQ(pilot->AdvanceCost.Amount, 0);
  EXPECT_EQ(profile_->GetItemCount(ItemType::DriverChip1), 0);
  ASSERT_TRUE(pilot->Advance()) << "no chips are needed for an advance that has no price";
  EXPECT_EQ(pilot->AdvanceTimes(), 4);
  EXPECT_FALSE(pilot->NeedAdvance());
  EXPECT_EQ(pilot->AdvanceCost.Amount, 0);
  EXPECT_FLOAT_EQ(pilot->ScoreGain, 0.1f + 0.05f * 4 + 0.01f * 39);
  EXPECT_FALSE(pilot->IsMaxLevel());
  profile_->ChangeCoin(pilot->UpgradeCost);
  ASSERT_TRUE(pilot->Upgrade());
  EXPECT_EQ(pilot->Level, 41);
}

TEST_F(DriverTest, SkillUpgradesRollPayAndStopAtTheLastLevel) {
  const auto service = MakePilots();
  UI::DriverSkillInfo& skill = service->GetDriver(1)->SkillInfo;  // skill 2
  EXPECT_EQ(skill.Upgrade(), OperateState::ItemNotEnough);
  profile_->ChangeItemAmount(ItemType::MergeDrawing1, 5);
  std::vector<int> levels;
  // The callback runs once, while the skill still stands at level 1; the raise comes after it.
  EXPECT_EQ(skill.Upgrade([&] { levels.push_back(skill.Level); }), OperateState::CanDo);  // chance 1
  EXPECT_EQ(levels, std::vector<int>{1});
  EXPECT_EQ(skill.Level, 2);
  EXPECT_EQ(profile_->GetItemCount(ItemType::MergeDrawing1), 4);
  EXPECT_EQ(skill.Upgrade(), OperateState::Fail);  // chance 0: nothing paid
  EXPECT_EQ(skill.Level, 2);
  EXPECT_EQ(profile_->GetItemCount(ItemType::MergeDrawing1), 4);
  // Set by hand, since the chance of 0 at level 2 bars the way up. The drawing added next is in
  // stock, so the refusal comes from the level limit and not from a missing item.
  skill.Level = 3;
  profile_->ChangeItemAmount(ItemType::MergeDrawing2, 1);
  EXPECT_TRUE(skill.IsMaxLevel());
  EXPECT_EQ(skill.Upgrade(), OperateState::Fail);
  EXPECT_EQ(profile_->GetItemCount(ItemType::MergeDrawing2), 1);
}

TEST_F(DriverTest, SkillTextsShowPercentAndSeconds) {
  game::data::ProfileLinks::Text = [](std::string_view key) {
    return key == "DriverSkill_Desc_2" ? std::string("burns {0} for {1}") : std::string(key);
  };
  const auto service = MakePilots();
  const UI::DriverSkillInfo& skill = service->GetDriver(1)->SkillInfo;
  EXPECT_EQ(skill.Desc(), "burns 25.0% for 5s");
  EXPECT_EQ(skill.NextDesc(), "burns <color=#23D511>30.5%</color> for <color=#23D511>5.5s</color>");
  EXPECT_EQ(skill.MaxDesc(), "burns 40.0% for 6s");
  EXPECT_EQ(skill.Name(), "DriverSkill_Name_2");
  EXPECT_EQ(service->GetDriver(0)->Name(), "L_6000_Name");
}

// The row lacks members that Init needs. Init must throw and must not leave the failed service
// behind as the one in use.
TEST_F(DriverTest, AMalformedTableStopsTheService) {
  files_["DriverData"] = R"([{"ID": 0, "SkillID": 0}])";
  UI::DriverService service;
  EXPECT_THROW(service.Init(), std::exception);
  EXPECT_EQ(UI::DriverService::InUse(), nullptr);
}

}  // namespace
}  // namespace profiletest
