// The hangar page: opening, equipping, the snapping lists, tabs, locked, maximum and advanceable
// pieces, refusals, short cost lists and a module without a record.

#include <string>

#include "client/host/client_event.hpp"
#include "game/battle/event_manager.hpp"
#include "tests/ui/hangar/hangar_fixture.hpp"
#include "ui/screens/equipment/equipment_widgets.hpp"
#include "ui/screens/items/item_dialogs.hpp"
#include "ui/screens/menu/mod_menu.hpp"
#include "ui/toolkit/effects/ugui_grey.hpp"

namespace {

using hangar_test::HangarTest;
using UI::MagazineDialog;

// Drives the hangar page through its own methods and compares what its widgets show with what
// PlaneController and GameData hold. Most tests store a profile and loadout first and then call
// Open, because the page is built from saved data; the panel test only boots and makes its own
// objects. Count-ups, list snapping and deferred destruction need time, so frames are run between
// an action and the checks on its outcome. The counter here is global because the event listener
// is a plain function, and the drag test zeroes it before use.
int itemChanges = 0;
void CountChange(GameClient::ClientEvent&, const GameClient::EventArgs&) { ++itemChanges; }

// Computed afresh on each call, so a value taken before equipping can be compared with one taken
// after.
int Total() { return PlaneController::Ins()->TotalCombat(); }

TEST_F(HangarTest, OpensOnPlanesCentredOnThePlaneInUseCountingTheTotalFromZero) {
  Store({{"TotalCoin", 5000}}, {{1001}, {1002}, {1003, 4}}, {1003});
  Open();
  MagazineDialog* page = Page();
  EXPECT_EQ(page->nowModule(), ModuleType::Player);
  const std::vector<int>& ids = page->LoadedIds(ModuleType::Player);
  // The list holds all seven planes although the loadout saved only three; pieces without saved
  // progress are listed too.
  ASSERT_EQ(ids.size(), 7u);
  EXPECT_TRUE(page->LoadedIds(ModuleType::Wingman).empty());  // filled when its tab comes up
  const auto at = std::find(ids.begin(), ids.end(), 1003) - ids.begin();
  EXPECT_EQ(page->DisplayId(), 1003);
  // The count-up has begun from 0 and shows no arrow.
  const int shown = std::stoi(Text(page->totalCombat));
  // Read two frames after opening, while the number is still climbing. Had the page written the
  // final total at once, this would fail.
  EXPECT_LT(shown, Total());
  EXPECT_FALSE(Shown(page->combatArrow));
  RunFor(1.0);
  EXPECT_EQ(Text(page->totalCombat), std::to_string(Total()));
  EXPECT_FALSE(Shown(page->combatArrow));
  UI::MagazineScroller* list = page->CurrentScroller();
  ASSERT_NE(list->snapper(), nullptr);
  EXPECT_EQ(list->snapper()->NowIndex(), at);
  EXPECT_EQ(list->lastIndex(), at);
  UI::MagazineCell* cell = CellOf(1003);
  ASSERT_NE(cell, nullptr);
  EXPECT_TRUE(Shown(cell->useObj));
  EXPECT_TRUE(Shown(cell->current));
  EXPECT_FALSE(Shown(CellOf(1002)->useObj));
  // Opening writes the short level into every tab; the long form comes with the next change.
  EXPECT_EQ(Text(page->planeLv), "Lv.4");
  EXPECT_EQ(Text(page->wingmanLv), "Lv.1");
  page->SwitchItem(1002);
  EXPECT_EQ(Text(page->planeLv), "Lv.1/<color=yellow>50</color>");
}

TEST_F(HangarTest, EquippingAStrongerPieceShowsTheGreenArrowWithTheDifference) {
  Store({}, {{1001}, {1004, 3}});
  Open();
  RunFor(1.0);
  // Taken once the opening count-up is over and before UseClick. Browsing to 1004 only changes the
  // preview; the total moves when the piece is equipped.
  const int before = Total();
  Page()->SwitchItem(1004);
  EXPECT_TRUE(Shown(Page()->useBtn));
  Page()->UseClick();
  EXPECT_EQ(PlaneController::Ins()->UsingId(ModuleType::Player), 1004);
  EXPECT_TRUE(Tipped("UseSucc"));
  EXPECT_FALSE(Shown(Page()->useBtn));
  const int diff = Total() - before;
  // The rest of the test needs 1004 at level 3 to be stronger than 1001 at level 1. If the tables
  // ever changed that, it stops here instead of reporting a wrong arrow.
  ASSERT_GT(diff, 0);
  UI::CombatArrow* arrow = Page()->combatArrow.Get();
  EXPECT_TRUE(arrow->gameObject()->activeInHierarchy());
  EXPECT_TRUE(Shown(arrow->greenArrow));
  EXPECT_FALSE(Shown(arrow->redArrow));
  EXPECT_EQ(Text(arrow->changeNum), std::to_string(diff));
  Frames(1);
  const int counting = std::stoi(Text(Page()->totalCombat));
  // After one frame the number lies between the old total, which is allowed, and the new one,
  // which is not yet: the count starts from the previous total and not from 0.
  EXPECT_GE(counting, before);
  EXPECT_LT(counting, Total());
  RunFor(1.0);
  EXPECT_EQ(Text(Page()->totalCombat), std::to_string(Total()));
  // CellOf finds visible cells only, so the list is brought to 1004 first. That may push 1001 out
  // of view, which is why its check below is conditional.
  Page()->ScrollTo(1004, 0.0f);
  Frames(2);
  ASSERT_NE(CellOf(1004), nullptr);
  EXPECT_TRUE(Shown(CellOf(1004)->useObj));
  if (UI::MagazineCell* old = CellOf(1001)) {
    EXPECT_FALSE(Shown(old->useObj));
  }
}

TEST_F(HangarTest, ADragSwitchesOnlyWhenItEndsOnAnotherCell) {
  Store({}, {{1001}, {1002}, {1003}});
  Open();
  RunFor(0.3);
  // Zeroed after opening, so that a change raised while the page came up is not counted.
  itemChanges = 0;
  // Kept in a variable because Remove needs the same listener that was registered. The event is
  // static and outlives the page, so the listener has to be taken off at the end.
  const auto listener = GameClient::EventListener::Of(&CountChange);
  Game::EventManager::MagazineItemChange.Register(listener);
  UI::MagazineScroller* list = Page()->CurrentScroller();
  const std::vector<int> ids = Page()->LoadedIds(ModuleType::Player);
  ASSERT_EQ(list->lastIndex(), 0);

  list->BeginDrag();
  // A cell step is 166 units, so 40 is about a quarter of one: the list falls back to the cell it
  // left and raises no change.
  list->Drag({-40, 0});
  list->EndDrag();
  RunFor(0.3);
  EXPECT_EQ(Page()->DisplayId(), 1001);
  EXPECT_EQ(itemChanges, 0);

  list->BeginDrag();
  // -2 * 166 + 10 is -322, ten units short of two full steps, so the snapper has to round to the
  // third cell, index 2.
  list->Drag({-2 * 166 + 10, 0});  // two cells on
  list->EndDrag();
  Frames(2);
  EXPECT_EQ(Page()->DisplayId(), ids[2]);
  // The switch is made soon after the release, before the list has settled. The second check,
  // after 0.3 s, shows that coming to rest does not raise the event again.
  EXPECT_EQ(itemChanges, 1);
  RunFor(0.3);
  EXPECT_EQ(list->snapper()->NowIndex(), 2);
  EXPECT_EQ(itemChanges, 1);
  Game::EventManager::MagazineItemChange.Remove(listener);
}

TEST_F(HangarTest, ATappedCellComesToTheCentreAndAnotherTabShowsItsPieceInUse) {
  Store({}, {{1001}, {1002}, {2001}, {2003, 2}}, {2003});
  Open();
  RunFor(0.3);
  UI::MagazineCell* cell = CellOf(1002);
  ASSERT_NE(cell, nullptr);
  cell->OnClick();
  // The preview follows the tap at once, while the list needs time to scroll; its index is checked
  // only after the wait.
  EXPECT_EQ(Page()->DisplayId(), 1002);
  RunFor(0.4);
  EXPECT_EQ(Page()->CurrentScroller()->snapper()->NowIndex(), 1);
  EXPECT_EQ(Page()->CurrentScroller()->lastIndex(), 1);
  EXPECT_TRUE(Shown(CellOf(1002)->current));
  EXPECT_FALSE(Shown(CellOf(1001)->current));

  Page()->MagazineItemClick(ModuleType::Armor);
  EXPECT_EQ(Page()->nowModule(), ModuleType::Armor);
  // 2003 is the stored armour in use. The planes had no such entry, so the first one, 1001, counts
  // as theirs and is what the preview returns to below.
  EXPECT_EQ(Page()->DisplayId(), 2003);
  EXPECT_TRUE(Shown(Page()->armorScroller));
  EXPECT_FALSE(Shown(Page()->planeScroller));
  EXPECT_EQ(Page()->LoadedIds(ModuleType::Armor).size(), 7u);
  EXPECT_EQ(Text(Page()->armorLv), "Lv.2/<color=yellow>50</color>");
  // Back on planes the preview shows the plane in use, not the one last browsed.
  Page()->MagazineItemClick(ModuleType::Player);
  EXPECT_EQ(Page()->DisplayId(), 1001);
  RunFor(0.3);
  EXPECT_EQ(Page()->CurrentScroller()->snapper()->NowIndex(), 0);
}

TEST_F(HangarTest, ALockedPieceShowsItsUnlockButtonConditionAndAGreyCell) {
  Store({{"Chip1005", 12}}, {{1001}, {1005, 1, false}});
  Open();
  RunFor(0.3);
  Page()->SwitchItem(1005);
  EXPECT_TRUE(Shown(Page()->unlockBtn));
  // Being locked rules out the other actions, so the unlock button stands alone.
  EXPECT_FALSE(Shown(Page()->upgradeBtn));
  EXPECT_FALSE(Shown(Page()->useBtn));
  EXPECT_FALSE(Shown(Page()->advanceBtn));
  EXPECT_EQ(Text(Page()->unlockTextItem->spAmount), "12 / 30");
  ASSERT_NE(CellOf(1001), nullptr);
  EXPECT_FALSE(VelPlugin::UI::UGUIGrey::IsGrey(CellOf(1001)->image.Get()));
  Page()->ScrollTo(1005, 0.0f);
  Frames(2);
  UI::MagazineCell* cell = CellOf(1005);
  ASSERT_NE(cell, nullptr);
  EXPECT_TRUE(VelPlugin::UI::UGUIGrey::IsGrey(cell->image.Get()));

  Page()->UnlockClick();
  EXPECT_TRUE(Tipped("CanntUnlock"));
  EXPECT_FALSE(PlaneController::Ins()->PlaneInfos.Find(1005)->IsUnlock);
  // 12 held plus 18 makes exactly the 30 needed, so the second try also checks that the limit
  // itself is enough.
  GameData::Ins()->ChangeItemAmount(ItemType::Chip1005, 18);
  Page()->UnlockClick();
  EXPECT_TRUE(Tipped("UnlockSucc"));
  EXPECT_TRUE(PlaneController::Ins()->PlaneInfos.Find(1005)->IsUnlock);
  EXPECT_FALSE(Shown(Page()->unlockBtn));
  EXPECT_TRUE(Shown(Page()->useBtn));
  EXPECT_TRUE(Shown(Page()->upgradeBtn));
  // No frame has run since the unlock, so the visible cell must lose its grey as part of
  // UnlockClick.
  EXPECT_FALSE(VelPlugin::UI::UGUIGrey::IsGrey(CellOf(1005)->image.Get()));
}

TEST_F(HangarTest, MaximumAndAdvanceablePieces) {
  // The last list in each entry names the advances already made. 1001 has all four, while 1003
  // stands at level 20 with only the one at 10, so its advance at 20 is still open.
  Store({{"TotalCoin", 0}}, {{1001, 50, true, {10, 20, 30, 40}}, {1002, 50}, {1003, 20, true, {10}}});
  Open();
  // Level 50 in use: the maximum mark, no upgrade, no advance.
  EXPECT_TRUE(Shown(Page()->maxText));
  EXPECT_FALSE(Shown(Page()->upgradeBtn));
  EXPECT_FALSE(Shown(Page()->advanceBtn));
  EXPECT_FALSE(Shown(Page()->useBtn));
  // Level 50 not in use: it can be used, so no mark; still no upgrade.
  Page()->SwitchItem(1002);
  EXPECT_FALSE(Shown(Page()->maxText));
  EXPECT_TRUE(Shown(Page()->useBtn));
  EXPECT_FALSE(Shown(Page()->upgradeBtn));
  // Level 20 not yet advanced: advance instead of upgrade, coins plain and chips held/needed.
  Page()->SwitchItem(1003);
  EXPECT_TRUE(Shown(Page()->advanceBtn));
  EXPECT_FALSE(Shown(Page()->upgradeBtn));
  const std::vector<Item>& cost = PlaneController::Ins()->PlaneInfos.Find(1003)->Data->AdvanceItems();
  ASSERT_EQ(cost.size(), 2u);
  EXPECT_EQ(Text(Page()->advanceItem->amount), std::to_string(cost[0].Amount));
  EXPECT_EQ(Text(Page()->advanceItem2->amount), " 0/" + std::to_string(cost[1].Amount));
  ASSERT_TRUE(Page()->nowNeedItem());
  // The remembered requirement is the chip, the entry shown as held/needed, and not the coins in
  // front of it.
  EXPECT_EQ(Page()->nowNeedItem()->Type, ItemType::Chip1003);
  Page()->AdvanceClick();
  // Coins and chips are both at 0 here, and the tip is the one for coins.
  EXPECT_TRUE(Tipped("NoEnoughCoin"));
  EXPECT_EQ(PlaneController::Ins()->PlaneInfos.Find(1003)->Data->Level, 20);
}

TEST_F(HangarTest, UpgradesAndTheirRefusals) {
  // Level 1 costs one PlaneDebris1 and 100 coins; level 30 advances for diamonds and chips.
  Store({{"TotalCoin", 1000}, {"TotalRuby", 0}, {"Chip1002", 40}}, {{1001}, {1002, 30, true, {10, 20}}});
  Open();
  // There are coins enough but no PlaneDebris1, and a missing material opens a dialog where
  // missing coins give only a tip. Neither level nor coins may change.
  Page()->UpgradeClick();
  ASSERT_EQ(TopScreen(), UI::ItemNotEnough::kTemplate);
  auto* dialog = UI::ModMenu::Ins()->TopGroup()->items.back().Instance->GetComponent<UI::ItemNotEnough>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->type(), ItemType::PlaneDebris1);
  EXPECT_EQ(Level(1001), 1);
  EXPECT_EQ(GameData::Ins()->TotalCoin(), 1000);
  UI::ModMenu::Ins()->Back(true);

  GameData::Ins()->ChangeItemAmount(ItemType::PlaneDebris1, 2);
  // 1000 - 950 leaves 50 coins against a cost of 100, while the material is now there, so only the
  // coins can refuse the upgrade.
  GameData::Ins()->ChangeCoin(-950);
  Page()->UpgradeClick();
  EXPECT_TRUE(Tipped("NoEnoughCoin"));
  EXPECT_EQ(Level(1001), 1);

  GameData::Ins()->ChangeCoin(1000);
  Page()->UpgradeClick();
  EXPECT_EQ(Level(1001), 2);
  EXPECT_TRUE(Tipped("UpgradeSucc"));
  EXPECT_EQ(Text(Page()->planeLv), "Lv.2/<color=yellow>50</color>");
  engine::GameObject* first = Page()->upgradeEffect();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(Page()->upgradeEffect()->name().find("UpgradeEffect") != std::string::npos);
  // Watched through a Ref because the raw pointer would dangle once the object is destroyed. The
  // old effect is gone only after a frame has run, hence the Frames(1) before the check.
  engine::Ref<engine::GameObject> firstRef(first);
  Page()->UpgradeClick();  // the second upgrade replaces the first effect
  EXPECT_EQ(Level(1001), 3);
  Frames(1);
  EXPECT_FALSE(firstRef.Get());
  EXPECT_NE(Page()->upgradeEffect(), nullptr);

  // 1002 is at level 30 with its advances at 10 and 20 made, so the one at 30 is due. It has 40
  // chips but no diamonds, which leaves the diamonds to refuse it.
  Page()->SwitchItem(1002);
  ASSERT_TRUE(Shown(Page()->advanceBtn));
  Page()->AdvanceClick();
  EXPECT_TRUE(Tipped("NoEnoughDiamonds"));
  EXPECT_FALSE(PlaneController::Ins()->PlaneInfos.Find(1002)->AdvanceGain());
}

TEST_F(HangarTest, AShortCostListShowsWhatItHas) {
  Store({{"TotalCoin", 1000}}, {{1001, 3}});
  Open();
  BaseInfo<PlaneData>* info = PlaneController::Ins()->PlaneInfos.Find(1001);
  // Holding the shared pointer keeps the shipped row alive while the record points at substitutes,
  // and lets the end of the test put it back.
  const std::shared_ptr<PlaneData> shipped = info->Data;
  const auto rowWith = [&](const char* items, const char* amounts) {
    auto row = std::make_shared<PlaneData>();  // a fresh row: its costs are read from the columns below
    row->Id = shipped->Id;
    row->Level = shipped->Level;
    row->Quality = shipped->Quality;
    row->Combat = shipped->Combat;
    row->Harm = shipped->Harm;
    row->FireRate = shipped->FireRate;
    row->Blood = shipped->Blood;
    row->NeedItem = items;
    row->NeedItemAmount = amounts;
    return row;
  };
  // One entry: the plain row stays hidden, the material shows as held/needed.
  info->Data = rowWith("[3005]", "[2]");
  ASSERT_EQ(info->Data->NeedItems().size(), 1u);
  Page()->SetButtonsAndTexts();
  ASSERT_TRUE(Shown(Page()->upgradeBtn));
  EXPECT_FALSE(Shown(Page()->upgradeItem));
  EXPECT_TRUE(Shown(Page()->upgradeItem2));
  // The profile has no PlaneDebris1, so the single entry reads 0 of 2 and the click below is
  // refused with the dialog.
  EXPECT_EQ(Text(Page()->upgradeItem2->amount), " 0/2");
  ASSERT_TRUE(Page()->nowNeedItem());
  EXPECT_EQ(Page()->nowNeedItem()->Type, ItemType::PlaneDebris1);
  Page()->UpgradeClick();
  EXPECT_EQ(TopScreen(), UI::ItemNotEnough::kTemplate);
  UI::ModMenu::Ins()->Back(true);
  // None: both rows hidden and no requirement kept from before.
  info->Data = rowWith("[]", "[]");
  Page()->SetButtonsAndTexts();
  EXPECT_TRUE(Shown(Page()->upgradeBtn));
  EXPECT_FALSE(Shown(Page()->upgradeItem));
  EXPECT_FALSE(Shown(Page()->upgradeItem2));
  // The previous row had set PlaneDebris1 as the requirement. With an empty cost list it has to be
  // cleared, or the page would still refer to a material that this row does not ask for.
  EXPECT_FALSE(Page()->nowNeedItem());
  info->Data = shipped;
  Page()->SetButtonsAndTexts();
  EXPECT_TRUE(Shown(Page()->upgradeItem));
  EXPECT_TRUE(Shown(Page()->upgradeItem2));
}

TEST_F(HangarTest, AModuleWithoutARecordGivesTheTipAndLeavesTheButtons) {
  Store({}, {{1001}});
  Open();
  EXPECT_TRUE(Shown(Page()->upgradeBtn));
  Page()->SwitchItem(1999);
  EXPECT_TRUE(Tipped("MAGAZINEITEM_SETBUTTONSANDTEXTS"));
  // For an id without a record the buttons keep the state they had for 1001: upgrade still shown,
  // unlock still hidden.
  EXPECT_TRUE(Shown(Page()->upgradeBtn));
  EXPECT_FALSE(Shown(Page()->unlockBtn));
  Page()->ZanWeiKaiF();
  EXPECT_TRUE(Tipped("MAGAZINEITEM_ZANWEIKAIF"));
}

}  // namespace

namespace {

TEST_F(HangarTest, ThePanelSwingsInAndItsMaskSweepsUntilKilled) {
  MarkTutorialDone();
  Boot();
  engine::GameObject* panel = engine::GameObject::Create("Panel");
  // Kept inactive until the mask is assigned, because activating the panel is what starts the
  // swing and the sweep, and the sweep needs its mask.
  panel->SetActive(false);
  engine::GameObject* mask = engine::GameObject::Create("Mask", panel->transform());
  mask->transform()->SetLocalPosition({5, 40, 0});
  auto* tween = panel->AddComponent<UI::MagazineTween>();
  tween->mask = mask->transform();
  panel->SetActive(true);
  EXPECT_NEAR(panel->transform()->localEulerAngles().x, 75.0f, 0.01f);
  RunFor(0.6);
  const float rest = panel->transform()->localEulerAngles().x;
  // Angles wrap at 360, so a panel at rest may read as a hair above 0 or just below 360; both
  // count as level.
  EXPECT_TRUE(rest < 0.01f || rest > 359.99f) << rest;
  // The sweep: 960 units up in 3 s, then from the start again.
  const float y = mask->transform()->localPosition().y;
  EXPECT_GT(y, 40.0f);
  // The sweep starts at the mask's own y of 40 and covers 960 units, so 1000 is its upper end.
  // After 0.6 s of its 3 s it must be somewhere between.
  EXPECT_LT(y, 1000.0f);
  RunFor(3.0);
  // 3.6 s have passed, more than one whole sweep, so a tween that is still active must be
  // repeating.
  EXPECT_TRUE(tween->sweep().IsActive());
  // Disabled, the sweep ends and the mask is back; enabled again, both start over.
  panel->SetActive(false);
  EXPECT_EQ(mask->transform()->localPosition().y, 40.0f);
  EXPECT_EQ(mask->transform()->localPosition().x, 5.0f);
  panel->SetActive(true);
  EXPECT_NEAR(panel->transform()->localEulerAngles().x, 75.0f, 0.01f);
  EXPECT_TRUE(tween->sweep().IsActive());
  engine::Destroy(panel);
  Frames(1);
}

TEST_F(HangarTest, APlaneChooseListShowsItsTextOnlyPastTheFirstPlane) {
  Store({}, {{1001}});
  Open();
  engine::GameObject* go = engine::GameObject::Create("Choose", Page()->transform());
  // Inactive while it is put together, so the list comes up with its axis, cell template, paddings
  // and label already set.
  go->SetActive(false);
  engine::RectTransform* rect = engine::RectTransform::AddTo(go);
  rect->SetSizeDelta({720, 200});
  auto* list = go->AddComponent<UI::PlaneChooseScroller>();
  list->parameters().axis = engine::ScrollAxis::Horizontal;
  list->parameters().cellTemplatePath = MagazineDialog::kPlaneItem;
  list->parameters().paddingStart = list->parameters().paddingEnd = 285;
  go->AddComponent<engine::ScrollSnapper>();
  engine::GameObject* label = engine::GameObject::Create("Des", go->transform());
  list->desLabel = label->AddComponent<engine::ui::Text>();
  go->SetActive(true);
  auto rows = std::make_shared<Scrovel::DataList>();
  for (int id : {1001, 1002, 1003}) rows->emplace_back(id);
  list->SetDatas(rows);
  RunFor(0.5);
  // The 0.5 s wait is longer than the label's 0.4 s delay, so it is hidden because the first plane
  // is centred and not because it is merely late.
  EXPECT_FALSE(label->activeSelf());
  list->BeginDrag();
  list->Drag({-170, 0});
  list->EndDrag();
  RunFor(0.3);
  EXPECT_FALSE(label->activeSelf());  // 0.4 s after the drag
  RunFor(0.2);
  // 0.3 + 0.2 s puts this check at 0.5 s after the release, past the delay, with the second plane
  // now in the centre.
  EXPECT_TRUE(label->activeSelf());
}

}  // namespace
