// The level map: chapters and their nodes, choosing and playing a level, swipes, the chapter
// list, the mode unlock pointers, levels without a row, and the walk from the home page into a
// battle.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/camera/camera.hpp"
#include "framework/localization/localized_util.hpp"
#include "game/data/game_config_loader.hpp"
#include "game/data/game_data.hpp"
#include "game/data/json_table.hpp"
#include "game/data/level_tables.hpp"
#include "game/data/services.hpp"
#include "tests/ui/screens/screens_fixture.hpp"
#include "ui/screens/explore/chapter_dialog.hpp"
#include "ui/screens/explore/explore_dialog.hpp"
#include "ui/screens/home/home_controller.hpp"
#include "ui/screens/modes/daily_combat_dialog.hpp"
#include "ui/screens/tips/common_tip.hpp"

namespace {

using screens_test::ScreensTest;
using screens_test::Walk;
using UI::ExploreDialog;
using UI::MapNode;
using VelPlugin::Localization::LocalizedUtil;

// Checks how the player's progress turns into the level map, and how choosing and playing a level
// changes that progress. The unlock level decides the chapter shown, the state of its nodes and
// the level chosen. OpenHome saves the guide flags, boots and then sets unlock level, stamina and
// stars, so it has to run before OpenMap, which shows the dialog and returns it. Tests act by
// direct calls or through a Walk that clicks and swipes. The last chosen node, the play level and
// the hard flag are static, so they are not tied to one map.
class ExploreTest : public ScreensTest {
 protected:
  // A player past the tutorial at `unlock`, every mode's first visit behind unless `modeGuides`.
  void OpenHome(int unlock, bool modeGuides = false) {
    VelPlugin::Data::Json::JObject common;
    common.Set("IsGuideDone", true);
    // A flag that is set means the first visit is over, so the three are the opposite of
    // modeGuides. They are saved before Boot so that the game starts with them.
    common.Set("DailyCombatGuide", !modeGuides);
    common.Set("AbyssTrailGuide", !modeGuides);
    common.Set("EndlessGuide", !modeGuides);
    _Scripts::Utils::SaveJson(UI::CommonService::kRecord, common);
    Boot();
    ASSERT_NE(GameData::Ins(), nullptr);
    GameData::Ins()->SetUnlockLevel(unlock);
    GameData::Ins()->SetRestStrength(30);
    // Passed levels are those below the unlock level. 1 + level % 3 gives 1 to 3 stars: level 21
    // has 1, level 22 has 2, level 23 has 3.
    for (int level = 1; level < unlock; ++level) GameData::Ins()->SetLevelStar(level, 1 + level % 3);
  }
  // With -1 the dialog picks the level itself. The reference returned holds until the map is
  // closed.
  ExploreDialog& OpenMap(int level = -1) {
    ExploreDialog::Show(level);
    Frames(2);
    EXPECT_NE(ExploreDialog::Ins(), nullptr);
    return *ExploreDialog::Ins();
  }
  // Goes through mapChapter on each call, so after a change of chapter it gives the nodes of the
  // new one.
  static MapNode& Node(ExploreDialog& map, int i) { return *map.mapChapter.Get()->mapNodes.at(static_cast<std::size_t>(i)).Get(); }
  static bool On(const engine::Ref<engine::GameObject>& go) { return go.Get() && go.Get()->activeSelf(); }
  // Empty when no tip is up, so a missing tip shows as a failed comparison instead of a null
  // access.
  static std::string TipText() {
    UI::CommonTip* tip = UI::CommonTip::Ins();
    return tip && tip->content ? tip->content->text() : std::string();
  }
  static std::string ChapterName(ExploreDialog& map) {
    return map.mapChapter.Get() ? map.mapChapter.Get()->gameObject()->name() : std::string();
  }
};

// Chapter 3 holds levels 21 to 30. With 25 unlocked, nodes 0 to 3 are passed, node 4 is current
// and nodes 5 to 9 are locked.
TEST_F(ExploreTest, UnlockLevel25OpensChapter21WithLevel25CurrentAndChosen) {
  OpenHome(25);
  ExploreDialog& map = OpenMap();
  EXPECT_EQ(map.chapterFirst, 21);
  EXPECT_EQ(ChapterName(map), "MapChapter_3");
  ASSERT_EQ(map.mapChapter.Get()->mapNodes.size(), 10u);
  for (int i = 0; i < 4; ++i) {
    MapNode& node = Node(map, i);
    EXPECT_EQ(node.Level, 21 + i);
    EXPECT_TRUE(On(node.normalObj)) << node.Level;
    EXPECT_FALSE(node.IsLock);
    const int stars = 1 + node.Level % 3;
    // Stars fill from the first: level 22 has 2, so stars 0 and 1 are on and star 2 is off.
    for (int s = 0; s < 3; ++s) EXPECT_EQ(On(node.stars[static_cast<std::size_t>(s)]), s < stars) << node.Level;
  }
  MapNode& current = Node(map, 4);
  EXPECT_TRUE(current.isCurrent);
  EXPECT_TRUE(On(current.bossObj));  // 25 is a boss level
  // A boss level that is current keeps its boss look, so the plain current mark stays off and the
  // boss ring marks it as chosen.
  EXPECT_FALSE(On(current.currentObj));
  EXPECT_TRUE(On(current.bossCircle));
  EXPECT_EQ(MapNode::lastNode(), &current);
  for (int i = 5; i < 10; ++i) {
    EXPECT_TRUE(Node(map, i).IsLock);
    EXPECT_TRUE(On(Node(map, i).lockObj));
    EXPECT_FALSE(On(Node(map, i).arrows));
  }
  EXPECT_EQ(map.mapChapter.Get()->CanPlayLevel, 25);
  EXPECT_EQ(map.nowShowLevel, 25);
  EXPECT_EQ(map.levelText.Get()->text(), LocalizedUtil::T("Round", 25));
  EXPECT_EQ(map.chapterTitle.Get()->text(), LocalizedUtil::T("Chapter", 3));

  // A passed node is chosen by a tap; a locked one changes nothing.
  Node(map, 1).OnClick();
  EXPECT_EQ(map.nowShowLevel, 22);
  EXPECT_EQ(MapNode::lastNode(), &Node(map, 1));
  // The ring follows the choice, so it leaves level 25 although 25 is still the unlock level.
  EXPECT_FALSE(On(current.bossCircle));
  Node(map, 7).OnClick();
  EXPECT_EQ(map.nowShowLevel, 22);
}

// Shows level 30 in two states. With 30 unlocked it is the level still to be passed; with 31
// unlocked its chapter is finished, and going back to it chooses level 30 and marks it with the
// ring for a passed boss.
TEST_F(ExploreTest, ABossChapterEndsOnItsBossRingWhenTheNextChapterIsOpen) {
  OpenHome(30);
  ExploreDialog& map = OpenMap();
  EXPECT_EQ(map.chapterFirst, 21);
  EXPECT_TRUE(On(Node(map, 9).bossObj));
  EXPECT_EQ(map.mapChapter.Get()->CanPlayLevel, 30);
  Walk walk(*this);
  // Closes the map so that the next one is built from unlock level 31. The closed dialog is what
  // `map` refers to, so the rest of the test uses `next`.
  ASSERT_TRUE(walk.Click("BackBtn"));
  GameData::Ins()->SetUnlockLevel(31);
  ExploreDialog& next = OpenMap();
  EXPECT_EQ(next.chapterFirst, 31);
  EXPECT_EQ(ChapterName(next), "MapChapter_4");
  EXPECT_TRUE(Node(next, 0).isCurrent);
  // Slide(false) goes to the previous chapter and Slide(true) to the next.
  next.Slide(false);
  EXPECT_EQ(next.chapterFirst, 21);
  EXPECT_EQ(next.mapChapter.Get()->CanPlayLevel, 30);
  EXPECT_EQ(MapNode::lastNode(), &Node(next, 9));
  EXPECT_TRUE(On(Node(next, 9).normalBossCircle));
  EXPECT_EQ(next.nowShowLevel, 30);
}

// The template number works out as (first - 1) / 10 % 5 + 1, so 51 gives 5 % 5 + 1 = 1. The first
// level of a chapter is (level - 1) / 10 * 10 + 1, so 20 gives 11 and 21 gives 21.
TEST_F(ExploreTest, ChapterTemplatesCycleThroughFiveAndChapterFirstsAreTens) {
  const std::pair<int, const char*> templates[] = {{1, "UI/MapChapter_1"},  {11, "UI/MapChapter_2"},
                                                   {21, "UI/MapChapter_3"}, {31, "UI/MapChapter_4"},
                                                   {41, "UI/MapChapter_5"}, {51, "UI/MapChapter_1"},
                                                   {101, "UI/MapChapter_1"}};
  for (const auto& [first, path] : templates) EXPECT_EQ(ExploreDialog::ChapterTemplate(first), path) << first;
  const std::pair<int, int> firsts[] = {{20, 11}, {21, 21}, {1, 1}, {10, 1}, {500, 491}, {499, 491}};
  for (const auto& [level, first] : firsts) EXPECT_EQ(ExploreDialog::ChapterFirstOf(level), first) << level;
}

TEST_F(ExploreTest, APlayCostsThreeStaminaAndTwoAreRefused) {
  OpenHome(3);
  // Replaces the 30 stamina from OpenHome with one less than a play costs.
  GameData::Ins()->SetRestStrength(2);
  ExploreDialog& map = OpenMap();
  map.PlayGame();
  EXPECT_EQ(GameData::Ins()->RestStrength(), 2);
  EXPECT_EQ(TipText(), LocalizedUtil::T("NoEnoughEnergy"));
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), game::scenes::kMain);

  GameData::Ins()->SetRestStrength(3);
  // PlayLevel is static, so it is cleared to make sure that the 3 below comes from this play.
  GameData::PlayLevel = 0;
  map.PlayGame();
  EXPECT_EQ(GameData::Ins()->RestStrength(), 0);
  EXPECT_EQ(GameData::PlayLevel, 3);
}

TEST_F(ExploreTest, ALevelWithoutARowIsNeverPlayed) {
  OpenHome(25);
  // Asked for a locked level: nothing is chosen, and the play button refuses.
  ExploreDialog& map = OpenMap(40);
  // Level 40 belongs to 31 to 40, so that chapter is shown although the player has reached only
  // 25. A nowShowLevel of 0 means that no level is chosen.
  EXPECT_EQ(map.chapterFirst, 31);
  EXPECT_EQ(map.nowShowLevel, 0);
  // 7 is just a mark: a refused play must leave it, and the 30 stamina, untouched.
  GameData::PlayLevel = 7;
  map.PlayGame();
  EXPECT_EQ(GameData::Ins()->RestStrength(), 30);
  EXPECT_EQ(GameData::PlayLevel, 7);

  // Past the table's end a node shows locked, even at the unlocked level.
  const int count = UI::Services::GameConfigLoader()->LevelCount();
  MapNode& node = Node(map, 0);
  // The node is asked for the first level past the table with the player unlocked up to that same
  // level. The missing row has to win over the unlock.
  node.SetNode(count + 1, count + 1, count);
  EXPECT_TRUE(node.IsLock);
  EXPECT_TRUE(On(node.lockObj));
  EXPECT_FALSE(node.isCurrent);
}

TEST_F(ExploreTest, TheLastLevelShowsTheLastChapterAndNoChapterPastIt) {
  // Boots at level 2 so that OpenHome gives stars to one level only, then raises the unlock level
  // to the last row.
  OpenHome(2);
  const int count = UI::Services::GameConfigLoader()->LevelCount();
  ASSERT_EQ(count, 500);
  GameData::Ins()->SetUnlockLevel(count);
  ExploreDialog& map = OpenMap();
  // 500 - 9 = 491, the first level of the last chapter.
  EXPECT_EQ(map.chapterFirst, count - 9);
  EXPECT_EQ(map.nowShowLevel, count);
  // There is nothing after the last chapter, so the map stays and gives the same tip as for a
  // chapter that is still locked.
  map.Slide(true);
  EXPECT_EQ(map.chapterFirst, count - 9);
  EXPECT_EQ(TipText(), LocalizedUtil::T("UnlockPreviousChapter"));
  EXPECT_EQ(UI::ChapterDialog::Chapters().size(), 50u);
}

TEST_F(ExploreTest, ASwipeOfMoreThan150PixelsChangesChapter) {
  OpenHome(25);
  ExploreDialog& map = OpenMap();
  // GoToChapter counts chapters from 1, while chapterFirst is a level: chapter 3 starts at level
  // 21.
  map.GoToChapter(1);
  ASSERT_EQ(map.chapterFirst, 1);
  RunFor(1.2);
  Walk walk(*this);
  // An empty spot of the map, away from the nodes.
  const engine::Vector2 from{600.0f, 900.0f};
  // Presses, moves by dx and releases on separate frames, so that the game sees a press, a move
  // and a release in turn. A negative dx leads to the next chapter.
  auto swipe = [&](float dx) {
    walk.input().PointerMove(from);
    Frames(1);
    walk.input().PointerDown(from);
    Frames(1);
    walk.input().PointerMove({from.x + dx, from.y});
    Frames(1);
    walk.input().PointerUp({from.x + dx, from.y});
    Frames(2);
  };
  // The limit is strict: exactly 150 leaves the chapter as it is, and 151 changes it in either
  // direction.
  swipe(-150.0f);
  EXPECT_EQ(map.chapterFirst, 1);
  swipe(-151.0f);
  EXPECT_EQ(map.chapterFirst, 11);
  EXPECT_EQ(map.nowShowLevel, 20);  // a finished chapter chooses its last level
  swipe(151.0f);
  EXPECT_EQ(map.chapterFirst, 1);
  // The next chapter of the unlocked level is not open.
  map.GoToChapter(3);
  // Level 25 makes chapter 3 the last one open, so this swipe is long enough but is refused with a
  // tip.
  swipe(-151.0f);
  EXPECT_EQ(map.chapterFirst, 21);
  EXPECT_EQ(TipText(), LocalizedUtil::T("UnlockPreviousChapter"));
  // There is no chapter before the first.
  map.GoToChapter(1);
  map.Slide(false);
  EXPECT_EQ(map.chapterFirst, 1);
}

TEST_F(ExploreTest, TheChapterListCountsStarsAndJumpsToAnUnlockedChapter) {
  OpenHome(75);
  ExploreDialog& map = OpenMap();
  const std::vector<UI::ChapterInfo> chapters = UI::ChapterDialog::Chapters();
  ASSERT_EQ(chapters.size(), 50u);
  // Level 75 lies in 71 to 80, the eighth chapter at index 7. Index 8 starts at level 81 and is
  // still locked.
  EXPECT_TRUE(chapters[7].IsUnlock);
  EXPECT_FALSE(chapters[8].IsUnlock);
  EXPECT_EQ(chapters[7].MapIndex, 0);
  EXPECT_EQ(chapters[8].StarNum, 0);
  int stars = 0;
  // The remainders of levels 1 to 10 add up to 10, so the sum is 10 + 10 = 20 stars, a rate of 20
  // / 30.
  for (int level = 1; level <= 10; ++level) stars += 1 + level % 3;
  EXPECT_EQ(chapters[0].StarNum, stars);
  EXPECT_FLOAT_EQ(chapters[0].ProgressRate(), static_cast<float>(stars) / 30.0f);

  UI::ChapterDialog::Show();
  Frames(2);
  UI::ChapterDialog* list = UI::ChapterDialog::Ins();
  ASSERT_NE(list, nullptr);
  RunFor(0.5);
  // Eight chapters open: the list has scrolled to the fifth.
  Scrovel::SimpleScroller* grid = list->list.Get();
  // Index 4 is the fifth chapter. The tolerance of 0.5 allows for a scroll that ends a fraction
  // away.
  EXPECT_NEAR(grid->scrollPosition(), grid->PositionFor(4, 0.0f, 0.0f), 0.5f);

  // A locked chapter does nothing; an open one shows on the map.
  UI::ChapterItem* locked = nullptr;
  UI::ChapterItem* second = nullptr;
  // Only cells on screen have holders, so the item is found by the chapter it shows and not by its
  // place in the list.
  for (engine::ViewHolder* holder : grid->VisibleHolders()) {
    auto* item = holder->root()->GetComponent<UI::ChapterItem>();
    if (item->shownChapter() == 9) locked = item;
  }
  ASSERT_NE(locked, nullptr);
  EXPECT_TRUE(locked->noUnlockObj.Get()->activeSelf());
  locked->OnClick();
  EXPECT_EQ(TopScreen(), UI::ChapterDialog::kTemplate);
  // Chapter 2 is looked for from the top of the list, and the holders are collected again because
  // the visible cells change with the scroll.
  grid->ScrollTo(0);
  for (engine::ViewHolder* holder : grid->VisibleHolders()) {
    auto* item = holder->root()->GetComponent<UI::ChapterItem>();
    if (item->shownChapter() == 2) second = item;
  }
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->progressText.Get()->text(), std::to_string(chapters[1].StarNum) + " / 30");
  second->OnClick();
  // The list gives way to the map that lay under it, so `map` is still the same dialog and shows
  // the new chapter.
  EXPECT_EQ(TopScreen(), ExploreDialog::kTemplate);
  EXPECT_EQ(map.chapterFirst, 11);
  EXPECT_EQ(map.nowShowLevel, 20);
}

// A level row with fewer than three star tasks shows the rows it has and hides the others with
// their rewards; a full row afterwards shows all three again.
TEST_F(ExploreTest, ALevelWithFewerThanThreeTasksHidesTheRowsWithoutATask) {
  OpenHome(9);
  // The counts go 1, 2, 0, 3. The full row comes last, right after the empty one, so rows that
  // were hidden and never shown again would be caught.
  const struct {
    int level;
    const char* tasks;
    const char* rewards;
    const char* amounts;
    std::size_t count;
  } cases[] = {{5, "[[1,90]]", "[3001]", "[50]", 1}, {6, "[[1,90],[2,0.5]]", "[3001,3002]", "[50,2]", 2},
               {7, "[]", "[]", "[]", 0}, {8, "[[1,128],[2,0.7],[3,0.3]]", "[3001,3005,3002]", "[100,1,5]", 3}};
  for (const auto& c : cases) {
    // Changes the loader's shared row itself, and does so before the map opens, so the dialog and
    // the checks below both work from these strings.
    std::shared_ptr<LevelEnemyData> row = UI::Services::GameConfigLoader()->GetLevelEnemyData(c.level);
    ASSERT_NE(row, nullptr);
    row->TasksStr = c.tasks;
    row->RewardsStr = c.rewards;
    row->AmountsStr = c.amounts;
  }
  ExploreDialog& map = OpenMap();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    map.SetTaskData(c.level);
    RunFor(0.5);  // the rows slide in
    const std::vector<LevelTaskData>& tasks = UI::Services::GameConfigLoader()->GetLevelEnemyData(c.level)->LevelTask();
    // Confirms that the edited strings were parsed as meant before the rows on screen are compared
    // with them.
    ASSERT_EQ(tasks.size(), c.count);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(map.levelTasks[i].Get()->gameObject()->activeSelf(), i < c.count) << i;
      EXPECT_EQ(map.rewardItem[i].Get()->gameObject()->activeSelf(), i < c.count) << i;
      if (i < c.count) {
        EXPECT_EQ(map.levelTasks[i].Get()->targetText.Get()->text(), tasks[i].Description()) << i;
        EXPECT_EQ(map.rewardItem[i].Get()->shown(), tasks[i].Reward.Type) << i;
      }
    }
    // The rare item does not depend on the tasks: it shows even for level 7, which has none.
    EXPECT_TRUE(map.rareItem.Get()->gameObject()->activeSelf());
  }
}

TEST_F(ExploreTest, AModeJustOpenedLeadsBackToItsButtonOnTheHomePage) {
  // One above the mode's own level, so the mode has just opened. The guide then names the level
  // before the unlock level, hence unlock - 1 below.
  const int unlock = MiscConfig::DailyCombatUnlock() + 1;
  OpenHome(unlock, true);
  OpenMap();
  EXPECT_EQ(TopScreen(), ExploreDialog::kUnlockGuide);
  ASSERT_EQ(ExploreDialog::Ins()->unlockClickGuide, "ClickDailyCombat");
  EXPECT_EQ(ExploreDialog::Ins()->unlockGuideLevel, unlock - 1);
  Walk walk(*this);
  ASSERT_TRUE(walk.Click("BackBtn"));  // the guide's pointer at the back button
  EXPECT_EQ(ExploreDialog::Ins(), nullptr);
  EXPECT_EQ(TopScreen(), "Guide/ClickDailyCombat");
  ASSERT_NE(UI::HomeController::Ins(), nullptr);
  EXPECT_TRUE(UI::HomeController::Ins()->showClickGuide);
  RunFor(0.6);  // the home page's button groups slide back into place
  // The pointer stands over the mode button, which lies under the guide and answers the tap.
  engine::GameObject* pointer = Walk::Find("Pointer");
  ASSERT_NE(pointer, nullptr);
  // ShowCount is a running total, so the test compares it with the value before the tap and not
  // with a fixed number.
  const int before = UI::DailyCombatDialog::ShowCount();
  walk.TapWorld(pointer->transform()->position());
  EXPECT_EQ(UI::DailyCombatDialog::ShowCount(), before + 1);
  EXPECT_EQ(TopScreen(), UI::DailyCombatDialog::kTip);  // the page's first visit
  EXPECT_FALSE(UI::HomeController::Ins()->showClickGuide);
  // The first visit sets the flag that OpenHome left off, and that is what keeps the guide away
  // when the map opens again.
  EXPECT_TRUE(UI::Services::Common()->DailyCombatGuide);

  // Once the mode has been visited the map shows no guide.
  UI::ModMenu::Ins()->Back(true);  // the tip
  UI::ModMenu::Ins()->Back(true);  // the page
  Frames(1);
  OpenMap();
  EXPECT_EQ(TopScreen(), ExploreDialog::kTemplate);
  // -1 stands for no guide.
  EXPECT_EQ(ExploreDialog::Ins()->unlockGuideLevel, -1);
}

TEST_F(ExploreTest, WalkFromTheHomePageThroughTheMapIntoABattle) {
  OpenHome(3);
  Walk walk(*this);
  ASSERT_TRUE(walk.Click("Explore"));
  EXPECT_EQ(TopScreen(), ExploreDialog::kTemplate);
  ASSERT_TRUE(walk.Click("ChapterBtn"));
  EXPECT_EQ(TopScreen(), UI::ChapterDialog::kTemplate);
  ASSERT_TRUE(walk.Click("BackBtn"));
  EXPECT_EQ(TopScreen(), ExploreDialog::kTemplate);
  // Switches to hard and back, so the battle at the end of the walk is played in normal mode.
  ASSERT_TRUE(walk.Click("Hard"));
  EXPECT_TRUE(GameData::IsHard);
  ASSERT_TRUE(walk.Click("Normal"));
  EXPECT_FALSE(GameData::IsHard);
  walk.Escape();
  EXPECT_EQ(TopScreen(), UI::HomeController::kTemplate);
  ASSERT_TRUE(walk.Click("Explore"));
  RunFor(1.2);
  ASSERT_TRUE(walk.Click("Node1"));  // level 2
  // Nodes count from 0, so Node1 is level 2. The unlock level is 3, so a 2 here shows that the tap
  // made the choice.
  EXPECT_EQ(ExploreDialog::Ins()->nowShowLevel, 2);
  ASSERT_TRUE(walk.Click("Play"));
  EXPECT_EQ(GameData::PlayLevel, 2);
  // OpenHome gave 30 stamina and a play costs 3.
  EXPECT_EQ(GameData::Ins()->RestStrength(), 27);
  // Waits up to 300 frames for the battle scene. If it does not come, the loop ends and the check
  // below fails instead of the test hanging.
  for (int i = 0; i < 300 && engine::SceneManager::GetActiveScene().name() != game::scenes::kPlay; ++i) Frames(1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), game::scenes::kPlay);
}

}  // namespace

