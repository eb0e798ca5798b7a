#pragma once
// AdsModule: adverts. Interstitials, rewarded videos, banners and native or floating adverts
// are the native side's (through the native module); native and floating adverts are told
// where on the screen they belong (GetCornerInfo). Init finishes at once and only then asks
// the native side to set adverts up.
//
// The TV edition also shows the publisher's own adverts: Ready creates the publisher's advert
// client and fetches a first advert; ShowZembraAd shows it in its dialog (fetching one first
// when none is held or the held one is already rewarded), and each close of that dialog
// fetches the next one.

#include <functional>
#include <memory>
#include <string>

#include "client/host/base_module.hpp"
#include "client/native/native_delegate.hpp"
#include "client/services/zembra_ads.hpp"
#include "engine/camera/camera.hpp"
#include "engine/core/rect_transform.hpp"

namespace GameClient {

class AdsModule : public BaseModule {
 public:
  using Callback = NativeDelegate::Callback;

  void Init(Done onDone) override;
  void Ready() override;
  void Destroy() override {}

  void ShowInter(const std::string& placement, Callback start, Callback finish);
  // The finish object's "Status" is true when the video was watched to the end (read it with
  // false as default).
  void ShowVideo(const std::string& placement, Callback start, Callback finish);
  bool IsVideoReady(const std::string& placement);
  void ShowBanner(const std::string& placement);
  void HideBanner();
  // Without a rectangle only an error is logged.
  void ShowNative(const engine::RectTransform* rect, const engine::Camera* camera, const std::string& placement);
  void ShowFloat(const engine::RectTransform* rect, const engine::Camera* camera, const std::string& placement);
  void HideNative();
  void HideFloat();

  // TV edition: whether the publisher's adverts may show now (false elsewhere).
  bool IsZembraAdReady();
  // The publisher's advert held, or none.
  ZembraAdInfoPtr ZembraAdInfo() const;
  void ShowZembraAd(std::function<void(bool)> onReward);
  // TV edition: fetches the next advert.
  void CloseZembraAd();

  // "left|top|width|height" of the rectangle as fractions of the screen, the top measured
  // from the screen's top: through the camera when there is one, else by the screen's size.
  static std::string GetCornerInfo(const engine::RectTransform& rect, const engine::Camera* camera);

  // The publisher's advert client (TV edition, from Ready on).
  std::unique_ptr<GameClient::ZembraAds> ZembraAds;
};

}  // namespace GameClient
