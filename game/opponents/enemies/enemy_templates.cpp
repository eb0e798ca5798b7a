/*
 * Registers builder functions under template paths and sets up the opponents' side of the play
 * scene. The builders put components and child objects on a root they are given, sharing helpers
 * for pictures, bullets and enemies. BuildPlay is the full sequence: the fixed templates, the
 * enemies listed in the config tables, the bosses, then layer rules, the wall and the bullet
 * updater. Bullet paths come from one slot table, which ties the bullet templates to the weapon
 * that fires them.
 */
#include "game/opponents/enemies/enemy_templates.hpp"

#include <string>

#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/tween/shortcuts.hpp"
#include "game/battle/battle_radar.hpp"
#include "game/battle/play_scene.hpp"
#include "game/data/game_config_loader.hpp"
#include "game/data/services.hpp"
#include "game/opponents/boss/boss_templates.hpp"
#include "game/opponents/enemies/base_enemy.hpp"
#include "game/opponents/enemies/enemy_bullets.hpp"
#include "game/opponents/enemies/enemy_weapons.hpp"
#include "game/opponents/formations/motion_trail_11.hpp"

namespace Game {

namespace {

// Entry i belongs to the EnemyBulletSlot with value i, and the name goes into both the template
// path and the picture path. The assert below checks the number of names, not their order, so a
// change to the enum's order must be repeated here.
constexpr const char* kSlotNames[] = {"enemyBullet0", "enemyBullet",   "enemyBullet4",  "enemyBullet5", "enemyBullet6",
                                      "enemyBullet7", "enemyBullet8",  "enemyBullet9",  "enemyBullet10",
                                      "enemyBullet11", "enemyBullet_2", "enemyBullet13", "enemyBullet2", "enemyBullet3"};
static_assert(std::size(kSlotNames) == static_cast<std::size_t>(EnemyBulletSlot::Count));

std::string BulletPath(std::size_t slot) { return std::string("Enemies/EnemyBullet/") + kSlotNames[slot]; }

engine::SpriteRenderer* AddPicture(engine::GameObject& go, const std::string& path, int order) {
  auto* renderer = go.AddComponent<engine::SpriteRenderer>();
  renderer->SetSprite(engine::Sprites::Load(path));
  renderer->SetSortingOrder(order);
  return renderer;
}

// Adds the parts the bullet kinds share and returns the kind's component, so the caller can fill
// in its own fields. What a builder sets there counts as the template's value, because Fire takes
// its snapshot after instantiation.
template <class Kind>
Kind* BuildBullet(engine::GameObject& root, const std::string& picture, float radius, float scale) {
  root.SetTag("EnemyBullet");
  root.SetLayer(layers::kEnemyBullet);
  root.transform()->SetLocalScale({scale, scale, 1.0f});
  AddPicture(root, picture, 25);
  auto* collider = root.AddComponent<engine::CircleCollider2D>();
  collider->SetRadius(radius);
  collider->SetIsTrigger(true);
  root.AddComponent<RadarMark>(RadarKind::Threat);
  return root.AddComponent<Kind>();
}

void BuildEnemy(engine::GameObject& root, const std::string& picture, float size, bool bar) {
  root.SetTag("Enemy");
  root.SetLayer(layers::kEnemy);
  root.transform()->SetLocalScale({size, size, 1.0f});
  // The picture points down at rest; members fly turned by 180 with their noses down.
  AddPicture(root, picture, 15)->SetFlipY(true);
  auto* box = root.AddComponent<engine::BoxCollider2D>();
  box->SetSize({0.7f, 0.7f});
  box->SetIsTrigger(true);
  // Kinematic, so the enemy is moved by code rather than by forces while still taking part in
  // trigger contacts.
  root.AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
  auto* enemy = root.AddComponent<Enemy>();
  enemy->explosionPrefab = "Explosion/Explosion_Enemy";
  if (!bar) return;
  engine::GameObject* hp = engine::GameObject::Create("HpBar", root.transform());
  // Below the enemy at rest; for a member flying turned by 180 the offset of -0.55 becomes +0.55,
  // which puts the bar above it on the screen.
  hp->transform()->SetLocalPosition({0.0f, -0.55f, 0.0f});
  engine::GameObject* fill = engine::GameObject::Create("Fill", hp->transform());
  fill->transform()->SetLocalScale({1.0f, 0.12f, 1.0f});
  AddPicture(*fill, "UI/bar_hp_fill", 16);
  // The slider reference is to the fill, not to the bar around it, while the bar is what starts
  // switched off. Enemies built without a bar return earlier and leave hpSlider unset.
  enemy->hpSlider = engine::Ref<engine::GameObject>(fill);
  hp->SetActive(false);
}

void BuildWeapon(engine::GameObject& root) {
  auto* weapon = root.AddComponent<EnemyWeapons>();
  // The index is the bullet slot: EnemyWeapons turns these paths into pool numbers in the same
  // order and looks them up by a pattern's slot.
  for (std::size_t i = 0; i < weapon->bullets.size(); ++i) weapon->bullets[i] = BulletPath(i);
  // The beam: a long piece down the board that stays on contact.
  engine::GameObject* laser = engine::GameObject::Create("EnemyLaser", root.transform());
  laser->SetLayer(layers::kEnemyBullet);
  laser->SetTag("EnemyBullet");
  engine::GameObject* beam = engine::GameObject::Create("Beam", laser->transform());
  beam->SetLayer(layers::kEnemyBullet);
  beam->transform()->SetLocalPosition({0.0f, -6.0f, 0.0f});
  beam->transform()->SetLocalScale({2.0f, 36.0f, 1.0f});
  AddPicture(*beam, "Bullet/enemy_laser_beam", 24);
  auto* box = beam->AddComponent<engine::BoxCollider2D>();
  box->SetSize({0.15f, 0.32f});
  box->SetIsTrigger(true);
  // This piece doesn't come from Fire, so its pool_ stays -1 and it is never on the updater's
  // list: it goes where its parent goes, and its speed and direction move nothing.
  beam->AddComponent<EnemyBaseBullet>()->DontDestroy = true;
  beam->AddComponent<RadarMark>(RadarKind::Threat);
  laser->SetActive(false);
  engine::GameObject* warning = engine::GameObject::Create("LaserWarning", root.transform());
  warning->transform()->SetLocalPosition({0.0f, -6.0f, 0.0f});
  warning->transform()->SetLocalScale({0.5f, 36.0f, 1.0f});
  AddPicture(*warning, "Effect/laser_warning_line", 23)->SetColor({1.0f, 0.3f, 0.3f, 0.5f});
  warning->SetActive(false);
  weapon->enemyLaser_1 = engine::Ref<engine::GameObject>(laser);
  weapon->larserWaring = engine::Ref<engine::GameObject>(warning);
}

// Grows and fades, gone after 0.5 s.
class EnemyBurst : public engine::Behaviour {
 protected:
  void Start() override {
    engine::tweens::Scale(transform(), engine::Vector3{1.4f, 1.4f, 1.0f}, 0.5f).SetTarget(this);
    // The delayed call holds a reference rather than a plain pointer, so if the object is gone
    // before the 0.5 s are up, the test fails and nothing is destroyed twice.
    engine::Ref<engine::GameObject> self(gameObject());
    Invoke("End", 0.5, [self] {
      if (self) engine::Destroy(self.Get());
    });
  }
};

// The first builder registered for a path stays; a later one is dropped.
template <class T>
void RegisterOnce(const std::string& path, T builder) {
  if (!engine::Templates::Contains(path)) engine::Templates::Register(path, std::move(builder));
}

}  // namespace

void OpponentTemplates::Register() {
  for (std::size_t i = 0; i < static_cast<std::size_t>(EnemyBulletSlot::Count); ++i) {
    const auto slot = static_cast<EnemyBulletSlot>(i);
    // The builders below capture this string by value, as they are kept and run after this loop
    // pass has ended.
    const std::string picture = "Bullet/enemy_bullet_" + std::string(kSlotNames[i]);
    switch (slot) {
      case EnemyBulletSlot::enemyBullet2:
        RegisterOnce(BulletPath(i), [picture](engine::GameObject& root) {
          auto* bullet = BuildBullet<EnemyBullet_2>(root, picture, 0.12f, 2.0f);
          // The ring's bullets are named by path, and the pool behind it is looked up when the
          // bullet splits. enemyBullet0 falls under the default case, so the ring is made of
          // EnemyBullet_1 and doesn't split again.
          bullet->bullet1 = BulletPath(static_cast<std::size_t>(EnemyBulletSlot::enemyBullet0));
        });
        break;
      case EnemyBulletSlot::enemyBullet3:
        RegisterOnce(BulletPath(i), [picture](engine::GameObject& root) {
          BuildBullet<EnemyBullet_3>(root, picture, 0.1f, 1.8f);
        });
        break;
      default:
        RegisterOnce(BulletPath(i), [picture](engine::GameObject& root) {
          BuildBullet<EnemyBullet_1>(root, picture, 0.08f, 1.5f);
        });
        break;
    }
  }
  RegisterOnce("Enemies/EnemyWeapon", [](engine::GameObject& root) { BuildWeapon(root); });
  RegisterOnce("Enemies/Enemy_Stone", [](engine::GameObject& root) { BuildEnemy(root, "Enemy/enemy_stone", 0.9f, false); });
  RegisterOnce("Enemies/Enemy_Bonus", [](engine::GameObject& root) { BuildEnemy(root, "Enemy/enemy_bonus", 0.7f, false); });
  RegisterOnce("Explosion/Explosion_Enemy", [](engine::GameObject& root) {
    AddPicture(root, "Effect/explosion_enemy", 30);
    root.transform()->SetLocalScale({0.6f, 0.6f, 1.0f});
    root.AddComponent<EnemyBurst>();
  });
  RegisterOnce("MotionTrail/MotionTrail_11", [](engine::GameObject& root) { root.AddComponent<MotionTrail_11>(); });
  BossTemplates::Register();
}

void OpponentTemplates::RegisterEnemies(const std::vector<int>& ids) {
  for (int id : ids) {
    const std::string path = "Enemies/Enemy_" + std::to_string(id);
    // Also covers an id that appears twice in the list: the second finds the path taken.
    if (engine::Templates::Contains(path)) continue;
    engine::Templates::Register(path, [id](engine::GameObject& root) {
      BuildEnemy(root, "Enemy/enemy_" + std::to_string(id), 1.0f, true);
    });
  }
}

void OpponentTemplates::BuildPlay() {
  Register();
  // Without config tables no numbered enemies are registered here, but the rest of the scene is
  // still built.
  if (const GameConfigLoader* tables = UI::Services::GameConfigLoader()) {
    std::vector<int> ids;
    for (const auto& row : tables->EnemyConfig)
      if (row) ids.push_back(row->id);
    RegisterEnemies(ids);
  }
  BossTemplates::RegisterBosses(BossTemplates::KnownBossIds());
  // Pairs are only switched off here. Wall with enemy and enemy bullet with player are skipped by
  // the tests, so those two keep whatever the layer matrix set before this call says.
  for (int layer = 0; layer < 32; ++layer) {
    if (layer != layers::kEnemy) engine::Physics2D::IgnoreLayerCollision(layers::kWall, layer);
    if (layer != layers::kPlayer) engine::Physics2D::IgnoreLayerCollision(layers::kEnemyBullet, layer);
  }
  engine::LayerMask::SetLayerName(layers::kWall, "Wall");
  // A wall under the board from x = -20 to 20 and from y = -6.5 down to -14, out of view:
  // every exit of the formations crosses it (the lowest stop at y = -7.2, the widest cross
  // y = -7 at x = -12).
  engine::GameObject* wall = engine::GameObject::Create("DestoryWall");
  wall->SetTag("DestoryWall");
  wall->SetLayer(layers::kWall);
  auto addBox = [&](engine::Vector2 centre, engine::Vector2 size) {
    auto* box = wall->AddComponent<engine::BoxCollider2D>();
    box->SetOffset(centre);
    box->SetSize(size);
    box->SetIsTrigger(true);
  };
  addBox({0.0f, -10.25f}, {40.0f, 7.5f});
  // Creates the updater with the scene; otherwise the first shot would have to create it and
  // reserve its lists during play.
  EnemyBullets::Get();
}

}  // namespace Game
