// The gallery's pictures of the settings: as the shipped configuration has it, and with the
// feedback and social buttons the configuration may switch on.
#include <memory>

#include "client/host/client.hpp"
#include "client/host/client_config.hpp"
#include "framework/json/json_token.hpp"
#include "game/data/common_service.hpp"
#include "game/data/utils.hpp"
#include "ui/screens/kit/gallery.hpp"
#include "ui/screens/settings/setting_dialog.hpp"

namespace UI {

namespace {
void TutorialDone() {
  VelPlugin::Data::Json::JObject common;
  common.Set("IsGuideDone", true);
  _Scripts::Utils::SaveJson(CommonService::kRecord, common);
}
}  // namespace

void RegisterSettingGalleryEntries() {
  Gallery::Add({"SettingDialog", SettingDialog::kTemplate, "Main", TutorialDone, [] { SettingDialog::Show(); }});
  Gallery::Add({"SettingDialog_Platform", SettingDialog::kTemplate, "Main", TutorialDone, [] {
                  if (GameClient::Client* client = GameClient::Client::Ins(); client && client->Config) {
                    auto layer = std::make_shared<VelPlugin::Data::Json::JObject>();
                    layer->Set("SupportSNS", true);
                    layer->Set("SupportFeedback", true);
                    client->Config->UpdateThirdConfig(layer);
                  }
                  SettingDialog::Show();
                }});
}

}  // namespace UI
