/*
 * Builds the boss fight's objects in code and registers them as templates by path: the bullets,
 * the bosses with their weapon and health bar, the arrival warning and the death explosion.
 * Registration only stores a builder; the objects are made when a path is instantiated or spawned.
 * Paths tie the parts together: a weapon holds one bullet path per slot, the splitting bullet
 * holds the path of its ring bullets, and a boss holds the path of its explosion. Register must
 * therefore have run before a boss fires or dies, while the order among the templates does not
 * matter.
 */
#include "game/opponents/boss/boss_templates.hpp"

#include <algorithm>
#include <memory>

#include "engine/core/templates.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/tween/shortcuts.hpp"
#include "framework/json/json_token.hpp"
#include "game/battle/battle_radar.hpp"
#include "game/battle/play_scene.hpp"
#include "game/data/game_config_loader.hpp"
#include "game/data/game_data.hpp"
#include "game/data/services.hpp"
#include "game/opponents/boss/boss_bullets.hpp"
#include "game/opponents/boss/boss_weapons.hpp"
#include "game/opponents/enemies/base_enemy.hpp"
#include "game/opponents/formations/random_moves.hpp"
#include "game/opponents/spawn/boss_spawn_controller.hpp"

namespace Game {

namespace {

// Indexed by the value of BossBulletSlot, so the order must follow that enum; the assertion below
// checks only the count. The names go into both the template path and the picture path, so
// renaming one moves both.
constexpr const char* kSlotNames[] = {"bossBullet0",  "bossBullet",   "bossBullet4",  "bossBullet10",
                                      "bossBullet11", "bossBullet12", "bossBullet13", "bossBullet14",
                                      "bossBullet15", "bossBullet2",  "bossBullet3"};
static_assert(std::size(kSlotNames) == static_cast<std::size_t>(BossBulletSlot::Count));

// Shared by BuildBoss and Register, so the path a boss asks for at its death is the one
// registered.
constexpr const char* kExplosion = "Explosion/Explosion_Boss";

std::string BulletPath(BossBulletSlot slot) {
  return std::string("Boss/BossBullet/") + kSlotNames[static_cast<std::size_t>(slot)];
}

engine::SpriteRenderer* AddPicture(engine::GameObject& go, const std::string& path, int order) {
  auto* renderer = go.AddComponent<engine::SpriteRenderer>();
  renderer->SetSprite(engine::Sprites::Load(path));
  renderer->SetSortingOrder(order);
  return renderer;
}

// The body common to all bullet slots; Kind decides how it moves and ends. The radius is in the
// bullet's own units and grows with the scale: 0.12 at scale 1.3 reaches 0.156 in the world. The
// bullet is returned so that a slot's builder can change what differs.
template <class Kind>
Kind* BuildBullet(engine::GameObject& root, BossBulletSlot slot, float radius, float scale) {
  root.SetTag("EnemyBullet");
  root.SetLayer(layers::kEnemyBullet);
  root.transform()->SetLocalScale({scale, scale, 1.0f});
  AddPicture(root, std::string("Bullet/boss_bullet_") + kSlotNames[static_cast<std::size_t>(slot)], 26);
  auto* collider = root.AddComponent<engine::CircleCollider2D>();
  collider->SetRadius(radius);
  collider->SetIsTrigger(true);
  root.AddComponent<RadarMark>(RadarKind::Threat);
  auto* bullet = root.AddComponent<Kind>();
  // The default for every slot: the bullet ends by time even if it never hits anything. A builder
  // that wants another end switches it off afterwards.
  bullet->DeSpwanByTime = true;
  return bullet;
}

// Gives the weapon its bullet paths, slot by slot, and two inactive children, the beam and its
// warning line, which it reaches through the references set at the end.
void BuildWeapon(engine::GameObject& root) {
  auto* weapon = root.AddComponent<BossWeapons>();
  for (std::size_t i = 0; i < weapon->bullets.size(); ++i) weapon->bullets[i] = BulletPath(static_cast<BossBulletSlot>(i));
  // The beam: a long piece from the weapon down the board that stays on contact. The weapon
  // turns with the boss (180°), so its local +y points down the screen.
  engine::GameObject* laser = engine::GameObject::Create("BossLaser", root.transform());
  laser->SetLayer(layers::kEnemyBullet);
  laser->SetTag("EnemyBullet");
  engine::GameObject* beam = engine::GameObject::Create("Beam", laser->transform());
  beam->SetLayer(layers::kEnemyBullet);
  beam->SetTag("EnemyBullet");
  // With the box below, 0.32 × 34 = 10.88 long and centred at 5.5, the beam begins almost at the
  // weapon (0.06) and ends at 10.94.
  beam->transform()->SetLocalPosition({0.0f, 5.5f, 0.0f});
  beam->transform()->SetLocalScale({3.0f, 34.0f, 1.0f});
  AddPicture(*beam, "Bullet/boss_laser_beam", 24);
  auto* box = beam->AddComponent<engine::BoxCollider2D>();
  box->SetSize({0.15f, 0.32f});
  box->SetIsTrigger(true);
  auto* piece = beam->AddComponent<BossBaseBullet>();
  piece->DontDestroy = true;
  piece->DontNeedDeSpawn = true;
  // The beam is a bullet only for its contact damage. At speed 0 the inherited motion leaves it in
  // place, so it follows the weapon as a child.
  piece->speed = 0.0f;
  beam->AddComponent<RadarMark>(RadarKind::Threat);
  laser->SetActive(false);
  engine::GameObject* warning = engine::GameObject::Create("LaserWarning", root.transform());
  // Same centre and length scale as the beam, so the line marks where the beam will come. It has
  // no collider and cannot hurt the plane.
  warning->transform()->SetLocalPosition({0.0f, 5.5f, 0.0f});
  warning->transform()->SetLocalScale({0.6f, 34.0f, 1.0f});
  AddPicture(*warning, "Effect/laser_warning_line", 23)->SetColor({1.0f, 0.3f, 0.3f, 0.5f});
  warning->SetActive(false);
  weapon->bossLaser_1 = engine::Ref<engine::GameObject>(laser);
  weapon->larserWaring = engine::Ref<engine::GameObject>(warning);
}

// Boss::Awake looks for the sprite renderer and the UIRandomMove on this same object and takes the
// fill's x scale as the full bar, so those parts belong to the boss's setup and not to a later
// step.
void BuildBoss(engine::GameObject& root, int id) {
  root.SetTag("Enemy");
  root.SetLayer(layers::kEnemy);
  // The picture points down at rest; the boss comes turned by 180, nose down.
  AddPicture(root, "Boss/boss_" + std::to_string(id), 16)->SetFlipY(true);
  // Two boxes follow the outline: a wide one for the body and a narrow one for the nose. With the
  // boss turned by 180°, the negative offset lies up the screen and the positive one down, toward
  // the plane. The death switches off every BoxCollider2D under the boss, so boxes added here are
  // covered too.
  auto* body = root.AddComponent<engine::BoxCollider2D>();
  body->SetSize({1.7f, 0.7f});
  body->SetOffset({0.0f, -0.35f});
  body->SetIsTrigger(true);
  auto* nose = root.AddComponent<engine::BoxCollider2D>();
  nose->SetSize({0.7f, 0.8f});
  nose->SetOffset({0.0f, 0.35f});
  nose->SetIsTrigger(true);
  root.AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
  auto* hover = root.AddComponent<UIRandomMove>();
  hover->Radius = 0.8f;
  hover->Speed = 0.6f;
  // Off until the entry is over; Boss::EntryMove turns it on at y <= 3. Enabled earlier, it would
  // move the boss while the entry does.
  hover->SetEnabled(false);
  auto* boss = root.AddComponent<Boss>();
  boss->explosionPrefab = kExplosion;
  // The bar above the boss (its local −y is up the screen).
  engine::GameObject* bar = engine::GameObject::Create("HpBar", root.transform());
  bar->transform()->SetLocalPosition({0.0f, -1.05f, 0.0f});
  engine::GameObject* back = engine::GameObject::Create("Back", bar->transform());
  back->transform()->SetLocalScale({3.8f, 0.3f, 1.0f});
  AddPicture(*back, "UI/bar_hp_back", 16)->SetColor({0.2f, 0.2f, 0.2f, 0.8f});
  engine::GameObject* fill = engine::GameObject::Create("Fill", bar->transform());
  // This 3.8 is the bar at full life: Boss scales it by the share of life left, so half life gives
  // 1.9.
  fill->transform()->SetLocalScale({3.8f, 0.3f, 1.0f});
  AddPicture(*fill, "UI/bar_hp_fill", 17)->SetColor({1.0f, 0.3f, 0.3f, 1.0f});
  boss->hpSlider = engine::Ref<engine::GameObject>(fill);
  engine::GameObject* gun = engine::GameObject::Create("BossWeapon", root.transform());
  // Local +y is down the screen for the turned boss, so shots leave from 0.7 below its centre.
  gun->transform()->SetLocalPosition({0.0f, 0.7f, 0.0f});
  BuildWeapon(*gun);
  boss->bossWeapon = engine::Ref<BossWeapons>(gun->GetComponent<BossWeapons>());
}

// Grows and fades, gone after 0.6 s.
class BossBurst : public engine::Behaviour {
 protected:
  // Grows from the 1.2 set by the template to 1.6. The end goes through a reference because the
  // object may already be gone when the 0.6 s are over.
  void Start() override {
    engine::tweens::Scale(transform(), engine::Vector3{1.6f, 1.6f, 1.0f}, 0.6f).SetTarget(transform());
    engine::Ref<engine::GameObject> self(gameObject());
    Invoke("End", 0.6, [self] {
      if (self) engine::Destroy(self.Get());
    });
  }
};

// The first builder registered for a path stays, so Register can be called again without effect.
template <class T>
void RegisterOnce(const std::string& path, T builder) {
  if (!engine::Templates::Contains(path)) engine::Templates::Register(path, std::move(builder));
}

}  // namespace

std::string BossTemplates::PathOf(int id) { return "Boss/Boss_" + std::to_string(id); }

void BossTemplates::Register() {
  using S = BossBulletSlot;
  for (std::size_t i = 0; i < static_cast<std::size_t>(S::Count); ++i) {
    const auto slot = static_cast<S>(i);
    switch (slot) {
      case S::bossBullet2:
        RegisterOnce(BulletPath(slot), [slot](engine::GameObject& root) {
          auto* bullet = BuildBullet<BossBullet_2>(root, slot, 0.12f, 1.3f);
          bullet->DeSpwanByTime = false;  // it splits after 2 s instead
          // Slot bossBullet0 falls under the default case below, a plain BossBullet_1, so the
          // ring's bullets do not split again.
          bullet->bullet1 = BulletPath(S::bossBullet0);
        });
        break;
      case S::bossBullet3:
        RegisterOnce(BulletPath(slot), [slot](engine::GameObject& root) { BuildBullet<BossBullet_3>(root, slot, 0.12f, 1.1f); });
        break;
      case S::bossBullet14:
        RegisterOnce(BulletPath(slot), [slot](engine::GameObject& root) {
          auto* bullet = BuildBullet<BossBullet_Trail>(root, slot, 0.1f, 0.9f);
          engine::GameObject* streak = engine::GameObject::Create("Trail", root.transform());
          auto* trail = streak->AddComponent<engine::TrailRenderer>();
          trail->SetTime(0.25f);
          trail->SetWidth(0.12f, 0.0f);
          trail->SetColors({1.0f, 0.6f, 0.3f, 0.8f}, {1.0f, 0.6f, 0.3f, 0.0f});
          // Listed on the bullet because its DestroySelf clears just the trails in this list; a
          // streak left out would keep its points when the copy is reused.
          bullet->trails.emplace_back(trail);
        });
        break;
      default:
        RegisterOnce(BulletPath(slot), [slot](engine::GameObject& root) { BuildBullet<BossBullet_1>(root, slot, 0.1f, 0.9f); });
        break;
    }
  }
  RegisterOnce(BossSpawnController::kWaring, [](engine::GameObject& root) {
    // A red sign across the board; its picture's name must not read as a boss.
    engine::GameObject* sign = engine::GameObject::Create("Sign", root.transform());
    sign->transform()->SetLocalScale({11.0f, 2.6f, 1.0f});
    AddPicture(*sign, "UI/Battle/warning_panel", 80)->SetColor({1.0f, 0.25f, 0.2f, 0.85f});
  });
  // Boss::DeathSequence makes a new one of these for each blast, so each must remove itself, which
  // BossBurst does.
  RegisterOnce(kExplosion, [](engine::GameObject& root) {
    AddPicture(root, "Effect/explosion_big", 30);
    root.transform()->SetLocalScale({1.2f, 1.2f, 1.0f});
    root.AddComponent<BossBurst>();
  });
}

// The builder keeps its own copy of the id, since it runs long after this loop. Ids given twice or
// registered before are skipped.
void BossTemplates::RegisterBosses(const std::vector<int>& ids) {
  for (int id : ids) {
    const std::string path = PathOf(id);
    if (engine::Templates::Contains(path)) continue;
    engine::Templates::Register(path, [id](engine::GameObject& root) { BuildBoss(root, id); });
  }
}

// Merges the ids of the boss table and of the "BossBank" config, ascending and without repeats. A
// source that is absent, or a bank that is not an array, adds nothing, so the list may be empty.
std::vector<int> BossTemplates::KnownBossIds() {
  std::vector<int> ids;
  if (const GameConfigLoader* tables = UI::Services::GameConfigLoader())
    for (const auto& row : tables->BossDatasConfig)
      if (row.second) ids.push_back(row.second->id);
  const auto bank = GameData::GetConfig("BossBank");
  if (bank && bank->Type() == VelPlugin::Data::Json::JType::Array)
    for (int i = 0; i < bank->Count(); ++i) ids.push_back((*(*bank)[i])["BossId"]->OptInt(0));
  // Sorting comes first because unique drops only neighbouring repeats: 3, 1 from the table and 1,
  // 0 from the bank become 0, 1, 1, 3, then 0, 1, 3. The 0, which also stands for a bank entry
  // without a "BossId", is removed last, leaving 1, 3.
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  std::erase(ids, 0);
  return ids;
}

}  // namespace Game
