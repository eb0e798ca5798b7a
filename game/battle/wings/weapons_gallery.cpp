// The gallery's picture of the plane's guns in a battle: the first level with the plane's
// weapons raised to their top level (main weapon, second weapon, both wingmen) and its skill
// used, taken 6 s into the battle.

#include "game/battle/wings/weapons_gallery.hpp"

#include "framework/json/json_token.hpp"
#include "framework/util/timer.hpp"
#include "game/battle/play_scene.hpp"
#include "game/battle/player.hpp"
#include "game/battle/skills/skill_controller.hpp"
#include "game/data/common_service.hpp"
#include "game/data/game_data.hpp"
#include "game/data/services.hpp"
#include "game/data/utils.hpp"
#include "game/opponents/spawn/enemy_spawn.hpp"
#include "ui/screens/home/home_controller.hpp"
#include "ui/screens/kit/gallery.hpp"

namespace Game {

void RegisterWeaponsGalleryEntries() {
  UI::GalleryEntry entry;
  entry.name = "BattleWeapons";
  entry.scene = "Main";
  entry.state = [] {
    VelPlugin::Data::Json::JObject record;
    record.Set("IsGuideDone", true);
    _Scripts::Utils::SaveJson(UI::CommonService::kRecord, record);
  };
  entry.show = [] {
    // The battle's scene content and templates, as the game registers them at start-up.
    PlayScene::Register();
    GameData::PlayLevel = 1;
    if (!UI::HomeController::PlayGame(GameMode::Level)) {
      engine::Log::Error("BattleWeapons: the battle did not start");
      return;
    }
    UI::Services* host = UI::Services::Ins();
    if (!host) return;
    // An empty board: the picture shows the plane's guns, not the waves.
    Timer::Schedule(host, 0.5f, [] {
      if (EnemySpawn* spawn = EnemySpawn::Ins()) spawn->StopSpawnEnemy();
    });
    Timer::Schedule(host, 3.0f, [] {
      Player* plane = Player::Ins();
      if (!plane || !plane->weaponController) return;
      plane->weaponController->ChangeWeaponLevel(5);
      if (SkillController* skills = SkillController::Ins()) skills->ClickUseSkill();
    });
  };
  entry.hasText = false;
  entry.captureAfter = 6.0;
  UI::Gallery::Add(std::move(entry));
}

}  // namespace Game
