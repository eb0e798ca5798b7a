// One frame of a battle-shaped scene built from engine parts only: 9,000 enemy bullets moved by
// one updater with lifetime stamps, 500 player bullets, 100 enemies with colliders, pooled hit
// sparks, and each frame routine starts, timed invocations and tweens, then physics and
// visibility. Reports time and allocations per frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/support/allocation_counter.hpp"
#include "engine/camera/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics_2d.hpp"
#include "engine/platform/device.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/tween/tween.hpp"

namespace engine {
namespace {

constexpr int kPlayer = 8, kEnemyBullet = 9, kPlayerBullet = 10, kEnemy = 11;
constexpr float kTop = 6.0f, kBottom = -6.0f;

struct Bullet {
  Transform* transform;
  float speed;
  double endsAt;  // lifetime stamp
};

// Moves every bullet of one kind; a bullet past its lifetime or out of the field comes back
// at the top (the pool hands it out again).
class BulletUpdater : public Behaviour {
 public:
  std::vector<Bullet> bullets;
  std::uint32_t seed = 1;
  void Update() override {
    const float dt = Time::deltaTime();
    const double now = Time::time();
    for (Bullet& b : bullets) {
      b.transform->Translate(0, b.speed * dt, 0);
      const Vector3 p = b.transform->localPosition();
      if (now >= b.endsAt || p.y < kBottom || p.y > kTop) {
        seed = seed * 1664525u + 1013904223u;
        const float x = static_cast<float>(seed % 5600) / 1000.0f - 2.8f;
        b.transform->SetLocalPosition({x, b.speed < 0 ? kTop : kBottom, 0});
        b.endsAt = now + 4.0;
      }
    }
  }
};

// A bullet that hits ends: it comes back below the field (the pool hands it out again).
class Hits : public Behaviour {
 public:
  int count = 0;
  void OnTriggerEnter2D(Collider2D& other) override {
    ++count;
    const Vector3 p = other.transform()->localPosition();
    other.transform()->SetLocalPosition({p.x, p.y > 0 ? kBottom : kTop, 0});
  }
};

// A hit spark from a pool: shown, then put back by a timed invocation.
class Spark : public Behaviour {
 public:
  void Show() {
    gameObject()->SetActive(true);
    Invoke("Hide", 0.1, [this] { gameObject()->SetActive(false); });
  }
};

// Starts volleys (routines), schedules bullet expiries (invocations) and turns (tweens).
class Director : public Behaviour {
 public:
  std::vector<Spark*> sparks;
  std::size_t nextSpark = 0;
  float turn = 0;
  int volleys = 0;
  Routine Volley() {
    co_await Wait::Frames(2);
    co_await Wait::Seconds(0.03);
    ++volleys;
  }
  void Update() override {
    for (int i = 0; i < 5; ++i) StartRoutine("Volley", Volley());
    for (int i = 0; i < 20; ++i) Invoke("Expire", 0.05, [this] { ++volleys; });
    for (int i = 0; i < 10; ++i)
      Tweens::To<float>([this] { return turn; }, [this](const float& v) { turn = v; }, turn + 1.0f, 0.1f);
    for (int i = 0; i < 5; ++i) {
      Spark* s = sparks[nextSpark];
      nextSpark = (nextSpark + 1) % sparks.size();
      if (!s->gameObject()->activeSelf()) s->Show();
    }
  }
};

struct BattleScene {
  BattleScene() {
    Log::SetConsoleEnabled(false);
    Device::SetScreenSize(720, 1280);
    Physics2D::ResetSettings();
    for (int a = 0; a < 32; ++a)
      for (int b = 0; b < 32; ++b) Physics2D::IgnoreLayerCollision(a, b, true);
    Physics2D::IgnoreLayerCollision(kPlayer, kEnemyBullet, false);
    Physics2D::IgnoreLayerCollision(kPlayerBullet, kEnemy, false);

    GameObject* cam = GameObject::Create("camera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->SetOrthographicSize(6.4f);
    auto enemyBullet = Sprites::Load("Bullet/player_bullet");
    auto enemySprite = Sprites::Load("Enemy/enemy_1");

    GameObject* plane = GameObject::Create("plane");
    plane->SetLayer(kPlayer);
    plane->transform()->SetPosition({0, -4, 0});
    plane->AddComponent<BoxCollider2D>()->SetSize({0.9f, 1.1f});
    plane->AddComponent<Hits>();

    std::uint32_t seed = 7;
    auto next = [&seed](float lo, float hi) {
      seed = seed * 1664525u + 1013904223u;
      return lo + (hi - lo) * static_cast<float>(seed % 10000) / 10000.0f;
    };
    auto* enemies = GameObject::Create("enemy bullets")->AddComponent<BulletUpdater>();
    auto* players = GameObject::Create("player bullets")->AddComponent<BulletUpdater>();
    auto bullet = [&](BulletUpdater* owner, int layer, float radius, float speed) {
      GameObject* go = GameObject::Create("bullet");
      go->SetLayer(layer);
      go->transform()->SetPosition({next(-2.8f, 2.8f), next(kBottom, kTop), 0});
      auto* c = go->AddComponent<CircleCollider2D>();
      c->SetRadius(radius);
      c->SetIsTrigger(true);
      go->AddComponent<SpriteRenderer>()->SetSprite(enemyBullet);
      owner->bullets.push_back({go->transform(), speed, next(0.5f, 4.0f)});
    };
    for (int i = 0; i < 9000; ++i) bullet(enemies, kEnemyBullet, 0.08f, -next(1.0f, 3.0f));
    for (int i = 0; i < 500; ++i) bullet(players, kPlayerBullet, 0.1f, 12.0f);
    for (int i = 0; i < 100; ++i) {
      GameObject* go = GameObject::Create("enemy");
      go->SetLayer(kEnemy);
      go->transform()->SetPosition({next(-2.8f, 2.8f), next(0.0f, 5.0f), 0});
      auto* box = go->AddComponent<BoxCollider2D>();
      box->SetSize({0.8f, 0.8f});
      box->SetIsTrigger(true);
      go->AddComponent<Hits>();
      go->AddComponent<SpriteRenderer>()->SetSprite(enemySprite);
    }
    auto* director = GameObject::Create("director")->AddComponent<Director>();
    for (int i = 0; i < 64; ++i) {
      GameObject* go = GameObject::Create("spark");
      go->AddComponent<SpriteRenderer>()->SetSprite(enemyBullet);
      director->sparks.push_back(go->AddComponent<Spark>());
      go->SetActive(false);
    }
  }
  ~BattleScene() {
    Physics2D::ResetSettings();
    Log::SetConsoleEnabled(true);
  }
  Engine engine;
};

void BM_BattleFrame(benchmark::State& state) {
  BattleScene scene;
  // Ten seconds: every bullet has cycled, so every pool, list and lazily made handle is warm.
  scene.engine.RunFrames(600);
  const std::uint64_t before = benchsupport::Allocations();
  for (auto _ : state) scene.engine.Frame();
  state.counters["allocs/frame"] = benchmark::Counter(
      static_cast<double>(benchsupport::Allocations() - before) / static_cast<double>(state.iterations()));
  state.counters["contacts"] = static_cast<double>(Physics2D::contactCount());
  state.counters["routines"] = static_cast<double>(scene.engine.routineCount());
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
