// The gallery's picture of the settings.
#include "framework/json/json_token.hpp"
#include "game/data/common_service.hpp"
#include "game/data/utils.hpp"
#include "ui/screens/kit/gallery.hpp"
#include "ui/screens/settings/setting_dialog.hpp"

namespace UI {

void RegisterSettingGalleryEntries() {
  Gallery::Add({"SettingDialog", SettingDialog::kTemplate, "Main",
                [] {
                  VelPlugin::Data::Json::JObject common;
                  common.Set("IsGuideDone", true);
                  _Scripts::Utils::SaveJson(CommonService::kRecord, common);
                },
                [] { SettingDialog::Show(); }});
}

}  // namespace UI
