/*
 * Opens the first page of the main screen stack and carries a hot update from the check to the
 * restart. The listener callbacks move hasPatch_ from 0 to 1 when a patch is found and from 1 to 2
 * when a later check passes; RestartIfUpdate acts only on 2 and only in "Main". What has to
 * outlive a single stack is static: OnDestroy leaves the update in handover_ if no other stack can
 * take it, and the next Awake picks it up.
 */
#include "ui/screens/menu/mod_menu.hpp"

#include <utility>

#include "client/host/client.hpp"
#include "client/host/defines.hpp"
#include "client/services/pellar_center.hpp"
#include "client/update/update_manager.hpp"
#include "framework/json/json_token.hpp"
#include "engine/text/culture.hpp"
#include "framework/util/time_util.hpp"
#include "framework/security/player_prefs_aes.hpp"
#include "game/data/game_data.hpp"
#include "game/data/game_master.hpp"
#include "game/data/json_table.hpp"
#include "game/data/services.hpp"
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
  // The flag is read and cleared in one step, so the tables are dropped once per restart. This has
  // to come before the start-up object is made further down.
  if (std::exchange(reloadTables_, false)) {
    // The first stack after a restart into the patched game: the old game's objects are gone,
    // so the services and settings can go too; the new start-up reads them again, patched.
    Services::Reset();
    MiscConfig::Reset();
  }
  VelUI::UIMod<ModMenu>::Awake();
  // The handover is emptied whether or not it is used. It is ignored when the update manager is
  // gone or already has a listener.
  if (UpdateHandover left = std::exchange(handover_, {}); left.updates && !left.updates->Listener())
    TakeOver(*left.updates.Get(), left.hasPatch);
  if (!GameMaster::instance() && !gameMaster.empty() && engine::Templates::Contains(gameMaster))
    engine::Instantiate(gameMaster);
  if (engine::SceneManager::GetActiveScene().name() == "Main") {
    if (!GuideService::IsStep(GuideStep::GuideStart)) HomeController::Show();
    else GuideService::LeadOnInMain();
  }
}

void ModMenu::Start() {
  // A restart that fell due during a battle happens once "Main" is back.
  RestartIfUpdate();
}

void ModMenu::TakeOver(VelPlugin::Update::UpdateManager& updates, int hasPatch) {
  updates.HandOver(this);
  // The patch state travels with the listener role, so a restart still due (2) is not forgotten
  // when the scene changes; Start then acts on it.
  hasPatch_ = hasPatch;
}

void ModMenu::OnDestroy() {
  auto* updates = VelPlugin::Update::UpdateManager::Live();
  // Only the stack that is listening passes the update on; another stack going away must not
  // disturb it. Ins() may already be the next scene's stack, which then takes over directly.
  if (updates && updates->Listener() == this) {
    updates->Withdraw(this);
    ModMenu* next = Ins();
    if (next && next != this)
      next->TakeOver(*updates, hasPatch_);
    else
      handover_ = {updates, hasPatch_};
  }
  VelUI::UIMod<ModMenu>::OnDestroy();
}

void ModMenu::OnApplicationPause(bool pauseStatus) {
  // Zero means that no check has passed yet in this process, and then a resume starts none.
  if (!pauseStatus && passUpdateTime_ != 0) CheckUpdateIfNeed();
}

void ModMenu::CheckUpdateIfNeed() {
  const std::int64_t now = TimeUtil::Timestamp();
  // The interval itself is still too early: 10800 seconds after a passed check this returns, at
  // 10801 it goes on. Before the first pass the stored time is 0, so the difference is the whole
  // Unix time and the check runs.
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
  if (engine::SceneManager::GetActiveScene().name() != "Main") {
    engine::Log::Info("ModMenu: the patched game starts once the battle is left");
    return;
  }
  GameClient::Client* client = GameClient::Client::Ins();
  if (client) {
    engine::Log::Info("ModMenu: restarting into the patched game");
    // Nothing the player did since the last save is lost.
    if (GameData* profile = GameData::Ins()) profile->SaveGame();
    Services::SaveServices();
    // Comes after both saves so that the flush covers what they wrote.
    VelPlugin::Security::PlayerPrefsAES::Flush();
    // Set before RestartGame so that the stack the restart brings to life finds it in Awake.
    reloadTables_ = true;
    client->RestartGame();
  }
  hasPatch_ = 0;
}

void ModMenu::OnPassUpdate() {
  passUpdateTime_ = TimeUtil::Timestamp();
  // A pass with no patch under way leaves 0 as it is, and RestartIfUpdate then does nothing.
  if (hasPatch_ == 1) hasPatch_ = 2;
  RestartIfUpdate();
}

void ModMenu::OnFindMainUpdate(const std::string& info) {
  (void)info;
  if (auto* updates = VelPlugin::Update::UpdateManager::Ins()) updates->GoToMainUpdate();
}

void ModMenu::OnFindPatchUpdate(const std::string& info, float size) {
  engine::Log::Info("Find patch: " + info + ", " + engine::text::Culture::Current().ToString(size));
  // Set before the fetch is started, so that a passed check reported during that call already
  // finds 1.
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
