#include "client/host/client_config.hpp"

#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "client/services/pellar_center.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/net/web_request.hpp"
#include "framework/resources/uresources.hpp"
#include "framework/security/des_util.hpp"

namespace GameClient {

using VelPlugin::Data::Json::JArrayPtr;
using VelPlugin::Data::Json::JObject;
using VelPlugin::Data::Json::JObjectPtr;
using VelPlugin::Data::Json::JTokenPtr;
using VelPlugin::PellarCenter::PellarCenter;

ClientConfig::ClientConfig()
    : NativeConfig(std::make_shared<JObject>()),
      ServerConfig(std::make_shared<JObject>()),
      ThirdConfig(std::make_shared<JObject>()) {}

ClientConfig::~ClientConfig() = default;

std::unique_ptr<ClientConfig> ClientConfig::Load() {
  JObjectPtr data;
  // A downloaded copy of the file wins over the shipped one; without a running engine (tools,
  // tests) there is no resource manager and the shipped file is read directly.
  std::optional<std::string> text;
  if (engine::Engine::Current() != nullptr) {
    const engine::WebRequestPtr read = VelPlugin::Update::UResources::LoadStreamingAsset(FILE_NAME);
    if (read && read->IsDone() && read->Error().empty()) text = read->Text();
  } else {
    text = engine::StreamingAssets::LoadText(FILE_NAME);
  }
  if (!text) {
    engine::Log::Error("ClientConfig: the streaming asset \"Config.json\" is missing; the defaults stand");
  } else {
    std::optional<std::string> plain;
    try {
      plain = VelPlugin::Security::DESUtil::DefaultDecrypt(*text);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("ClientConfig: \"Config.json\" does not decrypt (") + e.what() +
                         "); the defaults stand");
    }
    if (plain) {
      try {
        data = JObject::Parse(*plain);
      } catch (const std::exception&) {
      }
      if (!data) engine::Log::Error("ClientConfig: \"Config.json\" holds no JSON object; the defaults stand");
    }
  }
  if (!data) data = std::make_shared<JObject>();
  auto config = std::make_unique<ClientConfig>();
  config->Set(*data);
  return config;
}

void ClientConfig::Set(const JObject& data) {
  Version = data["Version"]->OptString("");
  VersionCode = data["VersionCode"]->OptInt(0);
  TVMode = data["TVMode"]->OptBool(false);
  Log = data["Log"]->OptBool(false);
  ShowFPS = data["ShowFPS"]->OptBool(false);
  serverConfigSubscription_ =
      PellarCenter::OnConfigInited().Subscribe([this](const JObjectPtr& config) { UpdateServerConfig(config); });
}

JObjectPtr ClientConfig::ToJson() const {
  auto json = std::make_shared<JObject>();
  json->Set("TVMode", TVMode);
  json->Set("Log", Log);
  json->Set("ShowFPS", ShowFPS);
  return json;
}

JTokenPtr ClientConfig::Item(std::string_view key) const {
  JTokenPtr value = (*ThirdConfig)[key];
  if (value->IsValid()) return value;
  value = (*ServerConfig)[key];
  if (value->IsValid()) return value;
  return (*NativeConfig)[key];
}

void ClientConfig::UpdateLayer(const JObjectPtr& layer, const JObjectPtr& config) {
  if (config) {
    layer->Merge(*config);
    Update();
  }
  OnChange.Raise();
}

void ClientConfig::UpdateNativeConfig(const JObjectPtr& config) { UpdateLayer(NativeConfig, config); }
void ClientConfig::UpdateServerConfig(const JObjectPtr& config) { UpdateLayer(ServerConfig, config); }
void ClientConfig::UpdateThirdConfig(const JObjectPtr& config) { UpdateLayer(ThirdConfig, config); }

void ClientConfig::Update() {
  // Previous value: the field's own value is the default; reset: the fixed default is.
  TypeName = Item("TypeName")->OptString(TypeName);
  CanAutoLogin = Item("CanAutoLogin")->OptBool(false);
  SupportQuit = Item("SupportQuit")->OptBool(false);
  SupportReview = Item("SupportReview")->OptBool(false);
  UseZembra = Item("UseZembra")->OptBool(false);
  ZembraAppID = Item("ZembraAppID")->OptString("");
  IsOrvane = Item("IsOrvane")->OptBool(false);
  SupportFeedback = Item("SupportFeedback")->OptBool(SupportFeedback);
  SupportUserCenter = Item("SupportUserCenter")->OptBool(SupportUserCenter);
  SupportCDKey = Item("SupportCDKey")->OptBool(SupportCDKey);
  SupportQRCode = Item("SupportQRCode")->OptBool(SupportQRCode);
  SupportShare = Item("SupportShare")->OptBool(SupportShare);
  SupportLeaderboard = Item("SupportLeaderboard")->OptBool(SupportLeaderboard);
  SupportSNS = Item("SupportSNS")->OptBool(SupportSNS);
  SupportMoreGame = Item("SupportMoreGame")->OptBool(SupportMoreGame);
  CheckUpdateURL = PellarCenter::CheckUpdateURL();
  FeedbackURL = PellarCenter::FeedBackURL();
  ShareURL = Item("share_url")->OptString(std::string(Defines::PELLAR_SHARE_URL));
  AdHideTime = Item("AdHideTime")->OptArray(nullptr);
}

}  // namespace GameClient
