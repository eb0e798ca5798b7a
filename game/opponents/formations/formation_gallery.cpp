#include "game/opponents/formations/formation_gallery.hpp"

#include <string>
#include <vector>

#include "client/host/client.hpp"
#include "engine/physics/collider_2d.hpp"
#include "framework/json/json_token.hpp"
#include "game/battle/game_manager.hpp"
#include "game/battle/play_scene.hpp"
#include "game/battle/player.hpp"
#include "game/data/common_service.hpp"
#include "game/data/game_config_loader.hpp"
#include "game/data/game_data.hpp"
#include "game/data/services.hpp"
#include "game/data/utils.hpp"
#include "game/opponents/formations/motion_trail.hpp"
#include "game/opponents/spawn/enemy_spawn.hpp"
#include "ui/screens/home/home_controller.hpp"
#include "ui/screens/kit/gallery.hpp"

namespace Game {

namespace {

// Boots into a battle, holds its waves back and shows one formation at one age.
class FormationShowcase : public engine::Behaviour {
 public:
  std::vector<std::pair<std::string, int>> shown;  // template, enemy row
  double age = 0.0;

 protected:
  void Update() override {
    switch (phase_) {
      case 0:
        if (!GameClient::Client::IsInited() || !UI::Services::GameConfigLoader()) return;
        GameData::PlayLevel = 1;
        if (UI::HomeController::PlayGame(GameMode::Level)) phase_ = 1;
        return;
      case 1:
        // The level's run is set up before the fly-in: stop it before its first wave.
        if (EnemySpawn* spawn = EnemySpawn::Ins(); spawn && !spawn->stageDatas.empty()) {
          spawn->StopSpawnEnemy();
          phase_ = 2;
        }
        return;
      case 2: {
        const GameManager* game = GameManager::Ins();
        const Player* plane = Player::Ins();
        if (!game || game->gameState != GameState::Play || !plane || !plane->isGameInit) return;
        // Nothing on the board hurts the plane, so that no defeat covers the picture.
        for (auto* c : plane->gameObject()->GetComponentsInChildren<engine::Collider2D>(true)) c->SetEnabled(false);
        for (const auto& [path, row] : shown)
          if (!Spawn(path, row)) {
            phase_ = 4;
            return;
          }
        started_ = engine::Time::time();
        phase_ = 3;
        return;
      }
      case 3:
        if (engine::Time::time() - started_ + 1e-9 < age) return;
        engine::Time::SetTimeScale(0.0f);
        phase_ = 4;
        return;
      default:
        return;
    }
  }

 private:
  static bool Spawn(const std::string& path, int row) {
    const GameConfigLoader* tables = UI::Services::GameConfigLoader();
    const GameClient::EnemyData* data = nullptr;
    for (const auto& r : tables->EnemyConfig)
      if (r && r->id == row) {
        data = r.get();
        break;
      }
    engine::GameObject* go = data ? engine::Instantiate(path) : nullptr;
    MotionTrail* formation = go ? go->GetComponent<MotionTrail>() : nullptr;
    if (!formation) {
      engine::Log::Error("FormationGallery: cannot show \"" + path + "\" with row " + std::to_string(row));
      return false;
    }
    formation->Init(*data);
    return true;
  }

  int phase_ = 0;
  double started_ = 0.0;
};

void TutorialDone() {
  VelPlugin::Data::Json::JObject record;
  record.Set("IsGuideDone", true);
  _Scripts::Utils::SaveJson(UI::CommonService::kRecord, record);
}

}  // namespace

void FormationGallery::RegisterEntries() {
  // One picture of three formations at once: the mirrored flyers of 12 firing at the centre, the
  // riders of 13 on their track and a side formation arriving. A battle picture costs the
  // gallery a boot, a level start and several hundred frames in each language, so it draws one.
  UI::GalleryEntry entry;
  entry.name = "Play_Formations";
  entry.templatePath = "MotionTrail/MotionTrail_12";
  entry.state = TutorialDone;
  entry.show = [] {
    // The battle's content of "Play", which the gallery itself does not set.
    PlayScene::Register();
    engine::GameObject* go = engine::GameObject::Create("FormationShowcase");
    engine::DontDestroyOnLoad(go);
    auto* showcase = go->AddComponent<FormationShowcase>();
    showcase->shown = {{"MotionTrail/MotionTrail_12", 12}, {"MotionTrail/MotionTrail_13", 13},
                       {"MotionTrail_Other/ETEnemy_1", 61}};
    showcase->age = 2.5;
  };
  entry.hasText = false;
  // Boot, loading and fly-in take 1.7 s of the headless clock; the battle's clock then stops at
  // the formations' age.
  entry.captureAfter = 3.0 + 2.5;
  UI::Gallery::Add(std::move(entry));
}

}  // namespace Game
