/*
 * Builds the main weapons and their bullets as code-made templates that are looked up by path.
 * RegisterWeaponTemplates stores a builder function under each path, and the builder fills in an
 * empty root object when a copy is wanted. Weapon and bullet are tied together only by the path
 * text: BuildWeapon writes the same MainBulletTemplatePath under which the bullet was registered.
 * Kind 2003 differs, since its bullets are child objects held by reference. The second weapons'
 * and wingmen's templates are registered by the same call.
 */
#include "game/battle/weapons/weapon_templates.hpp"

#include <memory>

#include "engine/physics/collider_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "framework/util/test_scaffolds.hpp"
#include "game/battle/bullets/player_bullets.hpp"
#include "game/battle/play_scene.hpp"
#include "game/battle/second_weapons/second_weapons.hpp"
#include "game/battle/weapons/main_weapons.hpp"
#include "game/battle/wings/wings.hpp"

namespace Game {

namespace {

// One bullet per level: index 0 serves level 1 and index 4 level 5. Both the registration loop and
// the weapon builders count with it, so they stay in step.
constexpr int kBulletsPerWeapon = 5;
constexpr float kBulletSpeed = 14.0f;

void AddPicture(engine::GameObject& go, const std::string& path, int order, float scale) {
  auto* renderer = go.AddComponent<engine::SpriteRenderer>();
  renderer->SetSprite(engine::Sprites::Load(path));
  renderer->SetSortingOrder(order);
  go.transform()->SetLocalScale({scale, scale, 1.0f});
}

// Kind is the bullet component to attach. The picture grows with the index, from 0.6 at index 0 to
// 0.92 at index 4, and since the scale sits on the root, the 0.3 collider radius grows with it.
template <class Kind>
void BuildBullet(engine::GameObject& root, int kind, int index, float speed) {
  root.SetLayer(layers::kPlayerBullet);
  AddPicture(root, "Bullets/bullet_" + std::to_string(kind) + "_" + std::to_string(index), 15, 0.6f + 0.08f * static_cast<float>(index));
  auto* collider = root.AddComponent<engine::CircleCollider2D>();
  collider->SetRadius(0.3f);
  collider->SetIsTrigger(true);
  auto* bullet = root.AddComponent<Kind>();
  bullet->DeSpwanByTime = true;
  auto* move = root.AddComponent<Move>();
  move->speed = engine::Vector3{0.0f, speed, 0.0f};
}

template <class W>
void BuildWeapon(engine::GameObject& root, int kind) {
  auto* weapon = root.AddComponent<W>();
  // Only the path is stored here; no bullet is made until the weapon asks the pool for one.
  for (int i = 0; i < kBulletsPerWeapon; ++i) weapon->baseBullets.push_back(BulletSlot{MainBulletTemplatePath(kind, i), {}});
}

// 2003: the beams of levels 1..5 as children, hidden until the weapon shows one.
void BuildBeamWeapon(engine::GameObject& root) {
  auto* weapon = root.AddComponent<MainWeapon_2003>();
  for (int i = 0; i < kBulletsPerWeapon; ++i) {
    engine::GameObject* beam = engine::GameObject::Create("Laser_" + std::to_string(i + 1), root.transform());
    beam->SetLayer(layers::kPlayerBullet);
    // Widths run from 0.25 for the first beam to 0.73 for the fifth. The scale below divides by
    // the picture size, so the first beam gets 0.25 / 0.16 = 1.5625 across and 12 / 0.32 = 37.5
    // along.
    const float width = 0.25f + 0.12f * static_cast<float>(i);
    const float length = 12.0f;
    // The beam is centred on its own position, so half its length lifts it clear of the weapon:
    // the centre at 6.3 puts the near end at 6.3 − 6 = 0.3.
    beam->transform()->SetLocalPosition({0.0f, length * 0.5f + 0.3f, 0.0f});
    auto* renderer = beam->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(engine::Sprites::Load("Bullets/laser_2003_" + std::to_string(i)));
    renderer->SetSortingOrder(14);
    // The picture is 0.16 × 0.32 units; the collider matches it, both stretched to the beam.
    beam->transform()->SetLocalScale({width / 0.16f, length / 0.32f, 1.0f});
    auto* collider = beam->AddComponent<engine::BoxCollider2D>();
    collider->SetSize({0.16f, 0.32f});
    collider->SetIsTrigger(true);
    // Its own body: the beam's contacts are the beam's, never the plane's.
    beam->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
    auto* laser = beam->AddComponent<Laser>();
    laser->DontNeedDeSpawn = true;
    beam->SetActive(false);
    // The slot carries the child's Laser and an empty path; the reference alone keeps empty()
    // false.
    weapon->baseBullets.push_back(BulletSlot{{}, engine::Ref<BaseBullet>(laser)});
  }
}

// The first registration of a path wins and later ones are dropped, so registering again changes
// nothing.
void Register(const std::string& path, engine::TemplateBuilder builder) {
  if (!engine::Templates::Contains(path)) engine::Templates::Register(path, std::move(builder));
}

}  // namespace

std::string MainWeaponTemplatePath(int kind) { return "Weapons/MainWeapon_" + std::to_string(kind); }

// Kind 2001 with index 0 gives "Bullets/MainWeapon_2001_0". The index is the level minus one, not
// the level.
std::string MainBulletTemplatePath(int kind, int index) {
  return "Bullets/MainWeapon_" + std::to_string(kind) + "_" + std::to_string(index);
}

void RegisterWeaponTemplates() {
  for (int kind = 2001; kind <= 2008; ++kind) {
    // The beams are built inside their weapon, so kind 2003 has no bullet templates of its own to
    // register.
    if (kind == 2003) continue;
    for (int i = 0; i < kBulletsPerWeapon; ++i) {
      // For 2007 the first and last bullets, indices 0 and 4, are WaveIIBullet; indices 1 to 3 are
      // plain Bullet like those of the other kinds.
      const bool turns = kind == 2007 && (i == 0 || i == 4);
      // The captures are copies because the builder outlives this loop's variables.
      Register(MainBulletTemplatePath(kind, i), [kind, i, turns](engine::GameObject& root) {
        if (turns)
          BuildBullet<WaveIIBullet>(root, kind, i, kBulletSpeed);
        else
          BuildBullet<Bullet>(root, kind, i, kBulletSpeed);
      });
    }
  }
  // The kind stands twice in these lines, in the path and as the builder's argument. The two must
  // agree, or a weapon would list another kind's bullets.
  Register(MainWeaponTemplatePath(2001), [](engine::GameObject& r) { BuildWeapon<MainWeapon_2001>(r, 2001); });
  Register(MainWeaponTemplatePath(2002), [](engine::GameObject& r) { BuildWeapon<MainWeapon_2002>(r, 2002); });
  Register(MainWeaponTemplatePath(2003), [](engine::GameObject& r) { BuildBeamWeapon(r); });
  Register(MainWeaponTemplatePath(2004), [](engine::GameObject& r) { BuildWeapon<MainWeapon_2004>(r, 2004); });
  Register(MainWeaponTemplatePath(2005), [](engine::GameObject& r) { BuildWeapon<MainWeapon_2005>(r, 2005); });
  Register(MainWeaponTemplatePath(2006), [](engine::GameObject& r) { BuildWeapon<MainWeapon_2006>(r, 2006); });
  Register(MainWeaponTemplatePath(2007), [](engine::GameObject& r) { BuildWeapon<MainWeapon_2007>(r, 2007); });
  Register(MainWeaponTemplatePath(2008), [](engine::GameObject& r) { BuildWeapon<MainWeapon_2008>(r, 2008); });
  RegisterSecondWeaponTemplates();
  RegisterWingTemplates();
}

}  // namespace Game
