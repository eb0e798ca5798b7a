// The wingmen's object templates: "Weapons/Wing_<kind>" is a small plane picture carrying the
// kind's pattern and five bullet templates "Bullets/Wing_<kind>_<n>", each with the bullet kind
// its pattern fetches (Wing_1_Bullet for 4001, WaveIIBullet for 4007, Bullet for the others)
// and Move flying it straight on.

#include <string>

#include "engine/physics/collider_2d.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "framework/util/test_scaffolds.hpp"
#include "game/battle/bullets/player_bullets.hpp"
#include "game/battle/play_scene.hpp"
#include "game/battle/wings/wings.hpp"

namespace Game {

namespace {

// Wing_5 fires index 3 at any level, so with fewer than four bullets per wing it would log and
// fire nothing.
constexpr int kBulletsPerWing = 5;
constexpr float kWingBulletSpeed = 12.0f;

// The root's scale rises from 0.4 at index 0 to 0.6 at index 4 and stretches the collider too: a
// radius of 0.3 reaches 0.12 at the first index and 0.18 at the last.
template <class Kind>
void BuildBullet(engine::GameObject& root, int kind, int index) {
  root.SetLayer(layers::kPlayerBullet);
  auto* renderer = root.AddComponent<engine::SpriteRenderer>();
  renderer->SetSprite(engine::Sprites::Load("Bullets/bullet_wing_" + std::to_string(kind) + "_" + std::to_string(index)));
  renderer->SetSortingOrder(15);
  const float scale = 0.4f + 0.05f * static_cast<float>(index);
  root.transform()->SetLocalScale({scale, scale, 1.0f});
  auto* collider = root.AddComponent<engine::CircleCollider2D>();
  collider->SetRadius(0.3f);
  collider->SetIsTrigger(true);
  root.AddComponent<Kind>()->DeSpwanByTime = true;
  root.AddComponent<Move>()->speed = engine::Vector3{0.0f, kWingBulletSpeed, 0.0f};
}

// The component chosen here must suit what the pattern asks of Wing::Fire, which casts the spawned
// bullet and discards it when the cast fails. Wing_7 asks for WaveIIBullet, so giving 4007 a plain
// Bullet would leave it without shots. A new kind falls to Bullet unless it gets its own case.
void BuildBulletOf(engine::GameObject& root, int kind, int index) {
  switch (kind) {
    case 4001: BuildBullet<Wing_1_Bullet>(root, kind, index); break;
    case 4007: BuildBullet<WaveIIBullet>(root, kind, index); break;
    default: BuildBullet<Bullet>(root, kind, index); break;
  }
}

// The picture sits on a child so that its 0.3 scale stays apart from the root's, which
// WingController overwrites in display mode. W has to be a Wing, because the controller looks for
// that component on the root and throws the object away without it.
template <class W>
void BuildWing(engine::GameObject& root, int kind) {
  engine::GameObject* body = engine::GameObject::Create("Body", root.transform());
  auto* renderer = body->AddComponent<engine::SpriteRenderer>();
  renderer->SetSprite(engine::Sprites::Load("Wingman/wingman_" + std::to_string(kind)));
  renderer->SetSortingOrder(9);
  body->transform()->SetLocalScale({0.3f, 0.3f, 1.0f});
  auto* wing = root.AddComponent<W>();
  for (int i = 0; i < kBulletsPerWing; ++i) wing->baseBullets.push_back(BulletSlot{WingBulletTemplatePath(kind, i), {}});
}

// A path already taken keeps its first builder, which makes repeated registration harmless to
// existing templates.
void Register(const std::string& path, engine::TemplateBuilder builder) {
  if (!engine::Templates::Contains(path)) engine::Templates::Register(path, std::move(builder));
}

}  // namespace

std::string WingTemplatePath(int kind) { return "Weapons/Wing_" + std::to_string(kind); }

// Kind 4005 with index 3 gives "Bullets/Wing_4005_3". BuildWing and the registration below both go
// through this function, so the format can change in one place.
std::string WingBulletTemplatePath(int kind, int index) {
  return "Bullets/Wing_" + std::to_string(kind) + "_" + std::to_string(index);
}

void RegisterWingTemplates() {
  // Eight kinds with five bullets each make 40 templates. Each builder copies its kind and index,
  // since it is kept after the loop has moved on.
  for (int kind = 4001; kind <= 4008; ++kind)
    for (int i = 0; i < kBulletsPerWing; ++i)
      Register(WingBulletTemplatePath(kind, i), [kind, i](engine::GameObject& root) { BuildBulletOf(root, kind, i); });
  // Class, path and argument must name the same kind: the argument picks both the body picture and
  // the bullet paths.
  Register(WingTemplatePath(4001), [](engine::GameObject& r) { BuildWing<Wing_1>(r, 4001); });
  Register(WingTemplatePath(4002), [](engine::GameObject& r) { BuildWing<Wing_2>(r, 4002); });
  Register(WingTemplatePath(4003), [](engine::GameObject& r) { BuildWing<Wing_3>(r, 4003); });
  Register(WingTemplatePath(4004), [](engine::GameObject& r) { BuildWing<Wing_4>(r, 4004); });
  Register(WingTemplatePath(4005), [](engine::GameObject& r) { BuildWing<Wing_5>(r, 4005); });
  Register(WingTemplatePath(4006), [](engine::GameObject& r) { BuildWing<Wing_6>(r, 4006); });
  Register(WingTemplatePath(4007), [](engine::GameObject& r) { BuildWing<Wing_7>(r, 4007); });
  Register(WingTemplatePath(4008), [](engine::GameObject& r) { BuildWing<Wing_8>(r, 4008); });
}

}  // namespace Game
