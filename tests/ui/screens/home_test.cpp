// The home page: its buttons, the mode locks, the hangar's first-level tip, the tutorial's
// explore step, the way into a battle and callbacks waiting for a free page.

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string_view>

#include "engine/platform/device.hpp"
#include "framework/json/json_token.hpp"
#include "framework/localization/localized_util.hpp"
#include "framework/security/player_prefs_aes.hpp"
#include "framework/util/time_util.hpp"
#include "game/data/daily_task.hpp"
#include "game/data/leaderboard_service.hpp"
#include "ui/screens/home/home_widgets.hpp"
#include "ui/screens/home/simple_display.hpp"
#include "game/battle/autopilot.hpp"
#include "game/battle/game_manager.hpp"
#include "game/data/game_data.hpp"
#include "game/data/json_table.hpp"
#include "game/data/services.hpp"
#include "tests/ui/screens/screens_fixture.hpp"
#include "ui/screens/bag/package_dialog.hpp"
#include "ui/screens/explore/explore_dialog.hpp"
#include "ui/screens/guide/guide_service.hpp"
#include "ui/screens/hangar/magazine_dialog.hpp"
#include "ui/screens/home/home_controller.hpp"
#include "ui/screens/daily/daily_sign.hpp"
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

// Fixture for the home page tests, which run against the booted game with its real services. A
// test first prepares what the game reads while starting (the tutorial record, the sign-in time, a
// pending reward, a clock or battery override), then boots, usually through OpenHome, and from
// there calls HomeController directly or clicks buttons by name through a Walk. Results are read
// back from ShowCount counters, the top screen's template name and widget state. Overrides and
// templates that a test changes outlast its own objects, so it puts them back before it ends.
class HomeTest : public ScreensTest {
 protected:
  // The tutorial is marked done before Boot, because a new player is otherwise sent straight into
  // the first battle and no HomeController exists. The unlock level is set after Boot, so
  // CheckUnlockBtn has to follow to bring the mode locks in line with it.
  void OpenHome(int unlockLevel = 1) {
    MarkTutorialDone();
    Boot();
    ASSERT_NE(HomeController::Ins(), nullptr);
    ASSERT_NE(GameData::Ins(), nullptr);
    GameData::Ins()->SetUnlockLevel(unlockLevel);
    HomeController::Ins()->CheckUnlockBtn();
    RunFor(0.6);  // the button groups slide into place
  }
  // Gives an empty string when no tip or no content text exists, so a missing tip shows up as a
  // failed comparison and not as a null access.
  static std::string TipText() {
    UI::CommonTip* tip = UI::CommonTip::Ins();
    return tip && tip->content ? tip->content->text() : std::string();
  }
};

// Pins the boundary on both sides. With an unlock level of 5, say, a player at level 5 still gets
// the tip and sees the lock, and at level 6 the dialog opens and the lock is gone. The page stays
// open between the two halves, so CheckUnlockBtn must also be able to take a lock away.
TEST_F(HomeTest, AModeOpensOneLevelAfterItsUnlockLevel) {
  struct Mode {
    int unlock;
    void (HomeController::*click)();
    int (*count)();
    // Name of the mode's button object; the padlock itself is its child "Lock".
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
    // The counters are compared with a reading taken just before the click, so screens opened
    // earlier don't matter.
    const int before = mode.count();
    (HomeController::Ins()->*mode.click)();
    EXPECT_EQ(mode.count(), before);
    // The three modes share one text key, and the mode's own unlock level is filled in as its
    // argument.
    EXPECT_EQ(TipText(), LocalizedUtil::T("HOMECONTROLLER_SHOWABYSSTRAILDIALOG", mode.unlock));
    engine::GameObject* button = Walk::Find(mode.lock);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->transform()->Find("Lock")->gameObject()->activeSelf());

    GameData::Ins()->SetUnlockLevel(mode.unlock + 1);
    HomeController::Ins()->CheckUnlockBtn();
    EXPECT_FALSE(button->transform()->Find("Lock")->gameObject()->activeSelf());
    (HomeController::Ins()->*mode.click)();
    EXPECT_EQ(mode.count(), before + 1);
    // The mode's page (and its first-visit tip) closed, the home page is on top again.
    for (int i = 0; i < 3 && TopScreen() != HomeController::kTemplate; ++i) UI::ModMenu::Ins()->Back(true);
    Frames(1);
  }
}

// At level 1 the click leaves the counter alone and shows the tip; at level 2 it opens the dialog.
// The test makes no CheckUnlockBtn call in between, so the click itself has to go by the current
// level.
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

// Level 100 puts the modes past their locks and the hangar past its tip, so each route's click
// must raise that screen's counter by exactly one. The order of the routes matters: "Setting"
// unfolds the group, and "Rank" after it relies on the group still being open.
TEST_F(HomeTest, EveryButtonOpensItsScreen) {
  OpenHome(100);
  Walk walk(*this);
  struct Route {
    const char* button;
    int (*count)();
  };
  const Route routes[] = {
      {"Sign", &UI::DailySignDialog::ShowCount},      {"SignGift", &UI::SignGiftDialog::ShowCount},
      {"Task", &UI::DailyTaskDialog::ShowCount},      {"LuckySpin", &UI::LuckySpinDialog::ShowCount},
      {"Hunt", &UI::TreasureDialog::ShowCount},       {"DailyCombat", &UI::DailyCombatDialog::ShowCount},
      {"Endless", &UI::EndlessModeDialog::ShowCount}, {"Abyss", &UI::AbyssTrailDialog::ShowCount},
      {"Magazine", &UI::MagazineDialog::ShowCount},   {"Package", &UI::PackageDialog::ShowCount},
      // The fold-out group.
      {"Setting", &UI::SettingDialog::ShowCount},     {"Rank", &UI::LeaderBoard::ShowCount},
  };
  for (const Route& route : routes) {
    SCOPED_TRACE(route.button);
    if (std::string_view(route.button) == "Setting") {
      EXPECT_EQ(Walk::Find("Setting"), nullptr);  // folded away
      ASSERT_TRUE(walk.Click("PackBtn"));
      // Longer than the 0.26 s the three buttons take to fold out, so they are at rest when
      // clicked.
      RunFor(0.5);
    }
    const int before = route.count();
    ASSERT_TRUE(walk.Click(route.button));
    EXPECT_EQ(route.count(), before + 1);
    // A screen that opened is left by its own controls: a first-visit tip by a tap on it, then
    // the back button.
    for (int step = 0; step < 4 && TopScreen() != HomeController::kTemplate; ++step) {
      const std::string top = TopScreen();
      // The last part of the template path is taken as the root object's name: "UI/AlphaBG" gives
      // "AlphaBG". Without a slash rfind returns npos, adding 1 wraps it to 0, and the whole name
      // is kept.
      const std::string root = top.substr(top.rfind('/') + 1);
      if (Walk::Find("BackBtn")) {
        ASSERT_TRUE(walk.Click("BackBtn")) << top;
      } else if (Walk::Find(root) && Walk::Find(root)->GetComponent<engine::ui::Button>()) {
        ASSERT_TRUE(walk.Click(root)) << top;
      } else {
        // Neither a back button nor a root that is itself a button: the escape key is the
        // remaining way out.
        walk.Escape();
      }
    }
    // Checked before the forced clean-up below, so a screen that can't be left by its own controls
    // fails here and is not hidden by Back.
    EXPECT_EQ(TopScreen(), HomeController::kTemplate);
    // Whatever its controls left open is closed, so the next button is on top.
    for (int i = 0; i < 3 && TopScreen() != HomeController::kTemplate; ++i) {
      UI::ModMenu::Ins()->Back(true);
      Frames(2);
    }
  }
  // Feedback: its red point goes, the page opens through the native side.
  engine::GameObject* point = Walk::Find("Feedback")->transform()->Find("RedPoint")->gameObject();
  // Lit by hand, so that its going out can only come from the click.
  point->SetActive(true);
  ASSERT_TRUE(walk.Click("Feedback"));
  EXPECT_FALSE(point->activeSelf());
}

// With unlock level 3 the map's play button starts level 3, and the stamina goes from 10 to 7. The
// scene change takes some frames, so the test waits for up to 300 of them, 5 s at the 1/60 s step,
// and then expects the home page to be gone with its scene.
TEST_F(HomeTest, ExploreOpensTheLevelMapWhosePlayButtonStartsTheNextLevelForThreeStamina) {
  OpenHome(3);
  ASSERT_TRUE(UI::Services::Common());
  GameData::Ins()->SetRestStrength(10);
  Walk walk(*this);
  ASSERT_TRUE(walk.Click("Explore"));
  EXPECT_EQ(TopScreen(), UI::ExploreDialog::kTemplate);
  ASSERT_TRUE(walk.Click("Play"));
  EXPECT_EQ(GameData::PlayLevel, 3);
  EXPECT_EQ(GameData::Ins()->RestStrength(), 7);
  for (int i = 0; i < 300 && engine::SceneManager::GetActiveScene().name() != game::scenes::kPlay; ++i) Frames(1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), game::scenes::kPlay);
  EXPECT_EQ(HomeController::Ins(), nullptr);
  // The battle's pilot takes over the walk's input stream.
  Game::AutoPilot pilot;
  walk.input().Follow(&pilot);
  for (int i = 0; i < 900 && !pilot.pressed(); ++i) Frames(1);
  EXPECT_TRUE(pilot.pressed());
  // Detached while the pilot still exists: it was declared after the walk and is destroyed first,
  // which would leave the input following a dead object.
  walk.input().Follow(nullptr);
}

// The guide is passed by its bare name and looked up under "Guide/", hence the prefix in the
// registered template. The level is one above the unlock level, since at the unlock level itself
// the button would answer with a tip and open nothing.
TEST_F(HomeTest, AClickGuideIsClosedByTheModeButtonItPointsAt) {
  engine::Templates::Register("Guide/TestClickEndless", [](engine::GameObject& root) {
    engine::RectTransform::AddTo(&root);
  });
  OpenHome(MiscConfig::EndlessUnlock() + 1);
  HomeController* home = HomeController::Ins();
  home->ShowClickGuide("TestClickEndless");
  EXPECT_TRUE(home->showClickGuide);
  EXPECT_EQ(TopScreen(), "Guide/TestClickEndless");
  const int before = UI::EndlessModeDialog::ShowCount();
  home->ShowEndlessDialog();
  EXPECT_FALSE(home->showClickGuide);
  // Looks through the groups of each page and not just at the top screen, because the endless
  // dialog now lies on top and would cover a guide left behind.
  for (const auto& page : UI::ModMenu::Ins()->Pages())
    for (const auto& group : page->groups)
      for (const auto& item : group->items) EXPECT_NE(item.Prefab, "Guide/TestClickEndless");
  EXPECT_EQ(UI::EndlessModeDialog::ShowCount(), before + 1);
  engine::Templates::Unregister("Guide/TestClickEndless");
}

// OpenHome can't be used here, as it marks the tutorial done. The step and the unlock level are
// therefore stored by hand, and before Boot, which is when they are read.
TEST_F(HomeTest, ExploreAtTheTutorialStepEndsTheBasicTutorial) {
  // The tutorial is under way, at the explore button.
  VelPlugin::Data::Json::JObject step;
  step.Set("CurrentStep", static_cast<int>(UI::GuideStep::ClickExplore));
  _Scripts::Utils::SaveJson(UI::GuideService::kRecord, step);
  VelPlugin::Data::Json::JObject data;
  data.Set("UnlockLevel", 2);
  _Scripts::Utils::SaveJson("DataJson", data);
  Boot();
  ASSERT_NE(HomeController::Ins(), nullptr);
  ASSERT_NE(UI::Services::Guide(), nullptr);
  ASSERT_EQ(UI::Services::Guide()->CurrentStep, UI::GuideStep::ClickExplore);
  HomeController::Ins()->ShowExploreDialog();
  EXPECT_TRUE(UI::Services::Common()->IsGuideDone());
  EXPECT_EQ(UI::Services::Guide()->CurrentStep, UI::GuideStep::ExploreTip);
  // Right after the call the explore dialog is still on top; the overlay for ExploreTip comes up
  // in later frames.
  EXPECT_EQ(TopScreen(), UI::ExploreDialog::kTemplate);
}

// Goes through three states of the page: free, where the callback runs within a frame; under a
// dialog; and covered by another page. The counter rises by one in each, so a callback is neither
// lost nor run twice.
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
  // Long enough for two checks at 0.5 s, and both must find the page busy.
  RunFor(1.0);
  EXPECT_EQ(runs, 1);
  UI::ModMenu::Ins()->Back(true);
  // One check interval plus a margin: the callback runs at the next check, not at the moment the
  // dialog closes.
  RunFor(0.6);
  EXPECT_EQ(runs, 2);

  // Covered by another page: kept, and run once the home page is back on top.
  HomeController::Ins()->WaitShowDialog([&runs] { ++runs; }, 0.0f);
  UI::ModMenu::Ins()->Cover({"UI/AlphaBG"});
  RunFor(0.6);
  EXPECT_EQ(runs, 2);
  // The callback is still held in the waiting list while the page is covered, and the list is
  // empty again once it has run.
  EXPECT_EQ(HomeController::PendingCallbacks(), 1u);
  UI::ModMenu::Ins()->Back(true);
  RunFor(0.6);
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(HomeController::PendingCallbacks(), 0u);
}

// A click flips `open` at once and sets `isRun` until the last button has arrived; while `isRun`
// is set, further clicks are dropped. The test clicks in the middle of the opening and again in
// the middle of the closing.
TEST_F(HomeTest, FoldOutClicksDuringTheAnimationDoNothing) {
  OpenHome();
  UI::PackButton* pack = UI::PackButton::Ins();
  ASSERT_NE(pack, nullptr);
  ASSERT_EQ(pack->buttons.size(), 3u);
  for (const auto& button : pack->buttons) EXPECT_FALSE(button->gameObject()->activeSelf());
  pack->Click();
  EXPECT_TRUE(pack->open);
  EXPECT_TRUE(pack->isRun);
  // 3 frames are 0.05 s, well inside the 0.26 s animation.
  Frames(3);
  pack->Click();  // ignored: still opening
  pack->Click();
  EXPECT_TRUE(pack->open);
  // The last of three buttons moves 0.1 + 0.08 x 2 s; then the group rests, open.
  RunFor(0.3);
  EXPECT_FALSE(pack->isRun);
  EXPECT_TRUE(pack->arrow->activeSelf());
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(pack->buttons[i]->gameObject()->activeSelf());
    // The buttons hang below y = 470 at equal gaps: one, two and three times `distance` further
    // down.
    EXPECT_NEAR(pack->buttons[i]->localPosition().y, 470.0f - pack->distance * static_cast<float>(i + 1), 0.01f);
  }
  EXPECT_NEAR(pack->bg->fillAmount(), 1.0f, 1e-5f);
  pack->Click();
  EXPECT_FALSE(pack->open);
  // The arrow goes as soon as closing starts, while the buttons stay active until the animation
  // ends.
  EXPECT_FALSE(pack->arrow->activeSelf());
  Frames(2);
  pack->Click();  // ignored: still closing
  EXPECT_FALSE(pack->open);
  RunFor(0.3);
  for (const auto& button : pack->buttons) EXPECT_FALSE(button->gameObject()->activeSelf());
  EXPECT_NEAR(pack->bg->fillAmount(), 0.0f, 1e-5f);
}

TEST_F(HomeTest, TheClockReadsHoursAndMinutesWithTwoDigits) {
  EXPECT_EQ(UI::TimeLabel::Format(9, 5), "09:05");
  EXPECT_EQ(UI::TimeLabel::Format(23, 59), "23:59");
  EXPECT_EQ(UI::TimeLabel::Format(0, 0), "00:00");
  // The live label follows the local clock.
  std::tm at{};
  at.tm_year = 2026 - 1900;
  at.tm_mon = 5;
  at.tm_mday = 1;
  at.tm_hour = 9;
  at.tm_min = 5;
  at.tm_sec = 58;
  // Lets mktime work out whether daylight saving applies, so the result is 09:05:58 on the local
  // clock.
  at.tm_isdst = -1;
  const auto nine = std::chrono::system_clock::from_time_t(std::mktime(&at));
  std::chrono::system_clock::time_point now = nine;
  // The lambda holds `now` by reference: assigning `now` moves the game's clock, which otherwise
  // stands still while frames run. It is set before OpenHome so that the label's first text
  // already comes from it, and has to be removed before `now` goes out of scope.
  UI::TimeUtil::SetClock([&now] { return now; });
  OpenHome();
  engine::GameObject* label = Walk::Find("Time");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetComponent<engine::ui::Text>()->text(), "09:05");
  now = nine + std::chrono::hours(14) + std::chrono::minutes(54);  // 23:59:58
  RunFor(1.0);
  EXPECT_EQ(label->GetComponent<engine::ui::Text>()->text(), "23:59");
  UI::TimeUtil::SetClock(nullptr);
}

// The level is overridden before the page opens, because the first reading is taken then. A level
// of -1 stands for an unreadable battery and must leave the gauge at 0, not below it.
TEST_F(HomeTest, TheBatteryGaugeFollowsTheDeviceAndStaysEmptyWhenUnreadable) {
  engine::Device::SetBatteryLevelOverride(-1.0f);
  OpenHome();
  engine::GameObject* level = Walk::Find("Battery")->transform()->Find("Level")->gameObject();
  auto* gauge = level->GetComponent<engine::ui::Image>();
  EXPECT_EQ(gauge->fillAmount(), 0.0f);
  engine::Device::SetBatteryLevelOverride(0.75f);
  // OpenHome has already run 0.6 s, so this comes to about 29.6 s, just short of the next reading;
  // the further 1.1 s carries it past 30 s.
  RunFor(29.0);
  EXPECT_EQ(gauge->fillAmount(), 0.0f);  // read every 30 s
  RunFor(1.1);
  EXPECT_FLOAT_EQ(gauge->fillAmount(), 0.75f);
  engine::Device::SetBatteryLevelOverride(std::nullopt);
}

TEST_F(HomeTest, RedPointsAndTheGiftButtonFollowTheirStores) {
  // Signed today, every gift taken.
  MarkTutorialDone();
  // Stored before Boot, so the sign-in starts out with today as its last day.
  VelPlugin::Security::PlayerPrefsAES::SetLong("LastSignTime", UI::TimeUtil::Timestamp());
  Boot();
  ASSERT_NE(HomeController::Ins(), nullptr);
  GameData::Ins()->AlreadySignGift()->Clear();
  // Gifts 0 to 3 are the full set; with the four of them taken the gift button disappears.
  for (int i = 0; i < 4; ++i) GameData::Ins()->AlreadySignGift()->Add(i);
  HomeController* home = HomeController::Ins();
  home->CheckSignGift();
  home->CheckOtherRedPoint();
  EXPECT_FALSE(home->signGiftBtn->activeSelf());
  EXPECT_FALSE(home->signRedPoint->activeSelf());
  EXPECT_FALSE(home->taskRedPoint->activeSelf());
  EXPECT_FALSE(home->feedbackRedPoint->activeSelf());  // the platform gives no answer
  // A completed task lights the tasks button at once.
  DailyTask::Ins()->SetTaskCompleteNum(1);
  EXPECT_TRUE(home->taskRedPoint->activeSelf());
  // A day without signing in lights the sign-in button.
  ASSERT_NE(UI::DailySign::Ins(), nullptr) << "the sign-in keeps its own record on \"Main\"";
  UI::DailySign::Ins()->SetLastSignTime(0);
  home->CheckOtherRedPoint();
  EXPECT_TRUE(home->signRedPoint->activeSelf());
  // A dialog over the page hides the gift effect until it closes.
  GameData::Ins()->AlreadySignGift()->Clear();
  home->CheckSignGift();
  EXPECT_TRUE(home->signGiftBtn->activeSelf());
  UI::ModMenu::Ins()->Overlay({"UI/AlphaBG"});
  // Checked without running a frame, so the effect must follow the opening and closing of the
  // dialog directly.
  EXPECT_FALSE(home->giftEffect->activeSelf());
  UI::ModMenu::Ins()->Back(true);
  EXPECT_TRUE(home->giftEffect->activeSelf());
}

// Covering the page stops the preview cycle and coming back starts it again from level 1. Doing
// this twice would reveal a cycle that was left running beside the new one.
TEST_F(HomeTest, CoveringThePageTwiceLeavesOnePreviewCycleFromLevelOne) {
  OpenHome(2);
  UI::SimpleDisplay* preview = HomeController::Ins()->displayPlane.Get();
  ASSERT_NE(preview, nullptr);
  Game::WeaponController* weapons = preview->weaponController.Get();
  ASSERT_NE(weapons, nullptr);
  EXPECT_TRUE(preview->CycleRunning());
  EXPECT_TRUE(weapons->isShooting());
  RunFor(0.5);
  // About 1.1 s have passed since the page opened, counting OpenHome's 0.6 s, so the first
  // one-second level is over.
  EXPECT_EQ(weapons->MainLevel(), 2);
  for (int i = 0; i < 2; ++i) {
    UI::ModMenu::Ins()->Cover({"UI/AlphaBG"});
    Frames(2);
    EXPECT_FALSE(preview->CycleRunning());
    UI::ModMenu::Ins()->Back(true);
    Frames(1);
    EXPECT_TRUE(preview->CycleRunning());
    EXPECT_EQ(weapons->MainLevel(), 1);
  }
  // One cycle: the level rises one step at a time (two cycles would move it twice as fast).
  const int shown = preview->DisplayedLevel();
  // Waits out the level on show plus 0.05 s: level 5 holds for 3 s and wraps to 1, the others hold
  // for 1 s.
  RunFor(shown == 5 ? 3.05 : 1.05);
  EXPECT_EQ(weapons->MainLevel(), shown == 5 ? 1 : 2);
}

TEST_F(HomeTest, ThePreviewCyclesLevelsOneToFiveForOneOneOneOneAndThreeSeconds) {
  OpenHome(2);
  UI::SimpleDisplay* preview = HomeController::Ins()->displayPlane.Get();
  ASSERT_NE(preview, nullptr);
  preview->changeNum = 0;
  // Starts the cycle afresh, so the frames counted below begin at level 1. Without it the 0.6 s
  // spent in OpenHome would count too, and the first look, at about 1.1 s, would find level 2.
  preview->SetPlane();
  Game::WeaponController* weapons = preview->weaponController.Get();
  // Looked at half-way through each second (at the 1/60 s step, 30 frames in, then every 60).
  const int expected[] = {1, 2, 3, 4, 5, 5, 5, 1};
  Frames(30);
  for (int second = 0; second < 8; ++second) {
    SCOPED_TRACE(second);
    EXPECT_EQ(weapons->MainLevel(), expected[second]);
    Frames(60);
  }
}

TEST_F(HomeTest, AModuleWithoutAModelTemplateShowsNoModelAndLogsOnce) {
  OpenHome(2);
  UI::SimpleDisplay* preview = HomeController::Ins()->displayPlane.Get();
  ASSERT_NE(preview, nullptr);
  EXPECT_NE(preview->planeObj.Get(), nullptr);
  // The assertion also proves that the template was there, so the missing model below comes from
  // its removal.
  ASSERT_TRUE(engine::Templates::Unregister("Player/1001"));
  preview->SetPlane();
  // The second call meets the same missing template and must not add another warning.
  preview->SetPlane();
  EXPECT_EQ(preview->planeObj.Get(), nullptr);
  int lines = 0;
  for (const std::string& line : log_.Messages(engine::LogLevel::Warning))
    lines += line.find("no model template for Player 1001") != std::string::npos ? 1 : 0;
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(preview->CycleRunning());  // the guns still fire
  // Puts the template back, as it would otherwise be missing for later tests in the same run.
  Game::PlayScene::RegisterPlaneModels({1001});
}

// The stored list is paid through the same wait for a free page as other callbacks: item 3002 adds
// 50 to the rubies and item 3001 adds 700 to the coins. It must be in place before Boot, where the
// pending record is picked up.
TEST_F(HomeTest, TheWeeksPendingRewardsArePaidOnceThroughAFreeHomePage) {
  MarkTutorialDone();
  // A settlement that a run ended before its dialog opened.
  VelPlugin::Security::PlayerPrefsAES::SetString(UI::LeaderBoardService::kPendingReward,
                                                 R"([{"ItemId": 3002, "Amount": 50}, {"ItemId": 3001, "Amount": 700}])");
  Boot();
  ASSERT_NE(HomeController::Ins(), nullptr);
  // Both totals are read, and the dialog opened, without running a frame after Boot; on a free
  // page the reward could be paid first and already be part of them.
  const int diamonds = GameData::Ins()->TotalRuby();
  const int coins = GameData::Ins()->TotalCoin();
  // A dialog over the page holds it back.
  UI::ModMenu::Ins()->Overlay({"UI/AlphaBG"});
  RunFor(2.0);
  EXPECT_EQ(GameData::Ins()->TotalRuby(), diamonds);
  UI::ModMenu::Ins()->Back(true);
  RunFor(0.6);
  EXPECT_EQ(GameData::Ins()->TotalRuby(), diamonds + 50);
  EXPECT_EQ(GameData::Ins()->TotalCoin(), coins + 700);
  // The record is emptied along with the payment, which is what keeps the next start from paying
  // again.
  EXPECT_EQ(VelPlugin::Security::PlayerPrefsAES::GetString(UI::LeaderBoardService::kPendingReward, ""), "[]");
  // Nothing is paid twice, also not at the next start.
  RunFor(2.0);
  // Loading "Main" again stands in for a new start: a new home page finds the emptied record, and
  // the rubies stay at 50 above the first reading.
  engine::SceneManager::LoadScene(game::scenes::kMain);
  Frames(3);
  RunFor(2.0);
  EXPECT_EQ(GameData::Ins()->TotalRuby(), diamonds + 50);
}

}  // namespace
