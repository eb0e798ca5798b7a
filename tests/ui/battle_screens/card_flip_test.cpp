// The card flip over a won level: the preview and the deal, the prices of the turns, the
// diamonds refused, the hard level's bounds and a warehouse that yields no item cards.

#include <algorithm>

#include "game/data/drop_items_service.hpp"
#include "game/data/game_config_loader.hpp"
#include "game/data/utils.hpp"
#include "tests/ui/battle_screens/dialogs_fixture.hpp"
#include "ui/screens/battle_dialogs/open_card_dialog.hpp"

namespace {

using UI::OpenCardDialog;

class CardFlipTest : public dialogstest::DialogsTest {
 protected:
  OpenCardDialog* Open(int warehouse = 101) {
    if (!Game::GameManager::Ins()) {
      StartBattle(1);
      UntilPlay();
    }
    if (Gm().levelData) Gm().levelData->WarehouseID = warehouse;
    OpenCardDialog::Show();
    Frames(1);
    return OpenCardDialog::Ins();
  }
  // Until the deal has ended; the frames it took.
  int Deal(OpenCardDialog* dialog) { return FramesUntil([&] { return dialog->canClick; }, 600); }
  static int Ruby() { return GameData::Ins()->TotalRuby(); }
  static bool FaceDown(OpenCardDialog* dialog, int i) { return dialog->cardBgObjS[static_cast<std::size_t>(i)].Get()->activeSelf(); }
};

TEST_F(CardFlipTest, NineCardsArePreviewedReshuffledAndPricedFreeThenTwoMoreEachTime) {
  OpenCardDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->cardCount(), 9);
  // Three coin cards and a diamond card besides the pool's items (which may hold coins too).
  EXPECT_GE(std::count_if(dialog->afterSortCardList.begin(), dialog->afterSortCardList.end(),
                          [](const Item& c) { return c.Type == ItemType::Coin; }),
            3);
  // Face up and not clickable during the 0.8 s preview and the deal.
  dialog->OnCardBgClick(0);
  EXPECT_EQ(dialog->totalClickTimes, 0);
  const int frames = Deal(dialog);
  EXPECT_GT(frames, 60);
  EXPECT_LT(frames, 600);
  EXPECT_FALSE(std::equal(dialog->previewOrder.begin(), dialog->previewOrder.end(), dialog->afterSortCardList.begin(),
                          [](const Item& a, const Item& b) { return a.Type == b.Type && a.Amount == b.Amount; }));
  EXPECT_TRUE(dialog->freeCost.Get()->activeSelf());
  EXPECT_FALSE(dialog->rubyCost.Get()->activeSelf());

  GameData::Ins()->ChangeRuby(100 - Ruby());
  int paid = 0;
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(dialog->NextCost(), 2 * i);
    const Item card = dialog->afterSortCardList[static_cast<std::size_t>(i)];
    const int before = Ruby(), held = GameData::Ins()->GetItemCount(card.Type);
    dialog->OnCardBgClick(i);
    EXPECT_FALSE(FaceDown(dialog, i));
    paid += 2 * i;
    if (card.Type == ItemType::Ruby) {
      EXPECT_EQ(Ruby(), before - 2 * i + card.Amount);
    } else {
      EXPECT_EQ(Ruby(), before - 2 * i);
      EXPECT_EQ(GameData::Ins()->GetItemCount(card.Type), held + card.Amount);
    }
    if (i < 8) {
      EXPECT_TRUE(dialog->rubyCost.Get()->activeSelf());
      EXPECT_EQ(dialog->diamondText.Get()->text(), "x" + std::to_string(2 * (i + 1)));
    }
    Frames(1);
  }
  EXPECT_EQ(paid, 72);
  EXPECT_FALSE(dialog->rubyCost.Get()->activeSelf());
  EXPECT_EQ(Reported("关卡翻卡数量").size(), 9u);
  // A turned card stays turned.
  const int ruby = Ruby();
  dialog->OnCardBgClick(3);
  EXPECT_EQ(Ruby(), ruby);
  dialog->OnCloseClick();
  Frames(2);
  EXPECT_EQ(OpenCardDialog::Ins(), nullptr);
}

TEST_F(CardFlipTest, WithThreeDiamondsTheThirdCardIsRefused) {
  OpenCardDialog* dialog = Open();
  ASSERT_LT(Deal(dialog), 600);
  GameData::Ins()->ChangeRuby(3 - Ruby());
  // Keep the diamond card for last so the count stays 3 − 2.
  std::vector<int> order;
  for (int i = 0; i < 9; ++i)
    if (dialog->afterSortCardList[static_cast<std::size_t>(i)].Type != ItemType::Ruby) order.push_back(i);
  dialog->OnCardBgClick(order[0]);
  dialog->OnCardBgClick(order[1]);
  EXPECT_EQ(Ruby(), 1);
  dialog->OnCardBgClick(order[2]);
  EXPECT_EQ(Ruby(), 1);
  EXPECT_TRUE(FaceDown(dialog, order[2]));
  EXPECT_EQ(dialog->totalClickTimes, 2);
  EXPECT_EQ(dialog->diamondText.Get()->text(), "x4");
  EXPECT_EQ(TipCount("NoEnoughDiamonds"), 1);
}

TEST_F(CardFlipTest, AHardLevelDoublesTheCoinAndDiamondBounds) {
  GameData::IsHard = true;
  int coinMax = 0, rubyMax = 0;
  for (int round = 0; round < 20; ++round) {
    OpenCardDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->_itemNumRate, 2);
    for (const Item& card : dialog->afterSortCardList) {
      if (card.Type == ItemType::Coin) {
        EXPECT_GE(card.Amount, 50);
        EXPECT_LE(card.Amount, 600);
        coinMax = std::max(coinMax, card.Amount);
      } else if (card.Type == ItemType::Ruby) {
        EXPECT_GE(card.Amount, 2);
        EXPECT_LE(card.Amount, 20);
        rubyMax = std::max(rubyMax, card.Amount);
      }
    }
    dialog->OnCloseClick();
    Frames(2);
  }
  GameData::IsHard = false;
  EXPECT_GT(coinMax, 300);
  EXPECT_GT(rubyMax, 10);
}

TEST_F(CardFlipTest, AWarehouseWithoutItemsDealsTheFourCurrencyCards) {
  OpenCardDialog* dialog = Open(999);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->cardCount(), 4);
  EXPECT_GE(log_.Count(engine::LogLevel::Error), 1u);
  ASSERT_LT(Deal(dialog), 600);
  GameData::Ins()->ChangeRuby(100);
  for (int i = 0; i < 4; ++i) dialog->OnCardBgClick(i);
  EXPECT_EQ(dialog->totalClickTimes, 4);
  EXPECT_FALSE(dialog->rubyCost.Get()->activeSelf());
  // Positions past the cards dealt do nothing.
  dialog->OnCardBgClick(7);
  EXPECT_EQ(dialog->totalClickTimes, 4);
}

}  // namespace

namespace {

// The shipped pools the result dialogs draw from give them what they show: five item cards
// from every level's warehouse and every daily boss's settlement pool, three candidates from
// every boss drop pool.
TEST_F(CardFlipTest, TheShippedPoolsFillTheCardsAndTheBossRewards) {
  Boot();
  const DropItemsService* drops = UI::Services::DropItems();
  const GameConfigLoader* tables = UI::Services::GameConfigLoader();
  ASSERT_NE(drops, nullptr);
  ASSERT_NE(tables, nullptr);
  const auto yields = [&](int pool, int count) {
    try {
      return static_cast<int>(drops->GetItemsByDropID(pool, count).size()) == count;
    } catch (const std::exception&) {
      return false;
    }
  };
  int levels = 0;
  for (int level = 1; auto row = tables->GetLevelEnemyData(level); ++level, ++levels)
    EXPECT_TRUE(yields(row->WarehouseID, 5)) << "level " << level << " warehouse " << row->WarehouseID;
  EXPECT_GT(levels, 0);
  const auto bosses = GameData::GetConfig("BossInfos");
  ASSERT_TRUE(bosses);
  for (const char* colour : {"Purple", "Red", "Green"}) {
    SCOPED_TRACE(colour);
    const auto entry = (*bosses)[colour];
    ASSERT_GT((*entry)["SettlementIds"]->Count(), 0);
    ASSERT_GT((*entry)["DropIds"]->Count(), 0);
    for (const auto& id : *(*entry)["SettlementIds"]->AsArray()) EXPECT_TRUE(yields(id->AsInt(), 5)) << id->AsInt();
    for (const auto& id : *(*entry)["DropIds"]->AsArray()) EXPECT_TRUE(yields(id->AsInt(), 3)) << id->AsInt();
  }
  // An abyss boss draws its candidates from its row's settlement pools (ids separated by ",").
  const auto abyss = _Scripts::Utils::GetLocalJson("AbyssBossData");
  ASSERT_TRUE(abyss);
  for (const auto& row : *abyss->AsArray())
    for (const char* member : {"SettlementId_Main", "SettlementId_Second", "SettlementId_WingMan", "SettlementId_Armor"})
      for (const int pool : _Scripts::Utils::Str2TargetArr<int>((*row)[member]->AsString(),
                                                                [](const std::string& id) { return std::stoi(id); }))
        EXPECT_TRUE(yields(pool, 3)) << member << " " << pool;
}

// The reel: a watched video spins it to a multiplier of 2 to 10 that multiplies the battle's
// coins, and the game goes back to "Main".
TEST_F(CardFlipTest, TheLuckyPrizeMultipliesTheCoinsAndGoesBack) {
  StartBattle(1);
  UntilPlay();
  Gm().coinTotalGet = 100;
  UI::LuckyPrizeDialog::Show();
  Frames(2);
  UI::LuckyPrizeDialog* dialog = UI::LuckyPrizeDialog::Ins();
  ASSERT_NE(dialog, nullptr);
  UseVideo(true, true);
  dialog->AdBtnClick();
  ASSERT_LT(FramesUntil([&] { return dialog->isTween; }, 600), 600);
  const int m = dialog->multiplier();
  EXPECT_GE(m, 2);
  EXPECT_LE(m, 10);
  dialog->OnCloseClick();  // ignored while the reel turns
  ASSERT_LT(FramesUntil([&] { return Gm().coinTotalGet != 100; }, 600), 600);
  EXPECT_EQ(Gm().coinTotalGet, 100 * m);
  EXPECT_FLOAT_EQ(dialog->content.Get()->localPosition().y, static_cast<float>(m) * 160.0f + 2560.0f);
  ASSERT_LT(FramesUntil([] { return engine::SceneManager::GetActiveScene().name() == "Main"; }, 600), 600);
}

}  // namespace
