/*
 * Steps a headless engine and checks small components by what they leave behind: live or dead
 * objects, camera and device settings, label text, log entries and draw items. A typical test
 * creates an object, adds the component, sets its fields, runs a number of frames and reads the
 * result, so frame counts stand for time at sixty frames a second unless a test changes the step.
 * Time scale, screen size, culture, input source, templates and scenes are reached through static
 * calls and outlive a single object, which is why several tests put them back before they end.
 */
#include <gmock/gmock.h>

#include "engine/camera/camera.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/platform/device.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/material.hpp"
#include "engine/text/culture.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_mask.hpp"
#include "framework/util/components.hpp"
#include "framework/util/test_scaffolds.hpp"
#include "tests/framework/util/util_test_support.hpp"

namespace utiltest {
namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::Ref;
using engine::Time;
using engine::Vector3;

class ComponentsTest : public EngineTest {
 protected:
  void TearDown() override {
    // Templates is reached through static calls, so a builder left behind could still be found by
    // a later test.
    for (const char* path : registered_) engine::Templates::Unregister(path);
  }
  // Notes the path so that TearDown can remove the builder. The list keeps the bare pointer, so
  // the path must outlive the test body, as a string literal does.
  void Register(const char* path, engine::TemplateBuilder builder) {
    engine::Templates::Register(path, std::move(builder));
    registered_.push_back(path);
  }
  std::vector<const char*> registered_;
};

TEST_F(ComponentsTest, AutoDestroyWaitsScaledOrRealSeconds) {
  // Stopped before the first frame, so that from the start only the countdown on real time can
  // advance.
  Time::SetTimeScale(0);
  GameObject* scaled = GameObject::Create("scaled");
  scaled->AddComponent<TevraUtility::AutoDestroy>()->delay = 0.5f;
  GameObject* real = GameObject::Create("real");
  auto* realDestroy = real->AddComponent<TevraUtility::AutoDestroy>();
  realDestroy->delay = 0.5f;
  realDestroy->ignoreTimeScale = true;
  // A Ref turns false once its object is destroyed, so the outcome can still be asked when the raw
  // pointers are stale.
  Ref<GameObject> s(scaled), r(real);

  engine_.RunFrames(29);
  EXPECT_TRUE(s && r);
  engine_.RunFrames(2);  // Start came in the first frame; half a real second has passed since
  EXPECT_TRUE(s);
  EXPECT_FALSE(r);
  engine_.RunFrames(120);
  EXPECT_TRUE(s);  // scaled time stands still
  Time::SetTimeScale(1);
  // The scaled countdown gets its time only now: 29 frames give 0.483 s, and two more give 0.517
  // s, past the delay of 0.5 s.
  engine_.RunFrames(29);
  EXPECT_TRUE(s);
  engine_.RunFrames(2);
  EXPECT_FALSE(s);

  GameObject* byDefault = GameObject::Create("default");
  byDefault->AddComponent<TevraUtility::AutoDestroy>();
  Ref<GameObject> d(byDefault);
  // With delay left alone the object lasts about five seconds: alive after 299 frames, gone after
  // 301.
  engine_.RunFrames(5 * 60 - 1);
  EXPECT_TRUE(d);
  engine_.RunFrames(2);
  EXPECT_FALSE(d);
}

TEST_F(ComponentsTest, CameraLayerCullGivesItsCameraPerLayerDistances) {
  GameObject* go = GameObject::Create("Main Camera");
  auto* camera = go->AddComponent<engine::Camera>();
  auto* cull = go->AddComponent<TevraUtility::CameraLayerCull>();
  // Ins() answers as soon as AddComponent returns, before a frame has run.
  EXPECT_EQ(TevraUtility::CameraLayerCull::Ins(), cull);
  // A pair is a layer and a distance, and the distance is multiplied by Bias: layer 8 ends at 40 *
  // 1.5 = 60, layer 9 at 50 * 1.5 = 75. The layers 32 and -1 are out of range and account for the
  // two warnings.
  cull->LayerCull = {{8, 30}, {9, 50}, {8, 40}, {32, 10}, {-1, 10}};
  TevraUtility::CameraLayerCull::Bias = 1.5f;
  engine_.Frame();
  // Bias is static: the frame has to run while it is 1.5, and other tests need it back at 1. The
  // distances already stored on the camera do not change with it.
  TevraUtility::CameraLayerCull::Bias = 1;
  EXPECT_FLOAT_EQ(camera->layerCullDistances()[8], 60);  // the later pair of layer 8 wins
  EXPECT_FLOAT_EQ(camera->layerCullDistances()[9], 75);
  EXPECT_FLOAT_EQ(camera->layerCullDistances()[0], 0);
  // A stored distance of 0 means that the layer has no limit of its own and falls back to the far
  // clip plane.
  EXPECT_FLOAT_EQ(camera->CullDistanceForLayer(0), camera->farClipPlane());
  EXPECT_EQ(log_.Count(LogLevel::Warning), 2u);

  GameObject* bare = GameObject::Create("no camera");
  auto* second = bare->AddComponent<TevraUtility::CameraLayerCull>();
  EXPECT_EQ(TevraUtility::CameraLayerCull::Ins(), second);  // the last to come to life
  engine_.Frame();
  EXPECT_EQ(log_.Count(LogLevel::Error), 1u);
}

TEST_F(ComponentsTest, CommonPlayerSettingSetsFrameRateAndSleep) {
  // Starts from the system setting, so that kNeverSleep below can only come from the component.
  engine::Device::SetSleepTimeout(engine::Device::kSystemSetting);
  GameObject* go = GameObject::Create("settings");
  go->AddComponent<TevraUtility::CommonPlayerSetting>();
  EXPECT_EQ(engine::Application::targetFrameRate(), 60);
  EXPECT_EQ(engine::Device::SleepTimeout(), engine::Device::kNeverSleep);
  // Put back once more, to show that neverSleep = false leaves the timeout alone.
  engine::Device::SetSleepTimeout(engine::Device::kSystemSetting);

  // Fields set inside a builder are in place before the component applies them. Had it acted on
  // being added, as in the first half, the rate would have been 60 and sleep turned off.
  Register("Test/Settings30", [](GameObject& root) {
    auto* s = root.AddComponent<TevraUtility::CommonPlayerSetting>();
    s->targetFrameRate = 30;
    s->neverSleep = false;
  });
  engine::Instantiate("Test/Settings30");
  EXPECT_EQ(engine::Application::targetFrameRate(), 30);
  EXPECT_EQ(engine::Device::SleepTimeout(), engine::Device::kSystemSetting);
}

TEST_F(ComponentsTest, DestroyOnCreateRemovesItsObjectAtOnce) {
  Register("Test/Gone", [](GameObject& root) {
    root.AddComponent<TevraUtility::DestroyOnCreate>();
    GameObject::Create("child", root.transform());
  });
  // The root destroys itself while it is being brought to life, so there is no object to hand
  // back, and the child goes unused with it.
  EXPECT_EQ(engine::Instantiate("Test/Gone"), nullptr);
  EXPECT_EQ(GameObject::Find("Gone"), nullptr);

  GameObject* go = GameObject::Create("later");
  Ref<GameObject> ref(go);
  // On a live object the component acts inside AddComponent, which then returns null. From here on
  // go is stale, and only the Ref may be asked.
  EXPECT_EQ(go->AddComponent<TevraUtility::DestroyOnCreate>(), nullptr);
  EXPECT_FALSE(ref);
}

TEST_F(ComponentsTest, LoadTemplatesOnCreateCopiesInOrderAndSkipsMissingPaths) {
  Register("Test/A", [](GameObject& root) { root.transform()->SetLocalPosition({1, 0, 0}); });
  Register("Test/B", [](GameObject& root) { root.transform()->SetLocalPosition({0, 2, 0}); });
  Register("Test/Loader", [](GameObject& root) {
    auto* loader = root.AddComponent<TevraUtility::LoadTemplatesOnCreate>();
    loader->asParent = true;
    // Templates is worked through before TemplatesInRes, each in list order, which gives the
    // children B, A and A.
    loader->Templates = {"Test/B", "Test/A"};
    // The missing path is passed over without an error, and test/a still finds Test/A despite its
    // case, so four paths yield three copies.
    loader->TemplatesInRes = {"Test/Missing", "test/a"};
  });
  GameObject* loader = engine::Instantiate("Test/Loader", Vector3{10, 10, 0}, engine::Quaternion::Identity());
  ASSERT_NE(loader, nullptr);
  ASSERT_EQ(loader->transform()->childCount(), 3);
  EXPECT_EQ(loader->transform()->GetChild(0)->gameObject()->name(), "B");
  EXPECT_EQ(loader->transform()->GetChild(1)->gameObject()->name(), "A");
  EXPECT_EQ(loader->transform()->GetChild(2)->gameObject()->name(), "A");
  // Under a parent the copy keeps its own local position: {10, 10, 0} plus {0, 2, 0}.
  EXPECT_EQ(loader->transform()->GetChild(0)->position(), (Vector3{10, 12, 0}));
  EXPECT_EQ(log_.Count(LogLevel::Error), 0u);

  // Removed at once, because its children named A would otherwise be candidates for the Find
  // below.
  engine::DestroyImmediate(loader);
  Register("Test/LooseLoader", [](GameObject& root) {
    root.AddComponent<TevraUtility::LoadTemplatesOnCreate>()->Templates = {"Test/A"};
  });
  // asParent is left at its default here, so the copy goes to the top of the scene and stays at
  // its own {1, 0, 0}, without the loader's offset.
  GameObject* loose = engine::Instantiate("Test/LooseLoader", Vector3{10, 10, 0}, engine::Quaternion::Identity());
  EXPECT_EQ(loose->transform()->childCount(), 0);
  GameObject* a = GameObject::Find("A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->transform()->parent(), nullptr);
  EXPECT_EQ(a->transform()->position(), (Vector3{1, 0, 0}));
}

TEST_F(ComponentsTest, ShowFPSCountsOverItsIntervalAndScalesItsLabel) {
  engine::Device::SetScreenSize(720, 1280);
  auto* show = GameObject::Create("fps")->AddComponent<TevraUtility::ShowFPS>();
  engine_.RunFrames(60);
  EXPECT_NEAR(show->fps, 60, 0.5);
  // Label() hands back text, font size, rectangle and colour as plain data, so they can be checked
  // without a render pass. The screen size must be set first, since the layout depends on it.
  const GuiLabel label = show->Label();
  EXPECT_EQ(label.text.substr(0, 4), "fps ");
  EXPECT_EQ(label.fontSize, 32);  // twice 16 at a screen height of 1280
  EXPECT_FLOAT_EQ(label.rect.x, 200);
  EXPECT_FLOAT_EQ(label.rect.y, 1180);
  EXPECT_FLOAT_EQ(label.rect.width, 200);
  EXPECT_FLOAT_EQ(label.rect.height, 40);
  EXPECT_EQ(label.color, (engine::Color{0, 1, 0, 1}));

  // Writing fps directly bypasses the measurement. The text rounds 29.996 up to 30.00, while the
  // colour is already red.
  show->fps = 29.996f;
  EXPECT_EQ(show->Label().text, "fps 30.00");
  EXPECT_EQ(show->Label().color, (engine::Color{1, 0, 0, 1}));
  // Two decimals in the culture's own form.
  const engine::text::Culture& before = engine::text::Culture::Current();
  // French gives a decimal comma, and 1234.5 gets no group separator. The culture is shared, so
  // the previous one is restored afterwards.
  engine::text::Culture::SetCurrent(engine::text::Culture::Get("fr-FR"));
  show->fps = 1234.5f;
  EXPECT_EQ(show->Label().text, "fps 1234,50");
  engine::text::Culture::SetCurrent(before);
}

TEST_F(ComponentsTest, DebugStencilInfoCopiesItsGraphicsStencilSettingsEachFrame) {
  GameObject* canvas = GameObject::Create("canvas");
  canvas->AddComponent<engine::ui::Canvas>();
  canvas->AddComponent<engine::ui::RectMask2D>();
  GameObject* go = GameObject::Create("image");
  go->transform()->SetParent(canvas->transform());
  auto* image = go->AddComponent<engine::ui::Image>();
  auto* info = go->AddComponent<DebugStencilInfo>();
  // Both values differ from the defaults, so the checks after the frame prove that the component
  // overwrote them.
  info->stencilRef = 7;
  info->stencilReadMask = 1;
  engine_.Frame();
  // The rectangle mask clips without touching the stencil: the defaults.
  EXPECT_EQ(info->stencilRef, 0);
  EXPECT_EQ(info->stencilComp, engine::CompareFunction::Always);
  EXPECT_EQ(info->stencilOp, engine::StencilOp::Keep);
  EXPECT_EQ(info->stencilReadMask, 255);
  EXPECT_EQ(info->stencilWriteMask, 255);

  // Works on a copy, so the material the image already holds stays as it was. The five stencil
  // values are the reference, comparison, operation, read mask and write mask.
  auto material = std::make_shared<engine::Material>(*image->material());
  material->SetStencil({1, engine::CompareFunction::Equal, engine::StencilOp::Replace, 3, 15});
  EXPECT_EQ(engine::Material(*material).stencil(), material->stencil()) << "a copy keeps them";
  image->SetMaterial(material);
  engine_.Frame();
  EXPECT_EQ(info->stencilRef, 1);
  EXPECT_EQ(info->stencilComp, engine::CompareFunction::Equal);
  EXPECT_EQ(info->stencilOp, engine::StencilOp::Replace);
  EXPECT_EQ(info->stencilReadMask, 3);
  EXPECT_EQ(info->stencilWriteMask, 15);
}

// The overlay items the GUI pass drew for a 720 x 1280 screen.
std::vector<engine::DrawItem> GuiItems() {
  // Builds a complete frame and picks out the overlay items whose source is GuiLabel. They are
  // copied, since the frame ends with this function.
  engine::RenderFrame frame = engine::RenderRegistry::BuildFrame(720, 1280);
  std::vector<engine::DrawItem> out;
  for (const engine::ViewDrawList& view : frame.views)
    if (view.view.overlay())
      for (const engine::DrawItem& item : view.list.items())
        if (item.source == "GuiLabel") out.push_back(item);
  return out;
}

TEST_F(ComponentsTest, TheGuiPassDrawsFrameCountersWhileTheyAreEnabled) {
  engine::Device::SetScreenSize(720, 1280);
  auto* show = GameObject::Create("fps")->AddComponent<TevraUtility::ShowFPS>();
  engine_.RunFrames(30);
  std::vector<engine::DrawItem> items = GuiItems();
  ASSERT_EQ(items.size(), 1u);
  const engine::MeshData& mesh = items[0].mesh;
  ASSERT_FALSE(mesh.vertices.empty());
  // Both extremes start far outside the screen, so the first vertex replaces them.
  float minX = 1e9f, maxY = -1e9f;
  for (const engine::Vertex& v : mesh.vertices) {
    minX = std::min(minX, v.position.x);
    maxY = std::max(maxY, v.position.y);
    EXPECT_EQ(v.color, (engine::Color32{0, 255, 0, 255}));
  }
  EXPECT_NEAR(minX, 200, 8);     // the label's left edge
  // Mesh y grows upward while the label's rectangle is measured from the top, so its 40 px lie
  // between 100 and 60 here.
  EXPECT_LE(maxY, 1280 - 1180);  // below the top of its rectangle, 1180 px down the screen
  EXPECT_GT(maxY, 1280 - 1180 - 40);

  show->SetEnabled(false);
  EXPECT_TRUE(GuiItems().empty());
  show->SetEnabled(true);
  GameObject::Create("cartoon")->AddComponent<FPSCartoon>();
  EXPECT_EQ(GuiItems().size(), 2u);
  // Destroying the object takes its label out of the pass and leaves the other counter's item.
  // show must not be used after this.
  engine::DestroyImmediate(show->gameObject());
  EXPECT_EQ(GuiItems().size(), 1u);
}

TEST_F(ComponentsTest, FPSCartoonShowsOneOnTheFirstFrameThenFramesPerSecond) {
  auto* counter = GameObject::Create("fps")->AddComponent<FPSCartoon>();
  // After one frame the counter reads 1; it comes close to the true rate once more than a second
  // of frames has been counted.
  engine_.Frame();
  EXPECT_EQ(counter->Label().text, "FPS: 1");
  EXPECT_EQ(counter->Label().fontSize, 14);
  engine_.RunFrames(70);
  EXPECT_NEAR(counter->fps, 60, 1);
}

class AnimatorCheckEndTest : public ComponentsTest {
 protected:
  // A looping one-second state "Spin" and the checker on the same object.
  AnimatorCheckEnd* Make(std::vector<std::string>& ends) {
    GameObject* go = GameObject::Create("animated");
    auto* animator = go->AddComponent<engine::Animator>();
    auto controller = std::make_shared<engine::AnimatorController>();
    // A clip of one second makes n frames equal to n/60 of a loop, which the frame counts in these
    // tests rely on.
    controller->AddState("Spin", std::make_shared<engine::AnimationClip>("spin_clip", 1.0f, true));
    animator->SetController(controller);
    auto* check = go->AddComponent<AnimatorCheckEnd>();
    // Turns a report into text such as Spin/spin_clip; a question mark would reveal another state,
    // and none a missing clip. The lambda holds ends by reference, so the vector must live as long
    // as frames are run.
    check->OnAnimatorStateEnd = [&ends](const engine::AnimatorStateInfo& state,
                                        const std::shared_ptr<engine::AnimationClip>& clip) {
      ends.push_back((state.IsName("Spin") ? "Spin/" : "?/") + (clip ? clip->name() : std::string("none")));
    };
    return check;
  }
};

TEST_F(AnimatorCheckEndTest, ALoopingStateIsReportedOncePerLoopAtNinetyPercent) {
  std::vector<std::string> ends;
  AnimatorCheckEnd* check = Make(ends);
  // 53/60 is 0.883, just short of the mark, and 55/60 is 0.917, just past it.
  engine_.RunFrames(53);  // 53/60 of the first loop
  EXPECT_TRUE(ends.empty());
  engine_.RunFrames(2);  // 0.9 reached
  EXPECT_THAT(ends, ::testing::ElementsAre("Spin/spin_clip"));
  EXPECT_TRUE(check->thisAnimAlreadyEnd);
  // At 65 frames the second loop stands at 0.083. The flag has been cleared by then, which lets
  // the new loop be reported in its turn.
  engine_.RunFrames(10);  // past the wrap: no second report for this loop
  EXPECT_EQ(ends.size(), 1u);
  EXPECT_FALSE(check->thisAnimAlreadyEnd);
  // That makes 185 frames, with 0.9 reached around frames 54, 114 and 174: three reports.
  engine_.RunFrames(120);
  EXPECT_EQ(ends.size(), 3u);
}

TEST_F(AnimatorCheckEndTest, AFrameThatSkipsPastNinetyPercentIsReportedAtTheWrap) {
  // Quarter steps jump from 0.75 to 1.0 and never land between 0.9 and the wrap, so the end of a
  // loop has to be noticed from the whole part of the time.
  engine_.SetHeadlessFrameStep(0.25);
  std::vector<std::string> ends;
  Make(ends);
  engine_.RunFrames(3);  // 0.25, 0.5, 0.75
  EXPECT_TRUE(ends.empty());
  engine_.Frame();  // 1.0: the whole part grew
  EXPECT_EQ(ends.size(), 1u);
  engine_.RunFrames(4);  // 1.25 .. 2.0
  EXPECT_EQ(ends.size(), 2u);
}

TEST_F(AnimatorCheckEndTest, WithoutAnAnimatorItWarnsAndDoesNothing) {
  GameObject::Create("plain")->AddComponent<AnimatorCheckEnd>();
  engine_.RunFrames(3);
  // One warning for three frames: the missing animator is not reported again on later updates.
  EXPECT_EQ(log_.Count(LogLevel::Warning), 1u);
}

TEST_F(ComponentsTest, RotateTurnsPerSecondInScaledOrUnscaledTime) {
  auto* scaled = GameObject::Create("scaled")->AddComponent<Rotate>();
  // 90 degrees a second is 1.5 a frame. The scaled object turns in the first frame alone, the
  // unscaled one in all 31: 31 * 1.5 = 46.5.
  scaled->eulerAngle = {0, 0, 90};
  auto* unscaled = GameObject::Create("unscaled")->AddComponent<Rotate>();
  unscaled->eulerAngle = {0, 0, 90};
  unscaled->timeScale = false;
  engine_.Frame();  // Start
  Time::SetTimeScale(0);
  engine_.RunFrames(30);
  EXPECT_NEAR(scaled->transform()->eulerAngles().z, 1.5, 1e-2);  // only the first frame counted
  EXPECT_NEAR(unscaled->transform()->eulerAngles().z, 46.5, 1e-2);
}

TEST_F(ComponentsTest, DontDestroyThisKeepsItsObjectAcrossSceneLoads) {
  engine::SceneManager::RegisterScene("Other", [] {});
  GameObject* kept = GameObject::Create("kept");
  kept->AddComponent<Game::DontDestroyThis>();
  // The second object is the control: without it, a load that destroyed nothing would pass as
  // well.
  Ref<GameObject> k(kept), g(GameObject::Create("gone"));
  ASSERT_TRUE(engine::SceneManager::LoadScene("Other"));
  engine_.RunFrames(2);
  EXPECT_TRUE(k);
  EXPECT_FALSE(g);
  engine::SceneManager::UnregisterScene("Other");
}

TEST_F(ComponentsTest, MoveCameraFlyAndMouseLook) {
  engine::ScriptedInputSource input;
  // Input is given a pointer to a local object, so the source has to be taken out again before
  // this test returns.
  engine::Input::SetSource(&input);
  auto* move = GameObject::Create("move")->AddComponent<Move>();
  auto* fly = GameObject::Create("fly")->AddComponent<CameraFly>();
  GameObject* looker = GameObject::Create("look");
  auto* body = looker->AddComponent<engine::Rigidbody2D>();
  looker->AddComponent<MouseLook>();
  engine_.Frame();  // Start
  EXPECT_TRUE(body->freezeRotation());

  const Vector3 moveStart = move->transform()->position();
  input.PressKey(engine::KeyCode::D);
  engine_.RunFrames(60);
  // One second of D moves Move ten units along z, but CameraFly ten units along x.
  EXPECT_NEAR(move->transform()->position().z - moveStart.z, 10, 1e-2);
  EXPECT_NEAR(fly->transform()->position().x, 10, 1e-2);
  input.PressKey(engine::KeyCode::LeftShift);
  // Shift doubles the flying speed, so this second adds 20 to the 10 already covered.
  engine_.RunFrames(60);
  EXPECT_NEAR(fly->transform()->position().x, 30, 1e-2);
  input.ReleaseKey(engine::KeyCode::D);
  input.ReleaseKey(engine::KeyCode::LeftShift);

  input.PointerMove({100, 100});
  // Two frames use up the jump to {100, 100}, so yaw is read at rest and the next difference comes
  // from the 2 px move alone.
  engine_.Frame();
  engine_.Frame();
  const float yaw = looker->transform()->localEulerAngles().y;
  input.PointerMove({102, 100});  // 2 px right: "Mouse X" 0.2, times 5: one degree
  engine_.Frame();
  EXPECT_NEAR(looker->transform()->localEulerAngles().y - yaw, 1, 1e-3);
  input.PointerMove({102, 400});  // far up: the pitch stops at 60
  engine_.Frame();
  EXPECT_NEAR(looker->transform()->localEulerAngles().x, 300, 1e-2);  // -60
  engine::Input::SetSource(nullptr);
}

}  // namespace
}  // namespace utiltest
