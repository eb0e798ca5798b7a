// The home page: its buttons, the mode locks, the hangar's first-level tip, the tutorial's
// explore step, the way into a battle and callbacks waiting for a free page.

#include <gtest/gtest.h>

#include "framework/localization/localized_util.hpp"
#include "game/battle/game_manager.hpp"
#include "game/data/game_data.hpp"
#include "game/data/json_table.hpp"
#include "game/data/services.hpp"
#include "tests/ui/screens/screens_fixture.hpp"
#include "ui/screens/bag/package_dialog.hpp"
#include "ui/screens/guide/guide_service.hpp"
#include "ui/screens/hangar/magazine_dialog.hpp"
#include "ui/screens/home/home_controller.hpp"
#include "ui/screens/leaderboard/leader_board.hpp"
#include "ui/screens/lucky_spin/lucky_spin_dialog.hpp"
#include "ui/screens/modes/abyss_trail_dialog.hpp"
#include "ui/screens/modes/daily_combat_dialog.hpp"
#include "ui/screens/modes/endless_mode_dialog.hpp"
#include "ui/screens/settings/setting_dialog.hpp"
#include "ui/screens/sign/daily_sign_dialog.hpp"
#include "ui/screens/sign/sign_gift_dialog.hpp"
#include "ui/screens/tasks/daily_task_dialog.hpp"
#include "ui/screens/tips/common_tip.hpp"
#include "ui/screens/treasure/treasure_dialog.hpp"

namespace {

using screens_test::ScreensTest;
using screens_test::Walk;
using UI::HomeController;
using VelPlugin::Localization::LocalizedUtil;

class HomeTest : public ScreensTest {
 protected:
  void OpenHome(int unlockLevel = 1) {
    MarkTutorialDone();
    Boot();
    ASSERT_NE(HomeController::Ins(), nullptr);
    ASSERT_NE(GameData::Ins(), nullptr);
    GameData::Ins()->SetUnlockLevel(unlockLevel);
    HomeController::Ins()->CheckUnlockBtn();
  }
  static std::string TipText() {
    UI::CommonTip* tip = UI::CommonTip::Ins();
    return tip && tip->content ? tip->content->text() : std::string();
  }
};

TEST_F(HomeTest, AModeOpensOneLevelAfterItsUnlockLevel) {
  struct Mode {
    int unlock;
    void (HomeController::*click)();
    int (*count)();
    const char* lock;
  };
  const Mode modes[] = {
      {MiscConfig::DailyCombatUnlock(), &HomeController::ShowDailyCombatDialog, &UI::DailyCombatDialog::ShowCount,
       "DailyCombat"},
      {MiscConfig::EndlessUnlock(), &HomeController::ShowEndlessDialog, &UI::EndlessModeDialog::ShowCount, "Endless"},
      {MiscConfig::AbyssTrailUnlock(), &HomeController::ShowAbyssTrailDialog, &UI::AbyssTrailDialog::ShowCount,
       "Abyss"},
  };
  OpenHome();
  for (const Mode& mode : modes) {
    SCOPED_TRACE(mode.lock);
    GameData::Ins()->SetUnlockLevel(mode.unlock);
    HomeController::Ins()->CheckUnlockBtn();
    const int before = mode.count();
    (HomeController::Ins()->*mode.click)();
    EXPECT_EQ(mode.count(), before);
    EXPECT_EQ(TipText(), LocalizedUtil::T("HOMECONTROLLER_SHOWABYSSTRAILDIALOG", mode.unlock));
    engine::GameObject* button = Walk::Find(mode.lock);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->transform()->Find("Lock")->gameObject()->activeSelf());

    GameData::Ins()->SetUnlockLevel(mode.unlock + 1);
    HomeController::Ins()->CheckUnlockBtn();
    EXPECT_FALSE(button->transform()->Find("Lock")->gameObject()->activeSelf());
    (HomeController::Ins()->*mode.click)();
    EXPECT_EQ(mode.count(), before + 1);
  }
}

TEST_F(HomeTest, TheHangarAnswersWithATipBeforeTheFirstLevelIsPassed) {
  OpenHome(1);
  const int before = UI::MagazineDialog::ShowCount();
  HomeController::Ins()->ShowMagazineDialog();
  EXPECT_EQ(UI::MagazineDialog::ShowCount(), before);
  EXPECT_EQ(TipText(), LocalizedUtil::T("HOMECONTROLLER_SHOWMAGAZINEDIALOG"));
  GameData::Ins()->SetUnlockLevel(2);
  HomeController::Ins()->ShowMagazineDialog();
  EXPECT_EQ(UI::MagazineDialog::ShowCount(), before + 1);
}

TEST_F(HomeTest, EveryButtonOpensItsScreen) {
  OpenHome(100);
  Walk walk(*this);
  struct Route {
    const char* button;
    int (*count)();
  };
  const Route routes[] = {
      {"Sign", &UI::DailySignDialog::ShowCount},       {"SignGift", &UI::SignGiftDialog::ShowCount},
      {"Task", &UI::DailyTaskDialog::ShowCount},       {"LuckySpin", &UI::LuckySpinDialog::ShowCount},
      {"Hunt", &UI::TreasureDialog::ShowCount},        {"Setting", &UI::SettingDialog::ShowCount},
      {"Rank", &UI::LeaderBoard::ShowCount},           {"DailyCombat", &UI::DailyCombatDialog::ShowCount},
      {"Endless", &UI::EndlessModeDialog::ShowCount},  {"Abyss", &UI::AbyssTrailDialog::ShowCount},
      {"Magazine", &UI::MagazineDialog::ShowCount},    {"Package", &UI::PackageDialog::ShowCount},
  };
  for (const Route& route : routes) {
    SCOPED_TRACE(route.button);
    const int before = route.count();
    ASSERT_TRUE(walk.Click(route.button));
    EXPECT_EQ(route.count(), before + 1);
    // A screen that opened is closed again, so the next button is on top.
    for (int i = 0; i < 3 && TopScreen() != HomeController::kTemplate; ++i) {
      UI::ModMenu::Ins()->Back(true);
      Frames(2);
    }
  }
}

TEST_F(HomeTest, ExploreStartsTheNextLevelForThreeStamina) {
  OpenHome(3);
  ASSERT_TRUE(UI::Services::Common());
  GameData::Ins()->SetRestStrength(10);
  Walk walk(*this);
  ASSERT_TRUE(walk.Click("Explore"));
  EXPECT_EQ(GameData::PlayLevel, 3);
  EXPECT_EQ(GameData::Ins()->RestStrength(), 7);
  for (int i = 0; i < 300 && engine::SceneManager::GetActiveScene().name() != game::scenes::kPlay; ++i) Frames(1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), game::scenes::kPlay);
  EXPECT_EQ(HomeController::Ins(), nullptr);
}

TEST_F(HomeTest, ExploreAtTheTutorialStepEndsTheBasicTutorial) {
  Boot();  // the tutorial is under way
  HomeController::Show();
  Frames(2);
  ASSERT_NE(HomeController::Ins(), nullptr);
  ASSERT_NE(UI::Services::Guide(), nullptr);
  UI::Services::Guide()->CurrentStep = UI::GuideStep::ClickExplore;
  GameData::Ins()->SetRestStrength(0);  // the level itself does not start
  HomeController::Ins()->ShowExploreDialog();
  EXPECT_TRUE(UI::Services::Common()->IsGuideDone());
  EXPECT_EQ(UI::Services::Guide()->CurrentStep, UI::GuideStep::ExploreTip);
}

TEST_F(HomeTest, AWaitingCallbackWaitsForAFreePageAndSurvivesACover) {
  OpenHome();
  int runs = 0;
  HomeController::Ins()->WaitShowDialog([&runs] { ++runs; }, 0.0f);
  Frames(1);
  EXPECT_EQ(runs, 1);

  // A dialog over the page: checked every 0.5 s, run once it is closed.
  UI::ModMenu::Ins()->Overlay({"UI/AlphaBG"});
  ASSERT_TRUE(HomeController::IsDialogShowed());
  HomeController::Ins()->WaitShowDialog([&runs] { ++runs; }, 0.0f);
  RunFor(1.0);
  EXPECT_EQ(runs, 1);
  UI::ModMenu::Ins()->Back(true);
  RunFor(0.6);
  EXPECT_EQ(runs, 2);

  // Covered by another page: kept, and run once the home page is back on top.
  HomeController::Ins()->WaitShowDialog([&runs] { ++runs; }, 0.0f);
  UI::ModMenu::Ins()->Cover({"UI/AlphaBG"});
  RunFor(0.6);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(HomeController::PendingCallbacks(), 1u);
  UI::ModMenu::Ins()->Back(true);
  RunFor(0.6);
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(HomeController::PendingCallbacks(), 0u);
}

}  // namespace
