// One physics step of a busy battle: 9,000 enemy bullets against the plane and its shield,
// plus 500 player bullets against 100 enemies, on layers that only meet where the game needs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "bench/support/allocation_counter.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics_2d.hpp"

namespace engine {
namespace {

constexpr int kPlayer = 8, kEnemyBullet = 9, kPlayerBullet = 10, kEnemy = 11;

class Hits : public Behaviour {
 public:
  void OnTriggerEnter2D(Collider2D&) override { ++count; }
  int count = 0;
};

struct Battle {
  Engine engine;
  std::vector<Transform*> moving;
  Hits* planeHits = nullptr;

  // dense: bullets everywhere, about 2,000 of them lasting contacts with the shield and the
  // enemies. Otherwise as in play: a bullet that touches its target ends at once, so only the
  // few that arrive in a step touch (one in 200 of those placed over the shield and one in 50
  // of those placed over an enemy: a few dozen contacts).
  explicit Battle(bool dense) {
    Log::SetConsoleEnabled(false);
    Physics2D::ResetSettings();
    for (int a = 0; a < 32; ++a)
      for (int b = 0; b < 32; ++b) Physics2D::IgnoreLayerCollision(a, b, true);
    Physics2D::IgnoreLayerCollision(kPlayer, kEnemyBullet, false);
    Physics2D::IgnoreLayerCollision(kPlayer, kEnemy, false);
    Physics2D::IgnoreLayerCollision(kPlayerBullet, kEnemy, false);

    GameObject* plane = GameObject::Create("plane");
    plane->SetLayer(kPlayer);
    plane->transform()->SetPosition({0, -3, 0});
    plane->AddComponent<BoxCollider2D>()->SetSize({0.9f, 1.1f});
    planeHits = plane->AddComponent<Hits>();
    GameObject* shield = GameObject::Create("shield");
    shield->SetLayer(kPlayer);
    shield->transform()->SetParent(plane->transform(), false);
    auto* ring = shield->AddComponent<CircleCollider2D>();
    ring->SetRadius(1.3f);
    ring->SetIsTrigger(true);

    std::mt19937 rng(42);
    std::uniform_real_distribution<float> x(-2.8f, 2.8f), y(-5.0f, 6.0f), top(0.0f, 5.0f);
    auto bullet = [&](const char* name, int layer, float radius, float px, float py) {
      GameObject* go = GameObject::Create(name);
      go->SetLayer(layer);
      go->transform()->SetPosition({px, py, 0});
      go->transform()->SetEulerAngles({0, 0, 180});
      auto* c = go->AddComponent<CircleCollider2D>();
      c->SetRadius(radius);
      c->SetIsTrigger(true);
      moving.push_back(go->transform());
    };
    int placed = 0;
    for (int i = 0; placed < 9000; ++i) {
      float px = x(rng), py = y(rng);
      Vector2 fromPlane = Vector2(px, py) - Vector2(0, -3);
      if (!dense && fromPlane.Magnitude() < 1.5f && i % 200 != 0) continue;
      bullet("enemy bullet", kEnemyBullet, 0.08f, px, py);
      ++placed;
    }
    std::vector<Vector2> enemyAt;
    for (int i = 0; i < 100; ++i) {
      Vector2 at{x(rng), top(rng)};
      enemyAt.push_back(at);
      GameObject* go = GameObject::Create("enemy");
      go->SetLayer(kEnemy);
      go->SetTag("Enemy");
      go->transform()->SetPosition(at);
      auto* box = go->AddComponent<BoxCollider2D>();
      box->SetSize({0.8f, 0.8f});
      box->SetIsTrigger(true);
      go->AddComponent<Hits>();
      moving.push_back(go->transform());
    }
    auto onEnemy = [&](Vector2 p) {
      for (Vector2 e : enemyAt)
        if (std::fabs(p.x - e.x) < 0.5f && std::fabs(p.y - e.y) < 0.5f) return true;
      return false;
    };
    placed = 0;
    for (int i = 0; placed < 500; ++i) {
      float px = x(rng), py = y(rng);
      if (!dense && onEnemy({px, py}) && i % 50 != 0) continue;
      bullet("player bullet", kPlayerBullet, 0.1f, px, py);
      ++placed;
    }
    Physics2D::Simulate(0.02f);  // the first step enters every contact
  }
  ~Battle() { Physics2D::ResetSettings(); }

  void MoveAll(float step) {
    for (Transform* t : moving) t->Translate(0, step, 0);
  }
};

// The step alone: bodies, world shapes, pairs, callbacks (transforms unchanged since the
// last step, so their matrices come from the cache).
void BM_FixedStep(benchmark::State& state) {
  Battle battle(state.range(0) != 0);
  for (auto _ : state) Physics2D::Simulate(0.02f);
  state.counters["colliders"] = static_cast<double>(Physics2D::colliderCount());
  state.counters["contacts"] = static_cast<double>(Physics2D::contactCount());
}
BENCHMARK(BM_FixedStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// As in a real frame: every bullet and enemy moved since the last step (the moves included).
void BM_MoveAndFixedStep(benchmark::State& state) {
  Battle battle(state.range(0) != 0);
  float step = 0.001f;
  for (auto _ : state) {
    battle.MoveAll(step);
    step = -step;  // back and forth, so the scene stays as it is
    Physics2D::Simulate(0.02f);
  }
  state.counters["contacts"] = static_cast<double>(Physics2D::contactCount());
}
BENCHMARK(BM_MoveAndFixedStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The moves alone, to read the step's share of the line above.
void BM_MoveOnly(benchmark::State& state) {
  Battle battle(false);
  float step = 0.001f;
  for (auto _ : state) {
    battle.MoveAll(step);
    step = -step;
  }
}
BENCHMARK(BM_MoveOnly)->Unit(benchmark::kMicrosecond);

// Boxes and circles that all move: 2,000 turned boxes (lasers, walls) and 2,000 circles on
// layers that meet each other, spread so that a few hundred touch, every one moved before each
// step.
void BM_MovedBoxes(benchmark::State& state) {
  Engine engine;
  Log::SetConsoleEnabled(false);
  Physics2D::ResetSettings();
  for (int a = 0; a < 32; ++a)
    for (int b = 0; b < 32; ++b) Physics2D::IgnoreLayerCollision(a, b, true);
  Physics2D::IgnoreLayerCollision(kEnemyBullet, kEnemy, false);
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> x(-14.0f, 14.0f), y(-25.0f, 30.0f), turn(0.0f, 360.0f);
  std::vector<Transform*> moving;
  for (int i = 0; i < 4000; ++i) {
    GameObject* go = GameObject::Create(i % 2 ? "laser" : "bullet");
    go->SetLayer(i % 2 ? kEnemy : kEnemyBullet);
    go->transform()->SetPosition({x(rng), y(rng), 0});
    go->transform()->SetEulerAngles({0, 0, turn(rng)});
    if (i % 2) {
      auto* box = go->AddComponent<BoxCollider2D>();
      box->SetSize({0.05f, 0.4f});
      box->SetIsTrigger(true);
    } else {
      auto* c = go->AddComponent<CircleCollider2D>();
      c->SetRadius(0.08f);
      c->SetIsTrigger(true);
    }
    moving.push_back(go->transform());
  }
  Physics2D::Simulate(0.02f);
  float step = 0.001f;
  for (auto _ : state) {
    for (Transform* t : moving) t->Translate(0, step, 0);
    step = -step;
    Physics2D::Simulate(0.02f);
  }
  state.counters["contacts"] = static_cast<double>(Physics2D::contactCount());
  Physics2D::ResetSettings();
}
BENCHMARK(BM_MovedBoxes)->Unit(benchmark::kMicrosecond);

// Contact churn: 100 bullets cross in and out of a target every other step, so each step
// begins or ends 100 contacts; allocations per step.
void BM_ContactChurn(benchmark::State& state) {
  Engine engine;
  Log::SetConsoleEnabled(false);
  Physics2D::ResetSettings();
  GameObject* target = GameObject::Create("target");
  target->AddComponent<BoxCollider2D>()->SetSize({1, 1});
  target->AddComponent<Hits>();
  std::vector<Transform*> bullets;
  for (int i = 0; i < 100; ++i) {
    GameObject* go = GameObject::Create("bullet");
    go->transform()->SetPosition({-0.4f + 0.008f * static_cast<float>(i), 0.45f, 0});
    auto* c = go->AddComponent<CircleCollider2D>();
    c->SetRadius(0.02f);
    c->SetIsTrigger(true);
    bullets.push_back(go->transform());
  }
  float step = 0.2f;
  auto round = [&] {
    for (Transform* t : bullets) t->Translate(Vector3{0, step, 0}, Space::World);
    step = -step;
    Physics2D::Simulate(0.02f);
  };
  for (int i = 0; i < 4; ++i) round();
  const std::uint64_t before = benchsupport::Allocations();
  for (auto _ : state) round();
  state.counters["allocs/step"] = benchmark::Counter(
      static_cast<double>(benchsupport::Allocations() - before) / static_cast<double>(state.iterations()));
  Physics2D::ResetSettings();
}
BENCHMARK(BM_ContactChurn)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
