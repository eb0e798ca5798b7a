// Cost of a UI-heavy frame: 200 canvas graphics (100 sliced images, 100 labels) rebuilt every
// frame, over 2,000 sprites, built into draw lists and rasterized offscreen at 720 x 1280.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/allocation_counter.hpp"
#include "engine/camera/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/platform/device.hpp"
#include "engine/render/render_backend.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace engine {
namespace {

// Compares a canvas whose graphics are all marked dirty before each frame with the same canvas
// left untouched, then measures the dirty case again with sprites and rasterizing added. UiScene
// builds the objects once per benchmark call and keeps pointers to the graphics, so that Dirty can
// mark them without searching the scene. The two list-building benchmarks reuse one local
// RenderFrame, while the offscreen one leaves the frame to RenderSystem. The engine member is
// constructed before the constructor body creates any object.
struct UiScene {
  explicit UiScene(bool sprites) {
    Log::SetConsoleEnabled(false);
    Device::SetScreenSize(720, 1280);
    GameObject* cam = GameObject::Create("camera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->SetOrthographicSize(6.4f);
    if (sprites) {
      auto bullet = Sprites::Load("Bullet/player_bullet");
      for (int i = 0; i < 2000; ++i) {
        GameObject* go = GameObject::Create("s");
        go->transform()->SetPosition({static_cast<float>((i * 37) % 700) / 100.0f - 3.5f,
                                      static_cast<float>((i * 53) % 1200) / 100.0f - 6.0f, 0});
        go->AddComponent<SpriteRenderer>()->SetSprite(bullet);
      }
    }
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<ui::Canvas>();
    auto* scaler = root->AddComponent<ui::CanvasScaler>();
    scaler->SetUiScaleMode(ui::ScaleMode::ScaleWithScreenSize);
    // 720/1080 and 1280/1920 are both 2/3, so width and height ask for the same scale and neither
    // axis has spare room.
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetScreenMatchMode(ui::ScreenMatchMode::Expand);
    auto panel = Sprites::Load("UI/Common/panel_bg");
    for (int i = 0; i < 100; ++i) {
      // Ten columns by ten rows in reference units: i = 37 gives (760, 610), and the last, i = 99,
      // gives (960, 1630), still inside 1080 x 1920.
      const Vector2 at{static_cast<float>(60 + (i % 10) * 100), static_cast<float>(100 + (i / 10) * 170)};
      GameObject* img = GameObject::Create("Img", root->transform());
      RectTransform* rt = RectTransform::AddTo(img);
      rt->SetAnchorMin({0, 0});
      rt->SetAnchorMax({0, 0});
      rt->SetSizeDelta({90, 80});
      rt->SetAnchoredPosition(at);
      auto* image = img->AddComponent<ui::Image>();
      image->SetSprite(panel);
      image->SetType(ui::ImageType::Sliced);
      // Plain pointers that this struct never deletes; the objects must outlive every call to
      // Dirty.
      graphics.push_back(image);
      GameObject* label = GameObject::Create("Label", img->transform());
      RectTransform* lrt = RectTransform::AddTo(label);
      lrt->SetSizeDelta({90, 40});
      auto* text = label->AddComponent<ui::Text>();
      text->SetFontSize(24);
      text->SetAlignment(ui::TextAnchor::MiddleCenter);
      // The number makes the labels differ in text and length, from x0 at i = 0 to x1683 at i =
      // 99, and each mixes a colour tag, digits and Chinese characters.
      text->SetText("<color=#ffcc00>x" + std::to_string(i * 17) + "</color> 金币");
      graphics.push_back(text);
    }
    // Runs a canvas update during setup, ahead of any timed loop.
    ui::Canvas::ForceUpdateCanvases();
  }
  void Dirty() {
    for (ui::Graphic* g : graphics) g->SetVerticesDirty();
  }
  Engine engine;
  std::vector<ui::Graphic*> graphics;
};

void BM_RebuildAndSubmitUi(benchmark::State& state) {
  UiScene scene(false);
  RenderFrame frame;
  for (auto _ : state) {
    // Needed in every pass: marks left by one pass would not make the next one rebuild, and the
    // loop would drift into measuring the steady frame.
    scene.Dirty();
    RenderRegistry::BuildFrame(720, 1280, frame);
    benchmark::DoNotOptimize(frame.views.data());
  }
  state.counters["items"] = static_cast<double>(frame.itemCount());
}
BENCHMARK(BM_RebuildAndSubmitUi)->Unit(benchmark::kMillisecond);

// A steady frame: nothing marked dirty, the canvases only submit what they built.
void BM_SubmitSteadyUi(benchmark::State& state) {
  UiScene scene(false);
  RenderFrame frame;
  // The scene is never dirtied here, so these passes settle the canvas and the reused frame before
  // the allocation count is read.
  for (int i = 0; i < 3; ++i) RenderRegistry::BuildFrame(720, 1280, frame);
  const std::uint64_t before = benchsupport::Allocations();
  for (auto _ : state) {
    RenderRegistry::BuildFrame(720, 1280, frame);
    benchmark::DoNotOptimize(frame.views.data());
  }
  state.counters["items"] = static_cast<double>(frame.itemCount());
  state.counters["allocs/frame"] = benchmark::Counter(
      static_cast<double>(benchsupport::Allocations() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SubmitSteadyUi)->Unit(benchmark::kMicrosecond);

void BM_UiAndSpritesOffscreen(benchmark::State& state) {
  UiScene scene(true);
  OffscreenTarget target;
  target.rasterizer().SetThreadCount(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    scene.Dirty();
    RenderSystem::RenderNow(target);
    benchmark::DoNotOptimize(target.framebuffer().data());
  }
  // RenderNow is given no frame to fill, so the count comes from the one RenderSystem kept from
  // the last pass.
  state.counters["items"] = static_cast<double>(RenderSystem::lastFrame().itemCount());
}
BENCHMARK(BM_UiAndSpritesOffscreen)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace engine

