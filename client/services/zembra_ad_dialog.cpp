#include "client/services/zembra_ad_dialog.hpp"

#include <utility>

#include "client/host/client.hpp"
#include "ui/screens/menu/mod_menu.hpp"
#include "ui/screens/tips/common_tip.hpp"

namespace GameClient {
namespace {

void StackBack() {
  if (UI::ModMenu* menu = UI::ModMenu::Ins()) menu->Back(true);
}

}  // namespace

bool ZembraAdDialog::Show(Reward onReward) {
  Client* client = Client::Ins();
  if (!client || !client->Ads || !client->Ads->ZembraAdInfo()) return false;
  UI::ModMenu* menu = UI::ModMenu::Ins();
  if (!menu) {
    engine::Log::Warning("[AdModule] no screen stack to show " + std::string(ITEM_NAME));
    return false;
  }
  return menu->Overlay({"UI/AlphaBGBlock", ITEM_NAME}, {std::any(std::move(onReward))}) != nullptr;
}

void ZembraAdDialog::OnUIShowArgs(Reward reward) {
  reward_ = std::move(reward);
  Client* client = Client::Ins();
  info_ = client && client->Ads ? client->Ads->ZembraAdInfo() : nullptr;
  if (info_) {
    engine::Ref<ZembraAdDialog> self(this);
    ZembraAdInfoPtr info = info_;
    info_->LoadADTextureAysnc([self, info] {
      if (!self) return;
      if (self->img) self->img->SetTexture(info->ADTexture);
      if (self->QRCode) self->QRCode->SetTexture(info->QRCodeTexture);
    });
  }
  const bool install = info_ && info_->ADType == ZembraAdType::Install;
  const bool view = info_ && info_->ADType == ZembraAdType::View;
  if (goInstall) goInstall->SetActive(install);
  if (goView) goView->SetActive(view);
  if (btnBack) btnBack->gameObject()->SetActive(false);
  Invoke("ShowBackButton", kBackButtonDelay, [this] {
    if (btnBack) btnBack->gameObject()->SetActive(true);
  });
}

void ZembraAdDialog::GetReward() {
  if (!info_) return;
  if (info_->IsRewarded) {
    UI::CommonTip::Show("奖励已经领取过啦");
    // Nothing was claimed: the callback hears a definite "not rewarded".
    if (reward_) reward_(false);
    return;
  }
  engine::Ref<ZembraAdDialog> self(this);
  Reward reward = reward_;
  info_->GetReward([self, reward](bool rewarded) {
    if (rewarded && self) StackBack();
    if (reward) reward(rewarded);
  });
}

void ZembraAdDialog::OnCloseClick() { StackBack(); }

void ZembraAdDialog::OnUIClose() {
  UIBehaviour::OnUIClose();
  Client* client = Client::Ins();
  if (client && client->Ads) client->Ads->CloseZembraAd();
}

}  // namespace GameClient
