// The mode pages' rules: the daily attempts and the reset for diamonds, the boss cards, the abyss
// boss view and its attempts, the endless attempts and their video refill, the drop preview,
// the first-visit tips and bad input (short lists of bosses and drop ids).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/data/common_service.hpp"
#include "game/data/game_config_loader.hpp"
#include "game/data/scenes.hpp"
#include "game/opponents/modes/daily_combat.hpp"
#include "tests/ui/modes/modes_fixture.hpp"
#include "ui/screens/home/home_controller.hpp"
#include "ui/screens/items/item_widgets.hpp"
#include "ui/screens/modes/abyss_trail_dialog.hpp"
#include "ui/screens/modes/daily_combat_dialog.hpp"
#include "ui/screens/modes/endless_mode_dialog.hpp"

namespace {

using modestest::ModesTest;
using modestest::Profile;
using UI::AbyssTrailDialog;
using UI::DailyCombatDialog;
using UI::EndlessModeDialog;
using VelPlugin::Localization::LocalizedUtil;

// Drives the daily, abyss and endless pages through their click handlers and compares what the
// player sees with the state behind it. Open comes first, since it stores the profile and boots
// the main scene; OpenDaily, OpenAbyss and OpenEndless then show a page, let two frames pass and
// return the live instance. The handlers change shared state such as DailyCombat::Ins(),
// AbyssTrailMod, EndlessModeMod and GameData::NowBossInfo, which the expectations read beside
// labels, active flags and tips. A returned reference is good only while its page is open, so a
// test that closes a page fetches a new one.
class ModesRulesTest : public ModesTest {
 protected:
  DailyCombatDialog& OpenDaily() {
    DailyCombatDialog::Show();
    Frames(2);
    EXPECT_NE(DailyCombatDialog::Ins(), nullptr);
    return *DailyCombatDialog::Ins();
  }
  AbyssTrailDialog& OpenAbyss() {
    AbyssTrailDialog::Show();
    Frames(2);
    EXPECT_NE(AbyssTrailDialog::Ins(), nullptr);
    return *AbyssTrailDialog::Ins();
  }
  EndlessModeDialog& OpenEndless() {
    EndlessModeDialog::Show();
    Frames(2);
    EXPECT_NE(EndlessModeDialog::Ins(), nullptr);
    return *EndlessModeDialog::Ins();
  }
  // A null reference counts as not shown, because On tests the reference before asking whether the
  // object is active.
  static int StarsShown(const std::vector<engine::Ref<engine::GameObject>>& stars) {
    return static_cast<int>(std::count_if(stars.begin(), stars.end(), [](const auto& s) { return On(s); }));
  }
  // The item ids the shown icons show (each icon's picture is named by its id).
  static std::vector<std::string> ShownIds(const std::vector<engine::Ref<UI::ItemIcon>>& icons) {
    // Hidden icons add no entry, so the size of the result is also the number of icons on screen.
    // Order and repeats are kept.
    std::vector<std::string> ids;
    for (const auto& ref : icons)
      if (UI::ItemIcon* icon = ref.Get(); icon && icon->gameObject()->activeSelf())
        ids.push_back(icon->itemIcon.Get()->gameObject()->name());
    return ids;
  }
};

TEST_F(ModesRulesTest, FiveDailyAttemptsUsedShowZeroOfFiveAndEveryFightIsRefused) {
  Open({.dailyUsed = 5});
  DailyCombatDialog& page = OpenDaily();
  EXPECT_EQ(page.surplusNumText.Get()->text(), LocalizedUtil::T("TodaySurplusNum", 0, 5));
  ASSERT_EQ(page.bossItems.size(), 3u);
  // The copy holds shared pointers, so the comparison after the taps is by identity: a boss
  // swapped for an equal one would still be noticed.
  const std::vector<std::shared_ptr<BossInfo>> today = DailyCombat::Ins()->BossInfos;
  for (const auto& ref : page.bossItems) {
    // Without clearing, the tip left by the first card would satisfy the check for the other two.
    ClearTip();
    ref.Get()->CombatClick();
    EXPECT_EQ(TipText(), T("SurplusNumOver"));
  }
  EXPECT_EQ(GameData::Ins()->DailyCombatNum(), 5);
  EXPECT_EQ(GameData::NowBossInfo, nullptr);
  EXPECT_EQ(DailyCombat::Ins()->BossInfos, today);
  // A scene change would need some frames to show, so a few pass before the active scene is
  // checked.
  Frames(5);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), game::scenes::kMain);
}

TEST_F(ModesRulesTest, AResetForExactlyFiveDiamondsLeavesNoneAndGivesNoAttempt) {
  Open({.rubies = 5, .dailyUsed = 5});
  DailyCombatDialog& page = OpenDaily();
  const std::vector<std::shared_ptr<BossInfo>> before = DailyCombat::Ins()->BossInfos;
  // A tap while the cards slide in is ignored.
  page.RetSetNum();
  EXPECT_EQ(GameData::Ins()->TotalRuby(), 5);
  EXPECT_EQ(DailyCombat::Ins()->BossInfos, before);
  // Waits out the slide with a small margin; twRunning has to be false before a tap on the reset
  // counts.
  RunFor(DailyCombatDialog::kSlideTime + 0.05);
  EXPECT_FALSE(page.twRunning);
  page.RetSetNum();
  EXPECT_EQ(GameData::Ins()->TotalRuby(), 0);
  EXPECT_EQ(TipText(), T("AlreadyRefreshBoss"));
  const std::vector<std::shared_ptr<BossInfo>> after = DailyCombat::Ins()->BossInfos;
  ASSERT_EQ(after.size(), 3u);
  // Each new boss is looked up by pointer among the old ones, so a reset that kept even one of the
  // three would fail.
  for (const auto& boss : after) EXPECT_EQ(std::find(before.begin(), before.end(), boss), before.end());
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(page.bossItems[i].Get()->info, after[i]);
  // The reset buys new bosses, not attempts: the used count stays at 5, so the label still reads 0
  // of 5.
  EXPECT_EQ(GameData::Ins()->DailyCombatNum(), 5);
  EXPECT_EQ(page.surplusNumText.Get()->text(), LocalizedUtil::T("TodaySurplusNum", 0, 5));
  // With no diamond left the next reset is refused and changes nothing.
  RunFor(DailyCombatDialog::kSlideTime + 0.05);
  // The wait above is needed here too, as a tap during the new slide would be ignored and the
  // refusal for lack of diamonds never reached.
  page.RetSetNum();
  EXPECT_EQ(TipText(), T("NoEnoughDiamonds"));
  EXPECT_EQ(DailyCombat::Ins()->BossInfos, after);
  EXPECT_EQ(GameData::Ins()->TotalRuby(), 0);
}

TEST_F(ModesRulesTest, BossCardsShowTheirBossAndAFightSpendsOneAttemptAndReplacesTheBoss) {
  Open({});
  DailyCombatDialog& page = OpenDaily();
  EXPECT_EQ(page.surplusNumText.Get()->text(), LocalizedUtil::T("TodaySurplusNum", 5, 5));
  for (const auto& ref : page.bossItems) {
    const UI::BossItem& card = *ref.Get();
    ASSERT_NE(card.info, nullptr);
    EXPECT_EQ(card.bossName.Get()->text(), T(card.info->BossName));
    // Purple gives 3 stars, red 2 and any other type 1; the name's colour below follows the same
    // split.
    const int stars = card.info->Type == BossType::Purple ? 3 : card.info->Type == BossType::Red ? 2 : 1;
    EXPECT_EQ(StarsShown(card.stars), stars);
    const engine::Color colour = card.info->Type == BossType::Purple ? card.purple
                                 : card.info->Type == BossType::Red  ? card.red
                                                                     : card.green;
    EXPECT_EQ(card.bossName.Get()->color(), colour);
    // The colour argument depends on EnoughCombat alone, and the number shown is the boss's
    // recommended power either way.
    EXPECT_EQ(card.recCombat.Get()->text(),
              LocalizedUtil::T("RecCombatColor", card.info->EnoughCombat ? "#04B926" : "#E2242E", card.info->RecCombat));
    // There is one shown icon per reward, so icons the card has beyond its rewards must be hidden.
    EXPECT_EQ(ShownIds(card.items).size(), card.info->Rewards.size());
  }
  // Taken before the tap because the fight replaces this boss in the day's list and the card may
  // then hold another; the shared pointer also keeps it alive for the comparisons.
  const std::shared_ptr<BossInfo> fought = page.bossItems[1].Get()->info;
  page.bossItems[1].Get()->CombatClick();
  // Taps while the battle loads start nothing more.
  page.bossItems[0].Get()->CombatClick();
  page.bossItems[1].Get()->CombatClick();
  // Three taps were made on two cards, yet one attempt is spent. The list is back at three bosses
  // at once, before any frame runs, with the fought one gone.
  EXPECT_EQ(GameData::Ins()->DailyCombatNum(), 1);
  EXPECT_EQ(GameData::NowBossInfo, fought);
  const auto& today = DailyCombat::Ins()->BossInfos;
  EXPECT_EQ(today.size(), 3u);
  EXPECT_EQ(std::find(today.begin(), today.end(), fought), today.end());
  ASSERT_TRUE(Until([] { return engine::SceneManager::GetActiveScene().name() == game::scenes::kPlay; }));
}

TEST_F(ModesRulesTest, CardsWithoutABossTodayAreHidden) {
  Open({});
  DailyCombatDialog& page = OpenDaily();
  DailyCombat& daily = *DailyCombat::Ins();
  // The larger size comes first because resize can only cut here; growing from 0 to 2 would fill
  // the list with null bosses.
  for (std::size_t left : {2u, 0u}) {
    SCOPED_TRACE(left);
    daily.BossInfos.resize(left);
    page.SetBoss();
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(page.bossItems[i].Get()->gameObject()->activeSelf(), i < left) << i;
      // A hidden card must also drop its info, so that it keeps no boss from the longer list.
      EXPECT_EQ(page.bossItems[i].Get()->info != nullptr, i < left) << i;
    }
  }
}

TEST_F(ModesRulesTest, TheAbyssBossViewWrapsBothWays) {
  Open({});
  AbyssTrailDialog& page = OpenAbyss();
  EXPECT_TRUE(On(page.levelDisPlayObj));
  EXPECT_FALSE(On(page.bossDisplayObj));
  page.OnTrailTypeClick(static_cast<int>(TrailType::WingManRes));
  EXPECT_FALSE(On(page.levelDisPlayObj));
  ASSERT_TRUE(On(page.bossDisplayObj));
  ASSERT_EQ(page.selectBossInfos.size(), 3u);
  EXPECT_EQ(page.selectBossInfos, AbyssTrailMod::GetTrailTypeBossInfo(TrailType::WingManRes));
  // Indexed by boss position: green for 0, red for 1, purple for 2. The star count follows as
  // index + 1.
  const engine::Color colours[] = {{0, 1, 0, 1}, {1, 0, 0, 1}, {1, 0, 1, 1}};
  auto expect = [&](int index) {
    SCOPED_TRACE(index);
    EXPECT_EQ(page.curBossIndex, index);
    const BossInfo& b = *page.selectBossInfos[static_cast<std::size_t>(index)];
    EXPECT_EQ(page.bossNameLabel.Get()->text(), T(b.BossName));
    EXPECT_EQ(page.bossNameLabel.Get()->color(), colours[index]);
    EXPECT_EQ(StarsShown(page.starsObj), index + 1);
    // Compared as an ordered list, so the icons must show the rewards in the boss's own order with
    // none missing or extra.
    std::vector<std::string> rewards;
    for (const Item& item : b.Rewards) rewards.push_back(std::to_string(item.ItemId));
    EXPECT_EQ(ShownIds(page.ItemIcons), rewards);
  };
  expect(0);
  // Left from the first boss lands on the last, 0 to 2, and right from there returns to 0. The two
  // rights that follow pass 1 and 2 before the third wraps again.
  page.OnLeftBtnClick();
  expect(2);
  page.OnRightBtnClick();
  expect(0);
  page.OnRightBtnClick();
  page.OnRightBtnClick();
  expect(2);
  page.OnRightBtnClick();
  expect(0);
  // The picture grows in and the rewards pop in.
  EXPECT_LT(page.bossIcon.Get()->transform()->localScale().x, 3.0f);
  // No frame has run since the last step, so both animations are still at their beginning. After
  // 0.35 seconds they must have settled at their full sizes, 1 for a reward and 3 for the picture.
  EXPECT_LT(page.ItemIcons[0].Get()->transform()->localScale().x, 1.0f);
  RunFor(0.35);
  EXPECT_FLOAT_EQ(page.ItemIcons[0].Get()->transform()->localScale().x, 1.0f);
  EXPECT_EQ(page.combatPowerLabel.Get()->text(), std::to_string(page.selectBossInfos[0]->RecCombat));
  EXPECT_FLOAT_EQ(page.bossIcon.Get()->transform()->localScale().x, 3.0f);

  // Closing steps back to the kind list, then closes the page.
  page.OnCloseClick();
  EXPECT_TRUE(On(page.levelDisPlayObj));
  EXPECT_FALSE(On(page.bossDisplayObj));
  page.OnCloseClick();
  Frames(1);
  EXPECT_EQ(AbyssTrailDialog::Ins(), nullptr);
}

TEST_F(ModesRulesTest, AbyssAttemptsRunOutAndAVideoAddsOne) {
  Open({.abyssLeft = 0});
  AbyssTrailDialog& page = OpenAbyss();
  page.OnTrailTypeClick(static_cast<int>(TrailType::ArmorRes));
  EXPECT_EQ(page.remainTimesLabel.Get()->text(), "<color=yellow>0</color>/5");
  page.OnChallengeGameClick();
  EXPECT_EQ(TipText(), T("ABYSSTRAILDIALOG_ONCHALLENGEGAMECLICK"));
  EXPECT_EQ(GameData::NowBossInfo, nullptr);
  // A video closed early grants nothing; one watched adds an attempt.
  UseVideo(true, false);
  page.OnAddTimeAdBtnClick();
  // The advert is set to last 0.05 seconds, so by now it has ended and a count of 0 means no
  // grant, not one still to come.
  RunFor(0.3);
  EXPECT_EQ(AbyssTrailMod::remainTimes, 0);
  UseVideo(true, true);
  page.OnAddTimeAdBtnClick();
  ASSERT_TRUE(Until([] { return AbyssTrailMod::remainTimes == 1; }, 600));
  Frames(1);
  EXPECT_EQ(page.remainTimesLabel.Get()->text(), "<color=yellow>1</color>/5");
  page.OnRightBtnClick();
  const std::shared_ptr<BossInfo> chosen = page.selectBossInfos[1];
  // Raises the count from 1 to 2 so the second tap has an attempt it could spend. One fight leaves
  // 1; with a single attempt the second tap could have been refused for want of attempts and would
  // prove nothing.
  AbyssTrailMod::AddRemainTimes(1);
  page.OnChallengeGameClick();
  page.OnChallengeGameClick();  // a tap while the battle loads
  EXPECT_EQ(AbyssTrailMod::remainTimes, 1);
  EXPECT_EQ(GameData::NowBossInfo, chosen);
  ASSERT_TRUE(Until([] { return engine::SceneManager::GetActiveScene().name() == game::scenes::kPlay; }));
}

TEST_F(ModesRulesTest, TheEndlessResetFlow) {
  Open({.endlessLeft = 0});
  EndlessModeDialog& page = OpenEndless();
  ASSERT_TRUE(EndlessModeMod::Available());
  // The label has two texts: this key when no attempt is left, and the one ending in _1 when some
  // remain.
  EXPECT_EQ(page.remainTimesLabel.Get()->text(), LocalizedUtil::T("ENDLESSMODEDIALOG_SETCHALLENGETTIMESSTATE", 0, 3));
  EXPECT_FALSE(On(page.challengeBtn));
  EXPECT_TRUE(On(page.resetBtn));
  UseVideo(true, true);
  page.OnResetBtnClick();
  // The refill restores the full 3 attempts rather than adding one, as the abyss video does.
  ASSERT_TRUE(Until([] { return EndlessModeMod::RemainTimes() == 3; }, 600));
  EXPECT_TRUE(EndlessModeMod::isReset());
  EXPECT_EQ(TipText(), T("ENDLESSMODEDIALOG_ONRESETBTNCLICK"));
  EXPECT_EQ(page.remainTimesLabel.Get()->text(), LocalizedUtil::T("ENDLESSMODEDIALOG_SETCHALLENGETTIMESSTATE_1", 3, 3));
  EXPECT_TRUE(On(page.challengeBtn));
  EXPECT_FALSE(On(page.resetBtn));
  // The day's refill is used: once the attempts are spent again the fight button stays and
  // answers with the tip, and no refill is offered.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(EndlessModeMod::UseRemainTimes());
  // The attempts were spent directly on EndlessModeMod, so the page has to be told to read them
  // again.
  page.SetChallengeTimesState();
  EXPECT_TRUE(On(page.challengeBtn));
  EXPECT_FALSE(On(page.resetBtn));
  EXPECT_EQ(page.remainTimesLabel.Get()->text(), LocalizedUtil::T("ENDLESSMODEDIALOG_SETCHALLENGETTIMESSTATE", 0, 3));
  ClearTip();
  page.OnChallengeClick();
  EXPECT_EQ(TipText(), T("ENDLESSMODEDIALOG_ONCHALLENGECLICK"));
  Frames(5);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), game::scenes::kMain);
  // Opened again the same day, the page still offers no refill.
  page.OnCloseClick();
  Frames(1);
  EndlessModeDialog& again = OpenEndless();
  EXPECT_TRUE(On(again.challengeBtn));
  EXPECT_FALSE(On(again.resetBtn));
}

// MiscConfig with its shipped settings but another drop preview list.
game::tables::TextSource WithDropList(const std::string& ids) {
  const auto shipped = game::tables::ShippedText()("MiscConfig");
  auto table = VelPlugin::Data::Json::JToken::Parse(shipped.value_or("[]"));
  // Only the value of this one row changes, in place, and the whole table is then written back to
  // text. With no shipped table the fallback is an empty array and nothing is replaced.
  for (const auto& row : *table->GetArray())
    if ((*row)["Key"]->AsString() == "EndlessModeDisPlay") row->GetObject()->Set("Value", ids);
  const std::string text = table->ToString();
  // The text is captured by value because the returned source is used after this function has
  // ended. Other paths still get their shipped tables.
  return [text](std::string_view path) -> std::optional<std::string> {
    if (path == "MiscConfig") return text;
    return game::tables::ShippedText()(path);
  };
}

TEST_F(ModesRulesTest, TheDropPreviewShowsDistinctItemsAndHidesIconsBeyondTheList) {
  Open({});
  struct Case {
    std::string ids;
    std::set<std::string> pool;
    std::size_t shown;
  };
  // Five icons cap the six ids at 5. In the second list the space is dropped and the repeat
  // counts, giving 3; in the third the entry that is no number is skipped, giving 2.
  const Case cases[] = {
      {"3001,3002,3003,3004,3005,3101", {"3001", "3002", "3003", "3004", "3005", "3101"}, 5},
      {"3001, 3002,3002", {"3001", "3002"}, 3},
      {"3003,x,3004", {"3003", "3004"}, 2},
      {"", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ids);
    // Set before the page opens so that the page meets this list; the fixture's destructor resets
    // MiscConfig afterwards.
    MiscConfig::Reset(WithDropList(c.ids));
    // Several openings are checked because six ids do not fit five icons, and which ones are shown
    // may differ each time.
    for (int round = 0; round < 4; ++round) {
      EndlessModeDialog& page = OpenEndless();
      ASSERT_EQ(page.itemIcons.size(), 5u);
      const std::vector<std::string> shown = ShownIds(page.itemIcons);
      EXPECT_EQ(shown.size(), c.shown);
      for (const std::string& id : shown) EXPECT_TRUE(c.pool.count(id)) << id;
      // A repeated id in the list may show twice; the others never do.
      if (c.ids.find("3002,3002") == std::string::npos) {
        EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), shown.size());
      }
      // The preview shows no amount.
      for (const auto& ref : page.itemIcons) {
        if (ref.Get()->gameObject()->activeSelf()) {
          EXPECT_EQ(ref.Get()->amount.Get()->text(), "");
        }
      }
      page.OnCloseClick();
      Frames(1);
    }
  }
}

// Each page's first opening lays its tip over it, once per player, and the flag is stored.
TEST_F(ModesRulesTest, FirstVisitTipsShowOncePerPlayer) {
  struct Mode {
    const char* name;
    void (*show)();
    const char* tip;
    // A pointer to member lets one loop read a different flag of the same service for each mode.
    bool UI::CommonService::*flag;
    const char* key;  // the flag's member in the stored record
  };
  const Mode modes[] = {
      {"Daily", &DailyCombatDialog::Show, DailyCombatDialog::kTip, &UI::CommonService::DailyCombatGuide, "DailyCombatGuide"},
      {"Abyss", &AbyssTrailDialog::Show, AbyssTrailDialog::kTip1, &UI::CommonService::AbyssTrailGuide, "AbyssTrailGuide"},
      {"Endless", &EndlessModeDialog::Show, EndlessModeDialog::kTip, &UI::CommonService::EndlessGuide, "EndlessGuide"},
  };
  Open({.tips = true});
  UI::CommonService* common = UI::Services::Common();
  for (const Mode& mode : modes) {
    SCOPED_TRACE(mode.name);
    EXPECT_FALSE(common->*mode.flag);
    mode.show();
    Frames(2);
    EXPECT_EQ(TopScreen(), mode.tip);
    EXPECT_TRUE(common->*mode.flag);
    // Reads the saved record rather than the service, so a flag set only in memory would fail.
    EXPECT_TRUE((*_Scripts::Utils::GetJson(UI::CommonService::kRecord))[mode.key]->OptBool(false));
    UI::ModMenu::Ins()->Back(true);  // the tip
    UI::ModMenu::Ins()->Back(true);  // the page
    Frames(1);
    mode.show();
    Frames(2);
    EXPECT_NE(TopScreen(), mode.tip);
    // One step back is enough this time, as no tip lies over the page.
    UI::ModMenu::Ins()->Back(true);
    Frames(1);
  }
}

// The abyss tip over the kind list gives way to the second one when a kind is chosen; the
// first tip is closed by identity, so the page beneath stays open.
TEST_F(ModesRulesTest, TheAbyssTipsFollowEachOther) {
  Open({.tips = true});
  AbyssTrailDialog& page = OpenAbyss();
  EXPECT_TRUE(page.isGuide);
  EXPECT_EQ(TopScreen(), AbyssTrailDialog::kTip1);
  page.OnTrailTypeClick(static_cast<int>(TrailType::MainPlaneRes));
  Frames(1);
  EXPECT_FALSE(page.isGuide);
  EXPECT_EQ(TopScreen(), AbyssTrailDialog::kTip2);
  // A single item in the top group shows that the first tip was really removed and does not linger
  // beside the second.
  EXPECT_EQ(UI::ModMenu::Ins()->TopGroup()->items.size(), 1u);
  screens_test::Walk walk(*this);
  ASSERT_TRUE(walk.Click("AbyssTrailTip2"));  // a tap anywhere
  EXPECT_EQ(TopScreen(), AbyssTrailDialog::kTemplate);
  EXPECT_TRUE(On(page.bossDisplayObj));
  // Another kind chosen later shows no tip.
  page.OnCloseClick();
  // The close before this only stepped back to the kind list, so the same page can take another
  // choice.
  page.OnTrailTypeClick(static_cast<int>(TrailType::ArmorRes));
  Frames(1);
  EXPECT_EQ(TopScreen(), AbyssTrailDialog::kTemplate);
}

// The back key over the first abyss tip closes the page and the tip with it.
TEST_F(ModesRulesTest, TheBackKeyOverTheFirstAbyssTipClosesThePageWithIt) {
  Open({.tips = true});
  OpenAbyss();
  ASSERT_EQ(TopScreen(), AbyssTrailDialog::kTip1);
  screens_test::Walk walk(*this);
  walk.Escape();
  EXPECT_EQ(AbyssTrailDialog::Ins(), nullptr);
  EXPECT_EQ(TopScreen(), UI::HomeController::kTemplate);
  // Searches every page and group, since a tip left lower in the stack would not show in
  // TopScreen.
  for (const auto& page : UI::ModMenu::Ins()->Pages())
    for (const auto& group : page->groups)
      for (const auto& item : group->items) EXPECT_NE(item.Prefab, AbyssTrailDialog::kTip1);
}

// Without buffs to offer the endless mode starts no run and keeps the attempt.
TEST_F(ModesRulesTest, AnEndlessModeWithoutBuffsStartsNoRunAndKeepsTheAttempt) {
  Open({});
  EndlessModeDialog& page = OpenEndless();
  ASSERT_EQ(EndlessModeMod::RemainTimes(), 3);
  // Emptied after the page has opened, so the check has to happen at the tap itself and before an
  // attempt is taken: the count stays at 3.
  EndlessModeMod::_endlessModeBuffDatas.clear();
  page.OnChallengeClick();
  EXPECT_EQ(TipText(), T("EndlessModeNotReady"));
  EXPECT_EQ(EndlessModeMod::RemainTimes(), 3);
  Frames(5);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), game::scenes::kMain);
}

}  // namespace
