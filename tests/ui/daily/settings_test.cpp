// The settings from the home page: the buttons that follow the client configuration, the
// social buttons and what they remember, the toggles and the language entries, and the advert
// widget.

#include <gtest/gtest.h>

#include <memory>

#include "client/host/client.hpp"
#include "client/host/client_config.hpp"
#include "engine/platform/native_side.hpp"
#include "framework/localization/localization.hpp"
#include "framework/security/player_prefs_aes.hpp"
#include "tests/ui/daily/daily_fixture.hpp"
#include "ui/screens/audio/music.hpp"
#include "ui/screens/daily/daily_task_dialog.hpp"
#include "ui/screens/daily/sign_dialogs.hpp"
#include "ui/screens/settings/setting_dialog.hpp"

namespace {

using daily_test::DailyTest;
using screens_test::Walk;
using UI::SettingDialog;
using UI::SNSButton;
using VelPlugin::Data::Json::JObject;
using VelPlugin::Security::PlayerPrefsAES;

// Tests call BootHome first: it creates the walk that clicks and the client whose configuration
// SetSupportSNS changes.
class SettingsTest : public DailyTest {
 protected:
  void BootHome() {
    JObject profile;
    BootWith(profile);
    Frames(3);
    walk_.emplace(*this);
    ASSERT_NE(GameClient::Client::Ins(), nullptr);
  }
  void Open() {
    SettingDialog::Show();
    ASSERT_EQ(TopScreen(), SettingDialog::kTemplate);
    Frames(2);
  }
  // Sends a layer holding this single key through the client's configuration update, so an open
  // dialog hears of it as it would of any other update.
  static void SetSupportSNS(bool on) {
    auto layer = std::make_shared<JObject>();
    layer->Set("SupportSNS", on);
    GameClient::Client::Ins()->Config->UpdateThirdConfig(layer);
  }
  // Null when no object of that name is found. Looked up afresh on each call, so it also works
  // after the scene has been reloaded.
  static SNSButton* Button(const char* name) {
    engine::GameObject* go = Walk::Find(name);
    return go ? go->GetComponent<SNSButton>() : nullptr;
  }

  std::optional<Walk> walk_;
};

TEST_F(SettingsTest, AConfigurationUpdateShowsAndHidesTheSocialButtonsAtOnce) {
  BootHome();
  SetSupportSNS(false);
  Open();
  EXPECT_TRUE(Reported("打开窗口", "设置"));
  EXPECT_EQ(Walk::Find("SNS"), nullptr);
  // No frame runs between the update and the checks, so the open dialog must react within the
  // update call itself.
  SetSupportSNS(true);
  EXPECT_NE(Walk::Find("Facebook"), nullptr);
  EXPECT_NE(Walk::Find("Google"), nullptr);
  SetSupportSNS(false);
  EXPECT_EQ(Walk::Find("SNS"), nullptr);
  EXPECT_EQ(Walk::Find("Facebook"), nullptr);
  walk_->Escape();
  EXPECT_EQ(TopScreen(), UI::ModMenu::kHomePage);
  // The closed dialog no longer follows the configuration.
  SetSupportSNS(true);
}

TEST_F(SettingsTest, AConnectedAccountStaysGreyAcrossARestartWhileTheOtherStaysActive) {
  BootHome();
  SetSupportSNS(true);
  Open();
  ASSERT_TRUE(walk_->Click("Facebook"));
  Frames(3);
  EXPECT_TRUE(PlayerPrefsAES::GetBool("SNS_Facebook", false));
  EXPECT_TRUE(Button("Facebook")->connected());
  // With the raycast target off, the icon no longer catches the pointer, so a connected account
  // cannot be tapped again.
  EXPECT_FALSE(Button("Facebook")->icon->raycastTarget());
  walk_->Escape();

  // Loading "Main" again stands in for the restart: the dialog and its buttons are built anew, and
  // the connected state has to come from the stored SNS_Facebook flag.
  engine::SceneManager::LoadScene(game::scenes::kMain);
  Frames(5);
  SetSupportSNS(true);
  Open();
  ASSERT_NE(Button("Facebook"), nullptr);
  EXPECT_TRUE(Button("Facebook")->connected());
  EXPECT_FALSE(Button("Facebook")->icon->raycastTarget());
  EXPECT_FALSE(Button("Google")->connected());
  EXPECT_TRUE(Button("Google")->icon->raycastTarget());
  EXPECT_FALSE(PlayerPrefsAES::GetBool("SNS_Google", false));
}

TEST_F(SettingsTest, ARefusedConnectionShowsTheTipAndStaysTappable) {
  BootHome();
  // The settings are read, changed in one field and written back, so the others keep their values.
  // This must happen before the click that asks for the connection.
  engine::DesktopNativeSettings settings = Desktop().Settings();
  settings.snsConnected = false;
  Desktop().SetSettings(settings);
  SetSupportSNS(true);
  Open();
  ASSERT_TRUE(walk_->Click("Google"));
  Frames(3);
  EXPECT_EQ(Tips("Connect Failed!"), 1);
  EXPECT_FALSE(Button("Google")->connected());
  EXPECT_FALSE(PlayerPrefsAES::GetBool("SNS_Google", false));
  ASSERT_TRUE(walk_->Click("Google"));
  Frames(3);
  // Tips counts over the whole log, so the second refusal brings the total to 2. That also proves
  // the button still took the click.
  EXPECT_EQ(Tips("Connect Failed!"), 2);
}

TEST_F(SettingsTest, TheTogglesSwitchTheMusicAndALanguageEntryRebuildsTheHomePage) {
  BootHome();
  Open();
  // The test compares with the state found here, so it holds whether the music starts on or off.
  const bool music = ::Music::IsEnabled();
  engine::GameObject* toggle = Walk::Find("Music");
  ASSERT_NE(toggle, nullptr);
  ASSERT_TRUE(walk_->Click("Switch"));  // the first switch is the music's
  EXPECT_EQ(::Music::IsEnabled(), !music);

  const auto before = VelPlugin::Localization::Localization::Language();
  // Picks a language that differs from the current one: from en it clicks "zh", from anything else
  // "en". Clicking the current language would leave nothing to observe.
  const char* other = before == VelPlugin::Localization::LanguageEnum::en ? "zh" : "en";
  ASSERT_TRUE(walk_->Click(other));
  Frames(3);
  EXPECT_NE(VelPlugin::Localization::Localization::Language(), before);
  EXPECT_EQ(TopScreen(), UI::ModMenu::kHomePage);
  // The text is looked up after the switch, so the tip is expected in the new language.
  EXPECT_EQ(Tips(T("SwitchLangSucc")), 1);
  // The routes pass in the other language too.
  ASSERT_TRUE(walk_->Click("Task"));
  EXPECT_EQ(TopScreen(), UI::DailyTaskDialog::kTemplate);
  walk_->Escape();
  ASSERT_TRUE(walk_->Click("SignGift"));
  EXPECT_EQ(TopScreen(), UI::SignGiftDialog::kTemplate);
  walk_->Escape();
  ASSERT_TRUE(walk_->Click("Sign"));
  EXPECT_EQ(TopScreen(), UI::DailySignDialog::kTemplate);
  walk_->Escape();
  Open();
  walk_->Escape();
  EXPECT_EQ(TopScreen(), UI::ModMenu::kHomePage);
}

class AdWidgetTest : public DailyTest {
 protected:
  void SetUp() override {
    JObject profile;
    BootWith(profile);
    Frames(3);
    // The two native advert calls are replaced by counters before the widget exists, so no request
    // can slip past uncounted.
    Desktop().Define(engine::native_function::kShowNativeAds, "showNativeAds",
                     [this](engine::DesktopNativeSide&, const engine::DesktopNativeSide::Args&) {
                       ++shows;
                       return std::string();
                     });
    Desktop().Define(engine::native_function::kHideNativeAds, "hideNativeAds",
                     [this](engine::DesktopNativeSide&, const engine::DesktopNativeSide::Args&) {
                       ++hides;
                       return std::string();
                     });
    holder = engine::GameObject::Create("Ad", engine::GameObject::Find("ModMenu")->transform());
    engine::RectTransform::AddTo(holder)->SetSizeDelta({300, 100});
    // The holder is switched off before the component is added, so the widget first becomes active
    // with its wait and type already set.
    holder->SetActive(false);
    widget = holder->AddComponent<UI::ShowFloatNativeAds>();
    // One second is 60 frames at 1/60 s; the frame counts in the tests below are chosen around it.
    widget->waitTime = 1.0f;
    widget->type = UI::NativeAdsType::NativeAds;
    holder->SetActive(true);
  }
  int shows = 0, hides = 0;
  engine::GameObject* holder = nullptr;
  UI::ShowFloatNativeAds* widget = nullptr;
};

TEST_F(AdWidgetTest, DisabledBeforeItsWaitItRequestsAndHidesNothing) {
  Frames(30);
  // Disabled after half the wait. The 90 frames spent off and the 90 after re-enabling are each
  // longer than the full wait, so a wait that ran on, resumed or restarted would show up in the
  // counters.
  holder->SetActive(false);
  Frames(90);
  holder->SetActive(true);
  Frames(90);
  EXPECT_FALSE(widget->isShow());
  EXPECT_EQ(shows, 0);
  EXPECT_EQ(hides, 0);
}

TEST_F(AdWidgetTest, AfterItsWaitItShowsOnceAndHidesWhenDisabled) {
  // Ten frames more than the wait of 60.
  Frames(70);
  EXPECT_TRUE(widget->isShow());
  EXPECT_EQ(shows, 1);
  holder->SetActive(false);
  EXPECT_EQ(hides, 1);
  holder->SetActive(true);
  Frames(90);
  // Enabling the widget again does not start a second wait: 1.5 s later the count is still 1.
  EXPECT_EQ(shows, 1);
}

}  // namespace
