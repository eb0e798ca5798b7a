#include "ui/screens/menu/mod_menu.hpp"

#include "client/host/client.hpp"
#include "client/host/defines.hpp"
#include "client/services/pellar_center.hpp"
#include "client/update/update_manager.hpp"
#include "framework/json/json_token.hpp"
#include "engine/text/culture.hpp"
#include "framework/util/time_util.hpp"
#include "game/data/game_master.hpp"
#include "ui/screens/guide/guide_service.hpp"
#include "ui/screens/home/home_controller.hpp"

namespace UI {

void ModMenu::RebuildScreens() {
  ModMenu* menu = Ins();
  if (!menu) {
    engine::Log::Warning("ModMenu: no screen stack to rebuild");
    return;
  }
  menu->Clean(true);
  menu->Cover({kHomePage}, false, {});
}

void ModMenu::Awake() {
  VelUI::UIMod<ModMenu>::Awake();
  if (!GameMaster::instance() && !gameMaster.empty() && engine::Templates::Contains(gameMaster))
    engine::Instantiate(gameMaster);
  if (engine::SceneManager::GetActiveScene().name() == "Main" && !GuideService::IsStep(GuideStep::GuideStart))
    HomeController::Show();
}

void ModMenu::OnDestroy() {
  if (auto* updates = VelPlugin::Update::UpdateManager::Live()) updates->Withdraw(this);
  VelUI::UIMod<ModMenu>::OnDestroy();
}

void ModMenu::OnApplicationPause(bool pauseStatus) {
  if (!pauseStatus && passUpdateTime_ != 0) CheckUpdateIfNeed();
}

void ModMenu::CheckUpdateIfNeed() {
  const std::int64_t now = TimeUtil::Timestamp();
  if (now - passUpdateTime_ <= kUpdateInterval) return;
  auto data = std::make_shared<VelPlugin::Data::Json::JObject>();
  GameClient::Client* client = GameClient::Client::Ins();
  GameClient::NativeModule* native = client ? client->Native : nullptr;
  data->Set("appId", std::string(GameClient::Defines::PELLAR_CENTER_APPID));
  data->Set("pkgType", native ? native->GetPkgType() : std::string());
  data->Set("udid", native ? native->GetDeviceID() : std::string());
  if (auto* updates = VelPlugin::Update::UpdateManager::Ins())
    updates->CheckUpdate(VelPlugin::PellarCenter::PellarCenter::CheckUpdateURL(), data, this);
}

void ModMenu::RestartIfUpdate() {
  if (hasPatch_ != 2) return;
  if (GameClient::Client* client = GameClient::Client::Ins()) client->RestartGame();
  hasPatch_ = 0;
}

void ModMenu::OnPassUpdate() {
  passUpdateTime_ = TimeUtil::Timestamp();
  if (hasPatch_ == 1) hasPatch_ = 2;
  RestartIfUpdate();
}

void ModMenu::OnFindMainUpdate(const std::string& info) {
  (void)info;
  if (auto* updates = VelPlugin::Update::UpdateManager::Ins()) updates->GoToMainUpdate();
}

void ModMenu::OnFindPatchUpdate(const std::string& info, float size) {
  engine::Log::Info("Find patch: " + info + ", " + engine::text::Culture::Current().ToString(size));
  hasPatch_ = 1;
  if (auto* updates = VelPlugin::Update::UpdateManager::Ins()) updates->GotoPatchUpdate();
}

void ModMenu::OnPatchDownloadProgress(const std::string& patchName, float currentProgress, int currentPatch,
                                      int totalPatch) {
  (void)patchName;
  (void)currentProgress;
  (void)currentPatch;
  (void)totalPatch;
  engine::Log::Info("Updating...");
}

void ModMenu::OnError(const std::string& error) { engine::Log::Error("热更新出错: " + error); }

}  // namespace UI
