#include "game/battle/autopilot.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <typeinfo>

#include "engine/camera/camera.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/ui/event_system.hpp"
#include "game/battle/battle_radar.hpp"
#include "game/battle/game_manager.hpp"
#include "game/battle/play_scene.hpp"
#include "game/battle/player.hpp"
#include "game/battle/skills/skill_controller.hpp"
#include "game/data/services.hpp"
#include "game/opponents/boss/boss_bullets.hpp"
#include "game/opponents/boss/boss_weapons.hpp"
#include "game/opponents/enemies/enemy_bullets.hpp"
#include "game/opponents/enemies/enemy_weapons.hpp"
#include "game/opponents/spawn/boss_spawn_controller.hpp"
#include "game/opponents/spawn/enemy_spawn.hpp"
#include "ui/screens/guide/guide_service.hpp"

namespace Game {

namespace {

// The crowd looks at where the hazards will be at these times, and how near they come to a spot.
constexpr float kCrowdTimes[3] = {0.3f, 0.8f, 1.4f};
constexpr float kCrowdRange = 1.5f;

// Whether a bullet's circle stays clear of both boxes over the look-ahead and the crowd's times,
// whatever its exact outline (which takes a while to work out). On an object at the root of the
// scene turned about z only, the circle's centre lies within |scale.x × offset.x| +
// |scale.y × offset.y| of the object's position on each axis and its radius is the collider's
// times the larger scale; the bound is widened well past any rounding. False when unsure.
bool FarFrom(const engine::GameObject& go, const engine::Collider2D& shape, engine::Vector2 velocity,
             const AutoPilot::Box& course, const AutoPilot::Box& spots, float lookAhead) {
  if (typeid(shape) != typeid(engine::CircleCollider2D)) return false;
  const engine::Transform* at = go.transform();
  if (at->parent()) return false;
  const engine::Quaternion turn = at->localRotation();
  if (turn.x != 0.0f || turn.y != 0.0f) return false;
  const engine::Vector3 scale = at->localScale();
  const float sx = std::fabs(scale.x), sy = std::fabs(scale.y);
  if (!(sx >= 1e-3f && sy >= 1e-3f && sx <= 1e3f && sy <= 1e3f)) return false;
  const auto& circle = static_cast<const engine::CircleCollider2D&>(shape);
  const engine::Vector2 offset = circle.offset();
  const float reach = (sx * std::fabs(offset.x) + sy * std::fabs(offset.y) + circle.radius() * std::max(sx, sy)) * 1.01f + 1e-3f;
  if (!(reach < 100.0f)) return false;
  const engine::Vector3 p = at->localPosition();
  const float endX = p.x + velocity.x * lookAhead, endY = p.y + velocity.y * lookAhead;
  if (!(std::max(p.x, endX) + reach < course.loX || std::min(p.x, endX) - reach > course.hiX ||
        std::max(p.y, endY) + reach < course.loY || std::min(p.y, endY) - reach > course.hiY))
    return false;
  const float soonX = p.x + velocity.x * kCrowdTimes[0], soonY = p.y + velocity.y * kCrowdTimes[0];
  const float lateX = p.x + velocity.x * kCrowdTimes[2], lateY = p.y + velocity.y * kCrowdTimes[2];
  const float wide = reach + kCrowdRange + 0.02f;
  return std::max(soonX, lateX) + wide < spots.loX || std::min(soonX, lateX) - wide > spots.hiX ||
         std::max(soonY, lateY) + wide < spots.loY || std::min(soonY, lateY) - wide > spots.hiY;
}

// The directions the pilot tries, worked out once.
constexpr int kDirections = 16;
const struct Compass {
  float cos[kDirections], sin[kDirections];
  Compass() {
    for (int d = 0; d < kDirections; ++d) {
      const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(d) / static_cast<float>(kDirections);
      cos[d] = std::cos(a);
      sin[d] = std::sin(a);
    }
  }
} kCompass;

// The look-ahead's step times and how much sooner counts at each, worked out once.
const struct LookSteps {
  float t[AutoPilot::kLookSteps + 1], soon[AutoPilot::kLookSteps + 1];
  LookSteps() {
    const float step = AutoPilot::kLookAhead / static_cast<float>(AutoPilot::kLookSteps);
    for (int k = 0; k <= AutoPilot::kLookSteps; ++k) {
      t[k] = step * static_cast<float>(k);
      soon[k] = 1.0f - 0.5f * t[k] / AutoPilot::kLookAhead;
    }
  }
} kSteps;

engine::Vector2 ToScreen(engine::Vector3 world) {
  if (!engine::Camera::main()) return {world.x, world.y};
  const engine::Vector3 screen = BattleWorldToScreen(world);
  return {screen.x, screen.y};
}

engine::Vector2 ScreenOf(const engine::GameObject* button) {
  const engine::Camera* camera = engine::Camera::main();
  const engine::Vector3 at = button->transform()->position();
  if (!camera) return {at.x, at.y};
  const engine::Vector3 screen = camera->WorldToScreenPoint(at);
  return {screen.x, screen.y};
}

// Whether a press at this screen point lands on the interface (the plane would not take it).
bool OverInterface(engine::Vector2 at) {
  const engine::ui::EventSystem* system = engine::ui::EventSystem::current();
  if (!system) return false;
  engine::ui::PointerEventData data(const_cast<engine::ui::EventSystem*>(system));
  data.position = at;
  std::vector<engine::ui::RaycastResult> hits;
  system->RaycastAll(data, hits);
  return !hits.empty();
}

// Where to put the finger down so that the plane takes it: where it keeps the plane in place
// (on it for a relative drag, under it when the plane flies above the finger), else above or
// beside that point, clear of the buttons at the board's edges.
engine::Vector2 PressPoint(const Player& player, engine::Vector3 plane) {
  const bool drag = player.moveMethod() == MoveMethod::FollowFinger;
  const engine::Vector3 own = drag ? plane : plane - engine::Vector3{0.0f, Player::kDownFingerLift, 0.0f};
  for (const engine::Vector3 offset : {engine::Vector3{}, engine::Vector3{0.0f, 1.5f, 0.0f}, engine::Vector3{0.0f, 3.0f, 0.0f},
                                       engine::Vector3{plane.x < 0.0f ? 1.5f : -1.5f, 1.5f, 0.0f}}) {
    const engine::Vector2 at = ToScreen(own + offset);
    if (!OverInterface(at)) return at;
  }
  return ToScreen(own + engine::Vector3{0.0f, 1.5f, 0.0f});
}

}  // namespace

void AutoPilot::Tap(engine::Vector2 at) {
  if (pressed_) script_.push_back({Step::Kind::Up, pointer_});
  script_.push_back({Step::Kind::Down, at});
  script_.push_back({Step::Kind::Up, at});
  pressed_ = false;
  ++taps_;
}

engine::Vector2 AutoPilot::Track(std::int64_t id, engine::Vector2 at, engine::Vector2 fallback) {
  seenNext_.push_back({id, at});
  const auto it = std::lower_bound(seen_.begin(), seen_.end(), id,
                                   [](const Seen& s, std::int64_t key) { return s.id < key; });
  const float dt = engine::Time::deltaTime();
  if (it == seen_.end() || it->id != id || !(dt > 0.0f)) return fallback;
  return {(at.x - it->at.x) / dt, (at.y - it->at.y) / dt};
}

void AutoPilot::GatherHazards(const Box& course, const Box& spots) {
  hazards_.clear();
  seenNext_.clear();
  // A threat whose motion cannot be read is taken as falling at a common bullet's speed.
  const engine::Vector2 falling{0.0f, -3.0f};
  const auto outline = [](const engine::GameObject* go, const engine::Collider2D* shape, engine::Vector2& centre,
                          engine::Vector2& half) {
    if (shape && shape->enabled()) {
      const engine::Bounds b = shape->bounds();
      centre = {b.center.x, b.center.y};
      half = {b.extents.x, b.extents.y};
      return;
    }
    const engine::Vector3 at = go->transform()->position();
    centre = {at.x, at.y};
    half = {0.15f, 0.15f};
  };
  const std::vector<RadarMark*>& marks = BattleRadar::Marks(RadarKind::Threat);
  for (std::size_t i = 0; i < marks.size(); ++i) {
    // The objects a few marks on are fetched ahead (their reading waits on memory).
    if (i + 4 < marks.size()) __builtin_prefetch(marks[i + 4]->gameObject());
    if (i + 2 < marks.size()) {
      const engine::GameObject* ahead = marks[i + 2]->gameObject();
      __builtin_prefetch(ahead->transform());
      ahead->FindComponent<engine::Component>([](const engine::Component* c) {
        __builtin_prefetch(c);
        return false;
      });
    }
    const RadarMark* mark = marks[i];
    const engine::GameObject* go = mark->gameObject();
    const engine::Collider2D* shape = go->GetComponent<engine::Collider2D>();
    bool moving = true;  // a bullet, whose velocity it tells
    engine::Vector2 velocity;
    if (const EnemyBaseBullet* bullet = go->GetComponent<EnemyBaseBullet>()) {
      // A piece that stays on contact (a beam) moves with its owner.
      const engine::Vector3 v = bullet->velocity();
      velocity = bullet->DontDestroy ? engine::Vector2{} : engine::Vector2{v.x, v.y};
    } else if (const BossBaseBullet* boss = go->GetComponent<BossBaseBullet>()) {
      const engine::Vector3 v = boss->velocity();
      velocity = {v.x, v.y};
    } else {
      moving = false;
    }
    if (moving && shape && shape->enabled() && FarFrom(*go, *shape, velocity, course, spots, kLookAhead)) continue;
    Hazard& h = hazards_.emplace_back();
    outline(go, shape, h.centre, h.half);
    h.weight = 1.0f;
    h.velocity = moving ? velocity : Track(go->GetInstanceID(), h.centre, falling);
  }
  // A laser's warning marks the column its beam will take: keep out of it.
  const auto warned = [this](const engine::GameObject* warning, float weight) {
    if (!warning || !warning->activeInHierarchy()) return;
    const engine::Vector3 at = warning->transform()->position();
    const float top = at.y + 6.0f;
    const float bottom = Player::kMinY - 1.0f;
    Hazard& h = hazards_.emplace_back();
    h.centre = {at.x, (top + bottom) * 0.5f};
    h.half = {0.3f, (top - bottom) * 0.5f};
    h.weight = weight;
  };
  if (const EnemySpawn* spawn = EnemySpawn::Ins()) {
    for (const auto& listed : spawn->allBoardEnemy) {
      const BaseEnemy* enemy = listed.Get();
      if (!enemy || !enemy->gameObject()->activeInHierarchy()) continue;
      Hazard& h = hazards_.emplace_back();
      outline(enemy->gameObject(), enemy->GetComponent<engine::Collider2D>(), h.centre, h.half);
      h.velocity = Track(enemy->gameObject()->GetInstanceID(), h.centre, {});
      h.weight = 2.0f;
      if (const EnemyWeapons* gun = enemy->GetComponentInChildren<EnemyWeapons>())
        if (const engine::GameObject* beam = gun->enemyLaser_1.Get(); !beam || !beam->activeInHierarchy())
          warned(gun->larserWaring.Get(), 0.8f);
    }
  }
  if (const BossSpawnController* bosses = BossSpawnController::Ins())
    if (const Boss* boss = bosses->boss.Get(); boss && boss->gameObject()->activeInHierarchy()) {
      Hazard& h = hazards_.emplace_back();
      outline(boss->gameObject(), boss->GetComponent<engine::Collider2D>(), h.centre, h.half);
      h.velocity = Track(boss->gameObject()->GetInstanceID(), h.centre, {});
      h.weight = 4.0f;  // its body destroys the plane
      if (const BossWeapons* gun = boss->GetComponentInChildren<BossWeapons>())
        if (const engine::GameObject* beam = gun->bossLaser_1.Get(); !beam || !beam->activeInHierarchy())
          warned(gun->larserWaring.Get(), 0.8f);
    }
  std::sort(seenNext_.begin(), seenNext_.end(), [](const Seen& a, const Seen& b) { return a.id < b.id; });
  seen_.swap(seenNext_);
  // What every goal asks of a hazard that does not depend on the goal. The crowd's box is a
  // little wider than its reach, so that a spot outside it is out of reach whatever the rounding.
  for (Hazard& h : hazards_) {
    const float endX = h.centre.x + h.velocity.x * kLookAhead, endY = h.centre.y + h.velocity.y * kLookAhead;
    h.sweptLoX = std::min(h.centre.x, endX) - h.half.x;
    h.sweptHiX = std::max(h.centre.x, endX) + h.half.x;
    h.sweptLoY = std::min(h.centre.y, endY) - h.half.y;
    h.sweptHiY = std::max(h.centre.y, endY) + h.half.y;
    h.speed = std::sqrt(h.velocity.x * h.velocity.x + h.velocity.y * h.velocity.y);
    h.crowdLoX = h.crowdLoY = std::numeric_limits<float>::max();
    h.crowdHiX = h.crowdHiY = std::numeric_limits<float>::lowest();
    for (int i = 0; i < 3; ++i) {
      const float t = kCrowdTimes[i];
      h.later[i] = {h.centre.x + h.velocity.x * t, h.centre.y + h.velocity.y * t};
      h.crowdLoX = std::min(h.crowdLoX, h.later[i].x - h.half.x - kCrowdRange - 0.01f);
      h.crowdHiX = std::max(h.crowdHiX, h.later[i].x + h.half.x + kCrowdRange + 0.01f);
      h.crowdLoY = std::min(h.crowdLoY, h.later[i].y - h.half.y - kCrowdRange - 0.01f);
      h.crowdHiY = std::max(h.crowdHiY, h.later[i].y + h.half.y + kCrowdRange + 0.01f);
    }
  }
  courseHazards_.clear();
  spotHazards_.clear();
  for (const Hazard& h : hazards_) {
    if (!(h.sweptHiX < course.loX || h.sweptLoX > course.hiX || h.sweptHiY < course.loY || h.sweptLoY > course.hiY))
      courseHazards_.push_back(h);
    if (!(spots.hiX < h.crowdLoX || spots.loX > h.crowdHiX || spots.hiY < h.crowdLoY || spots.loY > h.crowdHiY))
      spotHazards_.push_back(h);
  }
}

engine::Vector3 AutoPilot::Wanted(engine::Vector3 plane) const {
  engine::Vector3 goal{0.0f, kCruiseY, 0.0f};
  // Under the nearest enemy on the board.
  if (const EnemySpawn* spawn = EnemySpawn::Ins()) {
    float best = std::numeric_limits<float>::max();
    bool found = false;
    for (const auto& listed : spawn->allBoardEnemy) {
      const BaseEnemy* enemy = listed.Get();
      if (!enemy || enemy->cantBeDamage) continue;
      const engine::Vector3 at = enemy->transform()->position();
      if (at.y < plane.y + 0.5f) continue;  // below or beside the plane its guns miss it
      const float d = std::fabs(at.x - plane.x) + 0.25f * std::fabs(at.y - plane.y);
      if (d < best) {
        best = d;
        goal.x = std::clamp(at.x, Player::kMinX, Player::kMaxX);
        found = true;
      }
    }
    if (found) return goal;
  }
  // Towards the nearest pickup.
  float best = std::numeric_limits<float>::max();
  for (const RadarMark* mark : BattleRadar::Marks(RadarKind::Good)) {
    const engine::Vector3 at = mark->transform()->position();
    if (at.y < Player::kMinY || at.y > 5.0f) continue;
    const float d = std::fabs(at.x - plane.x) + std::fabs(at.y - plane.y);
    if (d < best) {
      best = d;
      goal.x = std::clamp(at.x, Player::kMinX, Player::kMaxX);
      goal.y = std::clamp(at.y, Player::kMinY, kCruiseY + 2.0f);
    }
  }
  return goal;
}

float AutoPilot::Danger(engine::Vector2 from, engine::Vector2 to, float speed, float radius, float enough) const {
  const float dx = to.x - from.x, dy = to.y - from.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  const float step = kLookAhead / static_cast<float>(kLookSteps);
  // The region the plane can be in on this course, widened by what still weighs.
  const float reach = radius + kMargin + kComfort;
  const float loX = std::min(from.x, to.x) - reach, hiX = std::max(from.x, to.x) + reach;
  const float loY = std::min(from.y, to.y) - reach, hiY = std::max(from.y, to.y) + reach;
  // The most the plane can close a gap in one look step (widened a little for rounding).
  const float planeStep = std::fabs(speed) * step * 1.01f;
  // What a step at `clear` costs before the sooner-counts-more factor; the same sums as below,
  // so that a bound from it holds for the sums.
  const auto costAt = [](float clear) {
    if (clear < kMargin) return 1.0f;
    if (clear < kMargin + kComfort) return 0.1f * (kMargin + kComfort - clear) / kComfort;
    return 0.0f;
  };
  constexpr float kRounding = 2e-4f;  // far more than the rounding of a step's clearance
  // Where the plane is at each step until it reaches its goal, and from which step it rests.
  float pathX[kLookSteps + 1], pathY[kLookSteps + 1];
  int restFrom = 0;
  if (length > 0.0f)
    for (; restFrom <= kLookSteps; ++restFrom) {
      const float along = std::min(1.0f, speed * kSteps.t[restFrom] / length);
      if (along == 1.0f) break;
      pathX[restFrom] = from.x + dx * along;
      pathY[restFrom] = from.y + dy * along;
    }
  const float restX = from.x + dx * (length > 0.0f ? 1.0f : 0.0f), restY = from.y + dy * (length > 0.0f ? 1.0f : 0.0f);
  float total = 0.0f;
  for (const Hazard& h : courseHazards_) {
    // Skip what stays clear of that region over the look-ahead.
    if (h.sweptHiX < loX || h.sweptLoX > hiX || h.sweptHiY < loY || h.sweptLoY > hiY) continue;
    // How much the gap can close in one look step: the plane covers at most speed × step of its
    // course (and no more than what is left of it), the hazard its own speed × step. While the
    // gap is wider than what weighs, the steps it cannot close in cost nothing and are passed over.
    const float hazardStep = h.hazardStep;
    float worst = 0.0f;
    // The clearance at the last step looked at with the plane already at its goal, if any.
    bool restSeen = false;
    float restClear = 0.0f;
    for (int k = 0; k <= kLookSteps; ++k) {
      const float t = kSteps.t[k];
      const bool rest = k >= restFrom;
      float clear = h.clearNow;
      if (k > 0) {
        const float px = rest ? restX : pathX[k], py = rest ? restY : pathY[k];
        const float cx = h.centre.x + h.velocity.x * t, cy = h.centre.y + h.velocity.y * t;
        const float gx = std::max(std::fabs(px - cx) - h.half.x, 0.0f);
        const float gy = std::max(std::fabs(py - cy) - h.half.y, 0.0f);
        clear = std::sqrt(gx * gx + gy * gy) - radius;
      }
      // With the plane at rest the clearance is a convex function of time (the distance from a
      // point to a box moving in a line): once it has grown between two steps it keeps growing,
      // so no later step costs more than this one at a sooner time.
      const bool rising = rest && restSeen && clear > restClear + kRounding;
      if (rest) {
        restSeen = true;
        restClear = clear;
      }
      // The plane's way still to go, widened for rounding.
      const float left = rest ? 0.0f : (length - speed * t) * 1.01f + 1e-4f;
      if (clear >= kMargin + kComfort) {
        if (rising) break;
        const float room = clear - (kMargin + kComfort);
        float skip = room * h.stepsPerGap;
        if (room > left) skip = std::max(skip, (room - left) * h.stepsPerGapAtRest);
        k += static_cast<int>(std::min(skip, static_cast<float>(kLookSteps)));
        continue;
      }
      float cost = costAt(clear);
      // Sooner counts more.
      cost *= kSteps.soon[k];
      worst = std::max(worst, cost);
      if (k == kLookSteps) break;
      // No later step can cost more than `bound` at the next step's time: the gap closes by no
      // more than the plane's way left and the hazard's steps, and not at all once rising.
      float bound;
      if (rising) {
        bound = costAt(clear - kRounding);
      } else {
        const float steps = static_cast<float>(kLookSteps - k);
        bound = costAt(clear - (steps * hazardStep + std::min(left, steps * planeStep)));
      }
      if (worst >= bound * kSteps.soon[k + 1]) break;
    }
    total += h.weight * worst;
    if (total > enough) break;
  }
  return total;
}

float AutoPilot::Crowd(engine::Vector2 at, float enough) const {
  // Where the hazards will be soon and a while later, and how close to `at`: a wall of bullets
  // coming down crowds the spots below it too, so the way out is to the side.
  constexpr float kRange = kCrowdRange;
  float total = 0.0f;
  for (const Hazard& h : spotHazards_) {
    if (at.x < h.crowdLoX || at.x > h.crowdHiX || at.y < h.crowdLoY || at.y > h.crowdHiY) continue;
    for (const engine::Vector2 later : h.later) {
      const float cx = later.x, cy = later.y;
      const float gx = std::max(std::fabs(at.x - cx) - h.half.x, 0.0f);
      const float gy = std::max(std::fabs(at.y - cy) - h.half.y, 0.0f);
      if (gx >= kRange || gy >= kRange) continue;
      const float d = std::sqrt(gx * gx + gy * gy);
      if (d >= kRange) continue;
      const float near = 1.0f - d / kRange;
      total += h.weight * near * near;
    }
    if (total > enough) break;
  }
  return total;
}

engine::Vector3 AutoPilot::ChooseGoal(engine::Vector3 plane) {
  const Player* player = Player::Ins();
  const float speed = player ? player->MoveSpeed : 10.0f;
  float radius = 0.25f;
  if (player)
    if (const engine::Collider2D* hit = player->GetComponent<engine::Collider2D>()) radius = hit->bounds().extents.x;
  const float lowY = Player::kMinY + 0.7f, highY = kCruiseY + 1.8f;
  const engine::Vector2 from{plane.x, plane.y};
  // Every goal lies in the board's box from lowY to highY, and every course between the plane
  // and that box.
  const float reach = radius + kMargin + kComfort;
  GatherHazards({std::min(from.x, Player::kMinX) - reach, std::max(from.x, Player::kMaxX) + reach,
                 std::min(from.y, lowY) - reach, std::max(from.y, highY) + reach},
                {Player::kMinX, Player::kMaxX, lowY, highY});
  // What every course asks of a hazard: every course starts where the plane is, so the first
  // look step's clearance is one for all (the sums Danger makes there, the plane's part of which
  // adds nothing to `from` but a zero's sign, which the distance drops).
  const float step = kLookAhead / static_cast<float>(kLookSteps);
  const float planeStep = std::fabs(speed) * step * 1.01f;
  for (Hazard& h : courseHazards_) {
    const float cx = h.centre.x + h.velocity.x * kSteps.t[0], cy = h.centre.y + h.velocity.y * kSteps.t[0];
    const float gx = std::max(std::fabs(from.x - cx) - h.half.x, 0.0f);
    const float gy = std::max(std::fabs(from.y - cy) - h.half.y, 0.0f);
    h.clearNow = std::sqrt(gx * gx + gy * gy) - radius;
    h.hazardStep = h.speed * step * 1.01f + 1e-4f;
    h.closing = planeStep + h.hazardStep;
    h.stepsPerGap = 0.999f / h.closing;
    h.stepsPerGapAtRest = 0.999f / h.hazardStep;
  }
  const engine::Vector3 wanted = Wanted(plane);
  const auto clampGoal = [&](engine::Vector2 g) {
    return engine::Vector2{std::clamp(g.x, Player::kMinX, Player::kMaxX), std::clamp(g.y, lowY, highY)};
  };
  float bestCost = std::numeric_limits<float>::max();
  int bestOrder = 0;
  engine::Vector2 best = from;
  // `order` is the goal's place in the list below: the least cost wins, the first listed among
  // equals, whatever order they are weighed in.
  const auto consider = [&](int order, engine::Vector2 g, float bonus = 0.0f) {
    g = clampGoal(g);
    // Dangers first; then open space (away from where the hazards gather, off the walls and the
    // bottom, which are traps), near the wanted spot, and not far from the last goal.
    const float wall = std::min(g.x - Player::kMinX, Player::kMaxX - g.x);
    const float wallCost = wall < 1.0f ? 8.0f * (1.0f - wall) : 0.0f;
    const float lowCost = g.y < kCruiseY - 0.6f ? 8.0f * (kCruiseY - 0.6f - g.y) : 0.0f;
    const float near = std::fabs(g.x - wanted.x) + std::fabs(g.y - wanted.y);
    const float held = 0.2f * (std::fabs(g.x - goal_.x) + std::fabs(g.y - goal_.y)) - bonus;
    // A goal whose cost cannot come under the best one's is not weighed to the end (with some
    // room for rounding: the sums below are the ones that decide).
    const float room = bestCost - (near + wallCost + lowCost + held) + 0.01f + 1e-4f * std::fabs(bestCost);
    if (room <= 0.0f) return;
    const float danger = Danger(from, g, speed, radius, room / 100.0f);
    if (100.0f * danger > room) return;
    const float crowd = Crowd(g, (room - 100.0f * danger) / 5.0f);
    if (100.0f * danger + 5.0f * crowd > room) return;
    float cost = 100.0f * danger + 5.0f * crowd + std::fabs(g.x - wanted.x) + std::fabs(g.y - wanted.y);
    if (wall < 1.0f) cost += 8.0f * (1.0f - wall);
    if (g.y < kCruiseY - 0.6f) cost += 8.0f * (kCruiseY - 0.6f - g.y);
    cost += 0.2f * (std::fabs(g.x - goal_.x) + std::fabs(g.y - goal_.y)) - bonus;
    if (cost < bestCost || (cost == bestCost && order < bestOrder)) {
      bestCost = cost;
      bestOrder = order;
      best = g;
      danger_ = danger;
    }
  };
  // Holding a course is worth something: a plane that turns back and forth between two goals
  // of nearly one cost stays where the danger comes. The goal held is most often the best
  // again: weighed first, it lets the others stop early.
  if (steering_) consider(2, {goal_.x, goal_.y}, kHold);
  consider(0, {wanted.x, wanted.y});
  consider(1, from);
  int order = 3;
  for (const float reach : {0.35f, 0.8f, 1.5f})
    for (int d = 0; d < kDirections; ++d)
      consider(order++, {from.x + reach * kCompass.cos[d], from.y + reach * kCompass.sin[d]});
  // And a few spots across the board, for a way out of a crowd.
  for (const float x : {-1.8f, -0.9f, 0.0f, 0.9f, 1.8f})
    for (const float y : {kCruiseY - 0.7f, kCruiseY, kCruiseY + 0.8f}) consider(order++, {x, y});
  steering_ = true;
  return {best.x, best.y, 0.0f};
}

void AutoPilot::Poll(std::vector<engine::InputEvent>& events) {
  ++frame_;
  // A tap in progress plays out first, one step a frame.
  if (!script_.empty()) {
    const Step step = script_.front();
    script_.pop_front();
    pointer_ = step.at;
    switch (step.kind) {
      case Step::Kind::Down: events.push_back(engine::InputEvent::Pointer(0, true, step.at)); break;
      case Step::Kind::Up: events.push_back(engine::InputEvent::Pointer(0, false, step.at)); break;
      case Step::Kind::Move: events.push_back(engine::InputEvent::PointerMove(step.at)); break;
    }
    return;
  }
  Player* player = Player::Ins();
  const GameManager* game = GameManager::Ins();
  if (!player || !game || !player->isActiveAndEnabled()) return;

  // A tutorial step holding the battle still: tap it away, as a player would.
  if (const UI::GuideService* guide = UI::Services::Guide();
      guide && guide->showing && engine::Time::timeScale() == 0.0f) {
    Tap(ToScreen(player->transform()->position()));
    return;
  }
  if (!player->isGameInit) return;
  const GameState state = game->gameState;
  if (state != GameState::Fly && state != GameState::Play && !pressed_) return;

  const engine::Vector3 plane = player->transform()->position();
  if (!pressed_) {
    pointer_ = PressPoint(*player, plane);
    events.push_back(engine::InputEvent::Pointer(0, true, pointer_));
    pressed_ = true;
    return;
  }
  // A press the plane did not take (it began over the interface): lift and press again.
  if (state == GameState::Play && !player->isPress) {
    events.push_back(engine::InputEvent::Pointer(0, false, pointer_));
    pressed_ = false;
    return;
  }

  // The skill button, now and then, when the board is crowded and a charge is ready (without
  // one the button offers the purchase, which holds the battle still).
  if (state == GameState::Play && danger_ == 0.0f && frame_ - lastSkillTap_ >= kSkillPeriodFrames)
    if (const SkillController* skills = SkillController::Ins(); skills && skills->skillCount() > 0 && !skills->inCold())
      if (const engine::GameObject* button = skills->skillBtn.Get(); button && button->activeInHierarchy())
        if (const EnemySpawn* spawn = EnemySpawn::Ins(); spawn && spawn->BoardCount() >= kSkillCrowd) {
          lastSkillTap_ = frame_;
          Tap(ScreenOf(button));
          return;
        }

  goal_ = ChooseGoal(plane);
  // Where the finger must be for the plane to head for the goal.
  engine::Vector3 finger = goal_;
  if (player->moveMethod() == MoveMethod::FollowFinger) {
    finger = goal_ + player->dir;
  } else {
    finger.y -= Player::kDownFingerLift;
  }
  pointer_ = ToScreen(finger);
  events.push_back(engine::InputEvent::PointerMove(pointer_));
}

}  // namespace Game
