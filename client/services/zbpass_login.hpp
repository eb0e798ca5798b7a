#pragma once
// ZBPassLogin: the publisher's account service (the edition for the publishing platform). It
// posts HTTP forms to the publisher's open-platform host: visitor login, user-name login,
// registration and real-name ID-card binding, and it builds the addresses of the
// reset-password page, the user agreement and the user page. The user name, the password and
// the acceptance of the user agreement are kept in the encrypted preferences, so that every
// later start logs in by itself; the open id, token and ID-card flag live for the run.
//
//   visitor login      "/ucenter/user/login_with_visitor"     appid, device, version
//   user-name login    "/ucenter/user/login_with_username"    username, pwd, appid, device, version
//   registration       "/ucenter/user/register_with_username" username, pwd, appid, device, version
//   ID-card binding    "/ucenter/user/bind_card"              cardname, cardid, token
// Replies: {"code": 0 on success, "msg": the error, "data": {"username", "password", "open_id",
// "token", "id_card"}}.
//
// Forms that carry a password, a token or ID-card data go only to an https host (or a plain
// http host on this machine's loopback, for local test peers); to any other host nothing is
// sent and the caller hears of a transport failure. The same holds for the user page, whose
// address carries the token. Passwords, tokens, card data and the user page's address never
// reach the log; with the client configuration's "Log" switch on, each request and reply
// writes one "[ZBPass]" line without them.
//
// The stored password is obscured with the encrypted preferences' key, which ships with the
// game: it keeps the password from plain view, it does not protect it from someone who has
// the game's files. The automatic login needs it back in clear.

#include <functional>
#include <string>
#include <string_view>

#include "framework/json/json.hpp"

namespace GameClient {

class ZBPassLogin {
 public:
  using JObjectPtr = VelPlugin::Data::Json::JObjectPtr;
  // The login data object on success, null on failure.
  using LoginDone = std::function<void(const JObjectPtr& loginData)>;

  static constexpr std::string_view ZBPASS_NAME = "zembra";
  static constexpr std::string_view ZBPASS_VERSION = "1000000";
  static constexpr std::string_view ZBPASS_USERNAME = "ZBPass_Username";
  static constexpr std::string_view ZBPASS_PASSWORD = "ZBPass_Password";
  static constexpr std::string_view ZBPASS_USERAGREE = "ZBPass_UserAgree";
  static constexpr std::string_view LoginTip = "本游戏适合年满6周岁以上的用户使用，请合理控制游戏时间";

  static constexpr std::string_view VISITOR_PATH = "/ucenter/user/login_with_visitor";
  static constexpr std::string_view LOGIN_PATH = "/ucenter/user/login_with_username";
  static constexpr std::string_view REGISTER_PATH = "/ucenter/user/register_with_username";
  static constexpr std::string_view BIND_CARD_PATH = "/ucenter/user/bind_card";
  static constexpr std::string_view RESET_PASSWORD_PAGE = "/ucenter/user/reset_password.html";
  static constexpr std::string_view LICENSE_PAGE = "/ucenter/user/license.html";
  static constexpr std::string_view USER_PAGE = "/user/my.html";

  // The publisher's page host (the user page) and open-platform host: settings of ServiceHosts.
  static const std::string& PageHost();
  static std::string OpenHost();

  static std::string AppID;
  static std::string OpenID;
  static std::string Token;
  static bool isBindCard;

  static std::string Username();
  static void SetUsername(std::string_view value);
  static std::string Password();
  static void SetPassword(std::string_view value);
  static bool UserAgree();
  static void SetUserAgree(bool value);

  static void SetAppID(std::string appID) { AppID = std::move(appID); }

  // With a stored user name and password, logs in with them; otherwise cb(null) at once.
  static void AutoLogin(LoginDone cb);
  static void QuickLogin(LoginDone cb);
  static void Login(const std::string& username, const std::string& password, LoginDone cb);
  static void Register(const std::string& username, const std::string& password, LoginDone cb);
  // cb(whether the account now has a bound ID card).
  static void BindCard(const std::string& cardName, const std::string& cardID, std::function<void(bool)> cb);

  // The reset-password page and the user agreement on the open-platform host.
  static std::string FindPassword();
  static std::string UserAgreement();
  // The user page: the page host's "/user/my.html?data=" and the percent-encoded JSON text of
  // {"appid", "device", "openid", "token", "username", "redirect": false}.
  static std::string UserCenterUrl();
  // TV edition: the user page as a QR code; otherwise in the system browser.
  static void OpenUserCenter();

  // Whether secrets may go to this address: https, or http on the loopback.
  static bool IsSecureAddress(std::string_view url);

  // Forgets the run's account state (tests).
  static void ResetForTests();

 private:
  static void Post(std::string_view operation, std::string_view path, bool secret, const std::string& username,
                   std::function<void(const std::string& error, const std::string& text)> done,
                   std::vector<std::pair<std::string, std::string>> fields);
  static JObjectPtr RequestCallback(const std::string& error, const std::string& text);
};

}  // namespace GameClient
