// A module given as a reward is unlocked without its price; the fixture's plane 1002 costs 800
// coins to unlock.

#include <gtest/gtest.h>

#include "tests/game/data/profile_fixture.hpp"
#include "ui/screens/items/item_dialogs.hpp"

namespace profiletest {
namespace {

class ModuleRewardTest : public ProfileTest {};

TEST_F(ModuleRewardTest, AGrantedModuleIsUnlockedForNothingAndAnUnlockedOneChangesNothing) {
  GameData* profile = MakeProfile();
  PlaneController* loadout = MakeLoadout();
  profile->ChangeCoin(1000);
  const int coins = profile->TotalCoin();
  ASSERT_FALSE(loadout->PlaneInfos.Find(1002)->IsUnlock);
  reports_.clear();
  UI::GetItemDialog::ChangItem(GeneralItem(1002, 1));
  EXPECT_TRUE(loadout->PlaneInfos.Find(1002)->IsUnlock);
  EXPECT_EQ(profile->TotalCoin(), coins);
  EXPECT_EQ(reports_, (std::vector<Report>{{"解锁情况", {"解锁情况=PLANEDATA1002"}}}));
  reports_.clear();
  UI::GetItemDialog::ChangItem(GeneralItem(1002, 1));
  EXPECT_EQ(profile->TotalCoin(), coins);
  EXPECT_TRUE(reports_.empty());
  // Items add their amounts.
  UI::GetItemDialog::ChangItem(GeneralItem(ItemType::Coin, 3000));
  UI::GetItemDialog::ChangItem(GeneralItem(ItemType::Spar3, 2));
  EXPECT_EQ(profile->TotalCoin(), coins + 3000);
  EXPECT_EQ(profile->GetItemCount(ItemType::Spar3), 2);
}

}  // namespace
}  // namespace profiletest
