/*
 * Builds the formation templates in code: Register stores a builder under each path, and a builder
 * receives the bare root object and hangs the formation component, its child points and its
 * pictures on it. The helpers shape parts that several builders share, and SideLayouts holds the
 * data for the side formations. Templates name each other by path, so a named path has to be
 * registered by the time a formation makes one. The main formations are listed by hand in both
 * FormationPaths and Register, so a new one goes into both.
 */
#include "game/opponents/formations/formation_templates.hpp"

#include "engine/physics/collider_2d.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/battle/battle_radar.hpp"
#include "game/battle/play_scene.hpp"
#include "game/opponents/enemies/enemy_bullets.hpp"
#include "game/opponents/enemies/enemy_weapons.hpp"
#include "game/opponents/formations/motion_trail_11.hpp"
#include "game/opponents/formations/motion_trails_10_13.hpp"
#include "game/opponents/formations/motion_trails_1_5.hpp"
#include "game/opponents/formations/motion_trails_6_9.hpp"

namespace Game {

namespace {

using engine::Vector3;

// The same array names the row templates in Register and fills laserTypes of formation 6, so the
// two cannot drift apart. Each new entry also needs a builder of its own.
constexpr const char* kLaserRows[] = {"MotionTrail/MotionTrail_6_Line1", "MotionTrail/MotionTrail_6_Line2",
                                      "MotionTrail/MotionTrail_6_Line3"};
constexpr const char* kShell = "MotionTrail/MotionTrail_6_Shell";
constexpr const char* kTrail = "MotionTrail/MotionTrail_13_Trail";

// The first builder for a path wins, so a template registered earlier under the same path stays in
// force.
template <class T>
void RegisterOnce(const std::string& path, T builder) {
  if (!engine::Templates::Contains(path)) engine::Templates::Register(path, std::move(builder));
}

engine::SpriteRenderer* AddPicture(engine::GameObject& go, const std::string& path, int order) {
  auto* renderer = go.AddComponent<engine::SpriteRenderer>();
  renderer->SetSprite(engine::Sprites::Load(path));
  renderer->SetSortingOrder(order);
  return renderer;
}

engine::GameObject* Child(engine::GameObject& root, const std::string& name, Vector3 local) {
  engine::GameObject* go = engine::GameObject::Create(name, root.transform());
  go->transform()->SetLocalPosition(local);
  return go;
}

// A horizontal laser piece of a row from x = `from` to `to` (local to the row).
EnemyBaseBullet* AddLaserPiece(engine::GameObject& row, float from, float to) {
  engine::GameObject* piece = Child(row, "Laser", {(from + to) * 0.5f, 0.0f, 0.0f});
  piece->SetTag("EnemyBullet");
  piece->SetLayer(layers::kEnemyBullet);
  // The quarter turn lays the local y axis along the row, so length goes into the y scale and
  // thickness into the x scale. A piece from -3.2 to -1.95 is centred at -2.575 and scaled by 1.25
  // / 0.32 = 3.90625, and the box of height 0.32 then covers the whole 1.25. Box height and
  // divisor have to change together.
  piece->transform()->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, 90.0f));
  piece->transform()->SetLocalScale({2.0f, (to - from) / 0.32f, 1.0f});
  AddPicture(*piece, "Bullet/enemy_laser_beam", 24);
  auto* box = piece->AddComponent<engine::BoxCollider2D>();
  box->SetSize({0.15f, 0.32f});
  box->SetIsTrigger(true);
  auto* bullet = piece->AddComponent<EnemyBaseBullet>();
  bullet->DontDestroy = true;
  piece->AddComponent<RadarMark>(RadarKind::Threat);
  return bullet;
}

// A laser row: enemy points at `points` (x, local) and laser pieces over `pieces` (from, to).
void BuildLaserRow(engine::GameObject& root, std::initializer_list<float> points,
                   std::initializer_list<std::pair<float, float>> pieces) {
  // Points and pieces are independent lists: nothing here cuts a gap in the laser for an enemy, so
  // the caller has to leave it.
  auto* row = root.AddComponent<MotionTrail_6_laser>();
  int n = 0;
  for (float x : points)
    row->enemyPoint.emplace_back(Child(root, "EnemyPoint" + std::to_string(n++), {x, 0.0f, 0.0f})->transform());
  for (const auto& [from, to] : pieces) row->laser.emplace_back(AddLaserPiece(root, from, to));
}

void BuildStoneRain(engine::GameObject& root) {
  auto* rain = root.AddComponent<MotionTrail_9>();
  engine::GameObject* warning = Child(root, "LarserWaring", {0.0f, 3.4f, 0.0f});
  warning->transform()->SetLocalScale({8.0f, 1.2f, 1.0f});
  AddPicture(*warning, "Effect/stone_rain_warning_fx", 40)->SetColor({1.0f, 0.25f, 0.2f, 0.55f});
  // Built switched off, so the warning does not show as soon as the formation is made; the
  // component gets a reference to it.
  warning->SetActive(false);
  rain->larserWaring = engine::Ref<engine::GameObject>(warning);
  engine::GameObject* centre = Child(root, "TargetCenter", {0.0f, 0.0f, 0.0f});
  rain->targetCenter = engine::Ref<MotionTrail_9_Center>(centre->AddComponent<MotionTrail_9_Center>());
  rain->explosionPrefab = "Explosion/Explosion_Enemy";
}

// One side formation as data: `number` ends its template path, and the number of point pairs sets
// how many enemies it makes.
struct SideLayout {
  int number;
  float moveTimes;
  float shootRate;
  std::vector<std::pair<Vector3, Vector3>> points;  // start, end (world)
};

// Returns a reference to one static table because the builders stored by Register keep references
// to its elements and use them after Register has returned; a table returned by value would leave
// them dangling.
const std::vector<SideLayout>& SideLayouts() {
  static const std::vector<SideLayout> layouts{
      {1, 2.0f, 5.0f, {{{-3.5f, 6.0f, 0}, {-1.6f, 3.6f, 0}}, {{3.5f, 6.0f, 0}, {1.6f, 3.6f, 0}}}},
      {2, 1.5f, 5.0f, {{{-4.0f, 3.0f, 0}, {-2.0f, 2.8f, 0}}, {{4.0f, 3.0f, 0}, {2.0f, 2.8f, 0}}}},
      {3,
       2.5f,
       6.0f,
       {{{-1.8f, 6.5f, 0}, {-1.8f, 3.2f, 0}}, {{0.0f, 7.0f, 0}, {0.0f, 4.2f, 0}}, {{1.8f, 6.5f, 0}, {1.8f, 3.2f, 0}}}},
      {4, 2.0f, 4.0f, {{{-0.8f, 7.0f, 0}, {-0.8f, 4.0f, 0}}, {{0.8f, 7.0f, 0}, {0.8f, 4.0f, 0}}}},
  };
  return layouts;
}

}  // namespace

// With four side layouts this gives 13 + 2 + 4 = 19 paths. Laser rows, shell and trail are left
// out, as they are parts that a formation makes and not formations to start.
std::vector<std::string> FormationTemplates::FormationPaths() {
  std::vector<std::string> paths;
  for (int n = 1; n <= 13; ++n) paths.push_back("MotionTrail/MotionTrail_" + std::to_string(n));
  paths.push_back("MotionTrail/MotionTrail_1000");
  paths.push_back("MotionTrail/MotionTrail_2000");
  for (const SideLayout& side : SideLayouts()) paths.push_back("MotionTrail_Other/ETEnemy_" + std::to_string(side.number));
  return paths;
}

void FormationTemplates::Register() {
  RegisterOnce("MotionTrail/MotionTrail_1", [](engine::GameObject& root) { root.AddComponent<MotionTrail_1>(); });
  RegisterOnce("MotionTrail/MotionTrail_2", [](engine::GameObject& root) {
    auto* cross = root.AddComponent<MotionTrail_2>();
    // Pivot, glow and gun all sit at (0, 1), the middle of the cross that MotionTrail_2 spawns, so
    // the arms turn about the point that fires.
    engine::GameObject* pivot = Child(root, "EnemyParent", {0.0f, 1.0f, 0.0f});
    cross->enemyParent = engine::Ref<engine::Transform>(pivot->transform());
    engine::GameObject* centre = Child(root, "BulletCenter", {0.0f, 1.0f, 0.0f});
    centre->transform()->SetLocalScale({1.4f, 1.4f, 1.0f});
    AddPicture(*centre, "Effect/bullet_center_glow", 14);
    centre->SetActive(false);
    cross->bulletCenter = engine::Ref<engine::GameObject>(centre);
    // The gun comes from a template itself; when that yields nothing, enemyWeapons stays empty and
    // the cross spawns and turns without it.
    if (engine::GameObject* gun = engine::Instantiate("Enemies/EnemyWeapon", root.transform())) {
      gun->transform()->SetLocalPosition({0.0f, 1.0f, 0.0f});
      cross->enemyWeapons = engine::Ref<EnemyWeapons>(gun->GetComponent<EnemyWeapons>());
    }
  });
  RegisterOnce("MotionTrail/MotionTrail_3", [](engine::GameObject& root) { root.AddComponent<MotionTrail_3>(); });
  RegisterOnce("MotionTrail/MotionTrail_4", [](engine::GameObject& root) { root.AddComponent<MotionTrail_4>(); });
  RegisterOnce("MotionTrail/MotionTrail_5", [](engine::GameObject& root) { root.AddComponent<MotionTrail_5>(); });
  RegisterOnce("MotionTrail/MotionTrail_6", [](engine::GameObject& root) {
    auto* lasers = root.AddComponent<MotionTrail_6>();
    for (const char* row : kLaserRows) lasers->laserTypes.emplace_back(row);
    lasers->shellObj = kShell;
  });
  // One enemy at the left with its laser to the middle, the same mirrored, and two enemies
  // with the laser between them; each leaves a way past at a side.
  RegisterOnce(kLaserRows[0], [](engine::GameObject& root) {
    // The enemy at -1.6 sits in a gap from -1.95 to -1.25, 0.35 to either side, and the laser ends
    // at 0.7, which leaves the right side open.
    BuildLaserRow(root, {-1.6f}, {{-3.2f, -1.95f}, {-1.25f, 0.7f}});
  });
  RegisterOnce(kLaserRows[1], [](engine::GameObject& root) {
    BuildLaserRow(root, {1.6f}, {{-0.7f, 1.25f}, {1.95f, 3.2f}});
  });
  RegisterOnce(kLaserRows[2], [](engine::GameObject& root) {
    BuildLaserRow(root, {-1.5f, 1.5f}, {{-1.15f, 1.15f}});
  });
  RegisterOnce(kShell, [](engine::GameObject& root) {
    root.transform()->SetLocalScale({1.3f, 1.3f, 1.0f});
    AddPicture(root, "Effect/shell_glow", 17)->SetColor({0.4f, 0.8f, 1.0f, 0.7f});
  });
  RegisterOnce("MotionTrail/MotionTrail_7", [](engine::GameObject& root) { root.AddComponent<MotionTrail_7>(); });
  RegisterOnce("MotionTrail/MotionTrail_8", [](engine::GameObject& root) { root.AddComponent<MotionTrail_8>(); });
  RegisterOnce("MotionTrail/MotionTrail_9", BuildStoneRain);
  RegisterOnce("MotionTrail/MotionTrail_1000", BuildStoneRain);
  RegisterOnce("MotionTrail/MotionTrail_10", [](engine::GameObject& root) { root.AddComponent<MotionTrail_10>(); });
  RegisterOnce("MotionTrail/MotionTrail_2000", [](engine::GameObject& root) { root.AddComponent<MotionTrail_10>(); });
  RegisterOnce("MotionTrail/MotionTrail_11", [](engine::GameObject& root) { root.AddComponent<MotionTrail_11>(); });
  RegisterOnce("MotionTrail/MotionTrail_12", [](engine::GameObject& root) {
    // MotionTrail_12 spawns both flyers at the root's position, so this is where they enter, above
    // the first path points at y = 6.
    root.transform()->SetPosition({0.0f, 7.5f, 0.0f});
    root.AddComponent<MotionTrail_12>();
  });
  RegisterOnce("MotionTrail/MotionTrail_13", [](engine::GameObject& root) {
    // Each trail object is made at this position and adds it to its track offsets: the first
    // offset (1.3, -3) becomes (-2.2, 3.5) and the last (4, -15.5) becomes (0.5, -9). Moving the
    // root shifts the whole track.
    root.transform()->SetPosition({-3.5f, 6.5f, 0.0f});
    root.AddComponent<MotionTrail_13>()->trailParent = kTrail;
  });
  // A swoop in from the upper left, a loop round the upper middle and a dive off the bottom.
  RegisterOnce(kTrail, [](engine::GameObject& root) {
    auto* track = root.AddComponent<TrailTrack>();
    track->points = {{1.3f, -3.0f, 0}, {3.0f, -5.0f, 0}, {5.0f, -4.7f, 0}, {5.8f, -3.0f, 0}, {4.7f, -1.9f, 0},
                     {3.3f, -3.3f, 0}, {2.9f, -6.5f, 0}, {3.3f, -10.5f, 0}, {4.0f, -15.5f, 0}};
    track->duration = 7.0f;
    auto* trail = root.AddComponent<engine::TrailRenderer>();
    trail->SetTime(0.5f);
    trail->SetWidth(0.35f, 0.0f);
    trail->SetColors({0.5f, 0.9f, 1.0f, 0.6f}, {0.5f, 0.9f, 1.0f, 0.0f});
    trail->SetSortingOrder(12);
  });
  for (const SideLayout& side : SideLayouts()) {
    RegisterOnce("MotionTrail_Other/ETEnemy_" + std::to_string(side.number), [&side](engine::GameObject& root) {
      auto* formation = root.AddComponent<ETEnemyGenerate>();
      formation->moveTimes = side.moveTimes;
      formation->ShootRate = side.shootRate;
      // Taken from the table, so the count matches the start and end points made below.
      formation->spawnEnemyCount = static_cast<int>(side.points.size());
      int n = 0;
      // Child sets local positions, so the table's world points hold only while the root stands at
      // the origin, unturned and unscaled.
      for (const auto& [start, end] : side.points) {
        formation->startPos.emplace_back(Child(root, "StartPos" + std::to_string(n), start)->transform());
        formation->endPos.emplace_back(Child(root, "EndPos" + std::to_string(n), end)->transform());
        ++n;
      }
    });
  }
}

}  // namespace Game
