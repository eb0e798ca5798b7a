#pragma once
// The publisher's own adverts (TV edition): the advert client ZembraAds, the advert record
// ZembraAdInfo and the service call RequestAPI.
//
// The advert service takes form posts on the publisher's open-platform host and answers with
// {"code": 1 on success, "msg": the error otherwise, "data": ...}:
//   fetch an advert    "/api/Adv/get_adv"         app_id, udid          data: the advert
//   claim its reward   "/api/Adv/get_adv_reward"  app_id, udid, adv_id  data: {"reward": bool}
// The host's address is the open-platform setting of ServiceHosts; while it is empty, every
// request fails with that message and nothing is sent.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "client/services/ad_show_time.hpp"
#include "engine/net/web_request.hpp"
#include "engine/render/texture.hpp"
#include "framework/json/json.hpp"

namespace GameClient {

enum class ZembraAdType : std::int32_t { Install = 1, View = 2 };

class ZembraAdInfo : public VelPlugin::Data::Json::IToJson, public std::enable_shared_from_this<ZembraAdInfo> {
 public:
  using JObjectPtr = VelPlugin::Data::Json::JObjectPtr;

  // From the service's advert object: "id", "type", "url", "img" are required (the model's
  // failure otherwise), "rewarded" is false when missing.
  explicit ZembraAdInfo(const VelPlugin::Data::Json::JToken& data);

  // {"id", "type", "url", "img", "rewarded"}.
  JObjectPtr ToJson() const override;

  // Claims the reward: on success IsRewarded is set and onDone gets the service's "reward";
  // on failure the error shows as a tip and onDone gets false.
  void GetReward(std::function<void(bool)> onDone);
  // Loads the advert image (the cached file first) when none is loaded yet and ImageUrl is
  // set, applies it, then calls onDone; otherwise calls onDone at once.
  void LoadADTextureAysnc(std::function<void()> onDone);
  // The same, read and applied inside the call.
  void LoadADTexture();

  std::int32_t ID = 0;
  ZembraAdType ADType = ZembraAdType::Install;
  std::string ADUrl;
  std::string ImageUrl;
  bool IsRewarded = false;
  std::shared_ptr<engine::Texture2D> ADTexture;
  std::shared_ptr<engine::Texture2D> QRCodeTexture;
  // The image's cache folder: "<persistent data>/ADImages/<ID>".
  std::string texturePath;

 private:
  void ApplyTexture(const engine::WebRequestPtr& request);
};

using ZembraAdInfoPtr = std::shared_ptr<ZembraAdInfo>;

class ZembraAds {
 public:
  using JTokenPtr = VelPlugin::Data::Json::JTokenPtr;
  using ApiDone = std::function<void(bool ok, const JTokenPtr& data, const std::string& error)>;
  using AdDone = std::function<void(bool ok, const ZembraAdInfoPtr& info, const std::string& error)>;

  static constexpr std::string_view GET_AD_PATH = "/api/Adv/get_adv";
  static constexpr std::string_view GET_REWARD_PATH = "/api/Adv/get_adv_reward";
  // The error of a reply that is not a JSON object.
  static constexpr std::string_view EMPTY_REPLY = "返回值为空";


  // Fetches a first advert.
  void Init() { GetAd(nullptr); }
  // Fetches an advert: on success it becomes AdInfo; on failure AdInfo stays. onDone may be
  // empty.
  void GetAd(AdDone onDone);
  // Whether the publisher's adverts may show now (outside the configured hiding window).
  bool IsShow();

  // Posts the form to `url` and reports the service's answer (see the header): a transport
  // error as false with its text (logged), a reply that is not a JSON object as false with
  // EMPTY_REPLY, "code" 1 as true with "data", any other code as false with "msg". A failure
  // raised while reading the reply, or inside onDone, reaches onDone as false with its message
  // (logged). Completes in a later frame, on a routine of the client host; without a host it
  // fails at once.
  static void RequestAPI(const engine::WebForm& form, const std::string& url, ApiDone onDone);
  // The form every request carries: "app_id" and "udid".
  static engine::WebForm BaseForm();

  ZembraAdInfoPtr AdInfo;
  std::unique_ptr<AdShowTime> ShowTime;
};

}  // namespace GameClient
