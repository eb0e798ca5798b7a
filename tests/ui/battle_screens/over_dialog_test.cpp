// The level result dialog over a real battle: payment, unlocking, the star tasks, the reward
// routine's timing, the card flip hand-over and the way back to "Main".

#include <memory>
#include <string>

#include "tests/game/battle/battle_fixture.hpp"
#include "ui/screens/explore/explore_dialog.hpp"
#include "ui/screens/hangar/magazine_dialog.hpp"
#include "ui/screens/level_result/over_dialog.hpp"
#include "ui/screens/menu/mod_menu.hpp"

namespace {

using battletest::BattleTest;
using UI::DialogCalls;

class OverDialogTest : public BattleTest {
 protected:
  // Tasks of the played level: types and values as JSON pairs; rewards Spar1, Spar2, Spar3 of
  // 1, 2 and 4.
  void SetTasks(const std::string& tasks) {
    auto data = std::make_shared<LevelEnemyData>();
    data->Level = Gm().levelData ? Gm().levelData->Level : 1;
    data->TasksStr = tasks;
    data->RewardsStr = "[3003,3006,3009]";
    data->AmountsStr = "[1,2,4]";
    Gm().levelData = data;
  }
  static UI::OverDialog* Dialog() { return UI::OverDialog::Ins(); }
  static int Spars() {
    const GameData* p = GameData::Ins();
    return p->GetItemCount(ItemType::Spar1) + p->GetItemCount(ItemType::Spar2) + p->GetItemCount(ItemType::Spar3);
  }
  static std::string Text(const engine::Ref<engine::ui::Text>& text) { return text.Get() ? text.Get()->text() : ""; }
};

TEST_F(OverDialogTest, AWinOnTheTopLevelPaysUnlocksJudgesTasksAndHandsOverToTheCardFlip) {
  StartBattle(1);
  UntilPlay();
  SetTasks("[[0,0],[3,0.5],[4,0]]");  // always, health >= 50 %, boss killed (not)
  Gm().Score = 12345;
  Gm().diamond = 0;
  Gm().coinTotalGet = 700;
  GameData* profile = GameData::Ins();
  const int unlocked = profile->UnlockLevel();
  Gm().challengeLevel = unlocked;
  const int ruby = profile->TotalRuby(), coin = profile->TotalCoin();
  UI::OverDialog::Show(true);
  Frames(1);
  UI::OverDialog* dialog = Dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(profile->UnlockLevel(), unlocked + 1);
  EXPECT_EQ(profile->TotalRuby(), ruby + 5);
  EXPECT_EQ(profile->TotalCoin(), coin + 700);
  EXPECT_EQ(Text(dialog->diamondLabel), "5");
  EXPECT_TRUE(dialog->win.Get()->activeSelf());
  EXPECT_FALSE(dialog->lose.Get()->activeSelf());
  // The score is exact once 1 s has passed (60 frames at 1/60 s).
  Frames(60);
  EXPECT_EQ(Text(dialog->ScoreText), "12345");
  // Two tasks met; their rewards are granted one by one, then the stars stored and, 1 s later,
  // the card flip; clicks before that do nothing.
  EXPECT_EQ(dialog->getStarCount, 2);
  EXPECT_TRUE(dialog->isTween);
  dialog->OnBackClick();
  Frames(5);
  EXPECT_NE(Dialog(), nullptr);
  ASSERT_LT(FramesUntil([&] { return !dialog->isTween; }, 600), 600);
  EXPECT_EQ(Spars(), 1 + 2);
  // Each reward shows in its item slot; the third stays hidden.
  for (std::size_t i = 0; i < 2; ++i) {
    const UI::ItemIcon* slot = dialog->itemIcons[i].Get();
    ASSERT_TRUE(slot->gameObject()->activeSelf());
    EXPECT_EQ(Text(slot->nameText), dialog->dropItems[i].Name());
    EXPECT_EQ(Text(slot->amount), "x" + std::to_string(dialog->dropItems[i].Amount));
  }
  EXPECT_FALSE(dialog->itemIcons[2].Get()->gameObject()->activeSelf());
  EXPECT_EQ(profile->GetLevelStar(unlocked), 2);
  EXPECT_EQ(DialogCalls::Count("OpenCardDialog"), 1);
  EXPECT_FALSE(dialog->noDropObj.Get()->activeSelf());
  // Continue: back to "Main" and the chapter map of the unlocked level.
  dialog->OnBackClick();
  ASSERT_LT(FramesUntil([] { return UI::ExploreDialog::Ins() != nullptr; }, 600), 600);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Main");
  EXPECT_EQ(UI::ModMenu::Ins()->TopGroup()->items.back().Prefab, UI::ExploreDialog::kTemplate);
  EXPECT_EQ(UI::ExploreDialog::Ins()->chapterFirst, UI::ExploreDialog::ChapterFirstOf(profile->UnlockLevel()));
}

TEST_F(OverDialogTest, AReplayPaysFiveDiamondsAndUnlocksNothing) {
  StartBattle(1);
  UntilPlay();
  SetTasks("[[1,99999],[2,2],[9,0]]");  // none met: unknown type never
  GameData* profile = GameData::Ins();
  profile->SetUnlockLevel(4);
  Gm().challengeLevel = 2;
  Gm().diamond = 3;
  const int ruby = profile->TotalRuby();
  UI::OverDialog::Show(true);
  Frames(1);
  EXPECT_EQ(profile->UnlockLevel(), 4);
  EXPECT_EQ(profile->TotalRuby(), ruby + 8);
  UI::OverDialog* dialog = Dialog();
  ASSERT_LT(FramesUntil([&] { return !dialog->isTween; }, 600), 600);
  // TimeLimit 99999 s is met on a win; the kill share of 2 and the unknown type are not.
  EXPECT_EQ(dialog->getStarCount, 1);
  EXPECT_EQ(DialogCalls::Count("OpenCardDialog"), 1);
}

TEST_F(OverDialogTest, ALossPaysNothingGrantsOnlyAlwaysAndBossTasksAndOpensNoCardFlip) {
  StartBattle(1);
  UntilPlay();
  SetTasks("[[0,0],[1,99999],[4,0]]");
  Gm().hasKillBoss = true;
  Gm().diamond = 9;
  Gm().coinTotalGet = 500;
  GameData* profile = GameData::Ins();
  const int ruby = profile->TotalRuby(), coin = profile->TotalCoin(), unlocked = profile->UnlockLevel();
  Gm().challengeLevel = unlocked;
  UI::OverDialog::Show(false);
  Frames(1);
  UI::OverDialog* dialog = Dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(profile->TotalRuby(), ruby);
  EXPECT_EQ(profile->TotalCoin(), coin);
  EXPECT_EQ(profile->UnlockLevel(), unlocked);
  EXPECT_EQ(Text(dialog->coinLabel), "0");
  EXPECT_TRUE(dialog->lose.Get()->activeSelf());
  ASSERT_LT(FramesUntil([&] { return !dialog->isTween; }, 600), 600);
  EXPECT_EQ(Spars(), 1 + 4);
  EXPECT_EQ(profile->GetLevelStar(unlocked), 2);
  EXPECT_EQ(DialogCalls::Count("OpenCardDialog"), 0);
}

TEST_F(OverDialogTest, NoTaskMetShowsTheEmptyMarkStoresNoStarsAndTheHangarButtonLeadsToTheHangar) {
  StartBattle(1);
  UntilPlay();
  SetTasks("[[4,0]]");  // one task only, the boss lives
  GameData* profile = GameData::Ins();
  profile->SetUnlockLevel(3);
  Gm().challengeLevel = 2;
  UI::OverDialog::Show(true);
  Frames(1);
  UI::OverDialog* dialog = Dialog();
  ASSERT_TRUE(dialog->toMagazineBtn.Get()->activeSelf());
  ASSERT_LT(FramesUntil([&] { return !dialog->isTween; }, 600), 600);
  EXPECT_TRUE(dialog->noDropObj.Get()->activeSelf());
  EXPECT_EQ(profile->GetLevelStar(2), 0);
  EXPECT_EQ(DialogCalls::Count("OpenCardDialog"), 1);
  const int hangarShows = UI::MagazineDialog::ShowCount();
  dialog->UpCombatClick();
  ASSERT_LT(FramesUntil([&] { return UI::MagazineDialog::ShowCount() == hangarShows + 1; }, 600), 600);
  EXPECT_EQ(UI::ExploreDialog::Ins(), nullptr);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Main");
}

}  // namespace

namespace {

// A met task's star pops, then a "StarPrefab" copy flies from it into the title: about 1 s of
// game time (progress 0.4 at 2.5 s per unit, judged at the physics step after it is reached),
// after which the copy is gone and the title star shows.
TEST_F(OverDialogTest, AMetTasksStarFliesIntoTheTitleInAboutOneSecond) {
  StartBattle(1);
  UntilPlay();
  SetTasks("[[0,0],[1,0],[1,0]]");  // only the first is met
  UI::OverDialog::Show(true);
  Frames(1);
  UI::OverDialog* dialog = Dialog();
  ASSERT_NE(dialog, nullptr);
  ASSERT_LT(FramesUntil([] { return engine::GameObject::Find("StarPrefab") != nullptr; }, 120), 120);
  EXPECT_TRUE(dialog->taskStar[0].Get()->activeSelf());
  EXPECT_FALSE(dialog->titleStar[0].Get()->activeSelf());
  const engine::Vector3 from = engine::GameObject::Find("StarPrefab")->transform()->position();
  EXPECT_EQ(from, dialog->taskStar[0].Get()->transform()->position());
  const int frames = FramesUntil([&] { return dialog->titleStar[0].Get()->activeSelf(); }, 240);
  // 1 s is 60 frames at 1/60 s; the physics steps of 0.02 s add at most two frames.
  EXPECT_GE(frames, 59);
  EXPECT_LE(frames, 63);
  Frames(1);
  EXPECT_EQ(engine::GameObject::Find("StarPrefab"), nullptr);
  EXPECT_FALSE(dialog->titleStar[1].Get()->activeSelf());
  EXPECT_EQ(dialog->topCurrentIndex, 0);
}

}  // namespace
