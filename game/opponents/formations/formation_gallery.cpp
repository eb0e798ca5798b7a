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
  std::string path;
  int row = 0;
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
        if (!Spawn()) {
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
  bool Spawn() {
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

struct Shown {
  const char* path;
  int row;
  double age;
};

}  // namespace

void FormationGallery::RegisterEntries() {
  static const std::vector<Shown> shown{
      {"MotionTrail/MotionTrail_1", 1, 3.0},   {"MotionTrail/MotionTrail_2", 2, 3.0},
      {"MotionTrail/MotionTrail_3", 3, 2.6},   {"MotionTrail/MotionTrail_4", 4, 4.5},
      {"MotionTrail/MotionTrail_5", 5, 3.0},   {"MotionTrail/MotionTrail_6", 6, 4.5},
      {"MotionTrail/MotionTrail_7", 7, 3.5},   {"MotionTrail/MotionTrail_8", 8, 3.5},
      {"MotionTrail/MotionTrail_9", 9, 4.0},   {"MotionTrail/MotionTrail_10", 10, 3.0},
      {"MotionTrail/MotionTrail_11", 11, 2.5}, {"MotionTrail/MotionTrail_12", 12, 2.5},
      {"MotionTrail/MotionTrail_13", 13, 2.5}, {"MotionTrail/MotionTrail_1000", 9, 1.0},
      {"MotionTrail/MotionTrail_2000", 10, 3.0}, {"MotionTrail_Other/ETEnemy_1", 61, 3.0},
      {"MotionTrail_Other/ETEnemy_2", 62, 3.0}, {"MotionTrail_Other/ETEnemy_3", 63, 3.0},
      {"MotionTrail_Other/ETEnemy_4", 64, 3.0},
  };
  for (const Shown& s : shown) {
    const std::string path = s.path;
    const std::string name = "Play_" + path.substr(path.find('/') + 1);
    UI::GalleryEntry entry;
    entry.name = name;
    entry.templatePath = path;
    entry.state = TutorialDone;
    entry.show = [path, row = s.row, age = s.age] {
      // The battle's content of "Play", which the gallery itself does not set.
      PlayScene::Register();
      engine::GameObject* go = engine::GameObject::Create("FormationShowcase");
      engine::DontDestroyOnLoad(go);
      auto* showcase = go->AddComponent<FormationShowcase>();
      showcase->path = path;
      showcase->row = row;
      showcase->age = age;
    };
    entry.hasText = false;
    // Boot, loading and fly-in take a few seconds; the clock stops at the formation's age.
    entry.captureAfter = 10.0 + s.age;
    UI::Gallery::Add(std::move(entry));
  }
}

}  // namespace Game
