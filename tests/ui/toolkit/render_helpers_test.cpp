/*
 * Checks the drawing helpers of the toolkit: greying graphics through one shared material, lifting
 * an effect's renderers above the canvas that holds it, and collecting font texture rebuilds to
 * handle once per frame. The helpers for sorting and fonts do their work in a late step of the
 * frame, so the tests change something, run a frame and only then look at the result. Sorting
 * layers, scene registrations, templates and the live font component are global, which is why the
 * fixture and the tests undo what they register.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/resources.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/font.hpp"
#include "engine/render/material.hpp"
#include "engine/core/templates.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "ui/toolkit/effects/test_ugui_grey.hpp"
#include "ui/toolkit/effects/ugui_grey.hpp"
#include "ui/toolkit/effects/ui_effect_order.hpp"
#include "ui/toolkit/effects/ui_font_dirty.hpp"
#include "ui/toolkit/stack/ui_stack.hpp"

namespace {

using VelPlugin::UI::UGUIGrey;
using VelPlugin::UI::UIEffectOrder;
using VelPlugin::UI::UIFontDirty;

// The members are constructed before the constructor's body runs, so the engine already exists
// when the scene is registered and loaded.
class RenderHelpersTest : public ::testing::Test {
 protected:
  RenderHelpersTest() {
    // Layers are a global table. Clearing it both before and after keeps a test from seeing layers
    // defined by another.
    engine::SortingLayer::Reset();
    // The grey material is made once the first scene has loaded.
    UGUIGrey::InstallInit();
    // The order matters: the grey material's initialiser is installed first, then the scene is
    // registered under the name that is loaded, and the frame afterwards lets the load complete.
    // Without it the tests would find no grey material.
    engine::SceneManager::RegisterScene("RenderHelpers", [] {});
    engine::SceneManager::LoadScene("RenderHelpers");
    engine_.Frame();
  }
  ~RenderHelpersTest() override {
    engine::SceneManager::UnregisterScene("RenderHelpers");
    engine::SortingLayer::Reset();
  }

  engine::ui::Image* ImageUnder(engine::Transform* parent, const std::string& name) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    return go->AddComponent<engine::ui::Image>();
  }

  // Declared before the log sink and so destroyed after it.
  engine::Engine engine_;
  engine::RecordingLogSink log_;
};

// Grey is a matter of identity: a graphic is grey only while it holds the one shared material, not
// when its material merely looks the same.
TEST_F(RenderHelpersTest, GreyingSwapsTheSharedGreyMaterialAndUngreyingGivesTheDefaultBack) {
  const auto& grey = UGUIGrey::UI_Default_Grey_Mat();
  ASSERT_NE(grey, nullptr);
  EXPECT_EQ(grey->shader().name(), "UI/Default-Grey");
  EXPECT_EQ(grey->effect(), engine::ShaderEffect::Grey);

  engine::GameObject* canvas = engine::GameObject::Create("Canvas");
  canvas->AddComponent<engine::ui::Canvas>();
  engine::ui::Image* image = ImageUnder(canvas->transform(), "Icon");
  auto custom = std::make_shared<engine::Material>(engine::ShaderEffect::Additive);
  image->SetMaterial(custom);
  UGUIGrey::SetGreyMaterail(image, true);
  EXPECT_TRUE(UGUIGrey::IsGrey(image));
  // Without a third argument the graphic falls back to the default material. The custom one it had
  // before greying is not remembered, so a caller who wants it back must pass it in.
  UGUIGrey::SetGreyMaterail(image, false);
  EXPECT_FALSE(image->hasCustomMaterial());
  EXPECT_FALSE(UGUIGrey::IsGrey(image));
  // Given back a material of its own, the caller's choice.
  UGUIGrey::SetGreyMaterail(image, true);
  UGUIGrey::SetGreyMaterail(image, false, custom);
  EXPECT_EQ(image->material(), custom);

  // Another grey-looking material is not grey.
  image->SetMaterial(engine::Material::DefaultGrey());
  EXPECT_FALSE(UGUIGrey::IsGrey(image));

  // Nothing to grey is ignored.
  UGUIGrey::SetGreyMaterail(nullptr, true);
  UGUIGrey::SetChildrenGrey(nullptr, true);
  UGUIGrey::SetBtnDisableGrey(nullptr, false);
  EXPECT_FALSE(UGUIGrey::IsGrey(nullptr));

  // Children: every graphic on an active object.
  engine::ui::Image* hidden = ImageUnder(image->transform(), "Hidden");
  // The child is switched off before the call, since inactive objects are to be passed over. The
  // image itself holds the look-alike material at this point, so it really has to change to become
  // grey.
  hidden->gameObject()->SetActive(false);
  auto* label = image->gameObject()->AddComponent<engine::ui::Text>();
  UGUIGrey::SetChildrenGrey(canvas, true);
  EXPECT_TRUE(UGUIGrey::IsGrey(image));
  EXPECT_TRUE(UGUIGrey::IsGrey(label));
  EXPECT_FALSE(UGUIGrey::IsGrey(hidden));
}

// The icon starts with a material of its own to show what a round trip costs: disabling greys the
// button's face and the graphics below it, and enabling leaves them on the default, not on what
// they had.
TEST_F(RenderHelpersTest, AButtonIsDisabledGreyAndEnabledWithItsImagesDefault) {
  engine::GameObject* canvas = engine::GameObject::Create("Canvas");
  canvas->AddComponent<engine::ui::Canvas>();
  engine::ui::Image* face = ImageUnder(canvas->transform(), "Button");
  auto* button = face->gameObject()->AddComponent<engine::ui::Button>();
  engine::ui::Image* icon = ImageUnder(face->transform(), "Icon");
  icon->SetMaterial(std::make_shared<engine::Material>(engine::ShaderEffect::Additive));

  UGUIGrey::SetBtnDisableGrey(button, false, engine::Color::White());
  EXPECT_FALSE(button->interactable());
  EXPECT_TRUE(UGUIGrey::IsGrey(face));
  EXPECT_TRUE(UGUIGrey::IsGrey(icon));
  UGUIGrey::SetBtnDisableGrey(button, true);
  EXPECT_TRUE(button->interactable());
  EXPECT_FALSE(face->hasCustomMaterial());
  EXPECT_FALSE(icon->hasCustomMaterial());

  // The scaffold's button toggles the graphic on its own object.
  auto* scaffold = face->gameObject()->AddComponent<VelPlugin::UI::TestUGUIGrey>();
  scaffold->Toggle();
  EXPECT_TRUE(UGUIGrey::IsGrey(face));
  scaffold->Toggle();
  EXPECT_FALSE(UGUIGrey::IsGrey(face));
}

class UIEffectOrderTest : public RenderHelpersTest {
 protected:
  // A canvas of order 40 on the layer "UI" holding an effect with renderers of orders 0 and 5.
  UIEffectOrder* Effect(bool once) {
    // The layer has to be defined before the canvas is put on it by name.
    engine::SortingLayer::Define({"Default", "UI"});
    engine::GameObject* root = engine::GameObject::Create("Screen");
    canvas_ = root->AddComponent<engine::ui::Canvas>();
    canvas_->SetSortingLayerName("UI");
    canvas_->SetSortingOrder(40);
    engine::GameObject* effect = engine::GameObject::Create("Effect", root->transform());
    // Kept inactive while it is assembled, so that the component comes to life with its flag set
    // and both renderers in place.
    effect->SetActive(false);
    a_ = effect->AddComponent<engine::SpriteRenderer>();
    b_ = engine::GameObject::Create("Sparks", effect->transform())->AddComponent<engine::SpriteRenderer>();
    b_->SetSortingOrder(5);
    auto* order = effect->AddComponent<UIEffectOrder>();
    order->once = once;
    effect->SetActive(true);
    return order;
  }
  engine::ui::Canvas* canvas_ = nullptr;
  engine::SpriteRenderer* a_ = nullptr;
  engine::SpriteRenderer* b_ = nullptr;
};

// The new order is the canvas's order plus one plus the renderer's own: 40 + 1 + 0 = 41 and 40 + 1
// + 5 = 46. The gap of five between the renderers survives the lift.
TEST_F(UIEffectOrderTest, RenderersSortJustAboveTheCanvasOnItsLayer) {
  UIEffectOrder* order = Effect(true);
  engine_.Frame();
  EXPECT_EQ(a_->sortingOrder(), 41);
  EXPECT_EQ(b_->sortingOrder(), 46);
  EXPECT_EQ(a_->sortingLayerName(), "UI");
  EXPECT_EQ(b_->sortingLayerName(), "UI");
  EXPECT_EQ(order->canvas(), canvas_);
  EXPECT_FALSE(order->enabled());
  // Once switched off it no longer follows; switched on, it adjusts again from the first orders.
  canvas_->SetSortingOrder(60);
  engine_.Frame();
  EXPECT_EQ(a_->sortingOrder(), 41);
  // Sums start from the orders the renderers had at first, not from the lifted ones, so a canvas
  // at 60 gives 61 and 66. Adding to the present 41 would give 102 and drift further with each
  // run.
  order->SetEnabled(true);
  engine_.Frame();
  EXPECT_EQ(a_->sortingOrder(), 61);
  EXPECT_EQ(b_->sortingOrder(), 66);
}

// Here the canvas order is not set by the test but handed out by the screen stack, and the effect
// must keep up when the stack changes it.
TEST_F(UIEffectOrderTest, WithoutOnceItFollowsTheScreenStacksReSort) {
  engine::SortingLayer::Define({"Default", "UI"});
  engine::Templates::Register("Tests/Backdrop", [](engine::GameObject&) {});
  engine::Templates::Register("Tests/EffectScreen", [](engine::GameObject& root) {
    engine::GameObject* effect = engine::GameObject::Create("Effect", root.transform());
    effect->AddComponent<engine::SpriteRenderer>();
    engine::GameObject::Create("Sparks", effect->transform())->AddComponent<engine::SpriteRenderer>()->SetSortingOrder(5);
    effect->AddComponent<UIEffectOrder>()->once = false;
  });
  engine::GameObject* host = engine::GameObject::Create("Stack");
  auto* stackCanvas = host->AddComponent<engine::ui::Canvas>();
  stackCanvas->SetSortingLayerName("UI");
  stackCanvas->SetSortingOrder(20);
  auto* stack = host->AddComponent<VelUI::UIStack>();
  // The backdrop's canvas takes 20, the screen's 40.
  VelUI::UIGroup* group = stack->Overlay({"Tests/Backdrop", "Tests/EffectScreen"});
  // The items are in the order of the paths passed in, so index 1 is the screen and index 0 the
  // backdrop.
  engine::GameObject* screen = group->items[1].Instance.Get();
  ASSERT_NE(screen, nullptr);
  auto* order = screen->GetComponentInChildren<UIEffectOrder>();
  auto renderers = screen->GetComponentsInChildren<engine::SpriteRenderer>();
  ASSERT_EQ(renderers.size(), 2u);
  engine_.Frame();
  EXPECT_EQ(order->canvas(), group->items[1].InstanceCanvas.Get());
  EXPECT_EQ(renderers[0]->sortingOrder(), 41);
  EXPECT_EQ(renderers[1]->sortingOrder(), 46);
  EXPECT_EQ(renderers[0]->sortingLayerName(), "UI");
  // The stack sorts its screens again from a new base.
  stackCanvas->SetSortingOrder(100);
  // Moving the stack's own canvas is not enough; this call passes the new base on to the screens.
  // The second screen lies 20 above the base, so it gets 120, and its renderers 121 and 126.
  stack->UpdateCanvasOrder();
  engine_.Frame();
  EXPECT_EQ(renderers[0]->sortingOrder(), 121);
  EXPECT_EQ(renderers[1]->sortingOrder(), 126);
  EXPECT_TRUE(order->enabled());
  engine::Templates::Unregister("Tests/Backdrop");
  engine::Templates::Unregister("Tests/EffectScreen");
}

// The effect carries a canvas itself, and that canvas is treated like a renderer: 40 from the
// parent, 3 from the configured offset and its own 2 make 45. The parent was never put on "UI", so
// the last check shows that the effect's canvas keeps its own layer.
TEST_F(UIEffectOrderTest, AnOwnCanvasIsLiftedToo) {
  engine::SortingLayer::Define({"Default", "UI"});
  engine::GameObject* root = engine::GameObject::Create("Screen");
  canvas_ = root->AddComponent<engine::ui::Canvas>();
  canvas_->SetSortingOrder(40);
  engine::GameObject* effect = engine::GameObject::Create("Effect", root->transform());
  effect->SetActive(false);
  auto* own = effect->AddComponent<engine::ui::Canvas>();
  own->SetSortingLayerName("UI");
  own->SetSortingOrder(2);
  effect->AddComponent<UIEffectOrder>()->addSortingOrder = 3;
  effect->SetActive(true);
  engine_.Frame();
  EXPECT_EQ(own->sortingOrder(), 45);
  EXPECT_EQ(own->sortingLayerName(), "UI");
}

TEST_F(UIEffectOrderTest, OutsideACanvasItLogsEveryLateStepAndChangesNothing) {
  engine::GameObject* effect = engine::GameObject::Create("Loose");
  auto* renderer = effect->AddComponent<engine::SpriteRenderer>();
  renderer->SetSortingOrder(7);
  auto* order = effect->AddComponent<UIEffectOrder>();
  // Two frames give two warnings, so the search is repeated each frame and the component stays
  // enabled instead of giving up.
  engine_.RunFrames(2);
  EXPECT_EQ(log_.Messages(engine::LogLevel::Warning),
            std::vector<std::string>(2, "canvas not found in parent"));
  EXPECT_EQ(renderer->sortingOrder(), 7);
  EXPECT_TRUE(order->enabled());
}

// Counts the rebuilds it is asked for, per font.
class CountingFontDirty : public UIFontDirty {
 public:
  std::map<const engine::Font*, int> rebuilds;
  // Has to be set before the component starts, because the routine is looked up then. The test
  // that clears it therefore adds the component to an inactive object.
  bool routineFound = true;

 protected:
  // Stands in for the lookup of the real routine; an empty result means that none was found. The
  // cast is needed because the method is const while the counts must change, and it is valid
  // because the component itself is not a const object.
  RebuildRoutine FindRebuildRoutine() const override {
    if (!routineFound) return nullptr;
    auto* self = const_cast<CountingFontDirty*>(this);
    return [self](const engine::Font& font) { ++self->rebuilds[&font]; };
  }
};

TEST_F(RenderHelpersTest, EachFontIsRebuiltOnceInTheLateStepOfTheFrameOfItsNotifications) {
  auto* dirty = engine::GameObject::Create("FontDirty")->AddComponent<CountingFontDirty>();
  engine_.Frame();  // starts
  ASSERT_TRUE(dirty->hasRebuildRoutine());
  const auto font = engine::Font::EmbeddedBitmap();
  // Two notices for one font in the same frame must collapse into a single rebuild, and nothing
  // may happen until the late step.
  dirty->OnFontTextureRebuilt(font);
  dirty->OnFontTextureRebuilt(font);
  EXPECT_TRUE(dirty->rebuilds.empty());
  engine_.Frame();
  EXPECT_EQ(dirty->rebuilds[font.get()], 1);
  // A frame without a new notice must not rebuild again, which shows that the pending mark was
  // cleared.
  engine_.Frame();
  EXPECT_EQ(dirty->rebuilds[font.get()], 1);
  ASSERT_EQ(dirty->nodes().size(), 1u);
  EXPECT_FALSE(dirty->nodes()[0].NeedUpdate());
  dirty->OnFontTextureRebuilt(font);
  engine_.Frame();
  EXPECT_EQ(dirty->rebuilds[font.get()], 2);
  // The third notice reuses the font's existing node. Nodes are kept after their rebuild, one per
  // font, and only their pending mark goes on and off.
  EXPECT_EQ(dirty->nodes().size(), 1u);
}

// The notice still creates a node, but with no routine to call the frame leaves the count
// untouched.
TEST_F(RenderHelpersTest, WithoutTheRebuildRoutineNotificationsAreOnlyCollected) {
  engine::GameObject* go = engine::GameObject::Create("FontDirty");
  go->SetActive(false);
  auto* dirty = go->AddComponent<CountingFontDirty>();
  dirty->routineFound = false;
  go->SetActive(true);
  engine_.Frame();
  EXPECT_FALSE(dirty->hasRebuildRoutine());
  dirty->OnFontTextureRebuilt(engine::Font::EmbeddedBitmap());
  engine_.Frame();
  EXPECT_TRUE(dirty->rebuilds.empty());
  EXPECT_EQ(dirty->nodes().size(), 1u);
}

// The first component stays the live instance, and a later one removes the whole object it sits
// on. The canvas beside it goes too, so this component should not share an object with anything
// that must survive.
TEST_F(RenderHelpersTest, ASecondFontDirtyDestroysItsOwnObject) {
  auto* first = engine::GameObject::Create("FontDirty")->AddComponent<UIFontDirty>();
  engine::GameObject* second = engine::GameObject::Create("Another");
  auto* other = second->AddComponent<engine::ui::Canvas>();
  second->AddComponent<UIFontDirty>();
  // The references are taken before the frame because they turn false once their target is
  // destroyed, whereas the plain pointers would then dangle.
  engine::Ref<engine::GameObject> secondRef(second);
  engine::Ref<engine::ui::Canvas> otherRef(other);
  engine_.Frame();
  EXPECT_FALSE(secondRef);
  EXPECT_FALSE(otherRef);
  EXPECT_EQ(UIFontDirty::Instance(), first);
  EXPECT_TRUE(first->hasRebuildRoutine());
}

// Takes the real route instead of calling the component by hand: a font outgrows its glyph
// texture, and its notice must reach the live component without the test connecting the two.
TEST_F(RenderHelpersTest, AGlyphTextureRebuildOfADrawnFontReachesTheLiveInstance) {
  auto bytes = engine::ReadWholeFile("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", true);
  if (!bytes) GTEST_SKIP() << "fonts-wqy-microhei is not installed";
  std::shared_ptr<engine::Font> font = engine::Font::FromBytes(std::move(*bytes), "Cjk");
  ASSERT_NE(font, nullptr);
  auto* dirty = engine::GameObject::Create("FontDirty")->AddComponent<UIFontDirty>();
  engine::GameObject* canvas = engine::GameObject::Create("Canvas");
  canvas->AddComponent<engine::ui::Canvas>();
  auto* label = engine::GameObject::Create("Label", canvas->transform())->AddComponent<engine::ui::Text>();
  label->SetFont(font);
  // This frame starts the component and draws the label, so the count read next already includes
  // what the first drawing caused.
  engine_.Frame();
  const auto before = font->textureRebuildCount();
  std::u32string many;
  for (char32_t c = 0x4E00; c < 0x4E00 + 8; ++c) many.push_back(c);  // more than a 256 atlas holds
  // Eight squares of 120 x 120 come to 115,200 pixels, against 65,536 in a texture of 256 x 256,
  // so the request forces a rebuild.
  font->RequestCharacters(many, 120);
  ASSERT_GT(font->textureRebuildCount(), before);
  ASSERT_EQ(dirty->nodes().size(), 1u);
  EXPECT_EQ(dirty->nodes()[0].font(), font);
  // The notice arrives during the request, outside the late step, so the node is only marked here
  // and is cleared by the next frame.
  EXPECT_TRUE(dirty->nodes()[0].NeedUpdate());
  engine_.Frame();
  EXPECT_FALSE(dirty->nodes()[0].NeedUpdate());
}

}  // namespace
