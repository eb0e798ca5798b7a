#include "game/data/game_master.hpp"

#include <string>

#include "client/host/client.hpp"
#include "client/update/update_manager.hpp"
#include "engine/core/application.hpp"
#include "engine/platform/device.hpp"
#include "framework/localization/lang_item.hpp"
#include "framework/localization/localization.hpp"
#include "framework/localization/localized_dict.hpp"
#include "framework/localization/lresources.hpp"
#include "framework/localization/lstring.hpp"
#include "game/data/daily_task.hpp"
#include "game/data/game_data.hpp"
#include "game/data/plane_controller.hpp"
#include "game/data/record_reader.hpp"
#include "game/data/scenes.hpp"
#include "game/data/services.hpp"
#include "ui/screens/menu/mod_menu.hpp"
#include "ui/screens/tips/common_tip.hpp"
#include "ui/toolkit/fonts/text_font_reassign.hpp"

using VelPlugin::Localization::LanguageEnum;
using VelPlugin::Localization::Localization;

void GameMaster::RegisterTemplate() {
  if (engine::Templates::Contains(game::scenes::kGameMasterTemplate)) return;
  engine::Templates::Register(std::string(game::scenes::kGameMasterTemplate),
                              [](engine::GameObject& root) { root.AddComponent<GameMaster>(); });
}

void GameMaster::Awake() {
  if (GameMaster* live = instance_.Get(); live && live != this) {
    duplicate_ = true;
    engine::Destroy(gameObject());
    return;
  }
  instance_ = this;
  engine::DontDestroyOnLoad(gameObject());
  engine::Application::SetTargetFrameRate(60);
  engine::Device::SetSleepTimeout(engine::Device::kNeverSleep);
  // The language switch tells the player with the game's short tip.
  VelPlugin::Localization::LanguageSwitch::ShowTip = [](const std::string& text) { UI::CommonTip::Show(text); };
  // It rebuilds the screens of the main stack in the new language.
  VelPlugin::Localization::LanguageSwitch::RebuildScreens = [] { UI::ModMenu::RebuildScreens(); };
  // Before any record is read: a profile written with another key is left as it is.
  game::data::GuardAgainstForeignKey();
  SetLanguageInfo();

  GameClient::Client* client = GameClient::Client::Create();
  if (!client) return;
  if (VelPlugin::Update::UpdateManager* update = VelPlugin::Update::UpdateManager::Ins())
    update->Init(client->Config ? client->Config->VersionCode : 0);
  client->Init([] { OnClientReady(); });
  // The player's profile and loadout follow the client host (the profile reads its
  // configuration); both keep themselves across scene loads and remove any later copy.
  if (!GameData::Ins()) engine::GameObject::Create("GameData")->AddComponent<GameData>();
  if (!PlaneController::Ins()) engine::GameObject::Create("PlaneController")->AddComponent<PlaneController>();
  // The task store lives across "Main" and "Play" and starts once the registry has its tables.
  if (!DailyTask::Ins()) {
    engine::GameObject* tasks = engine::GameObject::Create("DailyTask");
    engine::DontDestroyOnLoad(tasks);
    tasks->AddComponent<DailyTask>();
  }
}

void GameMaster::SetLanguageInfo() {
  Localization::Init(Localization::StartupLanguage());
  VelPlugin::Localization::LString::Load_UIPrefabText();
  VelPlugin::Localization::LString::Load_ClientScriptText();
  UI::TextFontReassign::onFontReq = Localization::Language() == LanguageEnum::zht
                                         ? UI::TextFontReassign::FontRequest(&TraditionalChineseFont)
                                         : nullptr;
}

std::shared_ptr<const engine::Font> GameMaster::TraditionalChineseFont(std::string_view fontPath) {
  if (fontPath.find("MontserratAlternates") != std::string_view::npos)
    return engine::Font::GetBuiltinResource("Arial.ttf");
  return VelPlugin::Localization::LResources::Load<engine::Font>(fontPath);
}

void GameMaster::OnClientReady() {
  UI::Services::LoadServices();
  if (UI::ModMenu* menu = UI::ModMenu::Ins()) menu->CheckUpdateIfNeed();
}

void GameMaster::OnDestroy() {
  if (duplicate_) return;
  VelPlugin::Localization::LanguageSwitch::ShowTip = nullptr;
  VelPlugin::Localization::LanguageSwitch::RebuildScreens = nullptr;
  VelPlugin::Localization::LocalizedDict::UnLoad();
}
