/*
 * Checks the item layer and the bag built on it: type names and tab ranges first, then single
 * items with their quality, texts and sprites, and last the item table with its merge recipes.
 * Items reach outside data through static hooks such as IEquipmentRows::Current and
 * UI::ScreenSeams, so a test installs a hook, reads through Item or GeneralItem, and clears the
 * hook again. Tests on BagTest take held counts from the fixture's holder and table text from its
 * tables map, which has to be filled before PackageService::Init reads it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <stdexcept>
#include <vector>

#include "game/data/item.hpp"
#include "game/data/item_holder.hpp"
#include "game/data/package_service.hpp"
#include "game/data/screen_seams.hpp"
#include "framework/localization/localization.hpp"
#include "framework/localization/localized_dict.hpp"
#include "framework/localization/lstring.hpp"
#include "tests/game/data/data_fixture.hpp"

namespace {

using UI::PackageService;
using UI::PackageType;

class BagTest : public datatest::DataTest {};

// Names and values must map one to one, since each member goes through its name and has to come
// back as itself. The fixed count makes a member added to the enum show up here.
TEST(ItemTypeNames, EveryMemberHasItsNameAndBack) {
  const auto all = AllItemTypes();
  ASSERT_EQ(all.size(), 61u);
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
  for (const ItemType type : all) {
    EXPECT_TRUE(IsItemType(static_cast<int>(type)));
    EXPECT_EQ(ItemTypeFromName(ItemTypeName(type)), type);
  }
  EXPECT_EQ(ItemTypeName(ItemType::Ruby), "Ruby");
  EXPECT_EQ(ItemTypeName(ItemType::Chip2004), "Chip2004");
  EXPECT_EQ(ItemTypeName(ItemType::DriverChip4), "DriverChip4");
  // A number without a member gives an empty name, and a name that differs only in case gives no
  // type; neither lookup throws.
  EXPECT_EQ(ItemTypeName(static_cast<ItemType>(3020)), "");
  EXPECT_EQ(ItemTypeFromName("coin"), std::nullopt);
}

// The tab follows from the number alone, so 3020 lands in Other although ItemTypeName has no name
// for it. The cases sit on range edges: 3003 to 3017 is the upgrade range, with 3002 just below it
// in Other and 3018 just above it in no tab.
TEST(ItemTabs, EveryIdFindsItsTab) {
  struct Case {
    int id;
    PackageType tab;
  };
  for (const Case& c : std::vector<Case>{{3001, PackageType::Other},
                                         {3002, PackageType::Other},
                                         {3020, PackageType::Other},
                                         {3100, PackageType::Other},
                                         {3000, PackageType::None},
                                         {3018, PackageType::None},
                                         {3019, PackageType::None},
                                         {3003, PackageType::UpgradeItem},
                                         {3017, PackageType::UpgradeItem},
                                         {3101, PackageType::MergeItem},
                                         {3204, PackageType::MergeItem},
                                         {31001, PackageType::Chip},
                                         {36004, PackageType::Chip}}) {
    EXPECT_EQ(Item::ToPackageType(static_cast<ItemType>(c.id)), c.tab) << c.id;
  }
}

struct FastPlane final : BaseData {
  std::string Detail() const override { return "a fast plane"; }
};

struct Rows final : IEquipmentRows {
  // Only the one plane is known, and any other id gives null; that is how 5002 ends up with
  // quality 0 below.
  std::shared_ptr<BaseData> GetBaseDataById(int id) const override { return id == plane->Id ? plane : nullptr; }
  int TotalCombat() const override { return 0; }
  // Shared and public so that the test can change the row's quality between two constructions.
  std::shared_ptr<BaseData> plane = std::make_shared<FastPlane>();
};

TEST(GeneralItem, EquipmentTakesTheQualityOfItsRow) {
  Rows rows;
  rows.plane->Id = 1003;
  rows.plane->Quality = 5;
  // The hook captures the local rows by reference, so it has to be cleared before this test
  // returns.
  IEquipmentRows::Current = [&] { return &rows; };
  const GeneralItem plane(1003, 1);
  EXPECT_FALSE(plane.IsItem);
  EXPECT_EQ(plane.Quality, 5);
  EXPECT_TRUE(plane.IsRare);
  // Quality 5 counted as rare and 3 does not; the second item is built after the change, so it
  // sees the new grade.
  rows.plane->Quality = 3;
  EXPECT_FALSE(GeneralItem(1003).IsRare);
  EXPECT_EQ(plane.Detail(), "a fast plane");
  // An id no table holds has no grade.
  EXPECT_EQ(GeneralItem(5002).Quality, 0);
  IEquipmentRows::Current = nullptr;

  // The equipment hook is already cleared here, so a chip gets its rarity and icon without a row.
  // The icon id is the item id less 30000: 32004 gives 2004.
  const GeneralItem chip(32004, 2);
  EXPECT_TRUE(chip.IsItem);
  EXPECT_TRUE(chip.IsRare);
  EXPECT_EQ(chip.IconId, 2004);
  const GeneralItem coins(*VelPlugin::Data::Json::JToken::Parse(R"({"ItemId":3001,"Amount":50})"));
  EXPECT_TRUE(coins.IsItem);
  EXPECT_FALSE(coins.IsRare);
  EXPECT_EQ(coins.Amount, 50);
}

TEST(ItemTexts, ChipsAreNamedAfterTheirEquipmentOrPilot) {
  engine::Engine engine;
  engine::RecordingLogSink log;
  using namespace VelPlugin::Localization;
  // The language is chosen before the texts load. Both are static state, so the end of the test
  // unloads the dictionary and resets the language for the tests that follow.
  Localization::Init(LanguageEnum::en);
  LString::Load_ClientScriptText();
  EXPECT_EQ(Item(32004).Name(), "Fire Control Armor Shard");
  EXPECT_EQ(Item(32004).Detail(), "Collect enough to unlock or advance Fire Control Armor.");
  EXPECT_EQ(Item(36003).Name(), "Victor Shard");
  EXPECT_EQ(Item(3005).Name(), "Plane Scrap I");
  EXPECT_EQ(Item(3005).Detail(), "Material for upgrading planes.");
  EXPECT_EQ(GeneralItem(3005).Detail(), "Material for upgrading planes.");
  // A text lookup that logs an error fails the test even if the strings compared above are right.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  LocalizedDict::UnLoad();
  Localization::Init(LanguageEnum::unkonwn);
}

TEST(ItemSprites, ChipsAndEquipmentComeFromTheCatalogue) {
  engine::Engine engine;
  engine::RecordingLogSink log;
  std::vector<int> asked;
  std::vector<int> frames;
  // The hooks only record what they are asked for and return no sprite, so the test checks the ids
  // and needs no catalogue.
  UI::ScreenSeams::PlaneSpriteById = [&](int id) {
    asked.push_back(id);
    return std::shared_ptr<engine::Sprite>();
  };
  UI::ScreenSeams::QualityFrame = [&](int quality) {
    frames.push_back(quality);
    return std::shared_ptr<engine::Sprite>();
  };
  Item(32004).Icon();
  Item(36003).Icon();
  GeneralItem(1003).Icon();
  GeneralItem(35002).Icon();
  Item(3005).Icon();         // an item icon, not the catalogue's
  GeneralItem(3101).Icon();
  Item(36003).QualityImg();
  // Chips ask with 30000 taken off (32004 as 2004, 36003 as 6003, 35002 as 5002), equipment asks
  // with its own id, and the two plain items add nothing to the list.
  EXPECT_EQ(asked, (std::vector<int>{2004, 6003, 1003, 5002}));
  EXPECT_EQ(frames, (std::vector<int>{4}));
  // With the hooks empty, Icon and QualityImg return null and do not call through an empty
  // std::function.
  UI::ScreenSeams::PlaneSpriteById = nullptr;
  UI::ScreenSeams::QualityFrame = nullptr;
  EXPECT_EQ(Item(32004).Icon(), nullptr);
  EXPECT_EQ(Item(3005).QualityImg(), nullptr);
}

TEST_F(BagTest, HeldCountsComeFromTheHolder) {
  holder.counts[ItemType::Ruby] = 7;
  // Amount is the quantity asked for, NowAmount the quantity held. 5 of 7 is enough;
  // ChangeAmount(3) adds up to 8, which is not. RefreshAmount then sets Amount to the held 7, and
  // SetDouble makes it 14.
  Item ruby(ItemType::Ruby, 5);
  EXPECT_EQ(ruby.NowAmount(), 7);
  EXPECT_TRUE(ruby.IsEnough());
  ruby.ChangeAmount(3);
  EXPECT_FALSE(ruby.IsEnough());
  ruby.RefreshAmount();
  EXPECT_EQ(ruby.Amount, 7);
  ruby.SetDouble();
  EXPECT_EQ(ruby.Amount, 14);

  // Without a player nothing is held.
  IItemHolder::Current = nullptr;
  EXPECT_EQ(ruby.NowAmount(), 0);
  EXPECT_FALSE(ruby.IsEnough());
  // Asking for zero is met even with nothing held, as the test is held >= asked.
  EXPECT_TRUE(Item(ItemType::Ruby, 0).IsEnough());
}

// A MergeItem1 of 0 means no recipe, and such a row may leave out the other merge members. Row
// 3006 costs two of 3003 and one of 3101 for each piece made.
constexpr const char* kItemData = R"([
  {"Type": 3001, "SellPrice": 0, "MergeItem1": 0},
  {"Type": 3006, "SellPrice": 200, "MergeItem1": 3003, "MergeAmount1": 2, "MergeItem2": 3101, "MergeAmount2": 1}
])";

TEST_F(BagTest, TabsListHeldItemsInIdOrder) {
  tables["ItemData"] = kItemData;
  PackageService bag;
  bag.Init();
  const auto& other = bag.GetTabItems(PackageType::Other);
  EXPECT_EQ(other, (std::vector<ItemType>{ItemType::Coin, ItemType::Ruby}));
  EXPECT_TRUE(bag.GetTabItems(PackageType::None).empty());
  // The table has two rows, yet the tabs are full: they are built from the item types, not from
  // the table.
  EXPECT_EQ(bag.GetTabItems(PackageType::UpgradeItem).size(), 15u);
  EXPECT_EQ(bag.GetTabItems(PackageType::MergeItem).size(), 8u);
  EXPECT_EQ(bag.GetTabItems(PackageType::Chip).size(), 33u);
  for (const auto tab : {PackageType::UpgradeItem, PackageType::MergeItem, PackageType::Chip, PackageType::Other}) {
    const auto& ids = bag.GetTabItems(tab);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), ItemType::Strength), 0);
  }

  holder.counts[ItemType::Chip5001] = 1;
  holder.counts[ItemType::Chip1002] = 4;
  // A count of zero keeps a type out of the list, which is why two chips remain of the three set
  // here.
  holder.counts[ItemType::Chip2003] = 0;
  holder.counts[ItemType::Strength] = 30;
  const auto chips = bag.GetPackageList(PackageType::Chip);
  ASSERT_EQ(chips.size(), 2u);
  EXPECT_EQ(chips[0].Item().Type, ItemType::Chip1002);
  EXPECT_EQ(chips[0].Item().Amount, 4);
  EXPECT_EQ(chips[0].PackageType, PackageType::Chip);
  EXPECT_EQ(chips[1].Item().Type, ItemType::Chip5001);
  EXPECT_TRUE(bag.GetPackageList(PackageType::None).empty());
}

TEST_F(BagTest, MergePaysBothIngredientsOrNothing) {
  tables["ItemData"] = kItemData;
  PackageService bag;
  bag.Init();
  const ItemData& spar2 = bag.GetItemData(ItemType::Spar2);
  EXPECT_EQ(spar2.SellPrice, 200);
  ASSERT_TRUE(spar2.MergeItem1 && spar2.MergeItem2);
  EXPECT_EQ(spar2.MergeItem1->Type, ItemType::Spar1);
  EXPECT_EQ(spar2.MergeItem2->Amount, 1);
  EXPECT_FALSE(bag.GetItemData(ItemType::Coin).MergeItem1);
  EXPECT_EQ(bag.GetItemData(ItemType::Coin).CanMergeMaxAmount(), 0);
  EXPECT_FALSE(bag.GetItemData(ItemType::Coin).Merge(1));
  // Ruby stands in a tab but has no row, so asking for its data throws.
  EXPECT_THROW(bag.GetItemData(ItemType::Ruby), std::out_of_range);

  holder.counts[ItemType::Spar1] = 7;
  holder.counts[ItemType::MergeChip1] = 2;
  // The scarcer ingredient decides: 7 / 2 gives 3 and 2 / 1 gives 2, so two can be made.
  EXPECT_EQ(spar2.CanMergeMaxAmount(), 2);
  // Six of the first ingredient could be paid. Both stocks must be checked before either is
  // reduced, or the first would be lost on a refused merge.
  EXPECT_FALSE(spar2.Merge(3));  // the second ingredient is short
  EXPECT_EQ(holder.counts[ItemType::Spar1], 7);
  EXPECT_EQ(holder.counts[ItemType::MergeChip1], 2);
  EXPECT_FALSE(spar2.Merge(-1));

  holder.counts[ItemType::MergeChip1] = 3;
  EXPECT_EQ(spar2.CanMergeMaxAmount(), 3);
  // Three merges cost 6 and 3, leaving 7 - 6 = 1 and 3 - 3 = 0.
  EXPECT_TRUE(spar2.Merge(3));
  EXPECT_EQ(holder.counts[ItemType::Spar1], 1);
  EXPECT_EQ(holder.counts[ItemType::MergeChip1], 0);
  EXPECT_EQ(spar2.CanMergeMaxAmount(), 0);
}

TEST_F(BagTest, ABadItemTableStopsInit) {
  // In order: a row without MergeItem1, a first ingredient without a second, a type that is text,
  // the same type twice, and an object where the list of rows belongs.
  for (const char* text : {R"([{"Type": 3001, "SellPrice": 0}])",
                           R"([{"Type": 3006, "SellPrice": 1, "MergeItem1": 3003, "MergeAmount1": 2}])",
                           R"([{"Type": "x", "SellPrice": 0, "MergeItem1": 0}])",
                           R"([{"Type": 3001, "SellPrice": 0, "MergeItem1": 0}, {"Type": 3001, "SellPrice": 1, "MergeItem1": 0}])",
                           R"({"Type": 3001})"}) {
    tables["ItemData"] = text;
    PackageService bag;
    EXPECT_ANY_THROW(bag.Init()) << text;
  }
}

TEST_F(BagTest, TheShippedItemTableReads) {
  // Takes the fixture's table texts out of the way, so Init reads the shipped table.
  _Scripts::Utils::SetLocalTextSource(nullptr);
  PackageService bag;
  bag.Init();
  EXPECT_EQ(bag.GetItemData(ItemType::Spar2).MergeItem1->Type, ItemType::Spar1);
}

}  // namespace
