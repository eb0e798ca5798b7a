#pragma once
// QRCodeDialog: shows a web address as a QR code (TV edition: the feedback page and the
// publisher's pages, which a phone then opens). Opened above the current screen with the
// templates "UI/AlphaBg" and "UI/QRCodeDialog" and the address as its argument.

#include <memory>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/ui/raw_image.hpp"
#include "ui/toolkit/stack/ui_behaviour.hpp"

namespace GameClient {

class QRCodeDialog : public VelUI::UIBehaviour {
 public:
  static constexpr const char* ITEM_NAME = "UI/QRCodeDialog";

  // Opens the dialog on the main screen stack; false when it could not be opened.
  static bool Show(const std::string& url);

  // The typed show method: the address it was opened with.
  void InvokeShowArgs(const VelUI::UIArgs& args) override { CallShowArgs(this, &QRCodeDialog::OnUIShowArgs, args); }
  void OnUIShowArgs(std::string url) { SetData(url); }
  // Puts the QR code of the address (black on white) into imgQRCode.
  void SetData(const std::string& url);

  engine::Ref<engine::ui::RawImage> imgQRCode;
};

}  // namespace GameClient
