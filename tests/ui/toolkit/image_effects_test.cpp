// Circular images, the mesh modifiers of simple images and the pixel-sized textured quad.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/platform/device.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "ui/toolkit/effects/circle_image.hpp"
#include "ui/toolkit/effects/clip_image_by_move_vert.hpp"
#include "ui/toolkit/effects/pot_sprite.hpp"
#include "ui/toolkit/effects/soul_stone_clip_effect.hpp"

namespace {

using engine::Vector2;
using engine::ui::UIVertex;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A 200 x 200 texture; sprites cut from it.
std::shared_ptr<engine::Sprite> MakeSprite(engine::Rect rect = {0, 0, 200, 200}, engine::Vector4 border = {}) {
  auto texture = std::make_shared<engine::Texture2D>(200, 200);
  texture->Fill(engine::Color32(200, 120, 40, 255));
  texture->Apply();
  return engine::Sprite::Create(texture, rect, {0.5f, 0.5f}, 100.0f, border);
}

// An overlay canvas on an 800 x 600 screen (world units are pixels) with one element of the
// given size centred at (400, 300).
class ImageEffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Device::SetScreenSize(800, 600);
    canvas_ = engine::GameObject::Create("Canvas");
    canvas_->AddComponent<engine::ui::Canvas>();
  }
  void TearDown() override { engine::Device::SetScreenSize(720, 1280); }

  engine::GameObject* Element(Vector2 size) {
    engine::GameObject* go = engine::GameObject::Create("Element", canvas_->transform());
    engine::RectTransform* rt = engine::RectTransform::AddTo(go);
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition({400, 300});
    return go;
  }

  CircleImage* Circle(bool fill, float fillPercent, bool withSprite = true) {
    auto* image = Element({200, 200})->AddComponent<CircleImage>();
    image->fill = fill;
    image->fillPercent = fillPercent;
    image->thickness = 20;
    if (withSprite) image->SetSprite(MakeSprite());
    image->Rebuild();
    return image;
  }

  static std::vector<UIVertex> Stream(const engine::ui::UIMesh& mesh) {
    std::vector<UIVertex> out;
    for (std::uint32_t i : mesh.indices) out.push_back(mesh.vertices[i]);
    return out;
  }

  static void ExpectSameStream(const std::vector<UIVertex>& a, const std::vector<UIVertex>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].position, b[i].position) << i;
      EXPECT_EQ(a[i].uv0, b[i].uv0) << i;
      EXPECT_EQ(a[i].color, b[i].color) << i;
    }
  }

  engine::Engine engine_;
  engine::RecordingLogSink log_;
  engine::GameObject* canvas_ = nullptr;
};

// Whether some triangle joins the last edge vertex to the first outer one (index 1).
bool Closes(const engine::ui::UIMesh& mesh, std::uint32_t last) {
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const std::uint32_t* tri = &mesh.indices[t];
    const bool hasLast = tri[0] == last || tri[1] == last || tri[2] == last;
    const bool hasFirst = tri[0] == 1 || tri[1] == 1 || tri[2] == 1;
    if (hasLast && hasFirst) return true;
  }
  return false;
}

TEST_F(ImageEffectsTest, CircleImageBuildsDiscsAndRingsOfTheDrawnSegments) {
  struct Case {
    bool fill;
    float fillPercent;
    std::size_t vertices, triangles, outer, inner;
    bool closed;
  } cases[] = {
      {true, 0.5f, 11, 9, 10, 0, false},
      {false, 0.5f, 20, 18, 10, 10, false},
      {true, 1.0f, 21, 20, 20, 0, true},
      {false, 1.0f, 40, 40, 20, 20, true},
      {true, 0.99f, 20, 18, 19, 0, false},  // 19.8 segments: 19 drawn, open
      {true, 3.0f, 21, 19, 20, 0, false},   // never more than one turn; only exactly 1 closes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.fill ? "disc " : "ring ") << c.fillPercent);
    CircleImage* image = Circle(c.fill, c.fillPercent);
    const engine::ui::UIMesh& mesh = image->mesh();
    EXPECT_EQ(mesh.vertices.size(), c.vertices);
    EXPECT_EQ(mesh.indices.size(), 3 * c.triangles);
    EXPECT_EQ(image->outterVertices.size(), c.outer);
    EXPECT_EQ(image->innerVertices.size(), c.inner);
    EXPECT_EQ(Closes(mesh, static_cast<std::uint32_t>(mesh.vertices.size() - 1)), c.closed);
  }
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);

  // Radii from the pivot: 100 outside, 100 - 20 inside; the sprite's texture rectangle spread
  // over the image rectangle around its centre.
  CircleImage* ring = Circle(false, 1.0f);
  const auto& v = ring->mesh().vertices;
  EXPECT_EQ(v[0].position, (engine::Vector3{80, 0, 0}));
  EXPECT_EQ(v[1].position, (engine::Vector3{100, 0, 0}));
  EXPECT_NEAR(v[21].position.x, -100.0f, 1e-3f);  // outer vertex of segment 10 of 20: half a turn
  EXPECT_NEAR(v[21].position.y, 0.0f, 1e-3f);
  EXPECT_NEAR(v[1].uv0.x, 1.0f, 1e-6f);
  EXPECT_NEAR(v[0].uv0.x, 0.9f, 1e-6f);
  EXPECT_NEAR(v[0].uv0.y, 0.5f, 1e-6f);
  EXPECT_EQ(v[1].color, engine::Color32(255, 255, 255, 255));
}

TEST_F(ImageEffectsTest, CircleImageWithoutDrawableSegmentsBuildsNoTriangle) {
  struct Case {
    int segements;
    float fillPercent;
  } cases[] = {{0, 1.0f}, {-3, 1.0f}, {20, 0.04f}, {20, -1.0f}, {20, kNaN}, {20, kInf}, {20, -kInf}};
  for (const Case& c : cases) {
    for (bool fill : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.segements << " " << c.fillPercent << (fill ? " disc" : " ring"));
      auto* image = Element({200, 200})->AddComponent<CircleImage>();
      image->segements = c.segements;
      image->fillPercent = c.fillPercent;
      image->fill = fill;
      image->Rebuild();
      EXPECT_TRUE(image->mesh().indices.empty());
      EXPECT_TRUE(image->outterVertices.empty());
    }
  }
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u) << "no triangle names a missing vertex";
}

TEST_F(ImageEffectsTest, CircleImageKeepsThicknessWithinHalfTheWidth) {
  auto* image = Element({200, 120})->AddComponent<CircleImage>();
  image->thickness = 500;
  engine_.Frame();
  EXPECT_EQ(image->thickness, 100.0f);
  image->thickness = -4;
  engine_.Frame();
  EXPECT_EQ(image->thickness, 0.0f);
  image->thickness = 30;
  engine_.Frame();
  EXPECT_EQ(image->thickness, 30.0f);
}

TEST_F(ImageEffectsTest, CircleImageHitsOnlyInsideTheDrawnShape) {
  // Screen points: (400, 300) is the centre; radii 100 and 80.
  const Vector2 centre{400, 305}, band{400, 390}, corner{495, 395}, left{310, 305};
  CircleImage* ring = Circle(false, 1.0f);
  EXPECT_TRUE(ring->Raycast(band, nullptr)) << "between the radii";
  EXPECT_TRUE(ring->Raycast(left, nullptr));
  EXPECT_FALSE(ring->Raycast(centre, nullptr)) << "inside the inner radius";
  EXPECT_FALSE(ring->Raycast(corner, nullptr)) << "outside the outer radius";

  CircleImage* disc = Circle(true, 1.0f);
  EXPECT_TRUE(disc->Raycast(centre, nullptr));
  EXPECT_FALSE(disc->Raycast(corner, nullptr));

  CircleImage* plain = Circle(false, 1.0f, /*withSprite=*/false);
  for (Vector2 p : {centre, band, corner}) EXPECT_TRUE(plain->Raycast(p, nullptr)) << "no sprite: the rectangle";

  for (bool fill : {true, false}) {
    CircleImage* empty = Circle(fill, 0.01f);
    for (Vector2 p : {centre, band, left, corner}) EXPECT_FALSE(empty->Raycast(p, nullptr));
  }
}

TEST_F(ImageEffectsTest, ClipImageByMoveVertMovesEachCornerOfTheStream) {
  auto* image = Element({100, 50})->AddComponent<engine::ui::Image>();
  image->SetSprite(MakeSprite({50, 0, 100, 100}));
  image->Rebuild();
  const std::vector<UIVertex> plain = Stream(image->mesh());
  ASSERT_EQ(plain.size(), 6u);

  auto* clip = image->gameObject()->AddComponent<ClipImageByMoveVert>();
  image->Rebuild();
  ExpectSameStream(Stream(image->mesh()), plain);

  clip->LT = {1, 2};
  clip->LB = {3, 4};
  clip->RT = {5, 6};
  clip->RB = {7, 8};
  image->Rebuild();
  const std::vector<UIVertex> moved = Stream(image->mesh());
  ASSERT_EQ(moved.size(), 6u);
  const Vector2 by[6] = {clip->LB, clip->LT, clip->RT, clip->RT, clip->RB, clip->LB};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(moved[i].position.x, plain[i].position.x + by[i].x) << i;
    EXPECT_EQ(moved[i].position.y, plain[i].position.y + by[i].y) << i;
    EXPECT_EQ(moved[i].uv0, plain[i].uv0) << i;
    EXPECT_EQ(moved[i].color, plain[i].color) << i;
  }

  clip->SetEnabled(false);
  EXPECT_TRUE(image->verticesDirty()) << "switching the modifier off rebuilds the image";
  image->Rebuild();
  ExpectSameStream(Stream(image->mesh()), plain);
}

TEST_F(ImageEffectsTest, SoulStoneClipEffectCutsTwoCorners) {
  auto* image = Element({100, 80})->AddComponent<engine::ui::Image>();
  image->SetSprite(MakeSprite({50, 0, 100, 100}));  // texture rectangle u 0.25..0.75, v 0..0.5
  image->SetColor({1, 0, 0, 0.5f});
  image->gameObject()->AddComponent<SoulStoneClipEffect>();
  image->Rebuild();
  const engine::ui::UIMesh& mesh = image->mesh();

  // x0 = -50, y0 = -40, W = 100, H = 80; texture centre (0.5, 0.25), half extents 0.25.
  struct Expected {
    float x, y, u, v;
  } expected[8] = {
      {-50, -20, 0.25f, 0.125f}, {-50, 40, 0.25f, 0.5f},  {25, 40, 0.625f, 0.5f}, {-25, -40, 0.375f, 0.0f},
      {25, 40, 0.625f, 0.5f},    {50, 20, 0.75f, 0.375f}, {50, -40, 0.75f, 0.0f}, {-25, -40, 0.375f, 0.0f},
  };
  ASSERT_EQ(mesh.vertices.size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(mesh.vertices[i].position.x, expected[i].x, 1e-4f);
    EXPECT_NEAR(mesh.vertices[i].position.y, expected[i].y, 1e-4f);
    EXPECT_NEAR(mesh.vertices[i].uv0.x, expected[i].u, 1e-6f);
    EXPECT_NEAR(mesh.vertices[i].uv0.y, expected[i].v, 1e-6f);
    EXPECT_EQ(mesh.vertices[i].color, engine::Color32(255, 0, 0, 128));
  }
  EXPECT_EQ(mesh.indices, (std::vector<std::uint32_t>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));
}

TEST_F(ImageEffectsTest, MeshModifiersLeaveOtherThanSimpleImagesAloneAndSayWhy) {
  auto check = [this](auto* modifierTag) {
    using Modifier = std::remove_pointer_t<decltype(modifierTag)>;
    log_.Clear();
    auto* image = Element({100, 100})->AddComponent<engine::ui::Image>();
    image->SetSprite(MakeSprite({0, 0, 100, 100}, {10, 10, 10, 10}));
    image->SetType(engine::ui::ImageType::Sliced);
    image->Rebuild();
    const std::vector<UIVertex> sliced = Stream(image->mesh());
    ASSERT_EQ(sliced.size(), 54u);
    auto* modifier = image->gameObject()->template AddComponent<Modifier>();
    if constexpr (std::is_same_v<Modifier, ClipImageByMoveVert>) modifier->LT = {5, 5};
    image->Rebuild();
    ExpectSameStream(Stream(image->mesh()), sliced);
    image->Rebuild();
    EXPECT_EQ(log_.Messages(engine::LogLevel::Error),
              (std::vector<std::string>(2, "这个组件只能用在simple的image上")))
        << "one line at every rebuild";
  };
  check(static_cast<ClipImageByMoveVert*>(nullptr));
  check(static_cast<SoulStoneClipEffect*>(nullptr));
}

TEST_F(ImageEffectsTest, PotSpriteIsAPixelSizedQuadRebuiltEveryLateStep) {
  engine::GameObject* go = engine::GameObject::Create("Pot");
  go->transform()->SetPosition({3, 4, 0});
  auto* pot = go->AddComponent<VelPlugin::PotSprite>();
  pot->SetSize({200, 50});
  auto texture = MakeSprite()->texture();
  pot->SetTexture(texture);
  EXPECT_EQ(pot->mesh(), nullptr) << "built when it starts";
  engine_.Frame();

  ASSERT_NE(pot->mesh(), nullptr);
  const auto& v = pot->mesh()->vertices();
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[0], (engine::Vector3{-1.0f, -0.25f, 0}));
  EXPECT_EQ(v[1], (engine::Vector3{-1.0f, 0.25f, 0}));
  EXPECT_EQ(v[2], (engine::Vector3{1.0f, 0.25f, 0}));
  EXPECT_EQ(v[3], (engine::Vector3{1.0f, -0.25f, 0}));
  EXPECT_EQ(pot->mesh()->triangles(), (std::vector<int>{0, 1, 2, 2, 3, 0}));
  EXPECT_EQ(pot->mesh()->uv(), (std::vector<Vector2>{{0, 0}, {0, 1}, {1, 1}, {1, 0}}));
  auto* renderer = go->GetComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(go->GetComponent<engine::MeshFilter>()->sharedMesh(), pot->mesh());
  const engine::Bounds b = renderer->bounds();
  EXPECT_NEAR(b.center.x, 3.0f, 1e-5f);
  EXPECT_NEAR(b.center.y, 4.0f, 1e-5f);
  EXPECT_NEAR(b.extents.x, 1.0f, 1e-5f);
  EXPECT_NEAR(b.extents.y, 0.25f, 1e-5f);
  EXPECT_EQ(renderer->sharedMaterial(), pot->material());
  EXPECT_EQ(pot->material()->shader().name(), "Unlit/Sprite/Opaque");
  EXPECT_EQ(pot->material()->mainTexture(), texture);

  pot->Color = {0, 1, 0, 0.5f};
  pot->SetTransparent(true);
  engine_.Frame();
  EXPECT_EQ(pot->mesh()->colors(), (std::vector<engine::Color32>(4, engine::Color32(0, 255, 0, 128))));
  EXPECT_EQ(pot->material()->shader().name(), "Unlit/Sprite/Transparent");
}

}  // namespace
