/*
 * Turns account actions into form posts and their replies into account state. The login and
 * registration methods go through Post, which refuses or sends the form, and then through
 * RequestCallback, which checks the reply, stores the account fields and builds the login object
 * for the caller. BindCard uses Post too, but reads the reply itself and sends the Token that an
 * earlier login left. AppID has to be set before a login or registration, since those forms carry
 * it. The state is static, so a new successful login replaces that of the last one.
 */
#include "client/services/zbpass_login.hpp"
#include "client/services/service_hosts.hpp"
#include "client/services/url_encoding.hpp"

#include <cctype>
#include <exception>
#include <utility>

#include "client/host/client.hpp"
#include "client/services/qr_code_dialog.hpp"
#include "client/services/zembra_ads.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/net/web_request.hpp"
#include "framework/http/http_manager.hpp"
#include "framework/localization/localized_util.hpp"
#include "framework/security/player_prefs_aes.hpp"
#include "ui/screens/tips/common_tip.hpp"

namespace GameClient {

namespace {

using VelPlugin::Data::Json::JObject;
using VelPlugin::Data::Json::JObjectPtr;
using VelPlugin::Data::Json::JToken;
using VelPlugin::Data::Json::JTokenPtr;
using VelPlugin::Security::PlayerPrefsAES;

constexpr const char* kTransportKey = "GAMECLIENT_ZBPASSLOGIN_REQUESTCALLBACK_1";
constexpr const char* kFailedKey = "GAMECLIENT_ZBPASSLOGIN_REQUESTCALLBACK";

// False until the client and its configuration exist; the request and reply lines are left out
// until then, but errors are still logged.
bool LogOn() {
  Client* client = Client::Ins();
  return client && client->Config && client->Config->Log;
}

// Empty without a client or its native layer; the forms then carry an empty device field.
std::string DeviceID() {
  Client* client = Client::Ins();
  return client && client->Native ? client->Native->GetDeviceID() : std::string();
}

bool TVMode() {
  Client* client = Client::Ins();
  return client && client->Config && client->Config->TVMode;
}

// A text from the service without its control characters (a user name is shown and stored).
std::string Printable(std::string text) {
  std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
  return text;
}

// The reply as an object; text that is not one counts as an empty object.
JObjectPtr ParseObject(const std::string& text) {
  // A null result and an exception both end at the empty object below, so callers need no null
  // test. CodeOf then gives -1, which they treat as a failure like any other code but 0.
  try {
    if (JObjectPtr reply = JObject::OptParse(text)) return reply;
  } catch (const std::exception&) {
  }
  return std::make_shared<JObject>();
}

// The reply's "code"; a missing code, or one that is no number, counts as -1.
int CodeOf(const JObject& reply) {
  const JTokenPtr code = reply["code"];
  return code && code->IsValid() ? code->OptInt(-1) : -1;
}

std::string MsgOf(const JObject& reply) {
  const JTokenPtr msg = reply["msg"];
  return msg ? msg->OptString() : std::string();
}

// Only the letters of the text are lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

void Tip(std::string_view text) { UI::CommonTip::Show(text); }
void TipKey(const char* key) { Tip(VelPlugin::Localization::LocalizedUtil::T(key)); }

}  // namespace

std::string ZBPassLogin::AppID;
std::string ZBPassLogin::OpenID;
std::string ZBPassLogin::Token;
bool ZBPassLogin::isBindCard = false;

const std::string& ZBPassLogin::PageHost() { return ServiceHosts::Pages(); }

std::string ZBPassLogin::OpenHost() { return ServiceHosts::OpenPlatform(); }

// Empty until a reply has brought a name; AutoLogin takes that as nothing to log in with.
std::string ZBPassLogin::Username() { return PlayerPrefsAES::GetString(ZBPASS_USERNAME, ""); }
void ZBPassLogin::SetUsername(std::string_view value) { PlayerPrefsAES::SetString(ZBPASS_USERNAME, value); }
std::string ZBPassLogin::Password() { return PlayerPrefsAES::GetString(ZBPASS_PASSWORD, ""); }
void ZBPassLogin::SetPassword(std::string_view value) { PlayerPrefsAES::SetString(ZBPASS_PASSWORD, value); }
bool ZBPassLogin::UserAgree() { return PlayerPrefsAES::GetBool(ZBPASS_USERAGREE, false); }
void ZBPassLogin::SetUserAgree(bool value) { PlayerPrefsAES::SetBool(ZBPASS_USERAGREE, value); }

// Looks at the scheme first and, for plain http, at the host name. What follows the loopback name
// must end it: "localhost:8080" leaves ":8080" and passes, while "localhost.test" leaves ".test"
// and is refused. An empty address is refused as well.
bool ZBPassLogin::IsSecureAddress(std::string_view url) {
  if (StartsWithNoCase(url, "https://")) return url.size() > 8;
  if (!StartsWithNoCase(url, "http://")) return false;
  const std::string_view rest = url.substr(7);
  for (std::string_view loopback : {"127.0.0.1", "localhost", "[::1]"}) {
    if (StartsWithNoCase(rest, loopback)) {
      const std::string_view after = rest.substr(loopback.size());
      if (after.empty() || after.front() == ':' || after.front() == '/') return true;
    }
  }
  return false;
}

// A refused form calls `done` before Post returns, a sent one from the request's callback, so
// callers must be ready for both. An empty error tells `done` that a reply arrived, whatever its
// code. `secret` makes the host pass IsSecureAddress first; the visitor login passes false, as its
// form holds no password or token.
void ZBPassLogin::Post(std::string_view operation, std::string_view path, bool secret, const std::string& username,
                       std::function<void(const std::string& error, const std::string& text)> done,
                       std::vector<std::pair<std::string, std::string>> fields) {
  const std::string host = OpenHost();
  const std::string op(operation);
  if (LogOn()) {
    std::string line = "[ZBPass] " + op + " appid=" + AppID + " device=" + DeviceID() +
                       " version=" + std::string(ZBPASS_VERSION);
    // A line break in the name would split the log line, so control characters are dropped.
    if (!username.empty()) line += " username=" + Printable(username);
    engine::Log::Info(line);
  }
  std::string refusal;
  if (host.empty())
    refusal = "the publisher's open-platform host is not set";
  else if (secret && !IsSecureAddress(host))
    refusal = "the publisher's open-platform host is not https: nothing sent";
  if (!refusal.empty()) {
    engine::Log::Error("[ZBPass] " + op + ": " + refusal);
    done(refusal, std::string());
    return;
  }
  engine::WebForm form;
  for (auto& [name, value] : fields) form.AddField(std::move(name), std::move(value));
  VelPlugin::Http::HttpManager::SimplePost(
      host + std::string(path), form,
      [op, done = std::move(done)](const std::optional<std::string>& error, const engine::WebRequestPtr& www) {
        const std::string text = www && !error ? www->Text() : std::string();
        if (LogOn()) {
          if (error) {
            engine::Log::Info("[ZBPass] " + op + " failed: " + *error);
          } else {
            const JObjectPtr reply = ParseObject(text);
            engine::Log::Info("[ZBPass] " + op + " code=" + std::to_string(CodeOf(*reply)) + " msg=" +
                              Printable(MsgOf(*reply)));
          }
        }
        // `done` reads an empty error as success, so a failure without a text gets one here.
        done(error ? (error->empty() ? std::string("request failed") : *error) : std::string(), text);
      });
}

// The common end of the logins and the registration. A transport error or a code other than 0
// shows a tip and returns null before anything is stored, so the earlier account state stays as it
// was. On success the preferences and the static fields are updated first, and the login object is
// built from them.
JObjectPtr ZBPassLogin::RequestCallback(const std::string& error, const std::string& text) {
  if (!error.empty()) {
    TipKey(kTransportKey);
    return nullptr;
  }
  const JObjectPtr reply = ParseObject(text);
  if (CodeOf(*reply) != 0) {
    const std::string msg = MsgOf(*reply);
    if (msg.empty())
      TipKey(kFailedKey);
    else
      Tip(msg);
    return nullptr;
  }
  const JTokenPtr dataToken = (*reply)["data"];
  auto data = std::dynamic_pointer_cast<JObject>(dataToken);
  // Data that is missing or no object is read as an empty one, so the fields below fall back to
  // their defaults.
  if (!data) data = std::make_shared<JObject>();
  // Tells a missing field from an empty one. A reply without a name or password keeps the stored
  // ones, whereas a missing open id or token is cleared, so that none is carried over from an
  // earlier login.
  const auto text_of = [&](const char* key) -> std::optional<std::string> {
    const JTokenPtr value = (*data)[key];
    if (!value || !value->IsValid()) return std::nullopt;
    return value->OptString();
  };
  if (auto name = text_of("username")) SetUsername(Printable(*name));
  if (auto pwd = text_of("password")) SetPassword(*pwd);
  OpenID = text_of("open_id").value_or(std::string());
  Token = text_of("token").value_or(std::string());
  const JTokenPtr card = (*data)["id_card"];
  isBindCard = card ? card->OptBool(false) : false;

  auto login = std::make_shared<JObject>();
  login->Set("type", std::string(ZBPASS_NAME));
  login->Set("appid", AppID);
  login->Set("openid", OpenID);
  login->Set("token", Token);
  return login;
}

// The stored pair can come from a visitor login too, since RequestCallback saves the name and
// password of every successful reply that has them. No wait tip is shown on this path.
void ZBPassLogin::AutoLogin(LoginDone cb) {
  const std::string username = Username();
  const std::string password = Password();
  if (username.empty() || password.empty()) {
    if (cb) cb(nullptr);
    return;
  }
  Login(username, password, std::move(cb));
}

// Shows the wait tip but does not hide it when the reply comes; that is left to the receiver of
// `cb`, as ZBPassUI::ReqCallback does.
void ZBPassLogin::QuickLogin(LoginDone cb) {
  UI::WaitTip::Show();
  Post("login_with_visitor", VISITOR_PATH, false, {},
       [cb = std::move(cb)](const std::string& error, const std::string& text) {
         JObjectPtr result = RequestCallback(error, text);
         if (cb) cb(result);
       },
       {{"appid", AppID}, {"device", DeviceID()}, {"version", std::string(ZBPASS_VERSION)}});
}

// What was typed is not stored here: RequestCallback stores the name and password that the reply
// carries. Unlike QuickLogin and Register, this leaves showing the wait tip to the caller.
void ZBPassLogin::Login(const std::string& username, const std::string& password, LoginDone cb) {
  Post("login_with_username", LOGIN_PATH, true, username,
       [cb = std::move(cb)](const std::string& error, const std::string& text) {
         JObjectPtr result = RequestCallback(error, text);
         if (cb) cb(result);
       },
       {{"username", username},
        {"pwd", password},
        {"appid", AppID},
        {"device", DeviceID()},
        {"version", std::string(ZBPASS_VERSION)}});
}

// A successful registration is a login as well: its reply takes the same way and fills the same
// account fields.
void ZBPassLogin::Register(const std::string& username, const std::string& password, LoginDone cb) {
  UI::WaitTip::Show();
  Post("register_with_username", REGISTER_PATH, true, username,
       [cb = std::move(cb)](const std::string& error, const std::string& text) {
         JObjectPtr result = RequestCallback(error, text);
         if (cb) cb(result);
       },
       {{"username", username},
        {"pwd", password},
        {"appid", AppID},
        {"device", DeviceID()},
        {"version", std::string(ZBPASS_VERSION)}});
}

// Needs the Token of a login in this run. The reply does not go through RequestCallback, which
// would overwrite the open id and token with the empty defaults if the reply lacked them.
void ZBPassLogin::BindCard(const std::string& cardName, const std::string& cardID, std::function<void(bool)> cb) {
  UI::WaitTip::Show();
  Post("bind_card", BIND_CARD_PATH, true, {},
       [cb = std::move(cb)](const std::string& error, const std::string& text) {
         UI::WaitTip::Hide();
         // Cleared before the checks, so that only a reply with code 0 leaves it true.
         isBindCard = false;
         if (!error.empty()) {
           Tip(error);
         } else {
           const JObjectPtr reply = ParseObject(text);
           if (CodeOf(*reply) == 0) {
             isBindCard = true;
           } else {
             const std::string msg = MsgOf(*reply);
             Tip(msg.empty() ? std::string("实名认证失败") : msg);
           }
         }
         if (cb) cb(isBindCard);
       },
       {{"cardname", cardName}, {"cardid", cardID}, {"token", Token}});
}

std::string ZBPassLogin::FindPassword() { return OpenHost() + std::string(RESET_PASSWORD_PAGE); }
std::string ZBPassLogin::UserAgreement() { return OpenHost() + std::string(LICENSE_PAGE); }

// The JSON text is encoded as a whole, so that its quotes, braces and any "&" in a value cannot
// break the query: a quote becomes "%22".
std::string ZBPassLogin::UserCenterUrl() {
  JObject data;
  data.Set("appid", AppID);
  data.Set("device", DeviceID());
  data.Set("openid", OpenID);
  data.Set("token", Token);
  data.Set("username", Username());
  data.Set("redirect", false);
  return PageHost() + std::string(USER_PAGE) + "?data=" + PercentEncode(data.ToString());
}

void ZBPassLogin::OpenUserCenter() {
  // An empty page host fails this test too, so a service that is switched off ends in the same
  // tip.
  if (!IsSecureAddress(PageHost())) {
    engine::Log::Error("[ZBPass] the publisher's page host is not https: the user page is not opened");
    TipKey(kTransportKey);
    return;
  }
  const std::string url = UserCenterUrl();
  if (TVMode())
    QRCodeDialog::Show(url);
  else
    engine::Application::OpenURL(url);
}

// The name, password and agreement in the encrypted preferences stay.
void ZBPassLogin::ResetForTests() {
  AppID.clear();
  OpenID.clear();
  Token.clear();
  isBindCard = false;
}

}  // namespace GameClient
