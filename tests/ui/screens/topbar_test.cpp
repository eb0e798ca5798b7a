// The home page's top bar: the stamina widget's catch-up and countdown over the stored time, the
// energy shop, the video rewards and the pilot button; no screen state with two stamina widgets.

#include <gtest/gtest.h>

#include <chrono>

#include "framework/localization/localized_util.hpp"
#include "framework/security/player_prefs_aes.hpp"
#include "framework/util/time_util.hpp"
#include "game/data/game_data.hpp"
#include "tests/ui/screens/screens_fixture.hpp"
#include "ui/screens/home/currency_strength.hpp"
#include "ui/screens/home/home_controller.hpp"
#include "ui/screens/home/top_area.hpp"
#include "ui/screens/items/item_dialogs.hpp"
#include "ui/screens/kit/gallery.hpp"
#include "ui/screens/pilot/driver_dialog.hpp"
#include "ui/screens/tips/common_tip.hpp"

namespace {

using screens_test::ScreensTest;
using screens_test::Walk;
using UI::CurrencyStrength;
using VelPlugin::Security::PlayerPrefsAES;

constexpr std::int64_t kNow = 1'800'000'000;

class TopBarTest : public ScreensTest {
 protected:
  TopBarTest() {
    UI::TimeUtil::SetClock([this] { return std::chrono::system_clock::time_point(std::chrono::seconds(now_)); });
  }
  ~TopBarTest() override { UI::TimeUtil::SetClock(nullptr); }

  void OpenHome() {
    MarkTutorialDone();
    PlayerPrefsAES::SetLong(CurrencyStrength::kLastRecoverTime, now_);
    Boot();
    ASSERT_NE(UI::HomeController::Ins(), nullptr);
    RunFor(0.6);  // the button groups slide into place
    engine::GameObject* holder = Walk::Find("Strength");
    ASSERT_NE(holder, nullptr);
    widget_ = holder->GetComponent<CurrencyStrength>();
    ASSERT_NE(widget_, nullptr);
  }
  // Stamina `stamina` with the stored time `ago` seconds back, caught up as on a resume.
  void CatchUp(int stamina, std::int64_t ago) {
    GameData::Ins()->SetRestStrength(stamina);
    PlayerPrefsAES::SetLong(CurrencyStrength::kLastRecoverTime, now_ - ago);
    widget_->SetStrengthInfo();
  }
  std::string Text() const { return widget_->text->text(); }
  std::string Countdown() const { return widget_->desLabel->text(); }
  std::int64_t Stored() const { return PlayerPrefsAES::GetLong(CurrencyStrength::kLastRecoverTime, -1); }
  bool IconShown() const { return widget_->icon->activeSelf(); }
  static std::string TipText() {
    UI::CommonTip* tip = UI::CommonTip::Ins();
    return tip && tip->content ? tip->content->text() : std::string();
  }

  std::int64_t now_ = kNow;
  CurrencyStrength* widget_ = nullptr;
};

TEST_F(TopBarTest, StaminaCatchesUpFromTheStoredTime) {
  OpenHome();
  CatchUp(10, 400);
  EXPECT_EQ(GameData::Ins()->RestStrength(), 12);
  EXPECT_EQ(Text(), "12/30");
  EXPECT_EQ(Stored(), kNow);
  EXPECT_EQ(Countdown(), "02:20");
  EXPECT_TRUE(IconShown());

  // Bought above the cap: no regeneration, no countdown.
  CatchUp(45, 400);
  EXPECT_EQ(Text(), "45/30");
  EXPECT_EQ(Countdown(), "");
  EXPECT_FALSE(IconShown());
  EXPECT_FALSE(widget_->CountingDown());

  // The device clock an hour behind the stored time: nothing added, now stored, a whole
  // countdown.
  CatchUp(10, -3600);
  EXPECT_EQ(GameData::Ins()->RestStrength(), 10);
  EXPECT_EQ(Stored(), kNow);
  EXPECT_EQ(Countdown(), "03:00");

  // A stored time that is not a number reads as absent: filled to the cap.
  GameData::Ins()->SetRestStrength(4);
  PlayerPrefsAES::SetString(CurrencyStrength::kLastRecoverTime, "soon");
  widget_->SetStrengthInfo();
  EXPECT_EQ(GameData::Ins()->RestStrength(), 30);
  EXPECT_EQ(Text(), "30/30");
  EXPECT_EQ(Stored(), kNow);
}

TEST_F(TopBarTest, TheCountdownCreditsThePointAndStopsAtTheCap) {
  OpenHome();
  CatchUp(29, 100);
  EXPECT_EQ(GameData::Ins()->RestStrength(), 29);
  EXPECT_EQ(Stored(), kNow - 100);  // less than a point: nothing stored
  EXPECT_EQ(Countdown(), "01:20");
  RunFor(10.0);
  EXPECT_EQ(Countdown(), "01:10");
  // The countdown counts real seconds: a time scale of 0 does not hold it.
  engine::Time::SetTimeScale(0.0f);
  now_ += 80;
  RunFor(71.0);
  EXPECT_EQ(GameData::Ins()->RestStrength(), 30);
  EXPECT_EQ(Text(), "30/30");
  EXPECT_EQ(Countdown(), "");
  EXPECT_FALSE(IconShown());
  EXPECT_FALSE(widget_->CountingDown());
  EXPECT_EQ(Stored(), now_);
  engine::Time::SetTimeScale(1.0f);
  RunFor(200.0);
  EXPECT_EQ(GameData::Ins()->RestStrength(), 30);
}

TEST_F(TopBarTest, CountdownTexts) {
  EXPECT_EQ(CurrencyStrength::ForMatTimeDes(179), "02:59");
  EXPECT_EQ(CurrencyStrength::ForMatTimeDes(9), "00:09");
  EXPECT_EQ(CurrencyStrength::ForMatTimeDes(600), "10:00");
  EXPECT_EQ(CurrencyStrength::ForMatTimeDes(754), "12:34");
}

TEST_F(TopBarTest, EnergyShopSellsTheTiersForDiamonds) {
  OpenHome();
  Walk walk(*this);
  ASSERT_TRUE(walk.Click("StrengthBtn"));
  EXPECT_EQ(TopScreen(), UI::BuyStrengthDialog::kTemplate);
  auto* shop = Walk::Find("Panel")->transform()->parent()->gameObject()->GetComponent<UI::BuyStrengthDialog>();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->energyLabels[4]->text(), "+100");
  EXPECT_EQ(shop->diamondLabels[4]->text(), "88");

  GameData::Ins()->SetRestStrength(10);
  GameData::Ins()->SetTotalRuby(87);
  shop->OnClickBuyDiamondIndex(4);
  EXPECT_EQ(TipText(), VelPlugin::Localization::LocalizedUtil::T("NoEnoughDiamonds"));
  EXPECT_EQ(GameData::Ins()->TotalRuby(), 87);
  EXPECT_EQ(GameData::Ins()->RestStrength(), 10);

  GameData::Ins()->SetTotalRuby(88);
  shop->OnClickBuyDiamondIndex(4);
  EXPECT_EQ(TipText(), VelPlugin::Localization::LocalizedUtil::T("SuccessfulPurchase"));
  EXPECT_EQ(GameData::Ins()->TotalRuby(), 0);
  EXPECT_EQ(GameData::Ins()->RestStrength(), 110);
  EXPECT_EQ(TopScreen(), UI::BuyStrengthDialog::kTemplate);  // the shop stays open
  // The top bar under it follows.
  Frames(1);
  EXPECT_EQ(Text(), "110/30");

  // Its close button returns to the home page.
  ASSERT_TRUE(walk.Click("CloseBtn"));
  EXPECT_EQ(TopScreen(), UI::HomeController::kTemplate);
}

TEST_F(TopBarTest, TwoFreeDiamondVideosBothPay) {
  OpenHome();
  UI::BuyStrengthDialog::Show();
  Frames(2);
  engine::GameObject* ad = Walk::Find("AdBtn");
  ASSERT_NE(ad, nullptr);
  auto* button = ad->GetComponent<UI::AdButton>();
  EXPECT_TRUE(button->free->activeSelf());
  GameData::Ins()->SetTotalRuby(0);
  Walk walk(*this);
  ASSERT_TRUE(walk.Click("AdBtn"));
  RunFor(1.0);
  EXPECT_EQ(GameData::Ins()->TotalRuby(), 30);
  // The cool-down shows, but does not hold the next video back.
  EXPECT_FALSE(button->free->activeSelf());
  EXPECT_TRUE(button->time->gameObject()->activeSelf());
  EXPECT_EQ(button->time->text(), "20:00");
  EXPECT_EQ(PlayerPrefsAES::GetLong(UI::AdButton::WatchAdTime, 0), now_);
  ASSERT_TRUE(walk.Click("AdBtn"));
  RunFor(1.0);
  EXPECT_EQ(GameData::Ins()->TotalRuby(), 60);
  // Once 20 minutes have passed the button reads free again.
  now_ += 1200;
  RunFor(1.1);
  EXPECT_TRUE(button->free->activeSelf());
}

TEST_F(TopBarTest, TheTopBarsButtons) {
  OpenHome();
  Walk walk(*this);
  const int pilots = UI::DriverDialog::ShowCount();
  ASSERT_TRUE(walk.Click("DriverBtn"));
  EXPECT_EQ(UI::DriverDialog::ShowCount(), pilots + 1);
  EXPECT_EQ(TopScreen(), UI::DriverDialog::kTemplate);
  ASSERT_TRUE(walk.Click("CloseBtn"));
  EXPECT_EQ(TopScreen(), UI::HomeController::kTemplate);

  GameData::Ins()->SetTotalRuby(5);
  GameData::Ins()->SetTotalCoin(100);
  // Each video ends in the reward popup, which grants what it shows.
  ASSERT_TRUE(walk.Click("RubyBtn"));
  RunFor(1.0);
  EXPECT_EQ(GameData::Ins()->TotalRuby(), 35);
  EXPECT_EQ(TopScreen(), UI::GetItemDialog::kTemplate);
  ASSERT_TRUE(walk.Click("OkBtn"));
  EXPECT_EQ(TopScreen(), UI::HomeController::kTemplate);
  ASSERT_TRUE(walk.Click("CoinBtn"));
  RunFor(1.0);
  EXPECT_EQ(GameData::Ins()->TotalCoin(), 3100);
  ASSERT_TRUE(walk.Click("OkBtn"));
  Frames(1);
  EXPECT_EQ(Walk::Find("Ruby")->transform()->Find("Value")->gameObject()->GetComponent<engine::ui::Text>()->text(),
            "35");
}

// Each enabled stamina widget credits its own points: no screen state may enable two.
TEST_F(TopBarTest, NoScreenStateEnablesTwoStaminaWidgets) {
  OpenHome();
  EXPECT_EQ(CurrencyStrength::EnabledCount(), 1);
  UI::BuyStrengthDialog::Show();
  Frames(2);
  EXPECT_LE(CurrencyStrength::EnabledCount(), 1);
  UI::ModMenu::Ins()->Back(true);
  // A page over the home page deactivates it, and its widget with it.
  UI::ModMenu::Ins()->Cover({"UI/AlphaBG"});
  Frames(2);
  EXPECT_EQ(CurrencyStrength::EnabledCount(), 0);
  UI::ModMenu::Ins()->Back(true);
  Frames(2);
  EXPECT_EQ(CurrencyStrength::EnabledCount(), 1);
  EXPECT_FALSE(log_.Contains(engine::LogLevel::Warning, "stamina widgets are enabled"));

  // Every screen of "Main" in the gallery, opened as the gallery opens it over the home page.
  UI::Gallery::RegisterEntries();
  for (const UI::GalleryEntry& entry : UI::Gallery::Entries()) {
    if (entry.scene != "Main" || !entry.show) continue;
    SCOPED_TRACE(entry.name);
    entry.show();
    Frames(5);
    EXPECT_LE(CurrencyStrength::EnabledCount(), 1);
    if (engine::SceneManager::GetActiveScene().name() != game::scenes::kMain || !UI::HomeController::Ins()) {
      // The entry left "Main" (a battle): back to a fresh home page.
      engine::SceneManager::LoadScene(game::scenes::kMain);
      Frames(3);
      ASSERT_NE(UI::HomeController::Ins(), nullptr);
      continue;
    }
    // Back to the home page alone.
    UI::ModMenu* menu = UI::ModMenu::Ins();
    for (int i = 0; i < 10 && (menu->Pages().size() > 1 || UI::HomeController::IsDialogShowed()); ++i) menu->Back(true);
    Frames(2);
    ASSERT_EQ(TopScreen(), UI::HomeController::kTemplate);
  }
}

}  // namespace
