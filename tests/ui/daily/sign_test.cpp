// The sign-in from the home page: the day status, a week of sign-ins and the new run after it,
// a missed day, the video sign-in (and the plain button while the video plays), the gifts, the
// automatic opening and the faults of the reward configuration.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/security/player_prefs_aes.hpp"
#include "game/data/screen_seams.hpp"
#include "tests/ui/daily/daily_fixture.hpp"
#include "ui/screens/daily/daily_sign.hpp"
#include "ui/screens/daily/sign_dialogs.hpp"
#include "ui/screens/settings/setting_dialog.hpp"

namespace {

using daily_test::DailyTest;
using screens_test::Walk;
using UI::DailySign;
using UI::DailySignDialog;
using UI::SignGiftDialog;
using VelPlugin::Data::Json::JArray;
using VelPlugin::Data::Json::JObject;
using VelPlugin::Security::PlayerPrefsAES;

TEST(DailySignStatus, FollowsTheCalendarDayOfTheLastSignIn) {
  constexpr std::int64_t today = 1780272000;  // a midnight
  const struct {
    std::int64_t last;
    int status;
  } cases[] = {
      {0, 1},                        // never signed
      {today - 60, 1},               // yesterday at 23:59
      {today - 86400, 1},            // yesterday at 00:00:00
      {today - 86401, 3},            // the day before yesterday, its last second
      {today - 2 * 86400 + 3600, 3}, // the day before yesterday
      {today, 2},                    // today at 00:00:00
      {today + 60, 2},               // today at 00:01
  };
  for (const auto& c : cases) EXPECT_EQ(DailySign::DailyStatus(c.last, today), c.status) << c.last;
}

class SignTest : public DailyTest {
 protected:
  // A run whose seven rewards are coins: 100, 200, ... 700.
  static std::shared_ptr<JArray> CoinRow() {
    auto row = std::make_shared<JArray>();
    for (int i = 1; i <= 7; ++i) {
      auto item = std::make_shared<JObject>();
      item->Set("ItemId", 3001);
      item->Set("Amount", 100 * i);
      row->Add(item);
    }
    return row;
  }
  // A player past the tutorial with the run of CoinRow, `signs` sign-ins, `days` of the run
  // done and the last sign-in at `last` (0: never).
  void BootSigned(int signs, int days, std::int64_t last) {
    JObject profile;
    profile.Set("TotalCoin", 0);
    profile.Set("SignNum", signs);
    profile.Set("SignList", CoinRow());
    PlayerPrefsAES::SetInt(DailySign::kSignDayNum, days);
    PlayerPrefsAES::SetLong(DailySign::kLastSignTime, last);
    BootWith(profile);
    Frames(3);
    walk_.emplace(*this);
    ASSERT_NE(DailySign::Ins(), nullptr);
  }
  void OpenSign() {
    ASSERT_TRUE(walk_->Click("Sign"));
    ASSERT_EQ(TopScreen(), DailySignDialog::kTemplate);
  }
  static DailySignDialog& Dialog() { return *DailySignDialog::Ins(); }
  static int Ticks() {
    int n = 0;
    for (const auto& day : Dialog().days) n += day->tick->gameObject()->activeSelf() ? 1 : 0;
    return n;
  }
  static bool ButtonsShown() { return Dialog().buttons->activeSelf(); }
  static int Coins() { return GameData::Ins()->TotalCoin(); }

  std::optional<Walk> walk_;
};

TEST_F(SignTest, AWeekOfSignInsTicksEachDayAndTheDayAfterTheSeventhStartsANewRun) {
  BootSigned(0, 0, 0);
  for (int day = 0; day < 7; ++day) {
    now_ = kToday + day * kDay + 9 * 3600;
    OpenSign();
    EXPECT_TRUE(ButtonsShown()) << day;
    EXPECT_EQ(Ticks(), day);
    ASSERT_EQ(Dialog().today(), Dialog().days[static_cast<std::size_t>(day)].Get());
    ASSERT_TRUE(walk_->Click("SignBtn"));
    EXPECT_EQ(DailySign::Ins()->DayNum(), day + 1);
    EXPECT_EQ(PlayerPrefsAES::GetInt(DailySign::kSignDayNum, -1), day + 1);
    EXPECT_EQ(PlayerPrefsAES::GetLong(DailySign::kLastSignTime, 0), now_);
    // The day's reward is shown and paid by the popup.
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(Coins(), 100 * (day + 1) * (day + 2) / 2);
    CloseAll();
    // A second tap the same day is refused: the dialog shows today signed.
    OpenSign();
    EXPECT_FALSE(ButtonsShown());
    EXPECT_TRUE(Dialog().tip->activeSelf());
    EXPECT_FALSE(Dialog().SignClick(true));
    CloseAll();
  }
  EXPECT_EQ(GameData::Ins()->SignNum(), 7);
  EXPECT_TRUE(Reported("签到", "正常签到"));

  // Day 7 signed: all seven ticked, no buttons.
  OpenSign();
  EXPECT_EQ(Ticks(), 7);
  EXPECT_FALSE(ButtonsShown());
  EXPECT_EQ(Dialog().today(), nullptr);
  CloseAll();

  // The next day the run starts again with a new row of the configuration.
  now_ += kDay;
  OpenSign();
  EXPECT_EQ(DailySign::Ins()->DayNum(), 0);
  EXPECT_EQ(Ticks(), 0);
  EXPECT_TRUE(ButtonsShown());
  EXPECT_EQ(Dialog().today(), Dialog().days[0].Get());
  EXPECT_NE(GameData::Ins()->SignList()->ToString(), CoinRow()->ToString());
  EXPECT_EQ(GameData::Ins()->SignList()->Count(), 7);
}

TEST_F(SignTest, AMissedDayRestartsTheRunAtDayOneWithANewRow) {
  BootSigned(3, 3, kToday - 2 * kDay + 3600);
  OpenSign();
  EXPECT_EQ(DailySign::Ins()->DayNum(), 0);
  EXPECT_EQ(Ticks(), 0);
  EXPECT_EQ(Dialog().today(), Dialog().days[0].Get());
  EXPECT_NE(GameData::Ins()->SignList()->ToString(), CoinRow()->ToString());
}

TEST_F(SignTest, SignedYesterdayTheRunGoesOn) {
  BootSigned(2, 2, kToday - 60);
  OpenSign();
  EXPECT_EQ(Ticks(), 2);
  EXPECT_EQ(Dialog().today(), Dialog().days[2].Get());
  EXPECT_EQ(Dialog().todayReward()->Amount, 300);
}

TEST_F(SignTest, TheVideoDoublesTodaysRewardAndReportsOnlyTheVideo) {
  BootSigned(0, 0, 0);
  OpenSign();
  ASSERT_TRUE(walk_->Click("AdBtn"));
  EXPECT_TRUE(Reported("签到", "视频双倍"));
  RunFor(1.0);
  EXPECT_EQ(DailySign::Ins()->DayNum(), 1);
  EXPECT_EQ(GameData::Ins()->SignNum(), 1);
  EXPECT_EQ(Coins(), 200);
  EXPECT_FALSE(Reported("签到", "正常签到"));
}

TEST_F(SignTest, TodayIsSignedOnceWhicheverOfTheVideoAndThePlainButtonAnswersFirst) {
  // The plain button while the video plays: the video's end then signs nothing.
  BootSigned(0, 0, 0);
  OpenSign();
  Dialog().AdClick();
  EXPECT_TRUE(Dialog().SignClick(true));
  RunFor(1.0);
  EXPECT_EQ(DailySign::Ins()->DayNum(), 1);
  EXPECT_EQ(GameData::Ins()->SignNum(), 1);
  EXPECT_EQ(Coins(), 100);
  CloseAll();

  // The next day the video ends first: the plain button is then refused.
  now_ += kDay;
  OpenSign();
  ASSERT_TRUE(walk_->Click("AdBtn"));
  RunFor(1.0);
  EXPECT_EQ(DailySign::Ins()->DayNum(), 2);
  EXPECT_FALSE(Dialog().SignClick(true));
  EXPECT_EQ(DailySign::Ins()->DayNum(), 2);
  EXPECT_EQ(GameData::Ins()->SignNum(), 2);
  EXPECT_EQ(Coins(), 100 + 400);
}

class FakeHome : public UI::IHomePage {
 public:
  void WaitShowDialog(std::function<void()>, float) override {}
  void CheckSignGift() override { ++giftChecks; }
  int giftChecks = 0;
};

TEST_F(SignTest, TwoGiftsReachedTogetherComeInOnePopupAndTheLastClaimClosesTheDialog) {
  BootSigned(8, 0, 0);
  FakeHome home;
  UI::ScreenSeams::HomePage = [&home]() -> UI::IHomePage* { return &home; };
  ASSERT_TRUE(walk_->Click("SignGift"));
  ASSERT_EQ(TopScreen(), SignGiftDialog::kTemplate);
  ASSERT_TRUE(walk_->Click("GetBtn"));
  ASSERT_NE(Popup(), nullptr);
  EXPECT_EQ(Popup()->shown.size(), 2u);
  EXPECT_EQ(GameData::Ins()->AlreadySignGift()->ToString(), "[0,1]");
  EXPECT_EQ(Groups(), 3u);  // the page, the gifts and the popup
  EXPECT_FALSE(SignGiftDialog::IsAllGet());
  EXPECT_TRUE(Reported("签到礼包", "物品2"));
  CloseAll();
  EXPECT_EQ(home.giftChecks, 1);

  // Nothing more to claim yet.
  ASSERT_TRUE(walk_->Click("SignGift"));
  ASSERT_TRUE(walk_->Click("GetBtn"));
  EXPECT_EQ(Tips(T("SignNotEnough")), 1);
  CloseAll();

  GameData::Ins()->SetSignNum(30);
  ASSERT_TRUE(walk_->Click("SignGift"));
  ASSERT_TRUE(walk_->Click("GetBtn"));
  ASSERT_NE(Popup(), nullptr);
  EXPECT_EQ(Popup()->shown.size(), 2u);
  EXPECT_EQ(Groups(), 2u);  // the gifts closed under the popup
  EXPECT_TRUE(SignGiftDialog::IsAllGet());
  EXPECT_EQ(home.giftChecks, 3);
  UI::ScreenSeams::HomePage = nullptr;
}

TEST_F(SignTest, AShortGiftTableHidesTheCellsWithoutARowAndClosesOnceItsRowsAreTaken) {
  PatchConfig([](JObject& config) {
    auto rows = config["SignGift"]->AsArray();
    auto shorter = std::make_shared<JArray>();
    shorter->Add((*rows)[0]);
    shorter->Add((*rows)[1]);
    config.Set("SignGift", shorter);
  });
  BootSigned(30, 0, 0);
  ASSERT_TRUE(walk_->Click("SignGift"));
  ASSERT_EQ(TopScreen(), SignGiftDialog::kTemplate);
  EXPECT_EQ(Walk::Find("Gift3"), nullptr);
  EXPECT_EQ(Walk::Find("Gift4"), nullptr);
  ASSERT_TRUE(walk_->Click("GetBtn"));
  ASSERT_NE(Popup(), nullptr);
  EXPECT_EQ(Popup()->shown.size(), 2u);
  EXPECT_EQ(Groups(), 2u);
  EXPECT_TRUE(SignGiftDialog::IsAllGet());
}

TEST_F(SignTest, ARewardTableWithoutARowOfSevenOpensNoDialog) {
  PatchConfig([](JObject& config) {
    auto rows = std::make_shared<JArray>();
    auto row = std::make_shared<JArray>();
    for (int i = 0; i < 6; ++i) row->Add((*CoinRow())[i]);
    rows->Add(row);
    config.Set("SignReward", rows);
  });
  JObject profile;
  BootWith(profile);
  Frames(3);
  walk_.emplace(*this);
  ASSERT_TRUE(walk_->Click("Sign"));
  EXPECT_EQ(TopScreen(), UI::ModMenu::kHomePage);
  EXPECT_GE(log_.Count(engine::LogLevel::Error), 1u);
}

TEST_F(SignTest, OnlyRowsOfSevenAreChosen) {
  PatchConfig([](JObject& config) {
    auto rows = std::make_shared<JArray>();
    auto shortRow = std::make_shared<JArray>();
    shortRow->Add((*CoinRow())[0]);
    rows->Add(shortRow);
    rows->Add(CoinRow());
    config.Set("SignReward", rows);
  });
  JObject profile;
  auto stored = std::make_shared<JArray>();
  stored->Add((*CoinRow())[0]);
  profile.Set("SignList", stored);  // a stored row of one item is replaced too
  BootWith(profile);
  Frames(3);
  ASSERT_NE(DailySign::Ins(), nullptr);
  EXPECT_EQ(DailySign::Ins()->SignList().size(), 7u);
  EXPECT_EQ(GameData::Ins()->SignList()->ToString(), CoinRow()->ToString());
}

TEST_F(SignTest, TheDialogOpensByItselfOnceAFreeHomePageWaitsHalfASecondAndOncePerProcess) {
  DailySignDialog::AlreadyShow = false;
  BootSigned(0, 0, 0);
  // A dialog over the page holds the sign-in back until it closes.
  UI::SettingDialog::Show();
  ASSERT_EQ(TopScreen(), UI::SettingDialog::kTemplate);
  Frames(90);
  EXPECT_EQ(TopScreen(), UI::SettingDialog::kTemplate);
  walk_->Escape();
  EXPECT_TRUE(UntilTop(DailySignDialog::kTemplate, 70));
  EXPECT_TRUE(DailySignDialog::AlreadyShow);
  CloseAll();

  // The next load of "Main" opens nothing by itself.
  engine::SceneManager::LoadScene(game::scenes::kMain);
  Frames(120);
  EXPECT_EQ(TopScreen(), UI::ModMenu::kHomePage);
}

TEST_F(SignTest, ATodayAlreadySignedOpensNothingByItself) {
  DailySignDialog::AlreadyShow = false;
  BootSigned(1, 1, kToday + 60);
  Frames(120);
  EXPECT_EQ(TopScreen(), UI::ModMenu::kHomePage);
  EXPECT_FALSE(DailySignDialog::AlreadyShow);
}

}  // namespace
