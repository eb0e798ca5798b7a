/*
 * Opens the QR dialog over the main screen stack and turns the address it receives as its show
 * argument into the texture of its image.
 */
#include "client/services/qr_code_dialog.hpp"

#include <exception>

#include "framework/util/qr/qr_generator.hpp"
#include "ui/screens/menu/mod_menu.hpp"

namespace GameClient {

bool QRCodeDialog::Show(const std::string& url) {
  UI::ModMenu* menu = UI::ModMenu::Ins();
  if (!menu) {
    engine::Log::Warning("QRCodeDialog: no screen stack to show " + std::string(ITEM_NAME));
    return false;
  }
  return menu->Overlay({"UI/AlphaBg", ITEM_NAME}, {std::any(url)}) != nullptr;
}

void QRCodeDialog::SetData(const std::string& url) {
  if (!imgQRCode) return;
  try {
    imgQRCode->SetTexture(VelPlugin::QR::QRGenerator::EncodeString(url, engine::Color::Black(), engine::Color::White()));
  } catch (const std::exception& error) {
    // EncodeString can throw; the image is then emptied, so that no code of an earlier address
    // stays on screen.
    imgQRCode->SetTexture(nullptr);
    engine::Log::Error(std::string("QRCodeDialog: no QR code of the address: ") + error.what());
  }
}

}  // namespace GameClient
