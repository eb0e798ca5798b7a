// Tips, the busy indicator, tab bars, the named switch and the side buttons.
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.hpp"
#include "tests/ui/screens/screens_fixture.hpp"
#include <algorithm>

#include "ui/screens/kit/gallery.hpp"
#include "ui/screens/kit/kit.hpp"
#include "ui/screens/tips/common_tip.hpp"
#include "ui/screens/tips/widgets.hpp"
#include "framework/resources/atlas.hpp"
#include "framework/resources/uresources.hpp"
#include "engine/render/sprite.hpp"
#include "ui/screens/tips/atlas_loader.hpp"
#include "ui/toolkit/fit/screen_fit.hpp"
#include "ui/toolkit/tween/exposed_members.hpp"

namespace {

using screens_test::ScreensTest;

TEST_F(ScreensTest, ASecondTipReplacesTheFirstAndStaysItsFullTime) {
  Boot();
  UI::CommonTip::Show("first");
  ASSERT_NE(UI::CommonTip::Ins(), nullptr);
  UI::CommonTip* tip = UI::CommonTip::Ins();
  RunFor(0.5);
  EXPECT_GT(tip->canvasGroup->alpha(), 0.9f);
  UI::CommonTip::Show("second");
  EXPECT_EQ(UI::CommonTip::Ins(), tip);  // reused
  EXPECT_EQ(tip->content->text(), "second");
  // Show starts the fade again from 0, though the first text was already above 0.9.
  EXPECT_FLOAT_EQ(tip->canvasGroup->alpha(), 0.0f);
  // Time scale 0 does not hold it.
  engine::Time::SetTimeScale(0.0f);
  RunFor(1.9);
  EXPECT_TRUE(tip->gameObject()->activeSelf());
  RunFor(0.2);
  EXPECT_FALSE(tip->gameObject()->activeSelf());
  engine::Time::SetTimeScale(1.0f);
}

// Without Boot no scene has made the tip stack, so the text goes to the Info log with a prefix
// instead of being lost.
TEST_F(ScreensTest, ATipWithoutATipStackGoesToTheLog) {
  UI::CommonTip::Show("no stack here");
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Info, "[CommonTip] no stack here"));
}

// Show only starts a wait of about a second; the indicator becomes visible when that has run out,
// so short operations do not make it flash. The time scale is 0 throughout, so the wait must count
// real time.
TEST_F(ScreensTest, TheBusyIndicatorShowsOnlyAfterASecondAtAnyTimeScale) {
  Boot();
  UI::WaitTip* wait = UI::WaitTip::Ins();
  ASSERT_NE(wait, nullptr);
  EXPECT_FALSE(UI::WaitTip::IsShown());
  engine::Time::SetTimeScale(0.0f);
  UI::WaitTip::Show();
  RunFor(0.9);
  EXPECT_FLOAT_EQ(wait->CanvasGroup->alpha(), 0.0f);
  UI::WaitTip::Hide();
  // This brings the time since Show to 1.4 seconds, past the delay. An indicator whose pending
  // show was not cancelled by Hide would be visible by now.
  RunFor(0.5);
  EXPECT_FALSE(UI::WaitTip::IsShown());
  EXPECT_FLOAT_EQ(wait->CanvasGroup->alpha(), 0.0f);
  UI::WaitTip::Show();
  RunFor(1.2);
  EXPECT_TRUE(UI::WaitTip::IsShown());
  EXPECT_FLOAT_EQ(wait->CanvasGroup->alpha(), 1.0f);
  engine::Time::SetTimeScale(1.0f);
}

// A tab that only records what the bar asks of it: whether its page is shown, and how often each
// tween was started.
class Tab : public UI::BaseTabItem {
 public:
  void SwitchTab(bool show) override { shown = show; }
  void SelectTween() override { ++selects; }
  void UnSelectTween() override { ++unselects; }
  bool shown = false;
  int selects = 0;
  int unselects = 0;
};

TEST_F(ScreensTest, TabBarSelectsItsDefaultAndAClickOnTheSelectedTabTweensAgain) {
  engine::GameObject* bar = engine::GameObject::Create("Bar");
  auto* tabs = bar->AddComponent<UI::TabButton>();
  tabs->defaultIndex = 1;
  Tab* items[3];
  // The loop variable is a reference to the pointer, so each new tab is also written into items
  // for the checks below.
  for (Tab*& item : items) {
    item = engine::GameObject::Create("Tab", bar->transform())->AddComponent<Tab>();
    tabs->tabItems.emplace_back(item);
  }
  // The bar picks its default tab in its first frame, so defaultIndex and tabItems must be filled
  // before this.
  Frames(1);
  EXPECT_EQ(tabs->lastTab(), items[1]);
  EXPECT_TRUE(items[1]->shown);
  EXPECT_FALSE(items[0]->shown);
  EXPECT_EQ(items[1]->selects, 1);
  // A click on the tab already selected runs the full change on itself: one unselect, then a
  // second select on top of the one from the default selection.
  items[1]->OnClick();
  EXPECT_EQ(items[1]->unselects, 1);
  EXPECT_EQ(items[1]->selects, 2);
  items[2]->OnClick();
  EXPECT_TRUE(items[2]->shown);
  EXPECT_FALSE(items[1]->shown);
}

// The target for ShowByFunc: Yes has the bool result it needs, Count is exposed with an int result
// to provoke the type error. "Missing" in the cases below is never exposed.
class Predicates : public engine::Behaviour {
 public:
  static void ExposeMembers(VelUI::Exposer<Predicates>& e) {
    e.Name("Test.Predicates").Method("Yes", &Predicates::Yes).Method("Count", &Predicates::Count);
  }
  bool Yes() const { return true; }
  int Count() const { return 3; }
};

TEST_F(ScreensTest, ShowByFuncFollowsItsPredicateAndNamesWhatItCannotUse) {
  // ShowByFunc finds methods by name among the exposed members, so the class has to be registered
  // before a switch looks them up.
  VelUI::ExposedMembers::Ensure<Predicates>();
  auto* target = engine::GameObject::Create("Host")->AddComponent<Predicates>();
  struct Case {
    const char* func;
    bool show;
    bool visible;
    const char* error;
  };
  // A target is visible when the predicate's result equals Show: Yes returns true, so Show false
  // hides it. A function that is missing or does not return bool leaves the target visible and
  // logs an error naming it.
  for (const Case c : {Case{"Yes", true, true, nullptr}, Case{"Yes", false, false, nullptr},
                       Case{"Missing", true, true, "ShowByFunc: Test.Predicates.Missing not found!"},
                       Case{"Count", true, true, "ShowByFunc: Test.Predicates.Count should return bool!"}}) {
    engine::GameObject* go = engine::GameObject::Create("Switch");
    engine::GameObject* shown = engine::GameObject::Create("Target");
    // Inactive while the fields are filled, so the switch is not enabled before it has its target,
    // function name and list.
    go->SetActive(false);
    auto* sw = go->AddComponent<UI::ShowByFunc>();
    sw->InvokeTarget = target;
    sw->FuncName = c.func;
    sw->Show = c.show;
    sw->Targets.emplace_back(shown);
    go->SetActive(true);
    Frames(1);
    EXPECT_EQ(shown->activeSelf(), c.visible) << c.func;
    if (c.error) {
      EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, c.error)) << c.func;
    }
  }
}

// The sign of the resting x chooses the side: 250 comes in from 700, -200 from -700. An x of
// exactly 0 counts as left.
TEST_F(ScreensTest, SideButtonsSlideInFromTheirOwnSide) {
  for (const float x : {-200.0f, 0.0f, 250.0f}) {
    engine::GameObject* go = engine::GameObject::Create("Side");
    go->transform()->SetLocalPosition({x, 10, 0});
    auto* side = go->AddComponent<ButtonTween>();
    Frames(20);
    side->ItemChanged();
    const float expected = x > 0 ? 700.0f : -700.0f;
    // The wide tolerance of 60 leaves room for movement already made from the starting point;
    // after 0.6 seconds the button must be back at its own x almost exactly.
    EXPECT_NEAR(go->transform()->localPosition().x, expected, 60.0f) << x;
    RunFor(0.6);
    EXPECT_NEAR(go->transform()->localPosition().x, x, 0.01f);
  }
}

}  // namespace

namespace {

// Makes an object with a rectangle of the given size and position; without a parent it stands at
// the root of the scene.
engine::RectTransform* RectAt(const char* name, engine::Vector2 size, engine::Vector2 pos, engine::Transform* parent = nullptr) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  engine::RectTransform* rect = engine::RectTransform::AddTo(go);
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(pos);
  return rect;
}

TEST_F(ScreensTest, FullScreenCoversTheGameAreaOrStopsAtTheSafeArea) {
  engine::GameObject* fitter = engine::GameObject::Create("Fit");
  fitter->SetActive(false);
  auto* fit = fitter->AddComponent<UI::ScreenFit>();
  fit->GameArea = RectAt("GameArea", {720, 1280}, {0, 0});
  // The safe area's top edge is at -40 + 1000 / 2 = 460 and the game area's bottom edge at -1280 /
  // 2 = -640. These two edges give the second case below.
  fit->SafeArea = RectAt("SafeArea", {600, 1000}, {0, -40}, fit->GameArea->transform());
  fitter->SetActive(true);
  ASSERT_EQ(UI::ScreenFit::Ins(), fit);
  engine::RectTransform* parent = RectAt("Parent", {100, 100}, {0, 0});
  struct Case {
    bool top;
    engine::Vector2 size;
    engine::Vector2 pos;
  };
  // With ExtendToTop the rectangle takes the whole game area. Without it, it runs from -640 up to
  // 460: height 1100, centre (460 - 640) / 2 = -90. The width stays 720, wider than the safe
  // area's 600.
  for (const Case c : {Case{true, {720, 1280}, {0, 0}}, Case{false, {720, 1100}, {0, -90}}}) {
    engine::RectTransform* rect = RectAt("Full", {10, 10}, {5, 5}, parent->transform());
    // Made inactive first, so that ExtendToTop is already set when activation fits the rectangle.
    // The 10 by 10 size at (5, 5) is there to be overwritten.
    rect->gameObject()->SetActive(false);
    rect->gameObject()->AddComponent<UI::FullScreen>()->ExtendToTop = c.top;
    rect->gameObject()->SetActive(true);
    EXPECT_NEAR(rect->sizeDelta().x, c.size.x, 0.01f) << c.top;
    EXPECT_NEAR(rect->sizeDelta().y, c.size.y, 0.01f) << c.top;
    EXPECT_NEAR(rect->anchoredPosition().y, c.pos.y, 0.01f) << c.top;
  }
}

// Every screen template is drawn by the gallery or named as a part of screens, and its
// instance binds what its code drives.
TEST_F(ScreensTest, EveryScreenTemplateHasAGalleryEntryAndBindsItsParts) {
  UI::Gallery::RegisterEntries();
  std::vector<std::string> drawn;
  // Put in canonical form because the search below compares plain strings with the registered
  // paths.
  for (const UI::GalleryEntry& e : UI::Gallery::Entries()) drawn.push_back(engine::Templates::CanonicalPath(e.templatePath));
  const auto& parts = UI::Gallery::NonScreens();
  for (const std::string& path : engine::Templates::Paths()) {
    // Only templates under "UI/" and "Guide/" have to be accounted for; other registered paths are
    // skipped.
    if (path.rfind("UI/", 0) != 0 && path.rfind("Guide/", 0) != 0) continue;
    const bool known = std::find(drawn.begin(), drawn.end(), path) != drawn.end() ||
                       std::find(parts.begin(), parts.end(), path) != parts.end();
    EXPECT_TRUE(known) << path << " is neither in the gallery nor a part of screens";
  }
  engine::GameObject* tip = engine::Instantiate(UI::CommonTip::kTemplate);
  ASSERT_NE(tip, nullptr);
  auto* common = tip->GetComponent<UI::CommonTip>();
  ASSERT_NE(common, nullptr);
  EXPECT_TRUE(common->canvasGroup.Get());
  EXPECT_TRUE(common->content.Get());
}

}  // namespace

namespace {

// The atlases the mode screens read give a placeholder for every name the tables know and
// none for others.
TEST_F(ScreensTest, ModeAtlasesKnowTheTablesNames) {
  using VelPlugin::Update::UResources;
  struct Case {
    const char* atlas;
    const char* known;
    const char* unknown;
  };
  // 1002 follows directly on the known 1001 and still gets no sprite, so a placeholder is given by
  // listed name and not for anything that looks like a number.
  for (const Case c : {Case{"BossSprites/Boss", "Boss_1", "Boss_999"}, Case{"EndlessBuffIcon", "1001", "1002"}}) {
    auto atlas = UResources::Load<VelPlugin::UI::Atlas>(c.atlas);
    ASSERT_NE(atlas, nullptr) << c.atlas;
    EXPECT_NE(atlas->GetSprite(c.known), nullptr) << c.atlas;
    EXPECT_EQ(atlas->GetSprite(c.unknown), nullptr) << c.atlas;
  }
}

}  // namespace

namespace {

// Two lines "ab" / "cd" become two columns, right to left, each running down.
TEST_F(ScreensTest, VerticalTextSetsLinesAsColumnsFromTheRight) {
  engine::GameObject* canvas = engine::GameObject::Create("Canvas");
  canvas->AddComponent<engine::ui::Canvas>();
  engine::GameObject* go = engine::GameObject::Create("Text", canvas->transform());
  engine::RectTransform::AddTo(go)->SetSizeDelta({200, 200});
  auto* text = go->AddComponent<engine::ui::Text>();
  text->SetFontSize(20);
  text->SetText("ab\ncd");
  auto* vertical = go->AddComponent<VerticalText>();
  engine::ui::VertexHelper vh;
  // Four quads as the text lays them out, then the effect.
  engine::ui::Canvas::ForceUpdateCanvases();
  ASSERT_EQ(text->lines().size(), 2u);
  // Hand-made quads, one per character index, each 10 by 10 and side by side from x = 10 * k. Any
  // other position after ModifyMesh is therefore the effect's work.
  for (int k = 0; k < text->characterCount(); ++k) {
    const float x = static_cast<float>(k) * 10.0f;
    vh.AddUIVertexQuad({engine::ui::UIVertex::Simple({x, 0, 0}, {}, {}), engine::ui::UIVertex::Simple({x, 10, 0}, {}, {}),
                        engine::ui::UIVertex::Simple({x + 10, 10, 0}, {}, {}),
                        engine::ui::UIVertex::Simple({x + 10, 0, 0}, {}, {})});
  }
  vertical->ModifyMesh(vh);
  // The centre of quad k: each quad holds four vertices in a row, and its first and third are
  // opposite corners.
  auto mid = [&](int k) {
    const auto a = vh.PopulateUIVertex(4 * k).position;
    const auto c = vh.PopulateUIVertex(4 * k + 2).position;
    return (a + c) * 0.5f;
  };
  // 90 is half the width of 200 less half the font size of 20, so a 20 wide column ends at the
  // right edge.
  EXPECT_FLOAT_EQ(vertical->xOffset, 90.0f);
  // "a" and "b" down the right column (the line break, its last character, stays); "c" and
  // "d" down the next one.
  EXPECT_FLOAT_EQ(mid(0).x, 90.0f);
  EXPECT_FLOAT_EQ(mid(0).y, 90.0f);
  EXPECT_FLOAT_EQ(mid(1).x, 90.0f);
  EXPECT_FLOAT_EQ(mid(1).y, 70.0f);
  // Index 2 is the line break. Its quad ran from 20 to 30, and its centre is still 25, so it was
  // not moved; "c" and "d" are therefore quads 3 and 4.
  EXPECT_FLOAT_EQ(mid(2).x, 25.0f);
  EXPECT_FLOAT_EQ(mid(3).x, 90.0f - vertical->lineSpacing);
  EXPECT_FLOAT_EQ(mid(3).y, 90.0f);
  EXPECT_FLOAT_EQ(mid(4).y, 90.0f - 20.0f);
}

}  // namespace

namespace {

// The engine's late binding of atlases answered by the atlas loader: the request is logged and
// answered with the atlas of that tag; an unknown tag gets none; a bound tag is asked once.
TEST_F(ScreensTest, AtlasLoaderAnswersLateAtlasRequests) {
  // The manager is shared by the whole process, so atlases or handlers from an earlier test could
  // answer in place of the loader.
  engine::SpriteAtlasManager::Clear();
  UI::AtlasLoader::Init();
  UI::AtlasLoader::Init();  // still one handler
  int registered = 0;
  // Counts how often an atlas is newly bound. It stays at 1 when the same tag is asked again,
  // which returns the same atlas, and when an unknown tag yields none.
  engine::SpriteAtlasManager::AddAtlasRegistered([&registered](const std::shared_ptr<const engine::SpriteAtlas>&) { ++registered; });
  auto atlas = engine::SpriteAtlasManager::RequestAtlas("BossSprites");
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->name(), "BossSprites");
  EXPECT_EQ(registered, 1);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Info, "请求图集BossSprites"));
  EXPECT_EQ(engine::SpriteAtlasManager::RequestAtlas("BossSprites"), atlas);
  EXPECT_EQ(registered, 1);
  EXPECT_EQ(engine::SpriteAtlasManager::RequestAtlas("NoSuchAtlas"), nullptr);
  EXPECT_EQ(registered, 1);
  // The callback refers to a local variable of this test, so the manager is cleared before that
  // variable goes away.
  engine::SpriteAtlasManager::Clear();
}

}  // namespace
