#include "client/host/login_module.hpp"

#include <utility>

#include "client/host/client.hpp"
#include "client/services/zbpass_login.hpp"
#include "client/services/zbpass_ui.hpp"

namespace GameClient {

namespace {
ClientConfig* Config() {
  Client* client = Client::Ins();
  return client ? client->Config.get() : nullptr;
}
}  // namespace

void LoginModule::Init(Done onDone) {
  Client* client = Client::Ins();
  if (client && client->Native) client->Native->RegisterEvent(LOGOUT_EVENT, [](const JObjectPtr&) {});
  ClientConfig* config = Config();
  if (config && !config->UseZembra && !ZBPassLogin::Username().empty()) config->UseZembra = true;
  if (!config || !config->UseZembra) {
    onDone();
    return;
  }
  ZBPassLogin::SetAppID(config->ZembraAppID);
  std::weak_ptr<bool> alive = alive_;
  ZBPassLogin::AutoLogin([this, alive, onDone = std::move(onDone)](const JObjectPtr& data) {
    if (alive.expired()) return;
    LoginData = data;
    onDone();
    if (alive.expired() || !LoginData || ZBPassLogin::isBindCard) return;
    ClientConfig* now = Config();
    ZBPassUI::Show(now ? now->ZembraAppID : ZBPassLogin::AppID, nullptr, true);
  });
}

void LoginModule::Login(bool isAuto, LoginDone cb) {
  ClientConfig* config = Config();
  if (config && config->UseZembra) {
    ZBPassUI::Show(config->ZembraAppID, std::move(cb), false);
    return;
  }
  Client* client = Client::Ins();
  if (!client || !client->Native) return;
  auto ext = std::make_shared<VelPlugin::Data::Json::JObject>();
  ext->Set("autoVisitor", isAuto);
  client->Native->Login(ext, std::move(cb));
}

void LoginModule::Logout() {
  if (Client* client = Client::Ins(); client && client->Native) client->Native->Logout();
}

void LoginModule::OpenUserCenter() {
  ClientConfig* config = Config();
  if (config && config->UseZembra) {
    ZBPassLogin::SetAppID(config->ZembraAppID);
    ZBPassLogin::OpenUserCenter();
    return;
  }
  if (Client* client = Client::Ins(); client && client->Native) client->Native->OpenUserCenter();
}

}  // namespace GameClient
