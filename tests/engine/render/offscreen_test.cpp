// The offscreen target draws known scenes; pixels are checked directly and against a stored
// golden image.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "engine/assets/resources.hpp"
#include "engine/camera/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/device.hpp"
#include "engine/render/font.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_backend.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace engine {
namespace {

// The default 100 texels make a sprite one world unit wide, which is 32 pixels in the fixture's
// view. Apply is needed because drawing uses the applied pixels, not the pending ones.
std::shared_ptr<Sprite> SolidSprite(Color32 color, int side = 100) {
  auto texture = std::make_shared<Texture2D>(side, side);
  texture->Fill(color);
  texture->Apply();
  return Sprite::Create(texture);
}

// Gives each test an engine, a 64 by 64 offscreen target and a main camera. A test builds objects,
// runs engine_.Frame() and then reads pixels. A world coordinate w lands at pixel 32 + 32 * w on
// either axis, with y counted upwards.
class OffscreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Device::SetScreenSize(64, 64);
    // Orthographic size 1: two world units across 64 pixels, 32 pixels a unit, origin centred.
    GameObject* go = GameObject::Create("camera");
    go->SetTag("MainCamera");
    // Placed at z = -10 to look at the sprites around z = 0; a smaller z is therefore nearer to
    // the camera.
    go->transform()->SetPosition({0, 0, -10});
    camera_ = go->AddComponent<Camera>();
    camera_->SetOrthographicSize(1.0f);
    RenderSystem::Install(engine_, target_);
  }
  // The screen size is global to the process, so it is put back for tests outside this fixture.
  void TearDown() override { Device::SetScreenSize(720, 1280); }

  // Returns the renderer so that a test can change its layer, material or enabled state between
  // frames.
  SpriteRenderer* AddSprite(const char* name, std::shared_ptr<Sprite> sprite, Vector3 at, int order = 0) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    auto* r = go->AddComponent<SpriteRenderer>();
    r->SetSprite(std::move(sprite));
    r->SetSortingOrder(order);
    return r;
  }

  Color32 Pixel(int x, int y) const { return target_.framebuffer().At(x, y); }

  Engine engine_;
  OffscreenTarget target_;
  Camera* camera_ = nullptr;
};

TEST_F(OffscreenTest, SpritesLandWhereTheCameraSaysAndSortByOrder) {
  // Red spans world -0.5 to 0.5, so 32 - 16 = 16 up to but not including 32 + 16 = 48. Blue is
  // centred on pixel 48 and spans 32 to 63, overlapping red in 32 to 47.
  AddSprite("red", SolidSprite(Color32(255, 0, 0, 255)), {0, 0, 0}, 0);        // 1x1 unit: pixels 16..47
  AddSprite("blue", SolidSprite(Color32(0, 0, 255, 255)), {0.5f, 0.5f, 0}, 1);  // pixels 32..63
  engine_.Frame();
  const Framebuffer& fb = target_.framebuffer();
  ASSERT_EQ(fb.width(), 64);
  EXPECT_EQ(Pixel(5, 5), Color32(0, 0, 0, 255)) << "cleared to black";
  EXPECT_EQ(Pixel(16, 16), Color32(255, 0, 0, 255));
  EXPECT_EQ(Pixel(15, 16), Color32(0, 0, 0, 255)) << "edge at pixel 16 exactly";
  EXPECT_EQ(Pixel(47, 20), Color32(255, 0, 0, 255));
  EXPECT_EQ(Pixel(48, 20), Color32(0, 0, 0, 255));
  EXPECT_EQ(Pixel(40, 40), Color32(0, 0, 255, 255)) << "higher order on top";
  EXPECT_EQ(Pixel(63, 63), Color32(0, 0, 255, 255));
  EXPECT_EQ(target_.framesPresented(), 1u);
  // Two sprites of one quad each, at two triangles a quad.
  EXPECT_EQ(target_.rasterizer().stats().triangles, 4u);
}

// A draw offset (a shake) moves the camera as drawn: world sprites shift the other way on the
// screen, and one that the offset brings into view is drawn.
TEST_F(OffscreenTest, ADrawOffsetMovesTheCameraAsDrawn) {
  AddSprite("red", SolidSprite(Color32(255, 0, 0, 255)), {0, 0, 0});          // world -0.5..0.5
  AddSprite("green", SolidSprite(Color32(0, 255, 0, 255)), {1.75f, 0, 0});    // world 1.25..2.25: off screen
  camera_->SetDrawOffset({0.5f, 0, 0});  // drawn as from x = 0.5: 16 pixels to the left
  engine_.Frame();
  // Red's left edge is drawn at -0.5 - 0.5 = -1, which is pixel 0, and its right edge at 0, so 31
  // is its last column.
  EXPECT_EQ(Pixel(0, 20), Color32(255, 0, 0, 255));
  EXPECT_EQ(Pixel(31, 20), Color32(255, 0, 0, 255));
  EXPECT_EQ(Pixel(40, 20), Color32(0, 0, 0, 255));
  EXPECT_EQ(Pixel(55, 20), Color32(0, 0, 0, 255));
  // Green's left edge is drawn at 1.25 - 0.5 = 0.75, and 32 + 0.75 * 32 = 56 is its first column.
  EXPECT_EQ(Pixel(56, 20), Color32(0, 255, 0, 255));
  EXPECT_EQ(Pixel(63, 20), Color32(0, 255, 0, 255));
  // With the offset cleared, red is back at 16 and green's left edge is at 72, off the 64-pixel
  // screen. An offset that added up over frames or stuck would fail here.
  camera_->SetDrawOffset({});
  engine_.Frame();
  EXPECT_EQ(Pixel(16, 20), Color32(255, 0, 0, 255));
  EXPECT_EQ(Pixel(15, 20), Color32(0, 0, 0, 255));
  EXPECT_EQ(Pixel(63, 20), Color32(0, 0, 0, 255));
}

TEST_F(OffscreenTest, SortingLayerBeatsOrderAndDepthBreaksTies) {
  // This fixture does not manage layers itself, so the static table is reset before and after the
  // test.
  SortingLayer::Reset();
  SortingLayer::Define({"Default", "Top"});
  // Order -100 in the later layer must still beat order 100 in Default, since the layer is
  // compared first.
  auto* top = AddSprite("top", SolidSprite(Color32(0, 255, 0, 255)), {0, 0, 0}, -100);
  top->SetSortingLayerName("Top");
  AddSprite("under", SolidSprite(Color32(255, 0, 0, 255)), {0, 0, 0}, 100);
  // "near" is added before "far", so submission order alone would leave blue on top. The camera is
  // at z = -10, which makes the distances 9 and 11, and the farther one has to be drawn first.
  AddSprite("near", SolidSprite(Color32(255, 255, 255, 255)), {0.75f, 0.75f, -1}, 0);
  AddSprite("far", SolidSprite(Color32(0, 0, 255, 255)), {0.75f, 0.75f, 1}, 0);
  engine_.Frame();
  EXPECT_EQ(Pixel(32, 32), Color32(0, 255, 0, 255));
  EXPECT_EQ(Pixel(60, 60), Color32(255, 255, 255, 255)) << "nearer drawn last at equal order";
  SortingLayer::Reset();
}

TEST_F(OffscreenTest, HalfTransparentQuadBlendsOncePerPixel) {
  // Two triangles share the diagonal: no pixel of it may be blended twice.
  AddSprite("glass", SolidSprite(Color32(255, 255, 255, 128)), {0, 0, 0});
  engine_.Frame();
  for (int i = 16; i < 48; ++i) {
    // White at alpha 128 over black gives 128. A second blend on the same pixel would give about
    // 192, so a doubled diagonal shows up clearly. Both diagonals are checked, so the test holds
    // whichever way the quad is split.
    EXPECT_EQ(Pixel(i, i), Color32(128, 128, 128, 255)) << i;
    EXPECT_EQ(Pixel(i, 63 - i), Color32(128, 128, 128, 255)) << i;
  }
}

TEST_F(OffscreenTest, MaterialsChangeWhatIsDrawn) {
  // Left half red, right half green.
  auto texture = std::make_shared<Texture2D>(2, 1);
  // Point sampling keeps the two texels as hard halves, and Repeat lets the offset below wrap
  // round instead of stopping at the edge texel.
  texture->SetFilterMode(FilterMode::Point);
  texture->SetWrapMode(TextureWrapMode::Repeat);
  texture->SetPixel(0, 0, Color32(255, 0, 0, 255));
  texture->SetPixel(1, 0, Color32(0, 255, 0, 255));
  texture->Apply();
  auto sprite = Sprite::Create(texture, Rect(0, 0, 2, 1), {0.5f, 0.5f}, 1.0f);  // 2x1 units: whole screen wide
  SpriteRenderer* r = AddSprite("s", sprite, {0, 0, 0});
  engine_.Frame();
  EXPECT_EQ(Pixel(10, 32), Color32(255, 0, 0, 255));
  EXPECT_EQ(Pixel(50, 32), Color32(0, 255, 0, 255));

  // A texture offset of half a texture swaps the halves (scrolling backgrounds).
  r->material()->SetMainTextureOffset({0.5f, 0.0f});
  engine_.Frame();
  EXPECT_EQ(Pixel(10, 32), Color32(0, 255, 0, 255));
  EXPECT_EQ(Pixel(50, 32), Color32(255, 0, 0, 255));
  EXPECT_EQ(Material::DefaultSprite()->mainTextureOffset(), Vector2(0, 0)) << "only the renderer's copy changed";

  // Grey keeps alpha and shows luminance.
  r->SetSharedMaterial(Material::DefaultGrey());
  engine_.Frame();
  EXPECT_EQ(Pixel(10, 32), Color32(76, 76, 76, 255));
  EXPECT_EQ(Pixel(50, 32), Color32(150, 150, 150, 255));

  // Pixel changes show after Apply only.
  texture->SetPixel(0, 0, Color32(0, 0, 255, 255));
  // Without a shared material the sprite is drawn in its plain colours again. The new blue texel
  // must stay invisible in this frame because it has not been applied yet.
  r->SetSharedMaterial(nullptr);
  engine_.Frame();
  EXPECT_EQ(Pixel(10, 32), Color32(255, 0, 0, 255));
  texture->Apply();
  engine_.Frame();
  EXPECT_EQ(Pixel(10, 32), Color32(0, 0, 255, 255));
}

TEST_F(OffscreenTest, CullingMaskAndDisabledRenderersDrawNothing) {
  SpriteRenderer* r = AddSprite("red", SolidSprite(Color32(255, 0, 0, 255)), {0, 0, 0});
  r->gameObject()->SetLayer(5);
  // Clears bit 5 only, so the camera sees every layer except the sprite's.
  camera_->SetCullingMask(~(1 << 5));
  engine_.Frame();
  EXPECT_EQ(Pixel(32, 32), Color32(0, 0, 0, 255));
  // -1 has all bits set, so in the next frame only the disabled renderer can keep the sprite off
  // the screen.
  camera_->SetCullingMask(-1);
  r->SetEnabled(false);
  engine_.Frame();
  EXPECT_EQ(Pixel(32, 32), Color32(0, 0, 0, 255));
  r->SetEnabled(true);
  // Shows that the scene can be drawn at all; without this frame the two black checks would also
  // pass on a sprite that never worked.
  engine_.Frame();
  EXPECT_EQ(Pixel(32, 32), Color32(255, 0, 0, 255));
}

TEST_F(OffscreenTest, SecondCameraDrawsOverTheFirstInsideItsViewportOnly) {
  AddSprite("red", SolidSprite(Color32(255, 0, 0, 255)), {0, 0, 0});
  GameObject* uiObject = GameObject::Create("ui camera");
  // The second camera works at x = 100, far from the main scene. The masks split the layers as
  // well: layer 5 for this camera, everything else for the main one.
  uiObject->transform()->SetPosition({100, 0, -10});
  uiObject->SetLayer(5);
  Camera* ui = uiObject->AddComponent<Camera>();
  ui->SetOrthographicSize(1.0f);
  ui->SetDepth(1);
  // The rectangle is in fractions of the screen: x from 0.5 and width 0.5 give columns 32 to 63.
  ui->SetRect(Rect(0.5f, 0.0f, 0.5f, 1.0f));
  ui->SetCullingMask(1 << 5);
  camera_->SetCullingMask(~(1 << 5));
  // 400 texels are four world units, more than the two units this camera sees vertically, so blue
  // fills the viewport to its edges.
  SpriteRenderer* blue = AddSprite("blue", SolidSprite(Color32(0, 0, 255, 255), 400), {100, 0, 0});
  blue->gameObject()->SetLayer(5);
  engine_.Frame();
  EXPECT_EQ(Pixel(20, 32), Color32(255, 0, 0, 255)) << "left half: the main camera";
  EXPECT_EQ(Pixel(40, 32), Color32(0, 0, 255, 255)) << "right half: the later camera on top";
  // Red covers only rows 16 to 47, so row 2 shows that the second camera fills its viewport and
  // not just the part above red.
  EXPECT_EQ(Pixel(40, 2), Color32(0, 0, 255, 255));
}

TEST_F(OffscreenTest, OverlayItemsDrawInScreenPixelsOnTopAndRespectClipRects) {
  AddSprite("red", SolidSprite(Color32(255, 0, 0, 255)), {0, 0, 0}, 1000);
  const int id = RenderRegistry::AddSubmitter("test-overlay", [](const RenderView& view, DrawList& list) {
    // A submitter is called for every view; leaving the camera views alone keeps this quad from
    // being drawn in world units as well.
    if (!view.overlay()) return;
    DrawItem& item = list.Emplace();
    const Color32 g(0, 255, 0, 255);
    item.mesh.AddQuad({{0, 0, 0}, g, {}}, {{0, 40, 0}, g, {}}, {{40, 40, 0}, g, {}}, {{40, 0, 0}, g, {}});
    // The quad covers pixels 0 to 39 both ways and the clip stops it at x = 30, so column 29 is
    // the last green one and column 35 shows the red sprite behind.
    item.clip = Rect(0, 0, 30, 64);
  });
  engine_.Frame();
  RenderRegistry::RemoveSubmitter(id);
  EXPECT_EQ(Pixel(20, 20), Color32(0, 255, 0, 255)) << "overlay above any world order";
  EXPECT_EQ(Pixel(35, 20), Color32(255, 0, 0, 255)) << "clipped at x = 30";
  EXPECT_EQ(Pixel(29, 39), Color32(0, 255, 0, 255));
  // Row 40 is the first one above the quad, and red still covers it because the sprite reaches row
  // 47.
  EXPECT_EQ(Pixel(29, 40), Color32(255, 0, 0, 255));
}

TEST_F(OffscreenTest, BrokenGeometryDrawsNothingAndDoesNotCrash) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const int id = RenderRegistry::AddSubmitter("broken", [&](const RenderView& view, DrawList& list) {
    if (!view.overlay()) return;
    const Color32 w(255, 255, 255, 255);
    DrawItem& a = list.Emplace();  // a NaN corner
    // One NaN corner is enough to lose the whole triangle: comparisons with NaN are false, so
    // ordinary bounds checks cannot be relied on to reject it.
    a.mesh.vertices = {{{0, 0, 0}, w, {}}, {{nan, 40, 0}, w, {}}, {{40, 40, 0}, w, {}}};
    a.mesh.indices = {0, 1, 2};
    DrawItem& b = list.Emplace();  // a NaN clip rectangle
    b.mesh.AddQuad({{0, 0, 0}, w, {}}, {{0, 10, 0}, w, {}}, {{10, 10, 0}, w, {}}, {{10, 0, 0}, w, {}});
    b.clip = Rect(nan, 0, 10, 10);
    DrawItem& c = list.Emplace();  // indices past the vertices, an infinite texture coordinate
    c.mesh.vertices = {{{0, 0, 0}, w, {inf, 0}}, {{0, 10, 0}, w, {}}, {{10, 10, 0}, w, {}}};
    // The first triangle has valid indices but an infinite texture coordinate at vertex 0; the
    // second names vertex 7 in a mesh of three. Neither may leave a pixel.
    c.mesh.indices = {0, 1, 2, 0, 1, 7};
    DrawItem& d = list.Emplace();  // far off screen, huge clip
    // Such coordinates do not fit in an int, and converting them directly would be undefined
    // behaviour. The huge clip covers the screen, so it is the quad's own position that keeps it
    // off.
    d.mesh.AddQuad({{-1e20f, 0, 0}, w, {}}, {{-1e20f, 10, 0}, w, {}}, {{-1e19f, 10, 0}, w, {}}, {{-1e19f, 0, 0}, w, {}});
    d.clip = Rect(-1e30f, -1e30f, 2e30f, 2e30f);
  });
  engine_.Frame();
  RenderRegistry::RemoveSubmitter(id);
  // Every pixel is checked, since stray output from bad geometry could land anywhere.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(Pixel(x, y), Color32(0, 0, 0, 255)) << x << "," << y;
}

TEST_F(OffscreenTest, LinesAndMeshesDraw) {
  GameObject* lineObject = GameObject::Create("line");
  auto* line = lineObject->AddComponent<LineRenderer>();
  line->SetPositions({{-1, -0.5f, 0}, {1, -0.5f, 0}});
  // 0.25 units times 32 is 8 pixels, so the line covers rows 12 to 19 and row 22 must stay black.
  line->SetWidth(0.25f, 0.25f);  // 8 pixels tall around y = 16
  line->SetColors(Color::Red(), Color::Blue());
  GameObject* meshObject = GameObject::Create("mesh");
  auto* filter = meshObject->AddComponent<MeshFilter>();
  meshObject->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>(Shader::Find("Unlit/Sprite/Opaque")));
  auto mesh = filter->mesh();
  mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
  // With blending, alpha 10 would leave yellow at about 10 of 255, so the full 255 expected below
  // can only come from the opaque shader.
  mesh->SetColors({Color32(255, 255, 0, 10), Color32(255, 255, 0, 10), Color32(255, 255, 0, 10), Color32(255, 255, 0, 10)});
  ASSERT_TRUE(mesh->SetTriangles({0, 1, 2, 2, 3, 0}));
  engine_.Frame();
  const Color32 left = Pixel(1, 16), right = Pixel(62, 16);
  // Pixel 1 lies about 2% along the line: red is near 249 and blue near 6, which is why the limits
  // are not 255 and 0.
  EXPECT_GT(left.r, 240);
  EXPECT_LT(left.b, 15);
  EXPECT_GT(right.b, 240) << "colour runs along the line";
  EXPECT_EQ(Pixel(10, 22), Color32(0, 0, 0, 255));
  EXPECT_EQ(Pixel(48, 48), Color32(255, 255, 0, 255)) << "opaque shader ignores alpha";
}

// Renders the reference scene: every kind of drawing the game relies on in one frame.
void BuildReferenceScene() {
  // At one texel per unit, this 2 by 2 background covers the whole 64 by 64 view, and order -10
  // keeps it behind the rest. Two tests share the scene, and a visible change to it also calls for
  // a new golden image.
  auto bg = std::make_shared<Texture2D>(2, 2);
  bg->SetPixel(0, 0, Color32(20, 30, 80, 255));
  bg->SetPixel(1, 0, Color32(20, 30, 80, 255));
  bg->SetPixel(0, 1, Color32(60, 90, 160, 255));
  bg->SetPixel(1, 1, Color32(60, 90, 160, 255));
  bg->Apply();
  GameObject* back = GameObject::Create("bg");
  auto* backRenderer = back->AddComponent<SpriteRenderer>();
  backRenderer->SetSprite(Sprite::Create(bg, Rect(0, 0, 2, 2), {0.5f, 0.5f}, 1.0f));
  backRenderer->SetSortingOrder(-10);
  GameObject* plane = GameObject::Create("plane");
  plane->transform()->SetPosition({0, -0.4f, 0});
  plane->transform()->SetLocalScale({0.8f, 0.8f, 1});
  plane->AddComponent<SpriteRenderer>()->SetSprite(Sprites::Load("Plane/golden_plane"));
  GameObject* enemy = GameObject::Create("enemy");
  enemy->transform()->SetPosition({0.5f, 0.6f, 0});
  // Rotation and vertical flip are combined here, so a mistake in applying them together shows in
  // the picture.
  enemy->transform()->SetRotation(Quaternion::Euler(0, 0, 30));
  auto* enemyRenderer = enemy->AddComponent<SpriteRenderer>();
  enemyRenderer->SetSprite(Sprites::Load("Enemy/golden_enemy"));
  enemyRenderer->SetFlipY(true);
  GameObject* laser = GameObject::Create("laser");
  auto* line = laser->AddComponent<LineRenderer>();
  line->SetPositions({{-0.8f, -0.9f, 0}, {-0.6f, 0.2f, 0}, {-0.2f, 0.9f, 0}});
  // The width shrinks from 0.1 to 0.02 over three points while alpha fades from 1 to 0.5, covering
  // the joint, the taper and blending in one line.
  line->SetWidth(0.1f, 0.02f);
  line->SetColors(Color(1, 1, 0.3f, 1), Color(1, 0.2f, 0.2f, 0.5f));
}

TEST_F(OffscreenTest, ReferenceSceneMatchesGoldenImage) {
  Sprites::ClearCache();
  RecordingLogSink log;
  BuildReferenceScene();
  engine_.Frame();
  const std::filesystem::path golden = std::filesystem::path(SKYRAID_SOURCE_DIR) / "tests/fixtures/render/reference_scene_64.png";
  // With the variable set, the frame just drawn replaces the golden image and is then compared
  // with itself, so such a run says nothing about regressions.
  if (std::getenv("SKYRAID_UPDATE_GOLDEN")) {
    ASSERT_TRUE(target_.SavePng(golden));
  }
  auto bytes = ReadWholeFile(golden, false);
  ASSERT_TRUE(bytes) << "missing golden image; run with SKYRAID_UPDATE_GOLDEN=1 to create it";
  auto image = DecodeImage(*bytes, golden.string());
  ASSERT_TRUE(image);
  const Image actual = target_.framebuffer().ToImage();
  // The sizes must match before the loop, which walks both pixel buffers with one index.
  ASSERT_EQ(image->width, actual.width);
  ASSERT_EQ(image->height, actual.height);
  int worst = 0;
  std::size_t off = 0;
  for (std::size_t i = 0; i < actual.rgba.size(); ++i) {
    const int d = std::abs(static_cast<int>(actual.rgba[i]) - static_cast<int>(image->rgba[i]));
    worst = std::max(worst, d);
    // Counts channels, not pixels: of 64 * 64 * 4 = 16,384 values, 12 may differ by more than 8.
    // The largest difference is kept for the failure message only.
    off += d > 8 ? 1 : 0;
  }
  EXPECT_LE(off, 12u) << "channels off by more than 8 (worst " << worst << ")";

  // And the PNG written now reads back as the frame.
  const auto file = std::filesystem::temp_directory_path() / "skyraid_offscreen_test.png";
  ASSERT_TRUE(target_.SavePng(file));
  auto written = DecodeImage(*ReadWholeFile(file, false), file.string());
  std::filesystem::remove(file);
  ASSERT_TRUE(written);
  // PNG is lossless, so unlike the golden comparison this one allows no difference.
  EXPECT_EQ(written->rgba, actual.rgba);
}

// Lays a line of text out on the baseline at (x, y) in screen pixels, as text components do.
void AddTextQuads(DrawItem& item, Font& font, const std::string& text, int size, float x, float y, Color32 color) {
  // Requesting comes first because it can rebuild the atlas; the texture and the coordinates read
  // afterwards then belong together.
  font.RequestCharacters(text, size);
  item.texture = font.texture();
  for (char32_t ch : Font::DecodeUtf8(text)) {
    CharacterInfo g;
    // A character without a glyph is skipped and does not move the pen.
    if (!font.GetCharacterInfo(ch, g, size)) continue;
    // The glyph box is relative to the pen and baseline, so a descender with minY = -3 on baseline
    // 8 starts at row 5.
    const float l = x + static_cast<float>(g.minX), r = x + static_cast<float>(g.maxX);
    const float b = y + static_cast<float>(g.minY), t = y + static_cast<float>(g.maxY);
    item.mesh.AddQuad({{l, b, 0}, color, g.uvBottomLeft}, {{l, t, 0}, color, g.uvTopLeft},
                      {{r, t, 0}, color, g.uvTopRight}, {{r, b, 0}, color, g.uvBottomRight});
    // The pen moves by the advance, not the box width, which also gives a space its room although
    // its box is empty.
    x += static_cast<float>(g.advance);
  }
}

TEST_F(OffscreenTest, TextGlyphsDrawFromTheFontAtlas) {
  Device::SetScreenSize(160, 64);
  auto font = Font::Builtin();
  const int id = RenderRegistry::AddSubmitter("text", [&](const RenderView& view, DrawList& list) {
    if (!view.overlay()) return;
    AddTextQuads(list.Emplace(), *font, "战机 Sky", 24, 4, 36, Color32(255, 220, 0, 255));
    AddTextQuads(list.Emplace(), *font, "Ag", 16, 4, 8, Color32(255, 255, 255, 255));
  });
  engine_.Frame();
  RenderRegistry::RemoveSubmitter(id);
  if (std::getenv("SKYRAID_SAVE_TEXT_SHOT")) target_.SavePng(std::getenv("SKYRAID_SAVE_TEXT_SHOT"));
  // Coloured ink in the first line's rows and nothing below its descenders or above its ascent.
  int inkTop = 0, inkBottom = 0, outside = 0;
  // The baselines are 36 and 8, so rows from 28 up belong to the first line and rows below 26 to
  // the second. Red above 128 finds ink of either colour; blue below 60 then accepts yellow but
  // not white.
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 160; ++x) {
      const Color32 c = Pixel(x, y);
      const bool ink = c.r > 128;
      if (ink && y >= 28 && y < 64) inkTop += (c.b < 60) ? 1 : 0;
      if (ink && y < 26) inkBottom += 1;
      if (ink && (x > 140)) ++outside;
    }
  }
  EXPECT_GT(inkTop, 150) << "the Chinese line draws yellow glyphs";
  EXPECT_GT(inkBottom, 20) << "the small line draws";
  EXPECT_EQ(outside, 0) << "text ends where its advances end";
  Device::SetScreenSize(64, 64);
}

TEST_F(OffscreenTest, ThreadCountDoesNotChangeThePicture) {
  Sprites::ClearCache();
  RecordingLogSink log;
  BuildReferenceScene();
  // 333 is 7 * 47 + 4, so seven threads cannot get equal bands and the leftover rows are tested
  // too.
  Device::SetScreenSize(200, 333);  // bands of rows that do not divide the height
  // The frame is built once and given to both rasterizers, so a difference can only come from the
  // drawing.
  const RenderFrame frame = RenderRegistry::BuildFrame(200, 333);
  SoftwareRasterizer one, many;
  one.SetThreadCount(1);
  many.SetThreadCount(7);
  Framebuffer a, b;
  one.Render(frame, a);
  many.Render(frame, b);
  EXPECT_EQ(a.pixels(), b.pixels());
  EXPECT_EQ(one.stats().pixels, many.stats().pixels);
  // The background alone fills all 66,600 pixels, so a larger count shows that the sprites drawn
  // over it were counted as well.
  EXPECT_GT(one.stats().pixels, 200u * 333u);
}

TEST(SoftwareRasterizer, ThreadCountDoesNotChangeTurnedBlendedTriangles) {
  // Long turned quads with colours and texture coordinates that vary across them, over a
  // bilinear and a repeating point texture, with every blend mode: the values interpolated in
  // each row must come out the same whichever thread draws it.
  auto noise = std::make_shared<Texture2D>(7, 5);
  auto tiles = std::make_shared<Texture2D>(3, 4);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 7; ++x) {
      noise->SetPixel(x, y, Color32(static_cast<std::uint8_t>(x * 37), static_cast<std::uint8_t>(y * 51),
                                    static_cast<std::uint8_t>((x * y * 29) % 256), static_cast<std::uint8_t>(60 + x * 25)));
      // The point texture is only 3 by 4, smaller than the loop's 7 by 5, so the other positions
      // are skipped.
      if (x < 3 && y < 4) tiles->SetPixel(x, y, Color32(static_cast<std::uint8_t>(200 - x * 60), 90, static_cast<std::uint8_t>(y * 60), 255));
    }
  }
  noise->Apply();
  tiles->Apply();
  tiles->SetFilterMode(FilterMode::Point);
  tiles->SetWrapMode(TextureWrapMode::Repeat);
  const std::shared_ptr<Material> materials[] = {std::make_shared<Material>(ShaderEffect::Default),
                                                 std::make_shared<Material>(ShaderEffect::Additive),
                                                 std::make_shared<Material>(ShaderEffect::UnlitOpaque),
                                                 std::make_shared<Material>(ShaderEffect::Grey)};
  materials[0]->SetColor(Color(1.0f, 0.8f, 0.6f, 0.9f));
  // Built by hand without an engine or camera, so the screen size has to be set on the view as
  // well as on the frame.
  RenderFrame frame;
  frame.screenWidth = 200;
  frame.screenHeight = 333;
  frame.views.emplace_back();
  frame.views.back().view.screenWidth = 200;
  frame.views.back().view.screenHeight = 333;
  for (int i = 0; i < 48; ++i) {
    DrawItem item;
    // Materials repeat every 4 items and textures every 3, so each pairing comes round within 12
    // items and the 48 items go through that cycle four times.
    item.material = materials[i % 4];
    item.texture = i % 3 == 0 ? tiles : noise;
    const float angle = 0.37f * static_cast<float>(i), c = std::cos(angle), s = std::sin(angle);
    const float cx = static_cast<float>((i * 53) % 200), cy = static_cast<float>((i * 97) % 333);
    // Half-lengths of 90 to 142 pixels make the quads cross many rows, and so the borders between
    // threads' bands.
    const float hw = 90.0f + static_cast<float>(i % 5) * 13.0f, hh = 6.0f + static_cast<float>(i % 7) * 3.0f;
    // Turns the corner (x, y) by the angle and then moves it to the quad's centre.
    auto at = [&](float x, float y, Color32 color, Vector2 uv) {
      return Vertex{{cx + x * c - y * s, cy + x * s + y * c, 0}, color, uv};
    };
    // Coordinates below 0 and above 1 make the repeating texture wrap and take the other one past
    // its edges.
    item.mesh.AddQuad(at(-hw, -hh, Color32(255, 40, 40, 200), {-0.3f, 0.1f}),
                      at(-hw, hh, Color32(40, 255, 90, 140), {-0.2f, 1.3f}),
                      at(hw, hh, Color32(30, 60, 255, 255), {2.1f, 1.1f}),
                      at(hw, -hh, Color32(250, 250, 20, 90), {1.9f, -0.4f}));
    frame.views.back().list.Add(std::move(item));
  }
  Framebuffer first;
  // 1 has to stay first in this list: its picture is the reference for the other thread counts.
  for (int threads : {1, 2, 7}) {
    SoftwareRasterizer rasterizer;
    rasterizer.SetThreadCount(threads);
    Framebuffer fb;
    rasterizer.Render(frame, fb);
    if (threads == 1) {
      first = fb;
      continue;
    }
    std::size_t differing = 0;
    for (std::size_t p = 0; p < fb.pixels().size(); ++p) differing += fb.pixels()[p] == first.pixels()[p] ? 0 : 1;
    EXPECT_EQ(differing, 0u) << threads << " threads";
  }
}

TEST(NullBackend, CountsFramesWithoutBuildingThem) {
  Engine engine;
  NullBackend none;
  ASSERT_TRUE(RenderSystem::Install(engine, none));
  // The refused install must leave the first one working; a backend hooked in twice would present
  // six frames below instead of three.
  EXPECT_FALSE(RenderSystem::Install(engine, none)) << "one render system per engine";
  int calls = 0;
  const int id = RenderRegistry::AddSubmitter("count", [&](const RenderView&, DrawList&) { ++calls; });
  engine.RunFrames(3);
  RenderRegistry::RemoveSubmitter(id);
  EXPECT_EQ(none.framesPresented(), 3u);
  // The null backend presents each frame without asking submitters for anything, so the counter
  // stays at 0.
  EXPECT_EQ(calls, 0);
}

TEST_F(OffscreenTest, UnwritableScreenshotPathIsReported) {
  engine_.Frame();
  // The sink is set up after the frame, so the single error counted below comes from SavePng
  // alone. The same failure is also returned through the error string, with the path in it.
  RecordingLogSink log;
  std::string error;
  EXPECT_FALSE(target_.SavePng("/nonexistent-dir/x.png", &error));
  EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

}  // namespace
}  // namespace engine
