#include "client/services/zembra_ads.hpp"
#include "client/services/service_hosts.hpp"

#include <cctype>
#include <exception>
#include <string_view>
#include <utility>

#include "client/host/client.hpp"
#include "engine/assets/paths.hpp"
#include "engine/core/log.hpp"
#include "engine/core/loggable_url.hpp"
#include "framework/resources/uresources.hpp"
#include "framework/util/qr/qr_generator.hpp"
#include "ui/screens/tips/common_tip.hpp"

namespace GameClient {
namespace {

using VelPlugin::Data::Json::JObject;
using VelPlugin::Data::Json::JObjectPtr;
using VelPlugin::Data::Json::JTokenPtr;

constexpr const char* kNoHost = "[AdModule] the publisher's advert host is not set";

engine::Routine WaitForReply(engine::WebRequestPtr request, std::function<void(const engine::WebRequestPtr&)> done) {
  while (!request->IsDone()) {
    co_await engine::Wait::NextFrame();
    if (!request->IsDone()) engine::WebRequests::Main().Poll();
  }
  done(request);
}

}  // namespace

// ---- ZembraAdInfo ----

namespace {

// The advert's image address from the server: only http and https are fetched (a file: or
// other address is refused with a log line, and the advert shows no image).
std::string ServerImageUrl(const std::string& url) {
  const auto startsWith = [&](std::string_view prefix) {
    if (url.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
  };
  if (url.empty() || startsWith("http://") || startsWith("https://")) return url;
  engine::Log::Error("[AdModule] the advert's image address \"" + engine::LoggableUrl(url) +
                     "\" is refused: only http and https addresses are fetched");
  return std::string();
}

}  // namespace

ZembraAdInfo::ZembraAdInfo(const VelPlugin::Data::Json::JToken& data)
    : ID(data["id"]->AsInt()),
      ADType(static_cast<ZembraAdType>(data["type"]->AsInt())),
      ADUrl(data["url"]->AsString()),
      ImageUrl(ServerImageUrl(data["img"]->AsString())),
      IsRewarded(data["rewarded"]->OptBool(false)),
      texturePath(engine::Paths::PersistentDataDir().string() + "/ADImages/" + std::to_string(ID)) {}

JObjectPtr ZembraAdInfo::ToJson() const {
  auto json = std::make_shared<JObject>();
  json->Set("id", ID);
  json->Set("type", static_cast<std::int32_t>(ADType));
  json->Set("url", ADUrl);
  json->Set("img", ImageUrl);
  json->Set("rewarded", IsRewarded);
  return json;
}

void ZembraAdInfo::GetReward(std::function<void(bool)> onDone) {
  auto fail = [onDone](const std::string& error) {
    UI::CommonTip::Show(error);
    if (onDone) onDone(false);
  };
  if (ServiceHosts::OpenPlatform().empty()) {
    fail(kNoHost);
    return;
  }
  engine::WebForm form = ZembraAds::BaseForm();
  form.AddField("adv_id", std::to_string(ID));
  std::weak_ptr<ZembraAdInfo> weak = weak_from_this();
  ZembraAds::RequestAPI(form, ServiceHosts::OpenPlatform() + std::string(ZembraAds::GET_REWARD_PATH),
                        [weak, onDone, fail](bool ok, const JTokenPtr& data, const std::string& error) {
                          if (!ok) {
                            fail(error);
                            return;
                          }
                          if (auto self = weak.lock()) self->IsRewarded = true;
                          const bool reward = (*data)["reward"]->AsBool();
                          if (onDone) onDone(reward);
                        });
}

void ZembraAdInfo::ApplyTexture(const engine::WebRequestPtr& request) {
  std::shared_ptr<const engine::Image> image = request && request->Error().empty() ? request->Image() : nullptr;
  if (!image) {
    engine::Log::Error("Download Texture Fail! Error:" +
                       (request ? (request->Error().empty() ? std::string("not an image") : request->Error())
                                : std::string("no request")));
    return;
  }
  ADTexture = engine::Texture2D::FromImage(*image, ImageUrl);
  if (!ADUrl.empty()) {
    try {
      QRCodeTexture = VelPlugin::QR::QRGenerator::EncodeString(ADUrl, engine::Color::Black(), engine::Color::White());
    } catch (const std::exception& error) {
      engine::Log::Error(std::string("[AdModule] no QR code of the advert link: ") + error.what());
    }
  }
  VelPlugin::Update::UResources::SaveAsset(texturePath, ImageUrl, request);
}

void ZembraAdInfo::LoadADTextureAysnc(std::function<void()> onDone) {
  if (ADTexture || ImageUrl.empty()) {
    if (onDone) onDone();
    return;
  }
  std::weak_ptr<ZembraAdInfo> weak = weak_from_this();
  VelPlugin::Update::UResources::LoadAssetAsync(texturePath, ImageUrl, [weak, onDone](engine::WebRequestPtr request) {
    if (auto self = weak.lock()) self->ApplyTexture(request);
    if (onDone) onDone();
  });
}

void ZembraAdInfo::LoadADTexture() {
  if (ADTexture || ImageUrl.empty()) return;
  ApplyTexture(VelPlugin::Update::UResources::LoadAsset(texturePath, ImageUrl));
}

// ---- ZembraAds ----

engine::WebForm ZembraAds::BaseForm() {
  engine::WebForm form;
  Client* client = Client::Ins();
  form.AddField("app_id", client && client->Config ? client->Config->ZembraAppID : std::string());
  form.AddField("udid", client && client->Native ? client->Native->GetDeviceID() : std::string());
  return form;
}

void ZembraAds::RequestAPI(const engine::WebForm& form, const std::string& url, ApiDone onDone) {
  auto report = [onDone](bool ok, const JTokenPtr& data, const std::string& error) {
    if (onDone) onDone(ok, data, error);
  };
  Client* client = Client::Ins();
  if (!client) {
    engine::Log::Error("[AdModule] no client host to send " + engine::LoggableUrl(url));
    report(false, nullptr, "no client host");
    return;
  }
  engine::WebRequestPtr request = engine::WebRequests::Main().Post(url, form);
  client->StartRoutine(WaitForReply(std::move(request), [report](const engine::WebRequestPtr& www) {
    if (!www->Error().empty()) {
      engine::Log::Error(www->Error());
      report(false, nullptr, www->Error());
      return;
    }
    try {
      JObjectPtr reply;
      try {
        reply = JObject::Parse(www->Text());
      } catch (const VelPlugin::Data::Json::JsonException&) {
        reply = nullptr;
      }
      if (!reply) {
        report(false, nullptr, std::string(EMPTY_REPLY));
        return;
      }
      if ((*reply)["code"]->AsInt() == 1)
        report(true, (*reply)["data"], std::string());
      else
        report(false, nullptr, (*reply)["msg"]->OptString());
    } catch (const std::exception& error) {
      engine::Log::Exception(error);
      report(false, nullptr, error.what());
    }
  }));
}

void ZembraAds::GetAd(AdDone onDone) {
  if (ServiceHosts::OpenPlatform().empty()) {
    engine::Log::Error(kNoHost);
    if (onDone) onDone(false, nullptr, kNoHost);
    return;
  }
  // The client lives as long as the module that owns this advert client.
  ZembraAds* self = this;
  Client* client = Client::Ins();
  engine::Ref<Client> host(client);
  RequestAPI(BaseForm(), ServiceHosts::OpenPlatform() + std::string(GET_AD_PATH),
             [self, host, onDone](bool ok, const JTokenPtr& data, const std::string& error) {
               if (!ok) {
                 if (onDone) onDone(false, nullptr, error);
                 return;
               }
               auto info = std::make_shared<ZembraAdInfo>(*data);
               if (host) self->AdInfo = info;
               if (onDone) onDone(true, info, std::string());
             });
}

bool ZembraAds::IsShow() {
  Client* client = Client::Ins();
  VelPlugin::Data::Json::JArrayPtr config = client && client->Config ? client->Config->AdHideTime : nullptr;
  if (!config || config->IsNone()) return true;
  try {
    ShowTime = std::make_unique<AdShowTime>(*config);
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("[AdModule] AdHideTime is not [[day, day], [hour, hour]]: ") + error.what());
    ShowTime.reset();
    return true;
  }
  return ShowTime->IsShow();
}

}  // namespace GameClient
