/*
 * Checks what canvases hand to the renderer: the order of the draw items, their vertices, colours
 * and clip rectangles. Most tests build a small scene and collect a draw list without rasterizing,
 * which lets them compare exact numbers. One renders into an offscreen target and reads pixels, to
 * show that a changed mesh reaches the picture. The last test compares the submitted alpha and
 * clip with what the group and mask classes compute for the same objects.
 */
#include <gtest/gtest.h>

#include "engine/camera/camera.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/render_backend.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/canvas_render.hpp"
#include "engine/ui/effects.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_mask.hpp"
#include "ui_test_support.hpp"

namespace engine::ui {
namespace {

using testing::UiTest;

// Supplies images at given pixel positions and a draw list for a screen of 800 by 600.
class DrawTest : public UiTest {
 protected:
  Image* MakeImage(const std::string& name, Transform* parent, Vector2 centre, Vector2 size) {
    return MakeRect(name, parent, centre, size)->gameObject()->AddComponent<Image>();
  }
  // The view has no camera, so canvases bound to one stay out of the list. Each call collects the
  // scene anew, so calling it before and after a change compares two states without running a
  // frame.
  DrawList Overlay() {
    DrawList list;
    RenderView view;
    view.screenWidth = 800;
    view.screenHeight = 600;
    RenderRegistry::CollectView(view, list);
    return list;
  }
};

// Moves the bottom-left corner of a simple image (stream vertices 0 and 5).
class MoveCorner final : public BaseMeshEffect {
 public:
  void ModifyMesh(VertexHelper& vh) override {
    std::vector<UIVertex> s;
    vh.GetUIVertexStream(s);
    // A plain image is two triangles, hence six stream vertices. Other meshes are left as they
    // are, because the indices below would not mean the same corner there.
    if (s.size() != 6) return;
    // Both triangles have their own copy of this corner, and both copies must move by the same
    // amount or the image would split along its diagonal.
    s[0].position.x -= 30;
    s[5].position.x -= 30;
    // The helper still holds the old mesh, so it is emptied before the changed stream goes in.
    // Otherwise the image would be drawn twice.
    vh.Clear();
    vh.AddUIVertexTriangleStream(s);
  }
};

// The canvas with the higher order is made first, so the expected sequence can come from the
// sorting order alone and not from creation.
TEST_F(DrawTest, CanvasesSubmitOneItemPerGraphicInSortedOrderAndPixels) {
  Canvas* top = MakeCanvas("Top", 5);
  Canvas* bottom = MakeCanvas("Bottom", 1);
  Image* a = MakeImage("A", bottom->transform(), {100, 100}, {20, 20});
  Image* b = MakeImage("B", bottom->transform(), {110, 110}, {20, 20});
  Image* c = MakeImage("C", top->transform(), {100, 100}, {20, 20});
  a->SetColor(Color(1, 0, 0, 1));
  DrawList list = Overlay();
  std::vector<const DrawItem*> ui;
  // Keeps just the items that canvases submitted, so that the count of three does not depend on
  // other sources.
  for (const DrawItem& item : list.items())
    if (item.source == "Canvas") ui.push_back(&item);
  ASSERT_EQ(ui.size(), 3u);
  EXPECT_EQ(ui[0]->key.order, 1);
  EXPECT_EQ(ui[1]->key.order, 1);
  // Two images of one canvas share the sorting order, and the tie break keeps A, the earlier
  // sibling, behind B.
  EXPECT_LT(ui[0]->key.tieBreak, ui[1]->key.tieBreak);
  EXPECT_EQ(ui[2]->key.order, 5);
  // Overlay vertices are screen pixels; the first item is A in red.
  EXPECT_EQ(ui[0]->mesh.vertices[0].position, Vector3(90, 90, 0));
  EXPECT_EQ(ui[0]->mesh.vertices[0].color, Color32(255, 0, 0, 255));
  EXPECT_EQ(ui[0]->material, Material::DefaultUI());
  (void)b;
  (void)c;
}

TEST_F(DrawTest, CanvasesOfEqualSortingDrawWholeInEnableOrder) {
  Canvas* first = MakeCanvas("First");
  Canvas* second = MakeCanvas("Second");
  // Images are added to the two canvases in turn, so creation order would mix them. The draw order
  // must still finish one canvas before the next begins.
  for (int i = 0; i < 2; ++i) {
    MakeImage("F", first->transform(), {10, 10}, {5, 5});
    MakeImage("S", second->transform(), {10, 10}, {5, 5});
  }
  DrawList list = Overlay();
  ASSERT_EQ(list.size(), 4u);
  // Sorted: both of the first canvas, then both of the second.
  EXPECT_LT(list.items()[1].key.tieBreak, list.items()[2].key.tieBreak);
  // The tie break counts on across the canvases, from 0 for the first image to 3 for the last.
  EXPECT_EQ(list.items()[0].key.tieBreak, 0);
  EXPECT_EQ(list.items()[3].key.tieBreak, 3);
}

TEST_F(DrawTest, AMeshModifierMovesWhatIsDrawn) {
  Canvas* canvas = MakeCanvas("Canvas");
  Image* img = MakeImage("Img", canvas->transform(), {100, 100}, {20, 20});
  // Collecting once before the change makes sure a mesh has already been built, so the second list
  // shows whether adding a modifier leads to a new one.
  DrawList before = Overlay();
  ASSERT_EQ(before.size(), 1u);
  EXPECT_EQ(before.items()[0].mesh.vertices[0].position.x, 90.0f);
  img->gameObject()->AddComponent<MoveCorner>();
  DrawList after = Overlay();
  ASSERT_EQ(after.size(), 1u);
  // The corner was at 100 - 10 = 90, and the modifier takes off 30. Nothing tells the image to
  // rebuild; adding the component has to be enough.
  EXPECT_EQ(after.items()[0].mesh.vertices[0].position.x, 60.0f);
}

TEST_F(DrawTest, AMeshModifierChangesTheOffscreenFrame) {
  // A small screen keeps the picture cheap and the pixel positions easy to work out.
  Device::SetScreenSize(64, 64);
  GameObject::Create("Camera")->AddComponent<Camera>();
  Canvas* canvas = MakeCanvas("Canvas");
  // The image covers 22 to 42 on both axes, so x = 15 lies 7 pixels to the left of it.
  Image* img = MakeImage("Img", canvas->transform(), {32, 32}, {20, 20});
  OffscreenTarget target;
  RenderSystem::RenderNow(target);
  ASSERT_EQ(target.framebuffer().width(), 64);
  EXPECT_EQ(target.framebuffer().At(32, 32), Color32(255, 255, 255, 255));
  // The background is read from the picture instead of being assumed. It just has to differ from
  // the white image for the later comparison to mean something.
  const Color32 background = target.framebuffer().At(15, 24);
  EXPECT_NE(background, Color32(255, 255, 255, 255));

  img->gameObject()->AddComponent<MoveCorner>();
  // The left edge now slopes from (12, 22) up to (22, 42). At height 24 it passes near x = 13, so
  // pixel 15 is covered, while at height 40 it is near x = 21 and the same column stays empty.
  RenderSystem::RenderNow(target);
  // The bottom-left corner moved 30 pixels left: the image now reaches there.
  EXPECT_EQ(target.framebuffer().At(15, 24), Color32(255, 255, 255, 255));
  EXPECT_EQ(target.framebuffer().At(15, 40), background);  // the top-left corner stayed
}

TEST_F(DrawTest, GroupAlphaTintsAndMasksClip) {
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* panel = MakeRect("Panel", canvas->transform(), {100, 100}, {50, 50});
  panel->gameObject()->AddComponent<RectMask2D>();
  // The image is far larger than the panel and shares its centre, so it reaches past the mask on
  // all four sides.
  MakeImage("Img", panel, {25, 25}, {200, 200});
  auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
  group->SetAlpha(0.5f);
  DrawList list = Overlay();
  ASSERT_EQ(list.size(), 1u);
  // Half of 255 is 127.5, which rounds up to 128.
  EXPECT_EQ(list.items()[0].mesh.vertices[0].color.a, 128);
  ASSERT_TRUE(list.items()[0].clip.has_value());
  // The panel is 50 wide around (100, 100), so the clip starts at 75. It travels with the item as
  // a rectangle next to the mesh.
  EXPECT_EQ(*list.items()[0].clip, Rect(75, 75, 50, 50));
  // At zero alpha the image is not submitted at all, so a fully faded group costs no draw item.
  group->SetAlpha(0.0f);
  EXPECT_EQ(Overlay().size(), 0u);
}

TEST_F(DrawTest, CameraCanvasesDrawInTheirCamerasViewOnly) {
  GameObject* camGo = GameObject::Create("Camera");
  camGo->transform()->SetPosition({0, 0, -10});
  Camera* cam = camGo->AddComponent<Camera>();
  Canvas* canvas = MakeCanvas("Canvas", 2);
  canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(cam);
  canvas->SetPlaneDistance(5.0f);
  MakeImage("Img", canvas->transform(), {400, 300}, {60, 60});
  // The overlay view must not contain this canvas, which belongs to a camera.
  EXPECT_EQ(Overlay().size(), 0u);
  DrawList list;
  RenderView view;
  view.camera = cam;
  view.screenWidth = 800;
  view.screenHeight = 600;
  // Calls the canvas submission directly with a view that names the camera, so the list holds
  // canvas items alone.
  SubmitCanvases(view, list);
  ASSERT_EQ(list.size(), 1u);
  // The plane lies 5 units in front of the camera. With the camera at z = -10 this places the
  // vertices at z = -5.
  EXPECT_FLOAT_EQ(list.items()[0].key.depth, 5.0f);
  // World units: 600 pixels are 10 units high, so 60 pixels are 1 unit.
  const auto& v = list.items()[0].mesh.vertices;
  // The image sits at the centre of the screen, which the camera sees at the origin, so its
  // unit-wide square reaches from -0.5 to 0.5.
  EXPECT_TRUE(Vector3::ApproxEqual(v[0].position, {-0.5f, -0.5f, -5.0f}, 1e-4f)) << v[0].position.ToString();
  EXPECT_TRUE(Vector3::ApproxEqual(v[2].position, {0.5f, 0.5f, -5.0f}, 1e-4f)) << v[2].position.ToString();
}

}  // namespace
}  // namespace engine::ui

namespace engine::ui {
namespace {

// The submission carries group alpha and mask clips down its walk of the hierarchy: every
// graphic gets what CanvasGroup::EffectiveAlpha and RectMask2D::ClipRectFor say for it,
// with groups and masks above the canvas, groups that ignore their parents, several on one
// object, disabled ones, and a nested canvas of its own sorting.
TEST_F(DrawTest, DrawnAlphaAndClipAreWhatTheGroupsAndMasksAboveGive) {
  RectTransform* holder = MakeRect("Holder", nullptr, {400, 300}, {800, 600});
  holder->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.7f);
  // The canvas is a child of an object that carries a group but no canvas, so the alpha of 0.7
  // must be picked up from above the point where the canvas begins.
  GameObject* canvasGo = GameObject::Create("Canvas", holder);
  canvasGo->AddComponent<Canvas>();
  Transform* root = canvasGo->transform();
  RectTransform* panel = MakeRect("Panel", root, {300, 300}, {300, 300});
  panel->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.9f);
  panel->gameObject()->AddComponent<RectMask2D>();
  RectTransform* sub = MakeRect("Sub", panel, {100, 100}, {120, 120});
  auto* ignoring = sub->gameObject()->AddComponent<CanvasGroup>();
  ignoring->SetAlpha(0.3f);
  ignoring->SetIgnoreParentGroups(true);
  // A second group on the same object. Both count, although the first one cuts off the parents.
  sub->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.8f);
  sub->gameObject()->AddComponent<RectMask2D>();
  RectTransform* off = MakeRect("Off", sub, {60, 60}, {40, 40});
  auto* disabled = off->gameObject()->AddComponent<CanvasGroup>();
  disabled->SetAlpha(0.1f);
  // A disabled group must have no effect. If its 0.1 were used, image C below it would come out
  // far too faint.
  disabled->SetEnabled(false);
  RectTransform* nested = MakeRect("Nested", panel, {200, 200}, {100, 100});
  auto* own = nested->gameObject()->AddComponent<Canvas>();
  own->SetOverrideSorting(true);
  own->SetSortingOrder(5);
  nested->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.6f);

  std::vector<Image*> images;
  auto add = [&](const char* name, Transform* parent, Vector2 at) {
    Image* image = MakeImage(name, parent, at, {50, 50});
    // Red rises by a sixteenth per image and so tells them apart in the list, where items carry no
    // reference to the image they came from.
    image->SetColor(Color(static_cast<float>(images.size() + 1) / 16.0f, 1.0f, 1.0f, 1.0f));
    images.push_back(image);
  };
  add("A", panel, {20, 20});
  add("B", sub, {30, 30});
  add("C", off, {10, 10});
  // D hangs directly below the canvas, outside both masks and the panel's group, so the holder is
  // the one group above it.
  add("D", root, {700, 500});
  add("E", nested, {50, 50});
  add("F", sub, {90, 90});
  // A zero duration sets the tint at once. F is the one image with a tint other than white, so it
  // shows that tint and group alpha are multiplied together.
  images.back()->CrossFadeColor(Color(0.5f, 0.25f, 1.0f, 0.75f), 0.0f, true, true);

  DrawList list = Overlay();
  ASSERT_EQ(list.size(), images.size());
  for (Image* image : images) {
    // The image's own mesh holds its plain colour. Tint and group alpha come in at submission, so
    // the expected value is built up from here.
    const Color32 own32 = image->mesh().vertices[0].color;
    const DrawItem* item = nullptr;
    const Color32 tinted(Color(own32) * image->tint());
    for (const DrawItem& candidate : list.items()) {
      const Color32 c = candidate.mesh.vertices[0].color;
      // Alpha is left out of the match because it is the value under test. Red alone would not do:
      // F's red of 6/16 is halved by its tint to 3/16, the same as C's, and green separates the
      // two.
      if (c.r == tinted.r && c.g == tinted.g && c.b == tinted.b) item = &candidate;
    }
    ASSERT_NE(item, nullptr) << image->gameObject()->name();
    Color expected = Color(own32) * image->tint();
    // The expectation starts from the byte colour and multiplies before converting back, so the
    // rounding can be compared exactly.
    expected.a *= CanvasGroup::EffectiveAlpha(image->gameObject());
    EXPECT_EQ(item->mesh.vertices[0].color, Color32(expected)) << image->gameObject()->name();
    EXPECT_EQ(item->clip, RectMask2D::ClipRectFor(image->gameObject(), nullptr)) << image->gameObject()->name();
  }
  // The ignoring group stops the walk: B is drawn at 0.3 × 0.8, not under the holder's 0.7.
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(images[1]->gameObject()), 0.3f * 0.8f);
}

}  // namespace
}  // namespace engine::ui
