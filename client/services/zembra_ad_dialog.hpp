#pragma once
// ZembraAdDialog: the publisher's advert (TV edition): its image, the QR code of its link, a
// mark of its kind (install or view), a reward button and a back button that appears 3
// seconds after the dialog opens. Opened above the current screen with the templates
// "UI/AlphaBGBlock" and "UI/ZembraAdDialog" and the reward callback as its argument; when it
// closes, the advert module fetches the next advert.

#include <functional>
#include <memory>

#include "client/services/zembra_ads.hpp"
#include "engine/core/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/raw_image.hpp"
#include "ui/toolkit/stack/ui_behaviour.hpp"

namespace GameClient {

class ZembraAdDialog : public VelUI::UIBehaviour {
 public:
  using Reward = std::function<void(bool)>;
  static constexpr const char* ITEM_NAME = "UI/ZembraAdDialog";
  static constexpr double kBackButtonDelay = 3.0;

  // Nothing without a current advert; otherwise opens the dialog on the main screen stack.
  // False when nothing was opened.
  static bool Show(Reward onReward);

  // Keeps the callback and the current advert, starts loading its image, shows the mark of
  // its kind and hides the back button for kBackButtonDelay seconds.
  void OnUIShowArgs(Reward reward);
  void InvokeShowArgs(const VelUI::UIArgs& args) override { CallShowArgs(this, &ZembraAdDialog::OnUIShowArgs, args); }
  // The reward button: an advert already rewarded shows the tip "奖励已经领取过啦" and
  // answers false; otherwise the reward is claimed, a true answer closes the dialog, and the
  // answer goes to the kept callback.
  void GetReward();
  // The back button.
  void OnCloseClick();
  // The stack's close hook.
  void OnUIClose() override;

  // The advert image and the QR code, the back button and the marks of the advert's kind.
  engine::Ref<engine::ui::RawImage> img;
  engine::Ref<engine::ui::RawImage> QRCode;
  engine::Ref<engine::ui::Button> btnBack;
  engine::Ref<engine::GameObject> goInstall;
  engine::Ref<engine::GameObject> goView;

  const ZembraAdInfoPtr& info() const { return info_; }

 private:
  Reward reward_;
  ZembraAdInfoPtr info_;
};

}  // namespace GameClient
