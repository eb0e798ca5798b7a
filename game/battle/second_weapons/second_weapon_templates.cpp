// The second weapons' object templates: "Weapons/SecondWeapon_<kind>" carries the kind's
// pattern and five bullet templates "Bullets/SecondWeapon_<kind>_<n>", each carrying the bullet
// kind its pattern fetches. Bullets that do not move by themselves fly on with Move.

#include <string>

#include "engine/physics/collider_2d.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "framework/util/test_scaffolds.hpp"
#include "game/battle/bullets/player_bullets.hpp"
#include "game/battle/play_scene.hpp"
#include "game/battle/second_weapons/second_weapons.hpp"

namespace Game {

namespace {

// Sizes both the registered bullet templates and each weapon's slots, so every slot path has its
// template.
constexpr int kBulletsPerWeapon = 5;

// Builds what the kinds share and returns the bullet for extra parts. Size grows with the index,
// from 0.55 at 0 to 0.83 at 4. A speed of 0 adds no Move, which is for kinds that steer
// themselves.
template <class Kind>
Kind* BuildBullet(engine::GameObject& root, int kind, int index, float speed) {
  root.SetLayer(layers::kPlayerBullet);
  auto* renderer = root.AddComponent<engine::SpriteRenderer>();
  renderer->SetSprite(engine::Sprites::Load("Bullets/bullet_second_" + std::to_string(kind) + "_" + std::to_string(index)));
  renderer->SetSortingOrder(16);
  const float scale = 0.55f + 0.07f * static_cast<float>(index);
  root.transform()->SetLocalScale({scale, scale, 1.0f});
  auto* collider = root.AddComponent<engine::CircleCollider2D>();
  collider->SetRadius(0.3f);
  collider->SetIsTrigger(true);
  auto* bullet = root.AddComponent<Kind>();
  bullet->DeSpwanByTime = true;
  if (speed > 0.0f) root.AddComponent<Move>()->speed = engine::Vector3{0.0f, speed, 0.0f};
  return bullet;
}

// The trail sits on a child object, so it is handed to the bullet through `trails`. It narrows and
// fades to nothing over 0.15 s.
void BuildSix(engine::GameObject& root, int index) {
  auto* bullet = BuildBullet<SecondBullet_6>(root, 3006, index, 9.0f);
  engine::GameObject* tail = engine::GameObject::Create("Trail", root.transform());
  auto* trail = tail->AddComponent<engine::TrailRenderer>();
  trail->SetTime(0.15f);
  trail->SetWidth(0.12f, 0.0f);
  trail->SetColors({0.6f, 0.9f, 1.0f, 0.8f}, {0.6f, 0.9f, 1.0f, 0.0f});
  bullet->trails.push_back(engine::Ref<engine::TrailRenderer>(trail));
}

// 3005 and 3008 have no case and take the plain Bullet at speed 11. 3007 shares the class of 3001
// but flies at 8 instead of 9.
void BuildBulletOf(engine::GameObject& root, int kind, int index) {
  switch (kind) {
    case 3001: BuildBullet<SecondBullet_1>(root, kind, index, 9.0f); break;
    case 3002: BuildBullet<TraceBullet>(root, kind, index, 0.0f); break;
    case 3003: BuildBullet<SecondBullet_3>(root, kind, index, 0.0f); break;
    case 3004: BuildBullet<SecondBullet_4>(root, kind, index, 8.0f); break;
    case 3006: BuildSix(root, index); break;
    case 3007: BuildBullet<SecondBullet_1>(root, kind, index, 8.0f); break;
    default: BuildBullet<Bullet>(root, kind, index, 11.0f); break;
  }
}

template <class W>
void BuildWeapon(engine::GameObject& root, int kind) {
  auto* weapon = root.AddComponent<W>();
  // A slot gets only its path here; slot i names bullet template i, so the order matters to a
  // pattern that picks by index.
  for (int i = 0; i < kBulletsPerWeapon; ++i) weapon->baseBullets.push_back(BulletSlot{SecondBulletTemplatePath(kind, i), {}});
}

// A path already taken keeps its first builder, so registering again changes nothing.
void Register(const std::string& path, engine::TemplateBuilder builder) {
  if (!engine::Templates::Contains(path)) engine::Templates::Register(path, std::move(builder));
}

}  // namespace

std::string SecondWeaponTemplatePath(int kind) { return "Weapons/SecondWeapon_" + std::to_string(kind); }

// Kind 3004 with index 2 gives "Bullets/SecondWeapon_3004_2". Registration and the weapon slots
// both build their paths here, so they can't drift apart.
std::string SecondBulletTemplatePath(int kind, int index) {
  return "Bullets/SecondWeapon_" + std::to_string(kind) + "_" + std::to_string(index);
}

void RegisterSecondWeaponTemplates() {
  // Eight kinds with five bullets make 40 templates. kind and i are captured by value because the
  // builders outlive the loop.
  for (int kind = 3001; kind <= 3008; ++kind)
    for (int i = 0; i < kBulletsPerWeapon; ++i)
      Register(SecondBulletTemplatePath(kind, i), [kind, i](engine::GameObject& root) { BuildBulletOf(root, kind, i); });
  // The weapon class is a template argument, so each kind needs its own line. The number appears
  // twice and must match: the first names the weapon, the second picks its bullets.
  Register(SecondWeaponTemplatePath(3001), [](engine::GameObject& r) { BuildWeapon<SecondWeapon_1>(r, 3001); });
  Register(SecondWeaponTemplatePath(3002), [](engine::GameObject& r) { BuildWeapon<SecondWeapon_2_Trace>(r, 3002); });
  Register(SecondWeaponTemplatePath(3003), [](engine::GameObject& r) { BuildWeapon<SecondWeapon_3>(r, 3003); });
  Register(SecondWeaponTemplatePath(3004), [](engine::GameObject& r) { BuildWeapon<SecondWeapon_4>(r, 3004); });
  Register(SecondWeaponTemplatePath(3005), [](engine::GameObject& r) { BuildWeapon<SecondWeapon_5>(r, 3005); });
  Register(SecondWeaponTemplatePath(3006), [](engine::GameObject& r) { BuildWeapon<SecondWeapon_6>(r, 3006); });
  Register(SecondWeaponTemplatePath(3007), [](engine::GameObject& r) { BuildWeapon<SecondWeapon_7>(r, 3007); });
  Register(SecondWeaponTemplatePath(3008), [](engine::GameObject& r) { BuildWeapon<SecondWeapon_8>(r, 3008); });
}

}  // namespace Game
