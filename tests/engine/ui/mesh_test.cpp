/*
 * Checks the vertices that images, raw images and mesh effects produce, by comparing positions,
 * texture coordinates, colours and counts with values worked out by hand. The fixture holds one
 * Image on a canvas; a test changes it, runs Canvas::ForceUpdateCanvases to rebuild the mesh, and
 * reads the result through Stream. Several tests go on changing the same image, so later
 * expectations build on the settings made before them. The VertexHelper test at the end needs no
 * scene and calls the helper directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/effects.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/raw_image.hpp"
#include "ui_test_support.hpp"

namespace engine::ui {
namespace {

using testing::UiTest;

// Expands the indexed mesh into a flat list with three vertices for each triangle. A quad
// therefore takes six entries: quad k starts at 6 * k, with its bottom-left corner there and its
// top-right corner at 6 * k + 2. The tests below rely on this order.
std::vector<UIVertex> Stream(const Graphic& g) {
  std::vector<UIVertex> out;
  VertexHelper(g.mesh()).GetUIVertexStream(out);
  return out;
}

// A 100 x 50 texture with a 10-pixel border sprite over all of it.
std::shared_ptr<Sprite> BorderedSprite() {
  auto tex = std::make_shared<Texture2D>(100, 50);
  return Sprite::Create(tex, Rect(0, 0, 100, 50), {0.5f, 0.5f}, 100.0f, Vector4(10, 10, 10, 10));
}

class MeshTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas_ = MakeCanvas("Canvas");
    // The 200 x 100 rectangle has a centred pivot, so its local corners run from (-100, -50) to
    // (100, 50), wherever it is placed on the canvas.
    rect_ = MakeRect("Image", canvas_->transform(), {100, 100}, {200, 100});
    image_ = rect_->gameObject()->AddComponent<Image>();
  }
  Canvas* canvas_ = nullptr;
  RectTransform* rect_ = nullptr;
  Image* image_ = nullptr;
};

TEST_F(MeshTest, SimpleImageEmitsSixStreamVerticesInCornerOrder) {
  image_->SetColor(Color(1, 0, 0, 1));
  Canvas::ForceUpdateCanvases();
  std::vector<UIVertex> s = Stream(*image_);
  ASSERT_EQ(s.size(), 6u);
  // Bottom-left, top-left, top-right, top-right, bottom-right, bottom-left (pivot centred).
  const Vector3 expected[6] = {{-100, -50, 0}, {-100, 50, 0}, {100, 50, 0}, {100, 50, 0}, {100, -50, 0}, {-100, -50, 0}};
  const Vector2 uv[6] = {{0, 0}, {0, 1}, {1, 1}, {1, 1}, {1, 0}, {0, 0}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(s[i].position, expected[i]) << i;
    EXPECT_EQ(s[i].uv0, uv[i]) << i;
    EXPECT_EQ(s[i].color, Color32(255, 0, 0, 255));
  }
}

TEST_F(MeshTest, SlicedImageKeepsItsBorderAndCanLeaveTheCentreOut) {
  image_->SetSprite(BorderedSprite());
  image_->SetType(ImageType::Sliced);
  Canvas::ForceUpdateCanvases();
  std::vector<UIVertex> s = Stream(*image_);
  // The borders cut the image into a 3 x 3 grid of quads, with six stream vertices each.
  ASSERT_EQ(s.size(), 9u * 6u);
  // The first quad is the bottom-left corner: the border's size in canvas units.
  EXPECT_EQ(s[0].position, Vector3(-100, -50, 0));
  EXPECT_EQ(s[2].position, Vector3(-90, -40, 0));
  // The border is 10 pixels on both axes, but the texture is 100 x 50, so the coordinates differ:
  // 10 / 100 = 0.1 and 10 / 50 = 0.2.
  EXPECT_EQ(s[2].uv0, Vector2(0.1f, 0.2f));

  image_->SetFillCenter(false);
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(Stream(*image_).size(), 8u * 6u);

  // A rectangle smaller than both borders shrinks them together.
  rect_->SetSizeDelta({10, 10});
  Canvas::ForceUpdateCanvases();
  s = Stream(*image_);
  // Two borders of 10 need 20 units and only 10 are there, so each is halved to 5. The corner quad
  // then ends at -5 + 5 = 0, the middle of the rectangle.
  EXPECT_EQ(s[2].position, Vector3(0, 0, 0));

  // Without a border a sliced image is a simple one.
  image_->SetSprite(Sprite::Create(std::make_shared<Texture2D>(8, 8)));
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(Stream(*image_).size(), 6u);
}

TEST_F(MeshTest, TiledImageRepeatsTheMiddleAndCutsTheLastTile) {
  auto tex = std::make_shared<Texture2D>(40, 20);
  image_->SetSprite(Sprite::Create(tex, Rect(0, 0, 40, 20)));
  image_->SetType(ImageType::Tiled);
  rect_->SetSizeDelta({100, 20});
  Canvas::ForceUpdateCanvases();
  std::vector<UIVertex> s = Stream(*image_);
  ASSERT_EQ(s.size(), 3u * 6u);  // 40 + 40 + 20
  // Each tile is its own quad, so the third begins at stream index 12 and has its top-right corner
  // at 14.
  EXPECT_FLOAT_EQ(s[12].position.x, 30.0f);  // the third tile starts at 80 - 50
  EXPECT_FLOAT_EQ(s[14].position.x, 50.0f);
  EXPECT_FLOAT_EQ(s[14].uv0.x, 0.5f);        // half a tile
}

struct FillCase {
  FillMethod method;
  int origin;
  bool clockwise;
  float amount;
  // Three for each triangle of the fan, or six for a plain quad.
  std::size_t streamVertices;
};

TEST_F(MeshTest, FilledImagesEmitTheirOwnCounts) {
  // In a square the corners lie at 45, 135, 225 and 315 degrees from the bottom middle, and each
  // corner passed adds a triangle. An amount of 0.6 is 216 degrees and passes two corners, giving
  // three triangles; 0.7 is 252 degrees and passes three, giving four.
  rect_->SetSizeDelta({100, 100});
  image_->SetType(ImageType::Filled);
  const FillCase cases[] = {
      {FillMethod::Horizontal, 0, true, 0.5f, 6},
      {FillMethod::Radial360, 0, true, 1.0f, 5 * 3},   // fan through the four corners back to the start
      {FillMethod::Radial360, 0, true, 0.25f, 2 * 3},  // bottom middle -> bottom-left -> left middle
      {FillMethod::Radial360, 0, true, 0.6f, 3 * 3},
      {FillMethod::Radial360, 0, true, 0.7f, 4 * 3},
      {FillMethod::Radial180, 0, true, 1.0f, 3 * 3},
      {FillMethod::Radial90, 0, true, 0.5f, 1 * 3},
      {FillMethod::Radial90, 0, true, 1.0f, 2 * 3},
      {FillMethod::Radial360, 0, true, 0.0f, 0},
  };
  for (const FillCase& c : cases) {
    // The image is reused for all cases, so every fill setting is written again and nothing
    // carries over from the case before.
    image_->SetFillMethod(c.method);
    image_->SetFillOrigin(c.origin);
    image_->SetFillClockwise(c.clockwise);
    image_->SetFillAmount(c.amount);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(Stream(*image_).size(), c.streamVertices)
        << static_cast<int>(c.method) << " amount " << c.amount;
  }
}

TEST_F(MeshTest, RadialFillTurnsClockwiseFromTheBottom) {
  rect_->SetSizeDelta({100, 100});
  image_->SetType(ImageType::Filled);
  image_->SetFillMethod(FillMethod::Radial360);
  image_->SetFillOrigin(Origin360::Bottom);
  image_->SetFillAmount(0.25f);
  Canvas::ForceUpdateCanvases();
  std::vector<UIVertex> s = Stream(*image_);
  ASSERT_EQ(s.size(), 6u);
  // Both triangles share the centre; the quarter covers the lower-left part.
  EXPECT_EQ(s[0].position, Vector3(0, 0, 0));
  EXPECT_TRUE(Vector3::ApproxEqual(s[1].position, {0, -50, 0}, 1e-3f)) << s[1].position.ToString();
  EXPECT_TRUE(Vector3::ApproxEqual(s[2].position, {-50, -50, 0}, 1e-3f)) << s[2].position.ToString();
  // Index 5 is the last vertex of the second triangle. It ends the quarter turn at the left
  // middle.
  EXPECT_TRUE(Vector3::ApproxEqual(s[5].position, {-50, 0, 0}, 1e-3f)) << s[5].position.ToString();
  // Texture coordinates follow the positions.
  EXPECT_TRUE(Vector2::ApproxEqual(s[2].uv0, {0, 0}, 1e-4f));
  EXPECT_TRUE(Vector2::ApproxEqual(s[0].uv0, {0.5f, 0.5f}, 1e-4f));

  // Counter-clockwise the same quarter lies to the lower right.
  image_->SetFillClockwise(false);
  Canvas::ForceUpdateCanvases();
  s = Stream(*image_);
  float maxX = -1e9f;
  for (const UIVertex& v : s) maxX = std::max(maxX, v.position.x);
  // The clockwise quarter reached no further right than x = 0, so a maximum of 50 shows that the
  // fill changed sides.
  EXPECT_NEAR(maxX, 50.0f, 1e-3f);
}

TEST_F(MeshTest, PreserveAspectAndNativeSize) {
  image_->SetSprite(BorderedSprite());  // 100 x 50
  image_->SetPreserveAspect(true);
  rect_->SetSizeDelta({100, 100});
  Canvas::ForceUpdateCanvases();
  std::vector<UIVertex> s = Stream(*image_);
  // A 2:1 sprite in a 100 x 100 rectangle keeps the full width and takes half the height, centred:
  // y runs from -25 to 25.
  EXPECT_EQ(s[0].position, Vector3(-50, -25, 0));
  EXPECT_EQ(s[2].position, Vector3(50, 25, 0));

  canvas_->SetReferencePixelsPerUnit(50.0f);  // a sprite pixel becomes half a unit
  // The native size is pixels times the canvas's reference value over the sprite's pixels per
  // unit: 100 * 50 / 100 = 50 wide and 50 * 50 / 100 = 25 high.
  image_->SetNativeSize();
  EXPECT_EQ(rect_->rect().Size(), Vector2(50, 25));
}

// Moves every vertex and counts its calls.
class Nudge final : public Behaviour, public IMeshModifier {
 public:
  void ModifyMesh(VertexHelper& vh) override {
    ++calls;
    for (int i = 0; i < vh.currentVertCount(); ++i) {
      UIVertex v = vh.PopulateUIVertex(i);
      v.position.x += 7.0f;
      // The vertex was changed in a local variable, so it must be written back to reach the mesh.
      vh.SetUIVertex(v, i);
    }
  }
  int calls = 0;
};

TEST_F(MeshTest, MeshModifiersRunAtEveryRebuildAndOnlyWhenActive) {
  Nudge* nudge = image_->gameObject()->AddComponent<Nudge>();
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(nudge->calls, 1);
  EXPECT_EQ(Stream(*image_)[0].position, Vector3(-93, -50, 0));

  // Nothing changed: no rebuild.
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(nudge->calls, 1);

  image_->SetColor(Color::Blue());
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(nudge->calls, 2);

  nudge->SetEnabled(false);
  // The rebuild is requested by hand, so that an unchanged count means the disabled modifier was
  // skipped and not that no rebuild took place.
  image_->SetVerticesDirty();
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(nudge->calls, 2);
  EXPECT_EQ(Stream(*image_)[0].position, Vector3(-100, -50, 0));
}

TEST_F(MeshTest, ShadowOutlineAndGradient) {
  Shadow* shadow = image_->gameObject()->AddComponent<Shadow>();
  shadow->SetEffectDistance({2, -3});
  Canvas::ForceUpdateCanvases();
  std::vector<UIVertex> s = Stream(*image_);
  // One quad for the shadow and one for the image. The shadow's first corner is (-100 + 2, -50 -
  // 3).
  ASSERT_EQ(s.size(), 12u);
  // The copy draws first, moved and in the effect colour; the original follows.
  EXPECT_EQ(s[0].position, Vector3(-98, -53, 0));
  EXPECT_EQ(s[0].color, Color32(0, 0, 0, 128));
  EXPECT_EQ(s[6].position, Vector3(-100, -50, 0));
  EXPECT_EQ(s[6].color, Color32(255, 255, 255, 255));
  // Each effect is removed before the next is added; otherwise the next one would also work on the
  // copies and the counts would multiply.
  DestroyImmediate(shadow);

  image_->gameObject()->AddComponent<Outline>();
  image_->SetVerticesDirty();
  Canvas::ForceUpdateCanvases();
  // Four shifted copies and the original: 5 * 6 = 30.
  EXPECT_EQ(Stream(*image_).size(), 30u);
  DestroyImmediate(image_->gameObject()->GetComponent<Outline>());

  auto* gradient = image_->gameObject()->AddComponent<VerticalGradient>();
  gradient->SetTopColor(Color(1, 0, 0, 1));
  gradient->SetBottomColor(Color(0, 0, 1, 1));
  Canvas::ForceUpdateCanvases();
  s = Stream(*image_);
  ASSERT_EQ(s.size(), 6u);
  EXPECT_EQ(s[0].color, Color32(0, 0, 255, 255));  // bottom-left
  EXPECT_EQ(s[1].color, Color32(255, 0, 0, 255));  // top-left
}

TEST_F(MeshTest, RawImageShowsItsUvRect) {
  RectTransform* rt = MakeRect("Raw", canvas_->transform(), {50, 50}, {10, 10});
  auto* raw = rt->gameObject()->AddComponent<RawImage>();
  raw->SetTexture(std::make_shared<Texture2D>(64, 32));
  raw->SetUvRect(Rect(0.5f, 0.0f, 0.5f, 0.5f));
  // The native size covers just the part of the texture shown, so the texture and the UV rectangle
  // are set first: 64 * 0.5 = 32 and 32 * 0.5 = 16.
  raw->SetNativeSize();
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(rt->rect().Size(), Vector2(32, 16));
  std::vector<UIVertex> s = Stream(*raw);
  ASSERT_EQ(s.size(), 6u);
  EXPECT_EQ(s[0].uv0, Vector2(0.5f, 0.0f));
  // The far corner is the rectangle's origin plus its size: 0.5 + 0.5 = 1 and 0 + 0.5 = 0.5.
  EXPECT_EQ(s[2].uv0, Vector2(1.0f, 0.5f));
  EXPECT_EQ(raw->mainTexture()->width(), 64);
}

TEST(VertexHelper, BadIndicesAndStreamsAreRefused) {
  RecordingLogSink log;
  VertexHelper vh;
  vh.AddVert({0, 0, 0}, Color32(), {0, 0});
  // Only vertex 0 exists, so index 5 is out of range and the whole triangle is dropped, including
  // its two valid indices.
  vh.AddTriangle(0, 0, 5);
  EXPECT_EQ(vh.currentIndexCount(), 0);
  // Four vertices make one whole triangle and one left over; only the whole triangle adds indices.
  std::vector<UIVertex> stream(4);
  vh.AddUIVertexTriangleStream(stream);
  EXPECT_EQ(vh.currentIndexCount(), 3);
  // An index out of range yields a default vertex.
  EXPECT_EQ(vh.PopulateUIVertex(99).position, Vector3());
  EXPECT_GE(log.Count(LogLevel::Error), 2u);
}

}  // namespace
}  // namespace engine::ui
