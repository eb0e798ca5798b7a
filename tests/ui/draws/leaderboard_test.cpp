// The leaderboard page, its cells, the reward table and the settlement popup.

#include <gtest/gtest.h>

#include <string>

#include "game/data/game_data.hpp"
#include "game/data/json_table.hpp"
#include "game/data/leaderboard_service.hpp"
#include "game/data/screen_seams.hpp"
#include "game/data/services.hpp"
#include "tests/ui/draws/draws_fixture.hpp"
#include "ui/screens/leaderboard/leader_board.hpp"
#include "ui/screens/menu/mod_menu.hpp"

namespace {

using draws_test::DrawsTest;
using draws_test::kDay;
using draws_test::kMonday;
using draws_test::kSunday;
using screens_test::Walk;
using UI::LeaderBoard;
using UI::LeaderBoardInfo;
using UI::LeaderBoardType;

// Drives the leaderboard page at chosen moments of the clock and compares what its cells, reward
// table and popup show with the lists of the leaderboard service. Start boots the game and makes
// sure the service exists; Open then shows the page and lets a few frames pass so that the list
// has its cells. The service holds the boards and the page only draws them, so several tests
// change the service or the clock first and open the page afterwards. Cells reads back what is
// really on screen, as the list creates cells only for the rows in view.
class LeaderBoardTest : public DrawsTest {
 protected:
  void Start() {
    JObject profile;
    profile.Set("UnlockLevel", 12);
    BootWith(profile);
    ASSERT_NE(UI::Services::LeaderBoard(), nullptr);
  }
  LeaderBoard* Open() {
    LeaderBoard::Show();
    Frames(5);
    // The result is null if the page did not open, so callers assert on it before use.
    return LeaderBoard::Ins();
  }
  // The live cells of the page's list.
  static std::vector<UI::LeaderBoardItem*> Cells(LeaderBoard* page) {
    std::vector<UI::LeaderBoardItem*> cells;
    Collect(page->scroller->gameObject(), cells);
    return cells;
  }
  static void Collect(engine::GameObject* go, std::vector<UI::LeaderBoardItem*>& cells) {
    // Stopping at an inactive object leaves out its whole subtree, and with it any hidden cell
    // kept for reuse. Parents come before children and siblings in child order, so the first cell
    // collected is the first in the hierarchy.
    if (!go->activeSelf()) return;
    if (auto* cell = go->GetComponent<UI::LeaderBoardItem>()) cells.push_back(cell);
    for (int i = 0; i < go->transform()->childCount(); ++i) Collect(go->transform()->GetChild(i)->gameObject(), cells);
  }
};

TEST_F(LeaderBoardTest, ThePlayersRankReadsQuestionMarkOrTheCap) {
  Start();
  LeaderBoard* page = Open();
  ASSERT_NE(page, nullptr);
  const int cap = MiscConfig::MaxRank();
  struct Case {
    int rank;
    std::string shown;
  };
  // The cases sit on both sides of each limit. With a cap of 100, rank 100 would read "100" and
  // rank 101 "100+", while 0 and -1 both mean unranked.
  for (const Case& c : {Case{-1, "?"}, Case{0, "?"}, Case{1, "1"}, Case{cap, std::to_string(cap)},
                        Case{cap + 1, std::to_string(cap) + "+"}}) {
    // MyRank is replaced by hand and SetMyRank redraws from it, so no real standing is needed to
    // reach these ranks.
    page->MyRank = LeaderBoardInfo(c.rank, 870, std::string("ID: 123456"));
    page->SetMyRank();
    EXPECT_EQ(page->meRankText->text(), c.shown) << c.rank;
    EXPECT_EQ(page->myIDText->text(), "ID: 123456");
  }
  page->NowBoardType = LeaderBoardType::Explore;
  page->SetMyRank();
  // MyRank still holds the value 870 from the last case; only the board type has changed, and with
  // it the wording. The expected text is built by putting 870 in place of the three characters
  // "{0}", so the localized text must contain them, or replace throws.
  EXPECT_EQ(page->meValueText->text(), T("LEADERBOARDINFO_VALUEDESC_2").replace(T("LEADERBOARDINFO_VALUEDESC_2").find("{0}"), 3, "870"));
}

TEST_F(LeaderBoardTest, OnASundayEveryTabShowsOnlyTheNotice) {
  // The clock is moved before the boot, so the service and the page both see a Sunday from the
  // start.
  SetNow(kSunday);
  Start();
  LeaderBoard* page = Open();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->settlementDay());
  for (LeaderBoardType type : UI::LeaderBoardService::kBoards) {
    page->SwitchTab(type);
    EXPECT_FALSE(page->contentObj->activeSelf());
    EXPECT_TRUE(page->settlementTip->activeSelf());
  }
  // No rank is worked out on a settlement day, so code that reads MyRank has to allow for an empty
  // value.
  EXPECT_FALSE(page->MyRank.has_value());
}

TEST_F(LeaderBoardTest, TheRivalAtThePlayersRankShowsThePlayersRow) {
  Start();
  UI::LeaderBoardService* service = UI::Services::LeaderBoard();
  // Index 3 is the rival in fourth place. Giving the player exactly the same value creates a tie,
  // which has to put the player at rank 4 with that row showing the player instead of the rival.
  const int value = service->GetBoardList(LeaderBoardType::Combat)[3].Value;
  service->UpdateValue(LeaderBoardType::Combat, value);
  LeaderBoard* page = Open();
  ASSERT_NE(page, nullptr);
  page->SwitchTab(LeaderBoardType::Combat);
  Frames(3);
  ASSERT_TRUE(page->MyRank.has_value());
  ASSERT_EQ(page->MyRank->Rank, 4);
  EXPECT_TRUE(page->contentObj->activeSelf());
  EXPECT_TRUE(page->rewardBtn->activeSelf());
  EXPECT_FALSE(page->boardRuleTip->activeSelf());
  const std::vector<UI::LeaderBoardItem*> cells = Cells(page);
  // Only the cells in view exist.
  EXPECT_LT(cells.size(), service->GetBoardList(LeaderBoardType::Combat).size());
  int mine = 0;
  for (UI::LeaderBoardItem* cell : cells) {
    ASSERT_TRUE(cell->info().has_value());
    const bool own = cell->info()->Rank == 4;
    EXPECT_EQ(cell->myBgObj->activeSelf(), own);
    EXPECT_EQ(cell->bgObj->activeSelf(), !own);
    // The number image belongs to the first three ranks only, so the player's row at rank 4 goes
    // without it.
    EXPECT_EQ(cell->numberImg->gameObject()->activeSelf(), cell->info()->Rank <= 3);
    if (own) {
      ++mine;
      EXPECT_EQ(cell->nameText->text(), page->MyRank->Name);
    }
  }
  // Exactly one row may be the player's. Zero would mean that rank 4 was not drawn, and the checks
  // inside the loop would then have passed without testing it.
  EXPECT_EQ(mine, 1);
}

TEST_F(LeaderBoardTest, TheFirstOpeningOfADayShowsTheFreshBoard) {
  Start();
  UI::LeaderBoardService* service = UI::Services::LeaderBoard();
  LeaderBoard* page = Open();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->boardRuleTip->activeSelf());  // the first tab is a summed board
  ASSERT_TRUE(Walk(*this).Click("BackBtn"));
  SetNow(kMonday + kDay);
  // This name is read after the clock has moved but before the page opens. It is still
  // yesterday's, which shows that opening the page renews the board and reading the list does not.
  const std::string before = service->GetBoardList(LeaderBoardType::EndlessScore)[0].Name;
  page = Open();
  ASSERT_NE(page, nullptr);
  const std::string after = service->GetBoardList(LeaderBoardType::EndlessScore)[0].Name;
  EXPECT_NE(after, before);
  bool shown = false;
  // Looks for the new leader in the drawn cells too, since the service could be fresh while the
  // page still shows the old rows.
  for (UI::LeaderBoardItem* cell : Cells(page)) shown = shown || (cell->info()->Rank == 1 && cell->nameText->text() == after);
  EXPECT_TRUE(shown);
}

TEST_F(LeaderBoardTest, TheRewardTableHidesRowsBeyondTheBoardsRewards) {
  Start();
  LeaderBoard* page = Open();
  ASSERT_NE(page, nullptr);
  Walk walk(*this);
  ASSERT_TRUE(walk.Click("RewardBtn"));
  ASSERT_TRUE(UntilTop(UI::LeaderBoardShowReward::kTemplate));
  const auto* rows = UI::Services::LeaderBoard()->GetRewardList(LeaderBoardType::EndlessScore);
  ASSERT_NE(rows, nullptr);
  auto* table = Walk::Find("Panel")->GetComponentInParent<UI::LeaderBoardShowReward>();
  ASSERT_NE(table, nullptr);
  // The table has a set number of rows. Without at least one more row than there are rewards, the
  // loop below would never test the hiding.
  ASSERT_GT(table->items.size(), rows->size());
  for (std::size_t i = 0; i < table->items.size(); ++i) {
    EXPECT_EQ(table->items[i]->gameObject()->activeSelf(), i < rows->size()) << i;
    if (i < rows->size()) {
      EXPECT_EQ(table->items[i]->rankText->text(), (*rows)[i].SectionDesc());
      EXPECT_EQ(table->items[i]->shown.size(), (*rows)[i].Rewards.size());
    }
  }
  ASSERT_TRUE(walk.Click("CloseBtn"));
  EXPECT_EQ(TopScreen(), LeaderBoard::kTemplate);
}

TEST_F(LeaderBoardTest, TheSettlementPopupGrantsWhatItShows) {
  ASSERT_TRUE(UI::ScreenSeams::ShowLeaderBoardReward);  // set before anything loads
  Start();
  const int ruby = Held(ItemType::Ruby);
  UI::ScreenSeams::ShowLeaderBoardReward({Item(ItemType::Ruby, 120), Item(ItemType::Coin, 15000)});
  ASSERT_TRUE(UntilTop(UI::LeaderBoardGetReward::kTemplate));
  // The diamonds are already there while the popup is open, so the grant does not depend on the
  // click on OkBtn.
  EXPECT_EQ(Held(ItemType::Ruby), ruby + 120);
  Walk walk(*this);
  ASSERT_TRUE(walk.Click("OkBtn"));
  EXPECT_NE(TopScreen(), UI::LeaderBoardGetReward::kTemplate);
}

TEST_F(LeaderBoardTest, AWalkFromHomeThroughEveryTab) {
  Start();
  Walk walk(*this);
  ASSERT_TRUE(walk.Click("PackBtn"));  // the leaderboard lies in the home page's fold-out group
  ASSERT_TRUE(walk.Click("Rank"));
  ASSERT_TRUE(UntilTop(LeaderBoard::kTemplate));
  LeaderBoard* page = LeaderBoard::Ins();
  // The page opens on EndlessScore, so that tab comes last: every click then really changes the
  // board.
  const std::pair<const char*, LeaderBoardType> tabs[] = {{"EndlessLevel", LeaderBoardType::EndlessLevel},
                                                          {"Explore", LeaderBoardType::Explore},
                                                          {"Combat", LeaderBoardType::Combat},
                                                          {"EndlessScore", LeaderBoardType::EndlessScore}};
  for (const auto& [name, type] : tabs) {
    ASSERT_TRUE(walk.Click(name)) << name;
    Frames(15);
    EXPECT_EQ(page->NowBoardType, type) << name;
    EXPECT_EQ(page->boardRuleTip->activeSelf(), UI::LeaderBoardService::IsSumBoard(type));
    // An empty list ends the test here, before front() is called on it.
    ASSERT_FALSE(Cells(page).empty());
    EXPECT_EQ(Cells(page).front()->info()->Rank, 1);
  }
  ASSERT_TRUE(walk.Click("BackBtn"));
  EXPECT_NE(TopScreen(), LeaderBoard::kTemplate);
}

}  // namespace
