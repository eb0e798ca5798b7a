// The hangar by clicks: from the home page through its tabs, cells and buttons and back; the
// tutorial's four hangar steps on the hangar's own buttons; a refused tutorial upgrade.

#include <string>

#include "engine/camera/camera.hpp"
#include "tests/ui/hangar/hangar_fixture.hpp"
#include "ui/screens/guide/guide_control.hpp"
#include "ui/screens/guide/guide_service.hpp"
#include "ui/screens/home/home_controller.hpp"
#include "ui/screens/items/item_dialogs.hpp"
#include "ui/screens/menu/mod_menu.hpp"

namespace {

using hangar_test::HangarTest;
using screens_test::Walk;
using UI::GuideService;
using UI::GuideStep;
using UI::MagazineDialog;

// Plays the hangar with simulated clicks on named buttons and cells, so each tap has to find its
// way through whatever screens and overlays lie on top. The first test walks the tabs, cells and
// buttons as a player past the tutorial. The other two save a tutorial record before booting, then
// alternate between waiting for a step to show and clicking the button it points at, once with the
// upgrade materials in hand and once without. Between clicks they check the loadout, the top
// screen and the groups left in the menu.
class HangarWalkTest : public HangarTest {
 protected:
  static GuideService& Guide() { return *UI::Services::Guide(); }
  // Gives the number of frames waited, or the limit if the step never showed. Callers require less
  // than 120 with a limit of 200, so a step that is late and one that never comes both fail.
  int UntilShown(GuideStep step, int limit = 200) {
    int frames = 0;
    while (frames < limit && !(Guide().showing && Guide().CurrentStep == step)) {
      Frames(1);
      ++frames;
    }
    return frames;
  }
  static std::string Step(GuideStep step) { return "Guide/" + std::string(UI::ToString(step)); }
  // A player at the home page's hangar tip, with what the tutorial's upgrades cost or not.
  void AtHangarTip(bool affordable) {
    // Set before the boot, since it decides whether the tutorial starts at launch.
    GuideService::StartsAtLaunch = true;
    if (affordable) {
      // One material for the plane's upgrade and one for the wingman's, with coins for both. The
      // other branch keeps the coins and drops the materials, so there the refusal comes from the
      // missing item.
      Store({{"TotalCoin", 2000}, {"PlaneDebris1", 1}, {"MechaDebris1", 1}}, {{1001}, {5001}});
    } else {
      Store({{"TotalCoin", 2000}}, {{1001}, {5001}});
    }
    // Written before BootLoaded, so the tutorial resumes at the hangar tip and does not begin from
    // its first step.
    VelPlugin::Data::Json::JObject record;
    record.Set("CurrentStep", static_cast<int>(GuideStep::MainBoardTip3));
    _Scripts::Utils::SaveJson(GuideService::kRecord, record);
    BootLoaded();
  }
  // Done in the destructor because it also runs when an ASSERT has cut the test short; the static
  // flag would otherwise carry over into later tests.
  ~HangarWalkTest() override { GuideService::StartsAtLaunch = false; }

  // Presses and releases the pointer over the centre of `go`, wherever its group lies.
  void ClickObject(Walk& walk, engine::GameObject* go) { walk.TapWorld(Walk::CentreOf(go)); }
};

TEST_F(HangarWalkTest, TabsCellsButtonsAndBack) {
  Store({{"TotalCoin", 5000}, {"PlaneDebris1", 3}}, {{1001}, {1002}, {2001}, {4001}, {5001}});
  MarkTutorialDone();
  BootLoaded();
  Walk walk(*this);
  ASSERT_TRUE(walk.Click("Magazine"));
  ASSERT_EQ(TopScreen(), MagazineDialog::kTemplate);
  RunFor(1.0);
  // Planes come last, so the loop leaves the plane list up for the cell that is tapped next.
  const std::pair<const char*, ModuleType> tabs[] = {{"ArmorTab", ModuleType::Armor},
                                                     {"SecondWeaponTab", ModuleType::SecondWeapon},
                                                     {"WingmanTab", ModuleType::Wingman},
                                                     {"PlaneTab", ModuleType::Player}};
  for (const auto& [tab, type] : tabs) {
    SCOPED_TRACE(tab);
    ASSERT_TRUE(walk.Click(tab));
    EXPECT_EQ(Page()->nowModule(), type);
    EXPECT_EQ(Page()->DisplayId(), PlaneController::Ins()->UsingId(type));
    RunFor(0.6);
  }
  // The second plane's cell, then use it.
  UI::MagazineCell* second = CellOf(1002);
  ASSERT_NE(second, nullptr);
  ClickObject(walk, second->gameObject());
  EXPECT_EQ(Page()->DisplayId(), 1002);
  RunFor(0.4);
  ASSERT_TRUE(walk.Click("UseBtn"));
  EXPECT_EQ(PlaneController::Ins()->UsingId(ModuleType::Player), 1002);
  ASSERT_TRUE(walk.Click("UpgradeBtn"));
  // The 3 PlaneDebris1 and 5000 coins in the profile pay for this. The button acts on the piece
  // shown, which is 1002 by now.
  EXPECT_EQ(Level(1002), 2);
  ASSERT_TRUE(walk.Click("MoreBtn"));
  EXPECT_TRUE(Tipped("MAGAZINEITEM_ZANWEIKAIF"));
  ASSERT_TRUE(walk.Click("BackBtn"));
  EXPECT_EQ(TopScreen(), UI::HomeController::kTemplate);
  // The page is destroyed on leaving and not just hidden, so Ins() gives null until the hangar is
  // opened again.
  EXPECT_EQ(MagazineDialog::Ins(), nullptr);
  // Escape leaves it too.
  ASSERT_TRUE(walk.Click("Magazine"));
  ASSERT_EQ(TopScreen(), MagazineDialog::kTemplate);
  walk.Escape();
  EXPECT_EQ(TopScreen(), UI::HomeController::kTemplate);
}

TEST_F(HangarWalkTest, TheTutorialsHangarStepsOnTheHangarsOwnButtons) {
  AtHangarTip(true);
  Walk walk(*this);
  ASSERT_LT(UntilShown(GuideStep::MainBoardTip3), 120);
  RunFor(0.7);
  ASSERT_TRUE(walk.Click("Magazine"));
  ASSERT_NE(Page(), nullptr);

  ASSERT_LT(UntilShown(GuideStep::ClickUpgrade), 120);
  EXPECT_EQ(TopScreen(), Step(GuideStep::ClickUpgrade));
  RunFor(0.7);
  ASSERT_TRUE(walk.Click("UpgradeBtn"));
  EXPECT_EQ(Level(1001), 2);  // the hangar's own button did it

  ASSERT_LT(UntilShown(GuideStep::ClickWingman), 120);
  RunFor(0.7);
  ASSERT_TRUE(walk.Click("WingmanTab"));
  EXPECT_EQ(Page()->nowModule(), ModuleType::Wingman);

  ASSERT_LT(UntilShown(GuideStep::WingmanUpgrade), 120);
  RunFor(0.7);
  ASSERT_TRUE(walk.Click("UpgradeBtn"));
  // The same button as before, now upgrading wingman 5001 because the tab click changed the piece
  // shown.
  EXPECT_EQ(PlaneController::Ins()->WingmanInfos.Find(5001)->NowLevel(), 2);

  ASSERT_LT(UntilShown(GuideStep::GoExplore), 120);
  RunFor(0.7);
  ASSERT_TRUE(walk.Click("BackBtn"));
  EXPECT_EQ(MagazineDialog::Ins(), nullptr);
  ASSERT_LT(UntilShown(GuideStep::ClickExplore), 120);
  EXPECT_EQ(TopScreen(), Step(GuideStep::ClickExplore));
  // Only the home page and the step are left.
  ASSERT_EQ(UI::ModMenu::Ins()->Pages().size(), 1u);
  // One group belongs to the home page and one to the current step. An overlay left behind by an
  // earlier step would make it three.
  EXPECT_EQ(UI::ModMenu::Ins()->Pages().back()->groups.size(), 2u);
}

TEST_F(HangarWalkTest, ARefusedTutorialUpgradeLeavesTheMissingItemDialogAndTheNextStep) {
  AtHangarTip(false);
  Walk walk(*this);
  ASSERT_LT(UntilShown(GuideStep::MainBoardTip3), 120);
  RunFor(0.7);
  ASSERT_TRUE(walk.Click("Magazine"));
  ASSERT_LT(UntilShown(GuideStep::ClickUpgrade), 120);
  RunFor(0.7);
  ASSERT_TRUE(walk.Click("UpgradeBtn"));
  // The tap got through to the hangar's button, but the upgrade was refused, so the level stays
  // and the dialog comes up.
  EXPECT_EQ(Level(1001), 1);
  EXPECT_EQ(TopScreen(), UI::ItemNotEnough::kTemplate);
  // The step ends with the tap: its overlay goes and the next one comes over the dialog.
  ASSERT_LT(UntilShown(GuideStep::ClickWingman), 120);
  UI::ModMenu* menu = UI::ModMenu::Ins();
  EXPECT_EQ(TopScreen(), Step(GuideStep::ClickWingman));
  engine::GameObject* dialog = nullptr;
  int oldOverlays = 0;
  // Every group of the page is searched, because the dialog now lies beneath the next step's
  // overlay and is no longer the top one.
  for (const auto& group : menu->Pages().back()->groups) {
    for (const VelUI::UIItem& item : group->items) {
      if (item.Prefab == Step(GuideStep::ClickUpgrade) || item.Prefab == GuideService::kBlock) ++oldOverlays;
      // An entry is taken only while its instance is live, so the pointer kept here is usable for
      // the click below.
      if (item.Prefab == UI::ItemNotEnough::kTemplate && item.IsLive()) dialog = item.Instance.Get();
    }
  }
  EXPECT_EQ(oldOverlays, 0);
  ASSERT_NE(dialog, nullptr);
  // The player closes the dialog with its own back button, through the step's overlay.
  RunFor(0.7);
  engine::GameObject* close = dialog->transform()->Find("Panel/BackBtn") ? dialog->transform()->Find("Panel/BackBtn")->gameObject() : nullptr;
  if (!close) {
    // Fallback when the button is not at the expected path: a depth-first search by name,
    // returning the first match. It is a std::function because the lambda has to call itself.
    std::function<engine::GameObject*(engine::GameObject*)> find = [&](engine::GameObject* go) -> engine::GameObject* {
      if (go->name() == "BackBtn") return go;
      for (int i = 0; i < go->transform()->childCount(); ++i)
        if (engine::GameObject* f = find(go->transform()->GetChild(i)->gameObject())) return f;
      return nullptr;
    };
    close = find(dialog);
  }
  ASSERT_NE(close, nullptr);
  // Tapped by object and not by name, since the hangar underneath has a BackBtn of its own.
  ClickObject(walk, close);
  EXPECT_EQ(TopScreen(), Step(GuideStep::ClickWingman));
  // Closing the dialog must take away the dialog alone; the step's group stays on top.
  EXPECT_EQ(menu->TopGroup(), Guide().StepGroup());
  // The groups are searched again because the dialog pointer may refer to a destroyed object after
  // the click.
  bool dialogOpen = false;
  for (const auto& group : menu->Pages().back()->groups)
    for (const VelUI::UIItem& item : group->items)
      if (item.Prefab == UI::ItemNotEnough::kTemplate && item.IsLive()) dialogOpen = true;
  EXPECT_FALSE(dialogOpen);
  // And the tutorial goes on.
  ASSERT_TRUE(walk.Click("WingmanTab"));
  // The refused upgrade does not hold the tutorial back: the wingman step still follows the tab
  // click.
  EXPECT_LT(UntilShown(GuideStep::WingmanUpgrade), 120);
}

}  // namespace
