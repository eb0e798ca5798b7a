#include "game/opponents/background/background_gallery.hpp"

#include "client/host/client.hpp"
#include "game/battle/game_manager.hpp"
#include "game/battle/play_scene.hpp"
#include "game/data/common_service.hpp"
#include "game/data/game_data.hpp"
#include "game/data/services.hpp"
#include "game/data/utils.hpp"
#include "game/opponents/modes/daily_combat.hpp"
#include "ui/screens/home/home_controller.hpp"
#include "ui/screens/kit/gallery.hpp"

namespace Game {

namespace {

// Starts the daily challenge's first boss battle once the game has booted: a battle without
// waves, so the picture shows the background, the plane and the HUD before the boss comes.
class GalleryBattle : public engine::Behaviour {
 protected:
  void Update() override {
    if (started_ || !GameClient::Client::IsInited() || !UI::Services::GameConfigLoader()) return;
    started_ = true;
    DailyCombat* daily = DailyCombat::Ensure();
    if (!daily->BossInfos.empty()) GameData::NowBossInfo = daily->BossInfos.front();
    UI::HomeController::PlayGame(GameMode::DailyCombat);
  }

 private:
  bool started_ = false;
};

}  // namespace

void RegisterBackgroundGalleryEntries() {
  UI::GalleryEntry entry;
  entry.name = "Play";
  entry.templatePath = "GameMap/Map_2";
  entry.state = [] {
    VelPlugin::Data::Json::JObject record;
    record.Set("IsGuideDone", true);
    _Scripts::Utils::SaveJson(UI::CommonService::kRecord, record);
    PlayScene::Register();
    GameData::PlayLevel = 25;
  };
  entry.show = [] {
    engine::GameObject* go = engine::GameObject::Create("GalleryBattle");
    engine::DontDestroyOnLoad(go);
    go->AddComponent<GalleryBattle>();
  };
  entry.hasText = false;
  entry.captureAfter = 4.0;
  UI::Gallery::Add(std::move(entry));
}

}  // namespace Game
