#include "game/data/game_master.hpp"

#include <string>

#include "client/host/client.hpp"
#include "client/update/update_manager.hpp"
#include "engine/core/application.hpp"
#include "engine/platform/device.hpp"
#include "framework/security/player_prefs_aes.hpp"
#include "game/data/scenes.hpp"
#include "game/data/services.hpp"

using VelPlugin::Localization::LanguageEnum;
using VelPlugin::Localization::Localization;

void GameMaster::RegisterTemplate() {
  if (engine::Templates::Contains(game::scenes::kGameMasterTemplate)) return;
  engine::Templates::Register(std::string(game::scenes::kGameMasterTemplate),
                              [](engine::GameObject& root) { root.AddComponent<GameMaster>(); });
}

LanguageEnum GameMaster::ChooseLanguage(std::optional<std::string_view> stored, LanguageEnum system) {
  const LanguageEnum chosen =
      stored ? VelPlugin::Localization::ParseLanguageIgnoreCase(*stored).value_or(LanguageEnum::unkonwn)
             : LanguageEnum::unkonwn;
  if (chosen != LanguageEnum::unkonwn) return chosen;
  return system == LanguageEnum::zh || system == LanguageEnum::zht ? LanguageEnum::zh : LanguageEnum::en;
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
  SetLanguageInfo();

  GameClient::Client* client = GameClient::Client::Create();
  if (!client) return;
  if (VelPlugin::Update::UpdateManager* update = VelPlugin::Update::UpdateManager::Ins())
    update->Init(client->Config ? client->Config->VersionCode : 0);
  client->Init([] { OnClientReady(); });
}

void GameMaster::SetLanguageInfo() {
  const std::optional<std::string> stored = VelPlugin::Security::PlayerPrefsAES::GetString("lang");
  const std::optional<LanguageEnum> parsed =
      stored ? VelPlugin::Localization::ParseLanguageIgnoreCase(*stored) : std::nullopt;
  // The system language is only asked for when no stored choice names a language.
  const LanguageEnum language = parsed && *parsed != LanguageEnum::unkonwn
                                    ? *parsed
                                    : ChooseLanguage(std::nullopt, Localization::SystemLang());
  Localization::Init(language);
  VelPlugin::Localization::LString::Load_UIPrefabText();
  VelPlugin::Localization::LString::Load_ClientScriptText();
}

void GameMaster::OnClientReady() { UI::Services::LoadServices(); }

void GameMaster::OnDestroy() {
  if (duplicate_) return;
  VelPlugin::Localization::LocalizedDict::Ins().UnLoad();
}
