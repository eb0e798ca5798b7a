/*
 * Stages two boss pictures for the gallery inside the real battle scene. Each entry leaves a
 * helper object that outlives the scene change, waits until "Play" is active and its spawn
 * controller exists, then runs the stored stage function once and destroys itself. That function
 * builds a boss through the normal templates and Init, so the picture shows the same object the
 * battle uses.
 */
#include "game/opponents/boss/boss_gallery.hpp"

#include <functional>

#include "engine/core/engine.hpp"
#include "engine/core/templates.hpp"
#include "game/battle/play_scene.hpp"
#include "game/data/level_tables.hpp"
#include "game/opponents/boss/boss_templates.hpp"
#include "game/opponents/boss/boss_weapons.hpp"
#include "game/opponents/enemies/base_enemy.hpp"
#include "game/opponents/enemies/enemy_templates.hpp"
#include "game/opponents/spawn/boss_spawn_controller.hpp"
#include "ui/screens/kit/gallery.hpp"

namespace Game {

namespace {

// Puts the boss at y = 3.2, just above the y = 3 where its entry ends, so it arrives almost at
// once. The entries of `fire` go straight to the weapon and do not wait for that arrival. Gives
// null when the template makes no Boss.
Boss* ShowBoss(int id, std::vector<BossWeaponData> fire) {
  OpponentTemplates::Register();
  BossTemplates::RegisterBosses({id});
  engine::GameObject* go = engine::Instantiate(BossTemplates::PathOf(id), {0.0f, 3.2f, 0.0f},
                                               engine::Quaternion::Euler(0.0f, 0.0f, 180.0f));
  Boss* boss = go ? go->GetComponent<Boss>() : nullptr;
  if (!boss) return nullptr;
  if (BossSpawnController* spawner = BossSpawnController::Ins()) spawner->boss = engine::Ref<Boss>(boss);
  GameClient::BossData row;
  row.id = id;
  row.life = 6940.0f;
  row.shootrate = 60.0f;  // the gallery fires by hand
  row.SetBossUseWeapons({});
  boss->Init(row);
  // Must follow Init, which sets the life. The hit also brings up the bar that Awake hides, filled
  // to 4740 / 6940, about 68%.
  boss->Hit(2200.0f);
  if (BossWeapons* gun = boss->bossWeapon.Get())
    for (const BossWeaponData& entry : fire) gun->Fire(entry);
  return boss;
}

// Waits for the scene "Play" (loaded after "Main" has booted the game's tables), then stages
// the picture and goes.
class BossGalleryStage : public engine::Behaviour {
 public:
  std::function<void()> stage;

 protected:
  void Update() override {
    if (engine::SceneManager::GetActiveScene().name() != "Play" || !BossSpawnController::Ins()) return;
    if (stage) stage();
    // Emptied so that a further Update before the object is gone cannot stage the picture twice.
    stage = nullptr;
    engine::Destroy(gameObject());
  }
};

void StageInPlay(std::function<void()> stage) {
  engine::GameObject* go = engine::GameObject::Create("BossGalleryStage");
  // Has to come before LoadScene, or the helper would go with the old scene and nothing would be
  // staged.
  engine::DontDestroyOnLoad(go);
  go->AddComponent<BossGalleryStage>()->stage = std::move(stage);
  engine::SceneManager::LoadScene("Play");
}

}  // namespace

void BossGallery::RegisterEntries() {
  UI::Gallery::Add({"BossFight", "Boss/Boss_1", "Main", [] { PlayScene::Register(); },
                    [] { StageInPlay([] { ShowBoss(1, {{BossWeaponType::Circle, 31}, {BossWeaponType::Hexagon, 31}}); }); },
                    false, 1.0});
  // The empty list makes ShowBoss fire nothing, leaving the warning sign and the boss alone in the
  // picture.
  UI::Gallery::Add({"BossArrival", BossSpawnController::kWaring, "Main", [] { PlayScene::Register(); },
                    [] {
                      StageInPlay([] {
                        engine::Instantiate(BossSpawnController::kWaring, engine::Vector3{}, engine::Quaternion::Identity());
                        ShowBoss(4, {});
                      });
                    },
                    false, 0.6});
}

}  // namespace Game
