// The mode pages reached by clicks: each mode button of the home page, into a battle and back to
// the page; and the level map's pointer back to a mode just opened, which the mode button
// closes.

#include <gtest/gtest.h>

#include <string>

#include "engine/camera/camera.hpp"
#include "game/battle/game_manager.hpp"
#include "game/data/scenes.hpp"
#include "tests/ui/modes/modes_fixture.hpp"
#include "ui/screens/audio/music.hpp"
#include "ui/screens/boss_result/boss_over_dialog.hpp"
#include "ui/screens/endless_dialogs/endless_dialogs.hpp"
#include "ui/screens/explore/explore_dialog.hpp"
#include "ui/screens/home/home_controller.hpp"
#include "ui/screens/modes/abyss_trail_dialog.hpp"
#include "ui/screens/modes/daily_combat_dialog.hpp"
#include "ui/screens/modes/endless_mode_dialog.hpp"

namespace {

using modestest::ModesTest;
using modestest::Profile;
using screens_test::Walk;
using UI::AbyssTrailDialog;
using UI::DailyCombatDialog;
using UI::EndlessModeDialog;
using UI::HomeController;
using VelPlugin::Localization::LocalizedUtil;

class ModesWalkTest : public ModesTest {
 protected:
  // The home music player holds the clip of `type`.
  static bool Playing(Music::MainMusicType type) {
    const Music* music = Music::Ins();
    if (!music || !music->audioSource()) return false;
    const auto index = static_cast<std::size_t>(type);
    return index < music->musicClips.size() && music->audioSource()->clip() == music->musicClips[index];
  }
  // Until the battle of `mode` plays.
  void UntilBattle(GameMode mode) {
    ASSERT_TRUE(Until([mode] {
      const Game::GameManager* gm = Game::GameManager::Ins();
      return engine::SceneManager::GetActiveScene().name() == game::scenes::kPlay && gm && gm->gameMode() == mode;
    }));
    ASSERT_TRUE(Until([] { return Game::GameManager::Ins()->gameState == GameState::Play; }));
  }
  // A lost boss fight left by its back button, until `page` is up again in "Main".
  template <typename Page>
  void LoseBossFightAndReturn(Walk& walk) {
    UI::BossOverDialog::Show(false);
    ASSERT_TRUE(Until([] { return UI::BossOverDialog::Ins() && !UI::BossOverDialog::Ins()->isTween; }));
    ASSERT_TRUE(walk.Click("BackBtn"));
    ASSERT_TRUE(Until([] {
      return engine::SceneManager::GetActiveScene().name() == game::scenes::kMain && Page::Ins() != nullptr;
    }));
    Frames(2);
    EXPECT_EQ(TopScreen(), Page::kTemplate);
  }
};

TEST_F(ModesWalkTest, TheDailyBossFromTheHomePageIntoAFightAndBack) {
  Open({});
  Walk walk(*this);
  ASSERT_TRUE(walk.Click("DailyCombat"));
  EXPECT_EQ(TopScreen(), DailyCombatDialog::kTemplate);
  ASSERT_TRUE(walk.Click("CombatBtn"));
  UntilBattle(GameMode::DailyCombat);
  EXPECT_EQ(GameData::Ins()->DailyCombatNum(), 1);
  ASSERT_NE(GameData::NowBossInfo, nullptr);
  LoseBossFightAndReturn<DailyCombatDialog>(walk);
  EXPECT_EQ(DailyCombatDialog::Ins()->surplusNumText.Get()->text(), LocalizedUtil::T("TodaySurplusNum", 4, 5));
  ASSERT_TRUE(walk.Click("BackBtn"));
  EXPECT_EQ(TopScreen(), HomeController::kTemplate);
}

TEST_F(ModesWalkTest, TheAbyssTrialFromTheHomePageIntoAFightAndBack) {
  Open({});
  Walk walk(*this);
  ASSERT_TRUE(walk.Click("Abyss"));
  EXPECT_EQ(TopScreen(), AbyssTrailDialog::kTemplate);
  ASSERT_TRUE(walk.Click("Trail103"));
  EXPECT_EQ(AbyssTrailDialog::Ins()->selectType, TrailType::WingManRes);
  ASSERT_TRUE(walk.Click("RightBtn"));
  EXPECT_EQ(AbyssTrailDialog::Ins()->curBossIndex, 1);
  const std::shared_ptr<BossInfo> chosen = AbyssTrailDialog::Ins()->selectBossInfos[1];
  ASSERT_TRUE(walk.Click("PlayBtn"));
  UntilBattle(GameMode::AbyssTrail);
  EXPECT_EQ(GameData::NowBossInfo, chosen);
  EXPECT_EQ(AbyssTrailMod::remainTimes, 4);
  LoseBossFightAndReturn<AbyssTrailDialog>(walk);
  EXPECT_TRUE(Playing(Music::MainMusicType::AbyssTrail));
  // The back button steps from the boss view to the kind list, then closes the page.
  ASSERT_TRUE(walk.Click("Trail101"));
  ASSERT_TRUE(walk.Click("BackBtn"));
  EXPECT_TRUE(AbyssTrailDialog::Ins()->levelDisPlayObj.Get()->activeSelf());
  ASSERT_TRUE(walk.Click("BackBtn"));
  EXPECT_EQ(TopScreen(), HomeController::kTemplate);
  EXPECT_TRUE(Playing(Music::MainMusicType::MainMusic));
}

TEST_F(ModesWalkTest, TheEndlessModeFromTheHomePageIntoARunAndBack) {
  Open({});
  Walk walk(*this);
  ASSERT_TRUE(walk.Click("Endless"));
  EXPECT_EQ(TopScreen(), EndlessModeDialog::kTemplate);
  ASSERT_TRUE(walk.Click("ChallengeBtn"));
  if (EndlessModeDialog* page = EndlessModeDialog::Ins()) page->OnChallengeClick();  // a tap while it loads
  ASSERT_TRUE(Until([] {
    const Game::GameManager* gm = Game::GameManager::Ins();
    return engine::SceneManager::GetActiveScene().name() == game::scenes::kPlay && gm &&
           gm->gameMode() == GameMode::EndlessMode;
  }));
  EXPECT_EQ(EndlessModeMod::RemainTimes(), 2);
  UI::EndlessModeOverDialog::Show();
  ASSERT_TRUE(Until([] { return UI::EndlessModeOverDialog::Ins() != nullptr; }));
  Frames(2);
  ASSERT_TRUE(walk.Click("PlayBtn"));
  ASSERT_TRUE(Until([] {
    return engine::SceneManager::GetActiveScene().name() == game::scenes::kMain && EndlessModeDialog::Ins() != nullptr;
  }));
  Frames(2);
  EXPECT_EQ(EndlessModeDialog::Ins()->remainTimesLabel.Get()->text(),
            LocalizedUtil::T("ENDLESSMODEDIALOG_SETCHALLENGETTIMESSTATE_1", 2, 3));
  ASSERT_TRUE(walk.Click("BackBtn"));
  EXPECT_EQ(TopScreen(), HomeController::kTemplate);
}

struct PointerCase {
  int (*unlock)();
  const char* clickGuide;
  const char* page;
  const char* tip;
};

class ModePointerTest : public ModesTest, public testing::WithParamInterface<PointerCase> {};

// A player who has just opened a mode is led from the map back to the home page, where the
// pointer stands over the mode button; the button closes it and opens the mode, whose first
// visit ends the guide.
TEST_P(ModePointerTest, AModeJustOpenedLeadsBackFromTheMapToItsButton) {
  const PointerCase c = GetParam();
  Open({.unlock = c.unlock() + 1, .tips = true});
  UI::ExploreDialog::Show(-1);
  Frames(2);
  EXPECT_EQ(TopScreen(), UI::ExploreDialog::kUnlockGuide);
  EXPECT_EQ(UI::ExploreDialog::Ins()->unlockClickGuide, c.clickGuide);
  Walk walk(*this);
  ASSERT_TRUE(walk.Click("BackBtn"));
  EXPECT_EQ(UI::ExploreDialog::Ins(), nullptr);
  EXPECT_EQ(TopScreen(), std::string("Guide/") + c.clickGuide);
  RunFor(0.6);  // the home page's groups slide back into place
  engine::GameObject* pointer = Walk::Find("Pointer");
  ASSERT_NE(pointer, nullptr);
  walk.TapWorld(pointer->transform()->position());
  EXPECT_FALSE(HomeController::Ins()->showClickGuide);
  // The click guide is gone; the mode's page is up with its first-visit tip.
  EXPECT_EQ(TopScreen(), c.tip);
  const VelUI::UIGroup* below = nullptr;
  const auto& pages = UI::ModMenu::Ins()->Pages();
  ASSERT_GE(pages.size(), 2u);
  for (const auto& group : pages.back()->groups)
    for (const auto& item : group->items)
      if (item.Prefab == c.page) below = group.get();
  EXPECT_NE(below, nullptr);
  for (const auto& page : pages)
    for (const auto& group : page->groups)
      for (const auto& item : group->items) EXPECT_NE(item.Prefab, std::string("Guide/") + c.clickGuide);

  UI::ModMenu::Ins()->Back(true);  // the tip
  UI::ModMenu::Ins()->Back(true);  // the page
  Frames(1);
  EXPECT_EQ(TopScreen(), HomeController::kTemplate);
  UI::ExploreDialog::Show(-1);
  Frames(2);
  EXPECT_EQ(TopScreen(), UI::ExploreDialog::kTemplate);
  EXPECT_EQ(UI::ExploreDialog::Ins()->unlockGuideLevel, -1);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ModePointerTest,
    testing::Values(PointerCase{&MiscConfig::DailyCombatUnlock, "ClickDailyCombat", DailyCombatDialog::kTemplate,
                                DailyCombatDialog::kTip},
                    PointerCase{&MiscConfig::AbyssTrailUnlock, "ClickAbyssTrail", AbyssTrailDialog::kTemplate,
                                AbyssTrailDialog::kTip1},
                    PointerCase{&MiscConfig::EndlessUnlock, "ClickEndless", EndlessModeDialog::kTemplate,
                                EndlessModeDialog::kTip}),
    [](const testing::TestParamInfo<PointerCase>& info) { return std::string(info.param.clickGuide); });

}  // namespace
