// World renderers build their draw items and states without drawing.
#include <gtest/gtest.h>

#include "engine/camera/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/device.hpp"
#include "engine/render/light.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace engine {
namespace {

// Each test gets a new engine, a camera ten units behind the origin and an empty frame. The engine
// member is built before SetUp runs, so there is an engine by the time the camera object is
// created. Being declared first, it is also destroyed last.
class RenderersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* go = GameObject::Create("camera");
    go->transform()->SetPosition({0, 0, -10});
    camera_ = go->AddComponent<Camera>();
  }
  // Builds a whole new frame and gathers the items whose source matches, over every view. The
  // pointers lead into frame_, so a second call leaves the earlier result dangling; a test that
  // changes a renderer must take the list again, as the sprite test does after the flip.
  std::vector<const DrawItem*> ItemsFrom(std::string_view source) {
    frame_ = RenderRegistry::BuildFrame(Device::ScreenWidth(), Device::ScreenHeight());
    std::vector<const DrawItem*> out;
    for (const auto& view : frame_.views)
      for (const auto& item : view.list.items())
        if (item.source == source) out.push_back(&item);
    return out;
  }

  Engine engine_;
  Camera* camera_ = nullptr;
  // Kept as a member, not a local of ItemsFrom, because the returned pointers refer to the items
  // stored in it.
  RenderFrame frame_;
};

TEST_F(RenderersTest, SpriteQuadFollowsPivotFlipAndTransform) {
  auto texture = std::make_shared<Texture2D>(200, 100);
  // The pivot is the bottom-left corner and 100 pixels make one unit, so the 200 x 100 sprite
  // covers 2 x 1 units. Placed at (1, 1), its quad runs from (1, 1) to (3, 2).
  auto sprite = Sprite::Create(texture, Rect(0, 0, 200, 100), {0.0f, 0.0f}, 100.0f);
  GameObject* go = GameObject::Create("s");
  go->transform()->SetPosition({1, 1, 0});
  auto* r = go->AddComponent<SpriteRenderer>();
  r->SetSprite(sprite);
  r->SetColor(Color(1, 0, 0, 0.5f));
  auto items = ItemsFrom("SpriteRenderer");
  ASSERT_EQ(items.size(), 1u);
  const auto& v = items[0]->mesh.vertices;
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[0].position, Vector3(1, 1, 0));
  EXPECT_EQ(v[2].position, Vector3(3, 2, 0));
  EXPECT_EQ(v[2].uv, Vector2(1, 1));
  // The half alpha becomes 0.5 * 255 = 127.5, which is rounded up to 128.
  EXPECT_EQ(v[0].color, Color32(255, 0, 0, 128));
  // Depth is the distance along the camera's view: from z = -10 to z = 0.
  EXPECT_NEAR(items[0]->key.depth, 10.0f, 1e-4f);
  EXPECT_EQ(r->bounds().Min(), Vector3(1, 1, 0));
  EXPECT_EQ(r->bounds().Max(), Vector3(3, 2, 0));
  // Flipping negates the offsets from the pivot and leaves the texture coordinates alone. The far
  // corner moves from 1 + 2 = 3 to 1 - 2 = -1 while its uv stays (1, 1).
  r->SetFlipX(true);
  items = ItemsFrom("SpriteRenderer");
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]->mesh.vertices[2].position, Vector3(-1, 2, 0)) << "mirrored on the pivot";
  EXPECT_EQ(items[0]->mesh.vertices[2].uv, Vector2(1, 1));
  // Out of the camera's view: culled.
  go->transform()->SetPosition({100, 0, 0});
  EXPECT_TRUE(ItemsFrom("SpriteRenderer").empty());
  // No sprite: nothing, no crash.
  go->transform()->SetPosition({0, 0, 0});
  r->SetSprite(nullptr);
  EXPECT_TRUE(ItemsFrom("SpriteRenderer").empty());
}

TEST_F(RenderersTest, LayerCullDistancesHideFarRenderersOfTheirLayer) {
  auto sprite = Sprite::Create(std::make_shared<Texture2D>(10, 10));
  GameObject* go = GameObject::Create("far");
  go->transform()->SetPosition({0, 0, 40});  // 50 in front of the camera
  go->SetLayer(8);
  go->AddComponent<SpriteRenderer>()->SetSprite(sprite);
  EXPECT_EQ(ItemsFrom("SpriteRenderer").size(), 1u);
  // The braces set all 32 distances to zero, and zero means no limit for that layer: once the
  // object moves to layer 9, whose entry is still 0, it is drawn again at the same 50 units.
  std::array<float, 32> distances{};
  distances[8] = 30;
  camera_->SetLayerCullDistances(distances);
  EXPECT_TRUE(ItemsFrom("SpriteRenderer").empty());
  go->SetLayer(9);
  EXPECT_EQ(ItemsFrom("SpriteRenderer").size(), 1u);
}

// Counts the visibility callbacks. It sits on the same object as the renderer, which is how it
// comes to hear of that renderer's changes.
struct VisibilityProbe final : Behaviour {
  int seen = 0, left = 0;
  void OnBecameVisible() override { ++seen; }
  void OnBecameInvisible() override { ++left; }
};

TEST_F(RenderersTest, RenderersReportBecomingVisibleAndInvisible) {
  GameObject* go = GameObject::Create("enemy");
  auto* probe = go->AddComponent<VisibilityProbe>();
  auto* r = go->AddComponent<SpriteRenderer>();
  r->SetSprite(Sprite::Create(std::make_shared<Texture2D>(10, 10)));
  // Visibility is brought up to date by running a frame, so both the first sighting and the later
  // move need one before the flag and the counters can be checked.
  engine_.Frame();
  EXPECT_TRUE(r->isVisible());
  EXPECT_EQ(probe->seen, 1);
  go->transform()->SetPosition({50, 0, 0});
  engine_.Frame();
  EXPECT_FALSE(r->isVisible());
  EXPECT_EQ(probe->left, 1);
}

TEST_F(RenderersTest, MaterialCopyIsPerRenderer) {
  auto shared = std::make_shared<Material>(&Shader::Default());
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  auto* ra = a->AddComponent<SpriteRenderer>();
  auto* rb = b->AddComponent<SpriteRenderer>();
  ra->SetSharedMaterial(shared);
  rb->SetSharedMaterial(shared);
  // Asking for material() gives this renderer a copy of its own, so the red tint does not reach
  // the shared material. From then on sharedMaterial() returns that copy too, while the other
  // renderer still points at the original.
  ra->material()->SetColor(Color::Red());
  EXPECT_EQ(shared->color(), Color::White());
  EXPECT_EQ(ra->material(), ra->sharedMaterial());
  EXPECT_EQ(rb->sharedMaterial(), shared);
  shared->SetMainTextureOffset({0.5f, 0});
  EXPECT_EQ(rb->sharedMaterial()->mainTextureOffset(), Vector2(0.5f, 0)) << "shared material changes reach every user";
}

TEST(BuildStrip, TwoVerticesPerPointWidthAndColourAlong) {
  MeshData mesh;
  StripStyle style;
  style.startWidth = 2.0f;
  style.endWidth = 0.0f;
  style.startColor = Color::White();
  style.endColor = Color(1, 1, 1, 0);
  // The repeated point leaves three distinct ones. Two vertices for each make 6, and two segments
  // of two triangles make 2 * 2 * 3 = 12 indices. A repeated point has no direction from which a
  // side offset could be taken.
  BuildStrip({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}}, style, false, mesh);
  ASSERT_EQ(mesh.vertices.size(), 6u) << "repeated points are dropped";
  EXPECT_EQ(mesh.indices.size(), 12u);
  EXPECT_EQ(mesh.vertices[0].position, Vector3(0, 1, 0));
  EXPECT_EQ(mesh.vertices[1].position, Vector3(0, -1, 0));
  // The middle point lies halfway along, where the width is halfway from 2 to 0, that is 1; each
  // side is therefore 0.5 from the line.
  EXPECT_NEAR(mesh.vertices[2].position.y, 0.5f, 1e-5f);
  EXPECT_EQ(mesh.vertices[5].color.a, 0);
  MeshData none;
  // One point makes no segment, so the mesh stays empty.
  BuildStrip({{0, 0, 0}}, style, false, none);
  EXPECT_TRUE(none.empty());
}

TEST_F(RenderersTest, TrailKeepsRecentPathAndClears) {
  GameObject* go = GameObject::Create("bullet");
  auto* trail = go->AddComponent<TrailRenderer>();
  // The three frames that follow take about 0.05 s, less than this lifetime, and each step of 0.1
  // is over the minimum distance of 0.05, so all three points are kept.
  trail->SetTime(0.1f);
  trail->SetMinVertexDistance(0.05f);
  for (int i = 0; i < 3; ++i) {
    go->transform()->SetPosition({0, 0.1f * static_cast<float>(i), 0});
    engine_.Frame();
  }
  EXPECT_EQ(trail->positionCount(), 3);
  EXPECT_EQ(ItemsFrom("TrailRenderer").size(), 1u);
  for (int i = 0; i < 10; ++i) engine_.Frame();  // standing still for 1/6 s: points age away
  EXPECT_LE(trail->positionCount(), 1);
  go->transform()->SetPosition({0, 1, 0});
  engine_.Frame();
  EXPECT_GE(trail->positionCount(), 1);
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
  EXPECT_TRUE(ItemsFrom("TrailRenderer").empty());
  // Moving a pooled bullet far away and clearing leaves no streak across the screen.
  go->transform()->SetPosition({0, -3, 0});
  // Clearing comes after the move, so nothing recorded on the way is left to join the old place to
  // the new one.
  trail->Clear();
  engine_.Frame();
  for (const Vector3& p : trail->GetPositions()) EXPECT_EQ(p, Vector3(0, -3, 0));
}

TEST_F(RenderersTest, ParticlesEmitByRateAndBurstAndDie) {
  // A fixed seed makes the cosmetic random stream repeat from run to run.
  Random::Cosmetic().Seed(7);
  GameObject* go = GameObject::Create("fx");
  auto* ps = go->AddComponent<ParticleSystem>();
  EXPECT_TRUE(ps->isPlaying()) << "plays on awake";
  // This is a reference to the live settings, so the values written below, and maxParticles
  // further down, take effect on a system that is already playing.
  auto& s = ps->settings();
  s.rateOverTime = 10.0f;
  s.startLifetime = 0.5f;
  s.duration = 1.0f;
  s.loop = false;
  s.bursts = {{0.0f, 5}};
  s.startSize = 0.2f;
  // The rate gives 10 * 0.25 = 2.5 particles a step. Two come out now and the half is kept, so the
  // next step has 0.5 + 2.5 = 3 to emit.
  ps->Simulate(0.25f);
  EXPECT_EQ(ps->particleCount(), 5 + 2) << "the burst and 2.5 per quarter second";
  ps->Simulate(0.25f);
  EXPECT_EQ(ps->particleCount(), 7 + 3) << "the half particle carried over";
  ps->Simulate(0.25f);
  EXPECT_EQ(ps->particleCount(), 3 + 2) << "the first seven reached their lifetime";
  auto items = ItemsFrom("ParticleSystem");
  ASSERT_EQ(items.size(), 1u);
  // Five living particles with one quad of four vertices each.
  EXPECT_EQ(items[0]->mesh.vertices.size(), 20u);
  // Time goes from 0.75 to 1.35 and then 1.95 s. Emission ends at 1.0 s, so with a lifetime of 0.5
  // s the last particle is gone by 1.5 s.
  ps->Simulate(0.6f);  // the cycle ends (non-looping) and the last particles die
  ps->Simulate(0.6f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isStopped());
  // Emit works on a stopped system too, as it does not depend on the emission cycle.
  ps->Emit(3);
  EXPECT_EQ(ps->particleCount(), 3);
  // The second argument also removes living particles; without it a stop ends emission and lets
  // them live out their time.
  ps->Stop(true, true);
  EXPECT_EQ(ps->particleCount(), 0);
  s.maxParticles = 4;
  // The system is empty here, so the limit admits four of the ten and drops the rest.
  ps->Emit(10);
  EXPECT_EQ(ps->particleCount(), 4);
}

TEST_F(RenderersTest, ParticlePlayAndStopReachChildSystems) {
  GameObject* root = GameObject::Create("effect");
  GameObject* child = GameObject::Create("sparks");
  child->transform()->SetParent(root->transform());
  auto* top = root->AddComponent<ParticleSystem>();
  top->settings().playOnAwake = false;
  auto* sparks = child->AddComponent<ParticleSystem>();
  top->Stop();
  EXPECT_FALSE(sparks->isEmitting()) << "stopped with its parent";
  top->Play();
  EXPECT_TRUE(top->isEmitting());
  EXPECT_TRUE(sparks->isEmitting());
  // By default Stop and Play pass down to child systems; false confines the call to this one.
  top->Stop(false);
  EXPECT_FALSE(top->isEmitting());
  EXPECT_TRUE(sparks->isEmitting()) << "without children";
}

TEST_F(RenderersTest, MeshRejectsBadTriangles) {
  RecordingLogSink log;
  Mesh mesh;
  mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  // Two indices do not make a triangle, and in the next call index 3 is past the last of three
  // vertices. Each refusal logs one error.
  EXPECT_FALSE(mesh.SetTriangles({0, 1}));
  EXPECT_FALSE(mesh.SetTriangles({0, 1, 3}));
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
  EXPECT_TRUE(mesh.SetTriangles({0, 1, 2}));
  EXPECT_EQ(mesh.bounds().Max(), Vector3(1, 1, 0));
  // Vertices shrunk after the triangles were set: the renderer skips what no longer exists.
  GameObject* go = GameObject::Create("m");
  auto* filter = go->AddComponent<MeshFilter>();
  go->AddComponent<MeshRenderer>();
  filter->mesh()->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  filter->mesh()->SetTriangles({0, 1, 2});
  // Index 2 now points past the end. The mesh's single triangle uses it, so no item is left to
  // draw.
  filter->mesh()->SetVertices({{0, 0, 0}, {1, 0, 0}});
  EXPECT_TRUE(ItemsFrom("MeshRenderer").empty());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(Light, KeepsItsStateAndRefusesNegativeValues) {
  Engine engine;
  auto* light = GameObject::Create("glow")->AddComponent<Light>();
  EXPECT_EQ(light->intensity(), 1.0f);
  light->SetIntensity(2.5f);
  EXPECT_EQ(light->intensity(), 2.5f);
  // A negative value is stored as zero; the earlier 2.5 is not kept.
  light->SetIntensity(-1.0f);
  EXPECT_EQ(light->intensity(), 0.0f);
  light->SetRange(-3.0f);
  EXPECT_EQ(light->range(), 0.0f);
}

}  // namespace
}  // namespace engine
