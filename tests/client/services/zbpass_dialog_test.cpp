// The publisher account dialog in the running game: opened at start for an account without a
// bound ID card, and driven by clicks and typed text against a local account service.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/host/client.hpp"
#include "client/services/service_hosts.hpp"
#include "client/services/zbpass_login.hpp"
#include "client/services/zbpass_ui.hpp"
#include "client/services/zembra_ads.hpp"
#include "framework/localization/localized_util.hpp"
#include "engine/core/application.hpp"
#include "tests/client/services/account_peer.hpp"
#include "tests/support/run_until.hpp"
#include "tests/ui/screens/screens_fixture.hpp"

namespace {

using namespace GameClient;
using VelPlugin::Data::Json::JObjectPtr;

// Runs the whole client with its screens against a local account service. The standing reply is a
// successful login whose card is not bound, which is what leads from a login or a registration to
// the card panel.
class ZBPassDialogTest : public screens_test::ScreensTest {
 protected:
  ZBPassDialogTest() {
    ServiceHosts::SetOpenPlatform(peer_.Url());
    peer_.SetReply(R"({"code":0,"data":{"username":"pilot_01","password":"secret1","open_id":"o-1",)"
                   R"("token":"t-1","id_card":false}})");
    ZBPassLogin::ResetForTests();
    MarkTutorialDone();
  }
  // The login data, the service address and the quit request are process-wide. Without the resets,
  // the quit asked for by the agreement test would still be set in the next one.
  ~ZBPassDialogTest() override {
    ZBPassLogin::ResetForTests();
    ServiceHosts::Reset();
    engine::Application::ResetForTests();
  }
  // Replies come over a real connection and take an unknown number of frames, so tests wait for a
  // condition instead of counting frames.
  bool FramesUntil(const std::function<bool()>& condition) {
    return testsupport::RunUntil(condition, [this] { Frames(1); });
  }
  static ZBPassUI* Dialog() { return ZBPassUI::Ins(); }
  // Opens the dialog the way the login module does, counting its answers.
  void Open(bool showBindCard = false) {
    ZBPassUI::Show("app-9", [answers = answers_](const JObjectPtr& data) { answers->push_back(data); }, showBindCard);
    Frames(2);
    ASSERT_NE(Dialog(), nullptr);
  }
  // The click gives the field the focus that typed text goes to. The function returns nothing
  // because the ASSERT macros can only be used in void functions.
  void Type(screens_test::Walk& walk, const char* field, const std::string& text) {
    ASSERT_TRUE(walk.Click(field)) << field;
    walk.input().TypeText(text);
    Frames(2);
  }
  bool Tipped(std::string_view text) { return log_.Contains(engine::LogLevel::Info, "[CommonTip] " + std::string(text)); }

  accounttest::AccountPeer peer_;
  // Shared with the dialog's callback, which may outlive the test's members at teardown.
  std::shared_ptr<std::vector<JObjectPtr>> answers_ = std::make_shared<std::vector<JObjectPtr>>();
  std::vector<JObjectPtr>& answers = *answers_;
};

TEST_F(ZBPassDialogTest, AStoredAccountLogsInAtStartAndAnUnboundCardGetsTheCardPanel) {
  // Stored before Boot, because the automatic login reads the name and password while the client
  // starts.
  ZBPassLogin::SetUsername("pilot_01");
  ZBPassLogin::SetPassword("secret1");
  Boot();
  ASSERT_TRUE(FramesUntil([] { return Dialog() != nullptr; }));
  EXPECT_EQ(TopScreen(), ZBPassUI::ITEM_NAME);
  EXPECT_EQ(Dialog()->ShownPanel(), "BindCard");
  ASSERT_NE(Client::Ins()->Login->LoginData, nullptr);

  screens_test::Walk walk(*this);
  // Clicked with both fields empty: the name is asked for first, and nothing is sent.
  ASSERT_TRUE(walk.Click("BindButton"));
  EXPECT_TRUE(Tipped("请输入姓名"));
  Type(walk, "Name", "张三");
  // The 15-digit form of the number, which the dialog accepts beside the 18-character one.
  Type(walk, "ID", "110105491231002");
  ASSERT_TRUE(walk.Click("BindButton"));
  ASSERT_TRUE(FramesUntil([] { return Dialog() == nullptr; }));
  EXPECT_TRUE(Tipped("实名注册成功"));
  EXPECT_TRUE(ZBPassLogin::isBindCard);
  // Exactly two requests, so the refused click above never reached the service.
  EXPECT_EQ(peer_.Paths(), (std::vector<std::string>{"/ucenter/user/login_with_username", "/ucenter/user/bind_card"}));
}

// Each refused click changes one thing at a time, so the tip shown tells which check stopped it.
TEST_F(ZBPassDialogTest, RegistrationByClicksChecksInOrderThenBindsAndAnswersOnce) {
  Boot();
  Open();
  EXPECT_EQ(Dialog()->ShownPanel(), "Login");
  EXPECT_FALSE(screens_test::Walk::Find("FindPasswordButton")) << "no QR support: no find-password button";
  screens_test::Walk walk(*this);
  ASSERT_TRUE(walk.Click("RegisterButton"));
  EXPECT_EQ(Dialog()->ShownPanel(), "Register");
  // Three characters are too few for a user name, while the password and its repetition are
  // already valid and equal.
  Type(walk, "UserName", "abc");
  Type(walk, "Password", "abc@12");
  Type(walk, "Check", "abc@12");
  ASSERT_TRUE(walk.Click("RegisterButton"));
  EXPECT_TRUE(Tipped(VelPlugin::Localization::LocalizedUtil::T("UI_ZBPASSUI_DOREGISTER_1")));
  // Typing adds to what a field holds, so it is emptied first; otherwise the new name would follow
  // the old one.
  Dialog()->inpRegisterUserName->SetText("");
  Type(walk, "UserName", "pilot_01");
  Dialog()->inpRegisterCheck->SetText("");
  Type(walk, "Check", "abc@13");
  ASSERT_TRUE(walk.Click("RegisterButton"));
  EXPECT_TRUE(Tipped(VelPlugin::Localization::LocalizedUtil::T("UI_ZBPASSUI_DOREGISTER_3")));
  EXPECT_TRUE(peer_.Paths().empty());

  Dialog()->inpRegisterCheck->SetText("abc@12");
  ASSERT_TRUE(walk.Click("RegisterButton"));
  ASSERT_TRUE(FramesUntil([] { return Dialog()->ShownPanel() == "BindCard"; }));
  Type(walk, "Name", "张三");
  Type(walk, "ID", "11010519491231002X");
  ASSERT_TRUE(walk.Click("BindButton"));
  ASSERT_TRUE(FramesUntil([] { return Dialog() == nullptr; }));
  // Registering and binding together give one answer. Its app id is the one passed to Show, while
  // the open id and token come from the service's reply.
  ASSERT_EQ(answers.size(), 1u);
  ASSERT_NE(answers[0], nullptr);
  EXPECT_EQ(answers[0]->ToString(), R"({"type":"zembra","appid":"app-9","openid":"o-1","token":"t-1"})");
}

// Closes the dialog while its login request is still held by the peer, so the reply finds no
// dialog to return to.
TEST_F(ZBPassDialogTest, ClosedWithoutLoginItAnswersNothingOnceAndALateReplyOnlyStores) {
  Boot();
  const std::string below = TopScreen();
  Open();
  peer_.Hold();
  Dialog()->inpLoginUserName->SetText("pilot_01");
  Dialog()->inpLoginPassword->SetText("secret1");
  screens_test::Walk walk(*this);
  ASSERT_TRUE(walk.Click("LoginButton"));
  walk.Escape();
  EXPECT_EQ(Dialog(), nullptr);
  ASSERT_EQ(answers.size(), 1u);
  // A null answer tells the caller that there was no login.
  EXPECT_EQ(answers[0], nullptr);
  EXPECT_EQ(TopScreen(), below);

  peer_.Release();
  // Waiting for the recorded request is not enough to see the reply handled, hence the ten further
  // frames.
  ASSERT_TRUE(FramesUntil([this] { return peer_.Paths().size() == 1; }));
  Frames(10);
  EXPECT_EQ(ZBPassLogin::OpenID, "o-1") << "the late reply is stored";
  EXPECT_EQ(answers.size(), 1u) << "and answers no one again";
  EXPECT_EQ(TopScreen(), below) << "and takes no screen off the stack";
}

TEST_F(ZBPassDialogTest, TheFirstPanelFollowsTheEditionAndTheAgreement) {
  Boot();
  // Changed before the dialog opens, since the first panel is chosen from the configuration at
  // that point.
  Client::Ins()->Config->TVMode = true;
  Client::Ins()->Config->SupportQRCode = true;
  // Asking for the card panel takes precedence, even though the agreement has not been accepted
  // yet.
  Open(true);
  EXPECT_EQ(Dialog()->ShownPanel(), "BindCard");
  Dialog()->DoClose();
  Frames(2);

  Open();
  EXPECT_EQ(Dialog()->ShownPanel(), "UserAgreement") << "TV edition, agreement not yet accepted";
  screens_test::Walk walk(*this);
  ASSERT_TRUE(walk.Click("AgreeButton"));
  EXPECT_EQ(Dialog()->ShownPanel(), "Login");
  EXPECT_TRUE(ZBPassLogin::UserAgree());
  // The counterpart of the registration test: with QR codes supported the button is there, and its
  // panel shows a code.
  EXPECT_TRUE(screens_test::Walk::Find("FindPasswordButton"));
  EXPECT_TRUE(screens_test::Walk::Find("Tip")) << "the age notice shows in the TV edition";
  ASSERT_TRUE(walk.Click("FindPasswordButton"));
  EXPECT_EQ(Dialog()->ShownPanel(), "FindPassword");
  EXPECT_NE(Dialog()->imgQRCode->texture(), nullptr);
  Dialog()->DoClose();
  Frames(2);

  // Acceptance is remembered, so it has to be withdrawn for the agreement panel to appear once
  // more.
  ZBPassLogin::SetUserAgree(false);
  Open();
  ASSERT_TRUE(walk.Click("DisagreeButton"));
  EXPECT_TRUE(engine::Application::QuitRequested()) << "refusing the agreement quits";
}

}  // namespace
