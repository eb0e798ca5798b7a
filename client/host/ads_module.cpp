/*
 * Passes advert requests on to the host's native module and runs the TV edition's own adverts
 * beside it. Each request looks the native module up afresh through Client::Ins(), so one made
 * while there is no host or native module is dropped without running its callbacks, and a
 * readiness query then answers false. The TV calls that show, close or query an advert need both
 * the TV setting and the ZembraAds object, which exists only once Ready has run.
 */
#include "client/host/ads_module.hpp"

#include <utility>

#include "client/host/client.hpp"
#include "client/native/event_params.hpp"
#include "client/services/zembra_ad_dialog.hpp"
#include "engine/platform/device.hpp"
#include "ui/screens/tips/common_tip.hpp"

namespace GameClient {
namespace {

NativeModule* Native() {
  Client* client = Client::Ins();
  return client ? client->Native : nullptr;
}

bool TVMode() {
  Client* client = Client::Ins();
  return client && client->Config && client->Config->TVMode;
}

}  // namespace

void AdsModule::Init(Done onDone) {
  // In the host's chain this call starts the next module's Init, so later modules may have
  // finished, and even every Ready may have run, before InitAds is reached.
  onDone();
  if (NativeModule* native = Native()) native->InitAds();
}

void AdsModule::Ready() {
  // Outside the TV edition ZembraAds stays null, which the methods below test for.
  if (!TVMode()) return;
  ZembraAds = std::make_unique<GameClient::ZembraAds>();
  ZembraAds->Init();
}

void AdsModule::ShowInter(const std::string& placement, Callback start, Callback finish) {
  if (NativeModule* native = Native()) native->ShowInterAds(placement, std::move(start), std::move(finish));
}

void AdsModule::ShowVideo(const std::string& placement, Callback start, Callback finish) {
  if (NativeModule* native = Native()) native->ShowVideoAds(placement, std::move(start), std::move(finish));
}

bool AdsModule::IsVideoReady(const std::string& placement) {
  NativeModule* native = Native();
  return native && native->IsVideoAdsReady(placement);
}

void AdsModule::ShowBanner(const std::string& placement) {
  if (NativeModule* native = Native()) native->ShowBannerAds(placement);
}

void AdsModule::HideBanner() {
  if (NativeModule* native = Native()) native->HideBannerAds();
}

void AdsModule::ShowNative(const engine::RectTransform* rect, const engine::Camera* camera,
                           const std::string& placement) {
  // Checked here because GetCornerInfo takes the rectangle by reference; a null camera is allowed.
  // The place is worked out once per call, so a rectangle that moves later needs another call.
  if (!rect) {
    engine::Log::Error("[AdModule]:ShowNative Rect is NULL");
    return;
  }
  if (NativeModule* native = Native()) native->ShowNativeAds(placement, GetCornerInfo(*rect, camera));
}

void AdsModule::ShowFloat(const engine::RectTransform* rect, const engine::Camera* camera,
                          const std::string& placement) {
  if (!rect) {
    engine::Log::Error("[AdModule]:ShowFloat Rect is NULL");
    return;
  }
  if (NativeModule* native = Native()) native->ShowFloatAds(placement, GetCornerInfo(*rect, camera));
}

void AdsModule::HideNative() {
  if (NativeModule* native = Native()) native->HideNativeAds();
}

void AdsModule::HideFloat() {
  if (NativeModule* native = Native()) native->HideFloatAds();
}

bool AdsModule::IsZembraAdReady() { return TVMode() && ZembraAds && ZembraAds->IsShow(); }

ZembraAdInfoPtr AdsModule::ZembraAdInfo() const { return ZembraAds ? ZembraAds->AdInfo : nullptr; }

void AdsModule::ShowZembraAd(std::function<void(bool)> onReward) {
  if (!TVMode() || !ZembraAds) return;
  if (ZembraAds->AdInfo && !ZembraAds->AdInfo->IsRewarded) {
    ZembraAdDialog::Show(std::move(onReward));
    return;
  }
  UI::WaitTip::Show();
  // onReward is copied into the callback, as the fetch may answer after this call has returned.
  // The wait tip goes first on both outcomes; a failed fetch shows its error and reports false.
  ZembraAds->GetAd([onReward](bool ok, const ZembraAdInfoPtr&, const std::string& error) {
    UI::WaitTip::Hide();
    if (ok) {
      ZembraAdDialog::Show(onReward);
      return;
    }
    UI::CommonTip::Show(error);
    if (onReward) onReward(false);
  });
}

void AdsModule::CloseZembraAd() {
  if (TVMode() && ZembraAds) ZembraAds->GetAd(nullptr);
}

std::string AdsModule::GetCornerInfo(const engine::RectTransform& rect, const engine::Camera* camera) {
  const auto corners = rect.GetWorldCorners();
  auto viewport = [camera](engine::Vector3 corner) {
    if (camera) return camera->ScreenToViewportPoint(camera->WorldToScreenPoint(corner));
    const float width = static_cast<float>(engine::Device::ScreenWidth());
    const float height = static_cast<float>(engine::Device::ScreenHeight());
    // Without a camera the corners count as screen pixels; a screen size of zero gives 0 instead
    // of a division by zero.
    return engine::Vector3{width > 0 ? corner.x / width : 0.0f, height > 0 ? corner.y / height : 0.0f, corner.z};
  };
  // Corner 1 is the top left and corner 3 the bottom right, with y growing upwards. On a 720 x
  // 1280 screen without a camera, (72, 1152) and (648, 1024) become (0.1, 0.9) and (0.9, 0.8):
  // left 0.1, top 0.1, width 0.8, height 0.1.
  const engine::Vector3 topLeft = viewport(corners[1]);
  const engine::Vector3 bottomRight = viewport(corners[3]);
  auto text = [](float value) { return EventValue::RealText(value); };
  return text(topLeft.x) + "|" + text(1.0f - topLeft.y) + "|" + text(bottomRight.x - topLeft.x) + "|" +
         text(topLeft.y - bottomRight.y);
}

}  // namespace GameClient
