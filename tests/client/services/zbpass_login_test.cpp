// The publisher account client against a local peer of the account service: its four forms in
// field order, its replies, the automatic login at client start and what it writes to the log.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "client/host/client.hpp"
#include "client/services/service_hosts.hpp"
#include "client/host/login_module.hpp"
#include "client/services/zbpass_login.hpp"
#include "client/services/zbpass_ui.hpp"
#include "client/services/zembra_ads.hpp"
#include "framework/http/http_manager.hpp"
#include "tests/client/host/host_test_support.hpp"
#include "tests/client/services/account_peer.hpp"
#include "tests/support/run_until.hpp"

namespace {

using namespace GameClient;
using VelPlugin::Data::Json::JObjectPtr;

// Starts the client against a local account service. The peer's default reply carries the token
// t+1/=, whose last characters and plus sign show whether a form was percent-encoded.
class ZBPassLoginTest : public hosttest::HostTest {
 protected:
  // The given layer is added to the client's configuration through the desktop side's first
  // answer, so it must be in place before the client starts. The device id set here comes back as
  // the device field of the forms.
  explicit ZBPassLoginTest(std::string configLayer = R"({"UseZembra":true,"ZembraAppID":"app-9"})") {
    engine::DesktopNativeSettings settings;
    settings.initAnswer = R"({"Config":)" + configLayer + "}";
    settings.deviceId = "tv-1";
    UseDesktop(settings);
    ServiceHosts::SetOpenPlatform(peer_.Url());
    ZBPassLogin::ResetForTests();
  }
  ~ZBPassLoginTest() override {
    ZBPassLogin::ResetForTests();
  }

  bool FramesUntil(const std::function<bool()>& condition) {
    return testsupport::RunUntil(condition, [this] { Frames(1); });
  }
  // Runs one login-style call to its answer.
  std::optional<JObjectPtr> Answer(const std::function<void(ZBPassLogin::LoginDone)>& call) {
    std::optional<JObjectPtr> answer;
    call([&](const JObjectPtr& data) { answer = data; });
    EXPECT_TRUE(FramesUntil([&] { return answer.has_value(); }));
    return answer;
  }
  // Tips are seen in the log; no text table is loaded here, so a keyed tip shows its key.
  bool Tipped(std::string_view text) { return log_.Contains(engine::LogLevel::Info, "[CommonTip] " + std::string(text)); }

  accounttest::AccountPeer peer_;
};

TEST_F(ZBPassLoginTest, TheFourFormsGoInFieldOrderAndALoginStoresWhatTheServiceReturns) {
  Started();
  // Forms and stored values are checked against this first login, which sends a name and a
  // password.
  auto login = Answer([](auto cb) { ZBPassLogin::Login("pilot_01", "secret1", cb); });
  ASSERT_TRUE(login && *login);
  EXPECT_EQ((*login)->ToString(), R"({"type":"zembra","appid":"app-9","openid":"o-1","token":"t+1/="})");
  EXPECT_EQ(ZBPassLogin::Username(), "pilot_01");
  EXPECT_EQ(ZBPassLogin::Password(), "secret1");
  EXPECT_TRUE(ZBPassLogin::isBindCard);

  // A visitor login has no name or password, so its form begins with the app id.
  Answer([](auto cb) { ZBPassLogin::QuickLogin(cb); });
  // The password holds = and @ so that its form must show %3D and %40; sent raw, the = could be
  // confused with the form's own separators.
  Answer([](auto cb) { ZBPassLogin::Register("new_pilot", "pw=2@x", cb); });
  std::optional<bool> bound;
  ZBPassLogin::BindCard("张三", "11010519491231002X", [&](bool ok) { bound = ok; });
  ASSERT_TRUE(FramesUntil([&] { return bound.has_value(); }));
  EXPECT_TRUE(*bound);
  // Comparing complete texts pins the order of the fields as well as their encoding. Binding a
  // card identifies the user by the token alone, without app id, device or version.
  EXPECT_EQ(peer_.Forms(),
            (std::vector<std::string>{
                "/ucenter/user/login_with_username?username=pilot_01&pwd=secret1&appid=app-9&device=tv-1&version=1000000",
                "/ucenter/user/login_with_visitor?appid=app-9&device=tv-1&version=1000000",
                "/ucenter/user/register_with_username?username=new_pilot&pwd=pw%3D2%40x&appid=app-9&device=tv-1&"
                "version=1000000",
                "/ucenter/user/bind_card?cardname=%E5%BC%A0%E4%B8%89&cardid=11010519491231002X&token=t%2B1%2F%3D"}));
}

// The cases build on one another, as the stored name carries over from each to the next.
TEST_F(ZBPassLoginTest, RepliesThatFailTipAndAnswerNothingAndSuccessesReadWhatIsThere) {
  Started();
  ZBPassLogin::SetUsername("kept_name");
  ZBPassLogin::SetPassword("kept_pw1");
  struct Case {
    const char* reply;
    bool ok;
    const char* tip;       // for failures
    const char* openID;    // for successes
    bool bound;
    const char* username;  // stored afterwards
  };
  // Success depends on the code alone: 0 as a number or as text passes, even with no usable data.
  // A success without an open id clears the one held before, so the o-7 of the third case is gone
  // in the fourth. In that case the bell and the line break are taken out of the returned name,
  // which is then stored as badname and stays for the remaining cases.
  const Case cases[] = {
      {R"({"code":0})", true, "", "", false, "kept_name"},
      {R"({"code":0,"data":[1,2]})", true, "", "", false, "kept_name"},
      {R"({"code":"0","data":{"open_id":"o-7","id_card":"true"}})", true, "", "o-7", true, "kept_name"},
      {R"({"code":0,"data":{"username":"bad\u0007na\nme"}})", true, "", "", false, "badname"},
      {R"({"code":5,"msg":"密码错误"})", false, "密码错误", "", false, "badname"},
      {R"({"code":5})", false, "GAMECLIENT_ZBPASSLOGIN_REQUESTCALLBACK", "", false, "badname"},
      {R"({"msg":"no code"})", false, "no code", "", false, "badname"},
      {R"(<html>busy</html>)", false, "GAMECLIENT_ZBPASSLOGIN_REQUESTCALLBACK", "", false, "badname"},
  };
  for (const Case& c : cases) {
    peer_.SetReply(c.reply);
    // Without this a tip left by an earlier case could satisfy the check for this one.
    log_.Clear();
    // The name passed in is always kept_name, yet badname stays stored later on, so what gets
    // stored is the name in the reply and not the argument.
    auto answer = Answer([](auto cb) { ZBPassLogin::Login("kept_name", "kept_pw1", cb); });
    ASSERT_TRUE(answer.has_value()) << c.reply;
    EXPECT_EQ(*answer != nullptr, c.ok) << c.reply;
    if (c.ok) {
      EXPECT_EQ(ZBPassLogin::OpenID, c.openID) << c.reply;
      EXPECT_EQ(ZBPassLogin::isBindCard, c.bound) << c.reply;
    } else {
      // The service's own message is shown when there is one, and otherwise a general text, which
      // appears here as its key.
      EXPECT_TRUE(Tipped(c.tip)) << c.reply;
    }
    EXPECT_EQ(ZBPassLogin::Username(), c.username) << c.reply;
    EXPECT_EQ(ZBPassLogin::Password(), "kept_pw1") << c.reply;
  }
}

// Separates two failures: a connection that is refused, and a plain http host to which the client
// will not send at all.
TEST_F(ZBPassLoginTest, TransportFailuresAndPlainHttpHostsSendNoSecret) {
  Started();
  // Nothing listens on this port, so the request is tried and fails in transport.
  ServiceHosts::SetOpenPlatform("http://127.0.0.1:" + std::to_string(accounttest::UnusedPort()));
  auto refused = Answer([](auto cb) { ZBPassLogin::Login("pilot_01", "secret1", cb); });
  EXPECT_EQ(*refused, nullptr);
  EXPECT_TRUE(Tipped("GAMECLIENT_ZBPASSLOGIN_REQUESTCALLBACK_1"));

  log_.Clear();
  ServiceHosts::SetOpenPlatform("http://accounts.example.invalid");
  for (const auto& call : std::vector<std::function<void(ZBPassLogin::LoginDone)>>{
           [](auto cb) { ZBPassLogin::Login("pilot_01", "secret1", cb); },
           [](auto cb) { ZBPassLogin::Register("pilot_01", "secret1", cb); }}) {
    std::optional<JObjectPtr> answer;
    // Called directly and not through Answer, which would run frames. The result must be there
    // when the call returns, proving that no request was waiting.
    call([&](const JObjectPtr& data) { answer = data; });
    ASSERT_TRUE(answer.has_value()) << "refused at once, nothing queued";
    EXPECT_EQ(*answer, nullptr);
  }
  std::optional<bool> bound;
  ZBPassLogin::BindCard("张三", "11010519491231002X", [&](bool ok) { bound = ok; });
  EXPECT_EQ(bound, std::optional<bool>(false));
  // Together with the peer's empty list this shows that no form was queued or delivered.
  EXPECT_EQ(VelPlugin::Http::HttpManager::ins()->QueueLength(), 0u);
  EXPECT_TRUE(Tipped("GAMECLIENT_ZBPASSLOGIN_REQUESTCALLBACK_1"));
  EXPECT_TRUE(peer_.Forms().empty());

  EXPECT_TRUE(ZBPassLogin::IsSecureAddress("https://accounts.example"));
  EXPECT_TRUE(ZBPassLogin::IsSecureAddress("http://localhost:8080"));
  // The host has to match as a whole; a name that merely begins with the loopback address belongs
  // to another machine.
  EXPECT_FALSE(ZBPassLogin::IsSecureAddress("http://127.0.0.1.example.com"));
  EXPECT_FALSE(ZBPassLogin::IsSecureAddress("ftp://accounts.example"));
}

// The account's data travels in the page's address, so it is encoded completely and the page is
// opened over https only.
TEST_F(ZBPassLoginTest, TheUserPageCarriesItsDataPercentEncodedAndOnlyOverHttps) {
  Started();
  ZBPassLogin::SetAppID("app-9");
  ZBPassLogin::OpenID = "o-1";
  ZBPassLogin::Token = "t+1/=";
  ZBPassLogin::SetUsername("pilot_01");
  // Given with a slash at its end; the expected address still has a single one before the path.
  ServiceHosts::SetPages("https://pages.example/");
  // The data is one compact JSON object encoded as a whole, so its quotes and braces appear as
  // %22, %7B and %7D, and the token's plus sign as %2B.
  EXPECT_EQ(ZBPassLogin::UserCenterUrl(),
            "https://pages.example/user/my.html?data=%7B%22appid%22%3A%22app-9%22%2C%22device%22%3A%22tv-1%22%2C"
            "%22openid%22%3A%22o-1%22%2C%22token%22%3A%22t%2B1%2F%3D%22%2C%22username%22%3A%22pilot_01%22%2C"
            "%22redirect%22%3Afalse%7D");
  EXPECT_EQ(ZBPassLogin::FindPassword(), peer_.Url() + "/ucenter/user/reset_password.html");
  EXPECT_EQ(ZBPassLogin::UserAgreement(), peer_.Url() + "/ucenter/user/license.html");

  ServiceHosts::SetPages("http://pages.example");
  // An http page is logged as an error and the system is never asked to open it.
  ZBPassLogin::OpenUserCenter();
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "not https"));
  EXPECT_FALSE(log_.ContainsAny("Application.OpenURL"));
}

// Turns the client's log option on. The base constructor has run by then but no client has
// started, so the written configuration is read in time.
class ZBPassLoggingTest : public ZBPassLoginTest {
 protected:
  ZBPassLoggingTest() { WriteConfig(R"({"Version":"2.3.4","VersionCode":23,"TVMode":false,"Log":true})"); }
};

TEST_F(ZBPassLoggingTest, EachRequestAndReplyIsLoggedWithoutASecret) {
  Started();
  Answer([](auto cb) { ZBPassLogin::Login("pilot_01", "secret1", cb); });
  std::optional<bool> bound;
  ZBPassLogin::BindCard("张三", "11010519491231002X", [&](bool ok) { bound = ok; });
  ASSERT_TRUE(FramesUntil([&] { return bound.has_value(); }));
  ServiceHosts::SetPages("https://pages.example");
  ZBPassLogin::OpenUserCenter();
  // These checks come first to make sure that logging took place; an empty log would pass the
  // search below as well.
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Info, "[ZBPass] login_with_username appid=app-9 device=tv-1"));
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Info, "[ZBPass] login_with_username code=0"));
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Info, "[ZBPass] bind_card"));
  // Looks through every entry of any level for the password, the name and number of the card, the
  // token both raw and encoded, and the page address with its data.
  for (const engine::LogEntry& entry : log_.Entries()) {
    for (const char* secret : {"secret1", "t+1/=", "t%2B1", "张三", "11010519491231002X", "my.html?", "data=%7B"})
      EXPECT_EQ(entry.message.find(secret), std::string::npos) << entry.message;
  }
}

// Leaves the account login unselected in the configuration, so that only a stored name can turn it
// on.
class ZBPassAutoLoginTest : public ZBPassLoginTest {
 protected:
  ZBPassAutoLoginTest() : ZBPassLoginTest(R"({"ZembraAppID":"app-9"})") {}
};

// Starts two clients in turn: one with nothing stored, which sends no request, and one with a
// stored account.
TEST_F(ZBPassAutoLoginTest, AStoredNameSelectsTheAccountAndTheClientCompletesAfterTheReply) {
  {
    Client* client = Started();
    EXPECT_FALSE(client->Config->UseZembra);
    EXPECT_TRUE(peer_.Forms().empty()) << "nothing stored: no request at start";
    // The first client goes completely, including the frame that finishes its removal, before
    // another is started.
    client->Destroy();
    Frames(1);
  }
  ZBPassLogin::SetUsername("pilot_01");
  ZBPassLogin::SetPassword("secret1");
  // Held before the client starts, as the login request goes out during the start and could
  // otherwise be answered at once.
  peer_.Hold();
  Client* client = StartClient();
  Frames(5);
  EXPECT_FALSE(Client::IsInited()) << "the client waits for the automatic login";
  peer_.Release();
  ASSERT_TRUE(FramesUntil([] { return Client::IsInited(); }));
  // Set by the stored name, since this fixture's configuration leaves it out.
  EXPECT_TRUE(client->Config->UseZembra);
  ASSERT_NE(client->Login->LoginData, nullptr);
  EXPECT_EQ(client->Login->LoginData->ToString(), R"({"type":"zembra","appid":"app-9","openid":"o-1","token":"t+1/="})");
  EXPECT_EQ(peer_.Forms().size(), 1u);
}

// Tries the input rules as plain functions, each with values just inside and just outside its
// limits.
TEST(ZBPassPatterns, TheFormsPatternsAcceptWhatTheyShould) {
  struct Case {
    const char* text;
    bool ok;
  };
  // Accepted are 18 characters, the last a digit or X, and the older 15 digits; 14 and 16 digits
  // are not. The last three have month 13, day 32 and a leading zero.
  const Case ids[] = {{"11010519491231002X", true}, {"110105194912310021", true}, {"110105491231002", true},
                      {"11010549123100", false},    {"1101054912310021", false},  {"110105194913310021", false},
                      {"110105194912320021", false}, {"01010519491231002X", false}};
  for (const Case& c : ids) EXPECT_EQ(ZBPassUI::IsValidCardID(c.text), c.ok) << c.text;
  // Chinese characters and the middle dot between name parts are allowed, Latin letters are not.
  // One character is too short, and the stray byte \xff is refused because it is not valid UTF-8.
  const Case names[] = {{"张", false}, {"张三", true}, {"阿依古丽·买买提", true}, {"Zhang", false}, {"张\xff", false}};
  for (const Case& c : names) EXPECT_EQ(ZBPassUI::IsValidCardName(c.text), c.ok) << c.text;
  std::string twenty;
  // Each of these characters takes three bytes in UTF-8. Twenty of them, 60 bytes, still pass and
  // a twenty-first does not, so the limit counts characters and not bytes.
  for (int i = 0; i < 20; ++i) twenty += "三";
  EXPECT_TRUE(ZBPassUI::IsValidCardName(twenty));
  EXPECT_FALSE(ZBPassUI::IsValidCardName(twenty + "三"));
  // Three letters are too few and seventeen too many; underscores are allowed and hyphens are not.
  const Case users[] = {{"abc", false}, {"abcdefghijklmnopq", false}, {"ab_12C", true}, {"abc-12", false}};
  for (const Case& c : users) EXPECT_EQ(ZBPassUI::IsValidUserName(c.text), c.ok) << c.text;
  // Five characters are too few, and only certain signs are allowed: @ passes where ! does not.
  const Case passwords[] = {{"abc12", false}, {"abc@12", true}, {"abc!12", false}, {"A+=_.,<>?", true}};
  for (const Case& c : passwords) EXPECT_EQ(ZBPassUI::IsValidPassword(c.text), c.ok) << c.text;
  // Text far beyond the limits has to end in a plain refusal too, as a user can paste any amount
  // into a field.
  EXPECT_FALSE(ZBPassUI::IsValidUserName(std::string(10000, 'a')));
  EXPECT_FALSE(ZBPassUI::IsValidCardName(std::string(10000, 's')));
}

}  // namespace
