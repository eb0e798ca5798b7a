// The tutorial: how it starts for a new and for an older player, the stored steps, the
// blocker and the step overlays, closing by identity under a dialog opened above a step, and
// the home page part of the tutorial by clicks.

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/image.hpp"
#include "game/data/game_data.hpp"
#include "game/data/services.hpp"
#include "tests/ui/screens/screens_fixture.hpp"
#include "ui/screens/explore/explore_dialog.hpp"
#include "ui/screens/guide/guide_control.hpp"
#include "ui/screens/guide/guide_service.hpp"
#include "ui/screens/guide/guide_templates.hpp"
#include "ui/screens/home/home_controller.hpp"
#include "ui/screens/kit/kit.hpp"
#include "ui/screens/menu/mod_menu.hpp"

namespace {

using screens_test::ScreensTest;
using screens_test::Walk;
using UI::GuideService;
using UI::GuideStep;

constexpr const char* kMissingItem = "Tests/MissingItemDialog";

class GuideTest : public ScreensTest {
 protected:
  GuideTest() {
    GuideService::StartsAtLaunch = true;
    engine::Templates::Register(kMissingItem, [](engine::GameObject& root) {
      UI::Kit kit(root, kMissingItem);
      root.AddComponent<engine::ui::Image>()->SetColor({0, 0, 0, 0.5f});
    });
  }
  ~GuideTest() override {
    GuideService::StartsAtLaunch = false;
    engine::Templates::Unregister(kMissingItem);
  }

  static void Store(int unlock, int step = -100) {
    VelPlugin::Data::Json::JObject data;
    data.Set("UnlockLevel", unlock);
    _Scripts::Utils::SaveJson("DataJson", data);
    if (step == -100) return;
    VelPlugin::Data::Json::JObject record;
    record.Set("CurrentStep", step);
    _Scripts::Utils::SaveJson(GuideService::kRecord, record);
  }
  static GuideService& Guide() { return *UI::Services::Guide(); }
  // Frames until the step is on show (at most `limit`); the frames taken.
  int UntilShown(GuideStep step, int limit = 200) {
    int frames = 0;
    while (frames < limit && !(Guide().showing && Guide().CurrentStep == step)) {
      Frames(1);
      ++frames;
    }
    return frames;
  }
  static std::string Step(GuideStep step) { return "Guide/" + std::string(UI::ToString(step)); }
};

TEST_F(GuideTest, ANewPlayerGoesStraightIntoTheFirstBattle) {
  Boot();
  EXPECT_EQ(UI::HomeController::Ins(), nullptr);
  for (int i = 0; i < 300 && engine::SceneManager::GetActiveScene().name() != game::scenes::kPlay; ++i) Frames(1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), game::scenes::kPlay);
  EXPECT_EQ(GameData::PlayLevel, 1);
  EXPECT_EQ(Guide().CurrentStep, GuideStep::GuideStart);
  EXPECT_FALSE(UI::Services::Common()->IsGuideDone());
}

// Back in "Main" while the tutorial still stands at its first step, a player is never left on
// an empty screen: the first battle comes again, or, once level 1 is behind, the tutorial ends
// with the home page.
TEST_F(GuideTest, BackInMainAtTheFirstStepThePlayerIsLedOn) {
  Boot();
  auto until = [&](std::string_view scene) {
    for (int i = 0; i < 300 && engine::SceneManager::GetActiveScene().name() != scene; ++i) Frames(1);
    return engine::SceneManager::GetActiveScene().name();
  };
  ASSERT_EQ(until(game::scenes::kPlay), game::scenes::kPlay);

  // The first battle lost: back in "Main", the battle starts again.
  GameData::PlayLevel = 0;
  engine::SceneManager::LoadScene(game::scenes::kMain);
  ASSERT_EQ(until(game::scenes::kMain), game::scenes::kMain);
  EXPECT_EQ(until(game::scenes::kPlay), game::scenes::kPlay);
  EXPECT_EQ(GameData::PlayLevel, 1);
  EXPECT_EQ(Guide().CurrentStep, GuideStep::GuideStart);

  // Won before the step moved on: the tutorial ends and the home page shows.
  GameData::Ins()->SetUnlockLevel(2);
  engine::SceneManager::LoadScene(game::scenes::kMain);
  ASSERT_EQ(until(game::scenes::kMain), game::scenes::kMain);
  Frames(3);
  EXPECT_TRUE(UI::Services::Common()->IsGuideDone());
  EXPECT_EQ(TopScreen(), UI::HomeController::kTemplate);
  Frames(60);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), game::scenes::kMain);
}

TEST_F(GuideTest, AnOlderPlayerWithoutARecordEndsTheTutorialAndSeesTheHomePage) {
  Store(5);
  Boot();
  EXPECT_TRUE(UI::Services::Common()->IsGuideDone());
  ASSERT_NE(UI::HomeController::Ins(), nullptr);
  EXPECT_EQ(TopScreen(), UI::HomeController::kTemplate);
  EXPECT_FALSE(Guide().showing);
  Frames(60);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), game::scenes::kMain);
}

TEST_F(GuideTest, StoredStepsResumeByTheTableAndUnknownOnesReadAsTheStart) {
  const std::pair<int, GuideStep> cases[] = {
      {1, GuideStep::GuideStart},     {8, GuideStep::ClickExplore}, {4, GuideStep::MainBoardTip2},
      {2, GuideStep::MainBoardTip1},  {11, GuideStep::ExploreTip},  {12, GuideStep::GuideStart},
      {-2, GuideStep::GuideStart},    {-9, GuideStep::GuideStart},  {99, GuideStep::GuideStart},
  };
  for (const auto& [stored, resumed] : cases) EXPECT_EQ(GuideService::Resume(GuideService::FromStored(stored)), resumed) << stored;

  // A resumed step shows 0.5 s after start, behind the blocker, over the home page.
  Store(2, static_cast<int>(GuideStep::MainBoardTip2));
  Boot();
  EXPECT_EQ(TopScreen(), GuideService::kBlock);
  EXPECT_LT(UntilShown(GuideStep::MainBoardTip2), 60);
  EXPECT_EQ(TopScreen(), Step(GuideStep::MainBoardTip2));
  ASSERT_NE(Guide().CurrentGuideControl(), nullptr);
  EXPECT_EQ(Guide().CurrentGuideControl()->step, GuideStep::MainBoardTip2);
}

TEST_F(GuideTest, NextGuideShowsAfterTheBlockerOnlyWhenItWaits) {
  Store(2, static_cast<int>(GuideStep::MainBoardTip1));
  Boot();
  ASSERT_LT(UntilShown(GuideStep::MainBoardTip1), 60);
  UI::ModMenu* menu = UI::ModMenu::Ins();
  Guide().NextGuide(0.0f);
  EXPECT_FALSE(Guide().showing);
  EXPECT_EQ(TopScreen(), UI::HomeController::kTemplate);  // the old overlay is gone
  Frames(1);
  EXPECT_TRUE(Guide().showing);
  EXPECT_EQ(Guide().BlockGroup(), nullptr);
  EXPECT_EQ(TopScreen(), Step(GuideStep::MainBoardTip2));

  Guide().NextGuide(0.2f);
  Frames(1);
  EXPECT_FALSE(Guide().showing);
  ASSERT_NE(Guide().BlockGroup(), nullptr);
  EXPECT_EQ(menu->TopGroup(), Guide().BlockGroup());
  // The wait is 0.2f s of real time, 0.200000003 s: at the 1/60 s step twelve frames fall just
  // short of it, so the thirteenth frame after the blocker went up shows the step.
  int frames = 0;
  while (!Guide().showing && frames < 60) {
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(frames, 13);
  EXPECT_EQ(Guide().BlockGroup(), nullptr);
  EXPECT_EQ(TopScreen(), Step(GuideStep::MainBoardTip3));
}

TEST_F(GuideTest, AfterTheExploreButtonEveryStepTestIsFalse) {
  Store(2, static_cast<int>(GuideStep::ClickExplore));
  Boot();
  ASSERT_LT(UntilShown(GuideStep::ClickExplore), 60);
  Walk walk(*this);
  ASSERT_TRUE(walk.Click("Explore"));
  EXPECT_TRUE(UI::Services::Common()->IsGuideDone());
  EXPECT_LT(UntilShown(GuideStep::ExploreTip), 60);
  EXPECT_EQ(TopScreen(), Step(GuideStep::ExploreTip));
  for (int s = -2; s <= 11; ++s) EXPECT_FALSE(GuideService::IsStep(s)) << s;
  RunFor(1.0);
  ASSERT_TRUE(walk.Click("Tip"));
  RunFor(0.5);
  EXPECT_FALSE(Guide().showing);
  EXPECT_EQ(TopScreen(), UI::ExploreDialog::kTemplate);
}

TEST_F(GuideTest, ADialogOpenedOverAStepIsNotClosedInItsPlace) {
  Store(2, static_cast<int>(GuideStep::MainBoardTip3));
  Boot();
  ASSERT_LT(UntilShown(GuideStep::MainBoardTip3), 60);
  Guide().NextGuide(0.0f);
  ASSERT_LT(UntilShown(GuideStep::ClickUpgrade), 5);
  UI::ModMenu* menu = UI::ModMenu::Ins();
  // The upgrade is refused: the missing-item dialog opens over the step, which the tap ends.
  VelUI::UIGroup* dialog = menu->Overlay({kMissingItem});
  ASSERT_NE(dialog, nullptr);
  Guide().CurrentGuideControl()->HideGuide(0.2f);
  RunFor(0.4);  // the slide-out
  EXPECT_EQ(Guide().CurrentStep, GuideStep::ClickWingman);
  EXPECT_EQ(menu->TopGroup(), Guide().BlockGroup());
  RunFor(0.3);
  ASSERT_TRUE(Guide().showing);
  EXPECT_EQ(TopScreen(), Step(GuideStep::ClickWingman));
  // The dialog is still open below the new step, and no overlay of the old step remains.
  int overlays = 0;
  bool dialogOpen = false;
  for (const auto& group : menu->Pages().back()->groups) {
    for (const VelUI::UIItem& item : group->items) {
      if (item.Prefab == Step(GuideStep::ClickUpgrade) || item.Prefab == GuideService::kBlock) ++overlays;
      if (item.Prefab == kMissingItem) dialogOpen = true;
    }
  }
  EXPECT_EQ(overlays, 0);
  EXPECT_TRUE(dialogOpen);
  // Closing the dialog by its own group leaves the step up, and the tutorial goes on.
  EXPECT_TRUE(menu->Close(dialog, true));
  EXPECT_EQ(TopScreen(), Step(GuideStep::ClickWingman));
  EXPECT_EQ(menu->TopGroup(), Guide().StepGroup());
  Guide().CurrentGuideControl()->HideGuide(0.0f);
  RunFor(0.4);
  EXPECT_TRUE(Guide().showing);
  EXPECT_EQ(TopScreen(), Step(GuideStep::WingmanUpgrade));
  EXPECT_EQ(menu->Pages().back()->groups.size(), 2u);  // the home page and the step
}

TEST_F(GuideTest, TheHomePagePartOfTheTutorialByClicks) {
  Store(2, static_cast<int>(GuideStep::ExploreDone));  // resumes at the first home page tip
  Boot();
  // What the first level's reward pays for the tutorial's two upgrades.
  GameData::Ins()->ChangeCoin(1000);
  GameData::Ins()->ChangeItemAmount(ItemType::PlaneDebris1, 1);
  GameData::Ins()->ChangeItemAmount(ItemType::MechaDebris1, 1);
  Walk walk(*this);
  struct Tap {
    GuideStep step;
    const char* target;
  };
  const Tap taps[] = {{GuideStep::MainBoardTip1, "Tip"},   {GuideStep::MainBoardTip2, "Tip"},
                      {GuideStep::MainBoardTip3, "Magazine"}, {GuideStep::ClickUpgrade, "UpgradeBtn"},
                      {GuideStep::ClickWingman, "WingmanTab"}, {GuideStep::WingmanUpgrade, "UpgradeBtn"},
                      {GuideStep::GoExplore, "BackBtn"},     {GuideStep::ClickExplore, "Explore"}};
  for (const Tap& tap : taps) {
    SCOPED_TRACE(UI::ToString(tap.step));
    ASSERT_LT(UntilShown(tap.step), 120);
    EXPECT_EQ(TopScreen(), Step(tap.step));
    RunFor(0.7);  // played in
    ASSERT_TRUE(walk.Click(tap.target));
  }
  EXPECT_TRUE(UI::Services::Common()->IsGuideDone());
  ASSERT_LT(UntilShown(GuideStep::ExploreTip), 60);
  EXPECT_NE(UI::ExploreDialog::Ins(), nullptr);
}

TEST_F(GuideTest, EveryStepHasAnOverlayWithItsControl) {
  MarkTutorialDone();
  Boot();
  UI::RegisterGuideTemplates();
  ASSERT_EQ(UI::GuideOverlaySteps().size(), 13u);
  for (GuideStep step : UI::GuideOverlaySteps()) {
    SCOPED_TRACE(UI::ToString(step));
    engine::GameObject* go = engine::Instantiate(Step(step));
    ASSERT_NE(go, nullptr);
    UI::GuideControl* control = go->GetComponentInChildren<UI::GuideControl>(true);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->step, step);
    EXPECT_NE(control->tip.Get(), nullptr);
    EXPECT_NE(control->tipText.Get(), nullptr);
    engine::DestroyImmediate(go);
  }
  EXPECT_TRUE(engine::Templates::Contains(GuideService::kBlock));
}

}  // namespace
