// The plane skills' object templates, registered in code:
//   "Skill/Skill_8001" Skill_1, "Skill/Skill_8004" Skill_4 (escort planes "Skill/EscortPlane_<id>",
//       their pooled bullet "Bullets/Skill_8001_Bullet" or their laser "Skill/Laser_8004")
//   "Skill/Skill_8002", "Skill/Skill_8005" Skill_2 (walls of bullets inside the template)
//   "Skill/Skill_8003" Skill_3, "Skill/Skill_8006" Skill_5006 (balls "Skill/ThunderBall" with an
//       inactive chain lightning child)
//   "Skill/Skill_8007" Skill_8007 (strikes "Skill/ThunderStrike", gone after 0.5 s)
//   "Skill/Skill_8008" Skill_8008 (the orb inside the template, pooled "Bullets/Skill_8008_Ball")

#include <string>

#include "engine/physics/collider_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "framework/util/components.hpp"
#include "framework/util/test_scaffolds.hpp"
#include "game/battle/bullets/player_bullets.hpp"
#include "game/battle/play_scene.hpp"
#include "game/battle/skills/skills.hpp"
#include "ui/toolkit/effects/uv_chain_lightning.hpp"

namespace Game {

namespace {

// Sets a uniform scale in x and y on the whole object, so children and colliders added to it are
// scaled too. A higher order draws in front of a lower one.
engine::SpriteRenderer* AddPicture(engine::GameObject& go, const std::string& path, int order, float scale) {
  auto* renderer = go.AddComponent<engine::SpriteRenderer>();
  renderer->SetSprite(engine::Sprites::Load(path));
  renderer->SetSortingOrder(order);
  go.transform()->SetLocalScale({scale, scale, 1.0f});
  return renderer;
}

// A plain bullet flying up its own axis at `speed`, on the player-bullet layer.
Bullet* BuildBullet(engine::GameObject& go, const std::string& picture, float speed, float scale) {
  go.SetLayer(layers::kPlayerBullet);
  AddPicture(go, picture, 16, scale);
  auto* collider = go.AddComponent<engine::CircleCollider2D>();
  collider->SetRadius(0.3f);
  collider->SetIsTrigger(true);
  // Returned so that the caller can choose how the bullet ends: the pooled ones set DeSpwanByTime,
  // the wall's set DontNeedDeSpawn.
  auto* bullet = go.AddComponent<Bullet>();
  go.AddComponent<Move>()->speed = engine::Vector3{0.0f, speed, 0.0f};
  return bullet;
}

void BuildEscortPlane(engine::GameObject& root, int id) {
  AddPicture(root, "Skill/plane_escort_" + std::to_string(id), 11, 0.35f);
}

void BuildLaser(engine::GameObject& root) {
  root.SetLayer(layers::kPlayerBullet);
  const float width = 0.5f, length = 12.0f;
  auto* renderer = root.AddComponent<engine::SpriteRenderer>();
  renderer->SetSprite(engine::Sprites::Load("Bullets/laser_skill_8004"));
  renderer->SetSortingOrder(14);
  // Stretches a base size of 0.16 by 0.32 to the wanted 0.5 by 12: the factors are 3.125 and 37.5.
  // The collider below uses the same base size, so picture and hit area stay equal; change both
  // together.
  root.transform()->SetLocalScale({width / 0.16f, length / 0.32f, 1.0f});
  auto* collider = root.AddComponent<engine::BoxCollider2D>();
  collider->SetSize({0.16f, 0.32f});
  collider->SetIsTrigger(true);
  // Kinematic, so gravity and pushes do not move the beam. It has no Move either and stays where
  // Skill_4 places it.
  root.AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
  // The beam is a plain instance, not a pool copy; Skill_4 destroys it when its time is up.
  root.AddComponent<Laser>()->DontNeedDeSpawn = true;
}

// Rows of bullets across the board's bottom, crossing it upwards; not pool copies.
void BuildWall(engine::GameObject& root, int rows) {
  auto* skill = root.AddComponent<Skill_2>();
  for (int r = 0; r < rows; ++r) {
    for (int k = 0; k < 11; ++k) {
      engine::GameObject* go = engine::GameObject::Create("Bullet" + std::to_string(r) + "_" + std::to_string(k), root.transform());
      // Eleven columns run from x = -2.5 to 2.5 in steps of 0.5. Row 0 lies at y = -6 and row 1 at
      // -6.8, which at speed 9 follows about 0.09 s behind.
      go->transform()->SetLocalPosition({-2.5f + 0.5f * static_cast<float>(k), -6.0f - 0.8f * static_cast<float>(r), 0.0f});
      Bullet* bullet = BuildBullet(*go, "Bullets/bullet_skill_clean", 9.0f, 0.9f);
      bullet->DontNeedDeSpawn = true;
      // Skill_2::Awake walks this list to give the bullets their Power; one left out would keep
      // its default.
      skill->bullets.emplace_back(bullet);
    }
  }
}

void BuildThunderBall(engine::GameObject& root) {
  AddPicture(root, "Effect/thunder_ball_glow", 25, 0.6f);
  engine::GameObject* light = engine::GameObject::Create("Lightning", root.transform());
  auto* line = light->AddComponent<engine::LineRenderer>();
  line->SetWidth(0.08f, 0.04f);
  line->SetColors({0.7f, 0.85f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.9f});
  line->SetSortingOrder(26);
  auto* chain = light->AddComponent<UVChainLightning>();
  chain->detail = 0.3f;
  chain->displacement = 1.2f;
  // Starts switched off because it has no target yet. ThunderBallSkill finds it with a search that
  // includes inactive children and turns it on once the balls have spread.
  light->SetActive(false);
}

void BuildStrike(engine::GameObject& root) {
  AddPicture(root, "Effect/thunder_strike_glow", 26, 0.8f);
  // The strike has to end itself, since Skill_8007 keeps no reference to it. With a new one every
  // 0.2 s from each of three loops, about nine are present at once.
  root.AddComponent<TevraUtility::AutoDestroy>()->delay = 0.5f;
}

void BuildOrb(engine::GameObject& root) {
  auto* skill = root.AddComponent<Skill_8008>();
  // Stored as a path and looked up in the pool when the orb fires, not when the template is built.
  skill->ballObj = "Bullets/Skill_8008_Ball";
  engine::GameObject* orb = engine::GameObject::Create("Orb", root.transform());
  AddPicture(*orb, "Effect/orb_glow", 24, 1.2f);
  // Hidden until Skill_8008 has moved it in front of the plane; otherwise it would show at the
  // template's own position first.
  orb->SetActive(false);
  skill->ballShowObject = orb;
}

// The first registration of a path wins, so calling RegisterSkillTemplates again changes nothing
// and a template put there earlier is kept.
void Register(const std::string& path, engine::TemplateBuilder builder) {
  if (!engine::Templates::Contains(path)) engine::Templates::Register(path, std::move(builder));
}

}  // namespace

// The order of these calls is free: skills hold their parts as path strings and resolve them when
// they run. A path written here must match its registered name exactly, or the skill finds nothing
// and does no work.
void RegisterSkillTemplates() {
  Register("Skill/EscortPlane_8001", [](engine::GameObject& r) { BuildEscortPlane(r, 8001); });
  Register("Skill/EscortPlane_8004", [](engine::GameObject& r) { BuildEscortPlane(r, 8004); });
  Register("Bullets/Skill_8001_Bullet", [](engine::GameObject& r) {
    BuildBullet(r, "Bullets/bullet_skill_8001", 14.0f, 0.6f)->DeSpwanByTime = true;
  });
  Register("Skill/Laser_8004", [](engine::GameObject& r) { BuildLaser(r); });
  Register("Skill/ThunderBall", [](engine::GameObject& r) { BuildThunderBall(r); });
  Register("Skill/ThunderStrike", [](engine::GameObject& r) { BuildStrike(r); });
  Register("Bullets/Skill_8008_Ball", [](engine::GameObject& r) {
    BuildBullet(r, "Bullets/bullet_skill_8008", 7.0f, 0.5f)->DeSpwanByTime = true;
  });

  Register("Skill/Skill_8001", [](engine::GameObject& r) {
    auto* skill = r.AddComponent<Skill_1>();
    skill->planeObj = "Skill/EscortPlane_8001";
    skill->usingBullet = "Bullets/Skill_8001_Bullet";
  });
  // The usingBullet field holds a beam here, not a bullet: Skill_4 instantiates it once per plane,
  // where Skill_1 draws a stream of copies from the pool.
  Register("Skill/Skill_8004", [](engine::GameObject& r) {
    auto* skill = r.AddComponent<Skill_4>();
    skill->planeObj = "Skill/EscortPlane_8004";
    skill->usingBullet = "Skill/Laser_8004";
  });
  // One row gives 11 bullets, the two rows of the next template 22.
  Register("Skill/Skill_8002", [](engine::GameObject& r) { BuildWall(r, 1); });
  Register("Skill/Skill_8005", [](engine::GameObject& r) { BuildWall(r, 2); });
  Register("Skill/Skill_8003", [](engine::GameObject& r) {
    // The three balls turn about the middle of their triangle.
    r.transform()->SetPosition({0.0f, 0.577f, 0.0f});
    r.AddComponent<Skill_3>()->ballObj = "Skill/ThunderBall";
  });
  // Shares the ball template with the skill above but leaves its root where it is; the differences
  // in behaviour come from the component.
  Register("Skill/Skill_8006", [](engine::GameObject& r) { r.AddComponent<Skill_5006>()->ballObj = "Skill/ThunderBall"; });
  Register("Skill/Skill_8007", [](engine::GameObject& r) { r.AddComponent<Skill_8007>()->thundObj = "Skill/ThunderStrike"; });
  Register("Skill/Skill_8008", [](engine::GameObject& r) { BuildOrb(r); });
}

}  // namespace Game
