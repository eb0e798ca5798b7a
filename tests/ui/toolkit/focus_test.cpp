#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/templates.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/event_data.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "ui/toolkit/focus/focus_finger.hpp"
#include "ui/toolkit/focus/focus_handlers.hpp"
#include "ui/toolkit/focus/focus_input_listener.hpp"
#include "ui/toolkit/focus/focus_item.hpp"
#include "ui/toolkit/focus/focus_items.hpp"
#include "ui/toolkit/focus/focus_manager.hpp"
#include "ui/toolkit/focus/focus_scroll_view.hpp"
#include "ui/toolkit/list/simple_scroller.hpp"

namespace {

using namespace VelPlugin::Focus;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

// Counts the clicks delivered to its object.
class Clicks : public engine::Behaviour, public engine::ui::IPointerClickHandler {
 public:
  int count = 0;
  void OnPointerClick(engine::ui::PointerEventData&) override { ++count; }
};

int ClicksOn(const engine::Component* c) { return c->GetComponent<Clicks>()->count; }

constexpr int kReturn = engine::ToInt(engine::KeyCode::Return);
constexpr int kRight = engine::ToInt(engine::KeyCode::RightArrow);
constexpr int kUp = engine::ToInt(engine::KeyCode::UpArrow);
constexpr int kEscape = engine::ToInt(engine::KeyCode::Escape);

// A headless engine at 1/60 s with scripted keys and the navigation switched on (unless a test
// says otherwise). Roots stand at the origin; items are 10 x 10 rectangles placed by their
// centre, so their focus positions are the given points.
class FocusTest : public ::testing::Test {
 public:
  FocusTest() {
    engine::Input::SetSource(&input_);
    manager_ = FocusManager::Ins();
  }
  ~FocusTest() override { engine::Input::SetSource(nullptr); }

  void SwitchOn() { manager_->SetEnable(true); }

  GameObject* Root(const std::string& name, int priority = 0, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    RectTransform::AddTo(go);
    auto* root = go->AddComponent<FocusRoot>();
    root->PriorityLevel = priority;
    root->RootLayer = layer;
    return go;
  }
  template <typename T = FocusItem>
  T* Item(GameObject* parent, const std::string& name, Vector2 at) {
    GameObject* go = GameObject::Create(name, parent->transform());
    RectTransform* rect = RectTransform::AddTo(go);
    rect->SetSizeDelta({10, 10});
    rect->SetAnchoredPosition(at);
    go->AddComponent<Clicks>();
    return go->AddComponent<T>();
  }
  // Items register two frames after they are enabled; the re-selection follows a frame later.
  void Settle() { engine_.RunFrames(3); }
  void Tap(int key) {
    input_.PressKey(key);
    engine_.RunFrames(1);
    input_.ReleaseKey(key);
    engine_.RunFrames(1);
  }
  FocusItem* Current() const { return manager_->CurrentFocusItem(); }

  engine::Engine engine_;
  engine::ScriptedInputSource input_;
  engine::RecordingLogSink log_;
  FocusManager* manager_ = nullptr;
};

// ------------------------------------------------------------------ the direction search

TEST_F(FocusTest, SearchScoresClosenessAndAlignmentAndKeepsTheFirstBest) {
  GameObject* root = Root("Screen");
  FocusItem* self = Item(root, "Self", {0, 0});
  FocusItem* a = Item(root, "A", {300, 0});
  FocusItem* b = Item(root, "B", {100, 100});
  const Vector3 right = DirectionVector(FocusDirType::Right);
  const Vector3 from = self->GetFocusPos(true);
  EXPECT_NEAR(*self->Score(right, from, *a), 1.0033f, 1e-4);
  EXPECT_NEAR(*self->Score(right, from, *b), 0.7142f, 1e-4);
  EXPECT_EQ(self->Search(right, {b, a}), a);

  // A cosine of exactly Dot is not enough: (30, 40) lies at cosine 0.6 to the right.
  FocusItem* edge = Item(root, "Edge", {30, 40});
  self->Dot = 0.6f;
  EXPECT_FALSE(self->Score(right, from, *edge).has_value());
  EXPECT_EQ(self->Search(right, {edge}), nullptr);
  self->Dot = 0.2f;

  // Equal scores: the earlier candidate wins.
  FocusItem* up = Item(root, "UpRight", {100, 100});
  FocusItem* down = Item(root, "DownRight", {100, -100});
  EXPECT_EQ(self->Search(right, {up, down}), up);
  EXPECT_EQ(self->Search(right, {down, up}), down);

  // The item itself and inactive candidates are skipped; nothing found is none.
  a->SetIsActive(false);
  EXPECT_EQ(self->Search(right, {self, a}), nullptr);

  // The same position: logged and skipped, before the cosine test would skip it silently.
  FocusItem* twin = Item(root, "Twin", {0, 0});
  EXPECT_EQ(self->Search(right, {twin}), nullptr);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "找到完全重合的点，跳过Twin"));
}

TEST_F(FocusTest, SearchGivesTheBonusOnlyToNearAlignedSiblingsAndChildren) {
  GameObject* root = Root("Screen");
  GameObject* group = GameObject::Create("Group", root->transform());
  RectTransform::AddTo(group);
  FocusItem* self = Item(group, "Self", {0, 0});
  self->DisWeight = 200;  // closeness above 1.1 within 181 units
  self->RootWeight = 7;
  const Vector3 right = DirectionVector(FocusDirType::Right);
  const Vector3 from = self->GetFocusPos(true);
  struct Case {
    const char* name;
    GameObject* parent;
    Vector2 at;
    float bonus;
  };
  GameObject* self_object = self->gameObject();
  const Case cases[] = {
      {"near aligned sibling", group, {100, 0}, 1500},
      {"far aligned sibling", group, {190, 0}, 0},
      {"near sibling off the line", group, {100, 15}, 0},  // cosine 0.989
      {"near aligned child", self_object, {100, 0}, 1500},
      {"near aligned cousin", root, {100, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FocusItem* candidate = Item(c.parent, c.name, c.at);
    const Vector3 v = candidate->GetFocusPos(true) - from;
    const float plain = 200 / v.Magnitude() + v.x / v.Magnitude();
    candidate->Root = self->Root = root->GetComponent<FocusRoot>();
    EXPECT_NEAR(*self->Score(right, from, *candidate), plain + c.bonus + 7, 1e-3);
    candidate->Root = nullptr;
    EXPECT_NEAR(*self->Score(right, from, *candidate), plain + c.bonus, 1e-3);
  }
}

TEST_F(FocusTest, ScrollViewButtonsInSiblingRowsGetAThousandAndRowlessOnesNone) {
  GameObject* root = Root("Screen");
  GameObject* content = GameObject::Create("Content", root->transform());
  RectTransform::AddTo(content);
  auto row = [&](const std::string& name, Vector2 at) {
    GameObject* r = GameObject::Create(name, content->transform());
    RectTransform::AddTo(r)->SetAnchoredPosition(at);
    return r->AddComponent<FocusScrollViewItem>();
  };
  FocusScrollViewItem* row1 = row("Row1", {0, 0});
  FocusScrollViewItem* row2 = row("Row2", {0, -0.5f});
  auto* self = Item<FocusScrollViewButton>(row1->gameObject(), "Self", {0, 0});
  auto* below = Item<FocusScrollViewButton>(row2->gameObject(), "Below", {0, 0});
  auto* rowless = Item<FocusScrollViewButton>(root, "Rowless", {0, -0.5f});
  auto* plain = Item(row1->gameObject(), "Plain", {0, -0.5f});
  engine_.RunFrames(1);  // buttons find their rows when they start
  ASSERT_EQ(self->mItem.Get(), row1);
  rowless->mItem = nullptr;
  const Vector3 down = DirectionVector(FocusDirType::Down);
  const Vector3 from = self->GetFocusPos(true);
  const float base = 1 / 0.5f + 1;
  EXPECT_NEAR(*self->Score(down, from, *below), base + 1000, 1e-3);
  EXPECT_NEAR(*self->Score(down, from, *plain), base + 1500, 1e-3);
  EXPECT_NEAR(*self->Score(down, from, *rowless), base, 1e-3);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "FocusScrollViewButton : Rowless ViewItem is NULL"));
  // Its own threshold is 0.45, whatever Dot says.
  auto* slanted = Item(root, "Slanted", {4.5f, -2});  // cosine 0.406
  self->Dot = 0;
  EXPECT_FALSE(self->Score(down, from, *slanted).has_value());
}

// ------------------------------------------------------------------ the step to a neighbour

TEST_F(FocusTest, GetTakesActiveNeighboursObeysDisableFlagsAndReleasesThePreference) {
  GameObject* root = Root("Screen");
  FocusItem* self = Item(root, "Self", {0, 0});
  FocusItem* near = Item(root, "Near", {100, 0});
  FocusItem* explicitRight = Item(root, "Explicit", {-100, 0});
  const FocusItemList list{self, near, explicitRight};

  EXPECT_EQ(self->Get(FocusDirType::Right, nullptr), self);  // no list: stay

  self->Right = explicitRight;
  self->FirstFocus = true;
  EXPECT_EQ(self->Get(FocusDirType::Right, &list), explicitRight);
  EXPECT_FALSE(self->FirstFocus);

  explicitRight->SetIsActive(false);  // an inactive neighbour leaves it to the search
  EXPECT_EQ(self->Get(FocusDirType::Right, &list), near);

  explicitRight->SetIsActive(true);
  self->DisableRight = true;  // the flag beats the neighbour, and keeps the preference
  self->FirstFocus = true;
  EXPECT_EQ(self->Get(FocusDirType::Right, &list), self);
  EXPECT_TRUE(self->FirstFocus);

  // Up with nothing above: stay, and the preference is given up.
  EXPECT_EQ(self->Get(FocusDirType::Up, &list), self);
  EXPECT_FALSE(self->FirstFocus);
}

TEST_F(FocusTest, MultiAndExceptVariantsChooseFromTheirLists) {
  GameObject* root = Root("Screen");
  auto* multi = Item<FocusItemMulti>(root, "Multi", {0, 0});
  FocusItem* near = Item(root, "Near", {100, 0});
  FocusItem* far = Item(root, "Far", {200, 0});
  const FocusItemList list{multi, near, far};
  multi->Rights = {far};
  EXPECT_EQ(multi->Get(FocusDirType::Right, &list), far);
  far->SetIsActive(false);  // only inactive entries: the search decides
  EXPECT_EQ(multi->Get(FocusDirType::Right, &list), near);

  far->SetIsActive(true);
  auto* except = Item<FocusItemWithExcept>(root, "Except", {0, 50});
  FocusItem* nearUp = Item(root, "NearUpRight", {100, 50});
  const FocusItemList list2{except, nearUp, far};
  except->RightExcept = {nearUp};
  EXPECT_EQ(except->Get(FocusDirType::Right, &list2), far);  // the next best
  except->RightExcept = {nearUp, far};
  EXPECT_EQ(except->Get(FocusDirType::Right, &list2), except);  // none left: stay
  // Taking the explicit neighbour keeps the preference.
  except->Right = near;
  except->FirstFocus = true;
  EXPECT_EQ(except->Get(FocusDirType::Right, &list2), near);
  EXPECT_TRUE(except->FirstFocus);
}

// ------------------------------------------------------------------ registration and selection

TEST_F(FocusTest, ItemsRegisterAfterTwoFramesAndTheFirstIsSelected) {
  SwitchOn();
  GameObject* root = Root("Screen");
  FocusItem* first = Item(root, "First", {0, 0});
  Item(root, "Second", {100, 0});
  engine_.RunFrames(1);
  EXPECT_TRUE(manager_->Containers.empty());
  EXPECT_FALSE(manager_->CanUpdate());  // turned off while items register
  engine_.RunFrames(1);
  ASSERT_EQ(manager_->Containers.size(), 1u);
  EXPECT_EQ(manager_->Containers[0].Items.size(), 2u);
  EXPECT_TRUE(manager_->CanUpdate());
  EXPECT_EQ(Current(), nullptr);
  engine_.RunFrames(1);  // the re-selection asked for a frame later
  EXPECT_EQ(Current(), first);
  EXPECT_EQ(first->Root.Get(), root->GetComponent<FocusRoot>());

  // Disabling leaves the container; the last item drops it.
  root->SetActive(false);
  EXPECT_TRUE(manager_->Containers.empty());
}

TEST_F(FocusTest, AutomaticSelectionFollowsPriorityLayersAndPreferences) {
  SwitchOn();
  struct Case {
    const char* name;
    std::function<void(FocusTest&)> build;
    const char* chosen;
  };
  const Case cases[] = {
      {"priority 1 over 0",
       [](FocusTest& t) {
         t.Item(t.Root("High", 1), "H", {0, 0});
         t.Item(t.Root("Low", 0), "L", {0, 0});
       },
       "H"},
      {"equal priority: the later root",
       [](FocusTest& t) {
         t.Item(t.Root("One"), "A", {0, 0});
         t.Item(t.Root("Two"), "B", {0, 0});
       },
       "B"},
      {"forced first focus",
       [](FocusTest& t) {
         GameObject* r = t.Root("One");
         t.Item(r, "A", {0, 0});
         t.Item(r, "B", {10, 0})->ForceFirstFocus = true;
       },
       "B"},
      {"first focus",
       [](FocusTest& t) {
         GameObject* r = t.Root("One");
         t.Item(r, "A", {0, 0});
         t.Item(r, "B", {10, 0})->FirstFocus = true;
       },
       "B"},
      {"the first candidate even when inactive",
       [](FocusTest& t) {
         GameObject* r = t.Root("One");
         t.Item(r, "A", {0, 0})->SetIsActive(false);
         t.Item(r, "B", {10, 0});
       },
       "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.build(*this);
    Settle();
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->gameObject()->name(), c.chosen);
    // Clear the scene for the next case.
    for (const FocusContainer& container : manager_->Containers) engine::Destroy(container.Root->gameObject());
    engine_.RunFrames(1);
    manager_->Focus(nullptr);
  }
}

TEST_F(FocusTest, LayeredRootsShareCandidatesUnlessThePriorityIsRaised) {
  SwitchOn();
  GameObject* left = Root("Left", 0, 2);
  GameObject* right = Root("Right", 0, 2);
  GameObject* other = Root("Other", 0, 0);
  FocusItem* a = Item(left, "A", {0, 0});
  FocusItem* b = Item(right, "B", {100, 0});
  Item(other, "C", {0, 100});
  Settle();
  // The top root is "Other" (registered last): layer 0, its own items only.
  EXPECT_EQ(manager_->LastFocusItems().size(), 1u);
  other->SetActive(false);
  EXPECT_EQ(manager_->LastFocusItems(), (FocusItemList{a, b}));
  engine_.RunFrames(2);
  EXPECT_EQ(Current(), a);
  EXPECT_EQ(manager_->CurrentFocusItems(), (FocusItemList{a, b}));
  Tap(kRight);  // navigation crosses the roots of one layer
  EXPECT_EQ(Current(), b);
  right->GetComponent<FocusRoot>()->PriorityLevel = 1;
  EXPECT_EQ(manager_->LastFocusItems(), (FocusItemList{b}));
}

TEST_F(FocusTest, ARememberedKeySurvivesARebuiltItem) {
  SwitchOn();
  auto build = [&] {
    GameObject* root = Root("Screen");
    GameObject* panel = GameObject::Create("Panel", root->transform());
    RectTransform::AddTo(panel);
    Item(panel, "A", {0, 0});
    FocusItem* b = Item(panel, "B", {100, 0});
    b->TraceFirstFocus = true;
    return std::make_pair(root, b);
  };
  auto [root, b] = build();
  Settle();
  manager_->Focus(b);
  Tap(kReturn);  // too early for an OK release (the first 0.3 s): no click
  EXPECT_EQ(ClicksOn(b), 0);
  engine_.RunFrames(20);
  Tap(kReturn);
  EXPECT_EQ(ClicksOn(b), 1);
  EXPECT_TRUE(manager_->ContainsFirstFocus("ScreenScreenPanelB"));
  engine::Destroy(root);
  engine_.RunFrames(1);
  manager_->Focus(nullptr);
  auto rebuilt = build();
  Settle();
  EXPECT_EQ(Current(), rebuilt.second);
}

TEST_F(FocusTest, ADestroyedFocusedItemCountsAsNoneAndRootlessItemsStayOut) {
  SwitchOn();
  GameObject* loose = GameObject::Create("Loose");
  RectTransform::AddTo(loose);
  loose->AddComponent<FocusItem>();
  Settle();
  EXPECT_TRUE(manager_->Containers.empty());
  EXPECT_TRUE(manager_->CanUpdate());  // its registration still ends

  GameObject* root = Root("Screen");
  FocusItem* a = Item(root, "A", {0, 0});
  Settle();
  ASSERT_EQ(Current(), a);
  engine::DestroyImmediate(a->gameObject());
  EXPECT_EQ(Current(), nullptr);
  EXPECT_EQ(manager_->LastFocusContainer(), nullptr);  // the emptied container is dropped
  Tap(kRight);  // nothing focused: a re-selection, which finds nothing
  EXPECT_EQ(Current(), nullptr);
}

TEST_F(FocusTest, ItemsRegisterAgainAfterASceneLoad) {
  SwitchOn();
  engine::SceneManager::RegisterScene("FocusTestScene", [] {});
  GameObject* root = Root("Persistent");
  engine::DontDestroyOnLoad(root);
  FocusItem* a = Item(root, "A", {0, 0});
  Settle();
  manager_->UnRegister(root->GetComponent<FocusRoot>(), a);
  ASSERT_TRUE(manager_->Containers.empty());
  engine::SceneManager::LoadScene("FocusTestScene");
  engine_.RunFrames(3);  // the load, then two frames
  ASSERT_EQ(manager_->Containers.size(), 1u);
  EXPECT_EQ(manager_->Containers[0].Items[0].Get(), a);
  engine::SceneManager::UnregisterScene("FocusTestScene");
}

TEST_F(FocusTest, FocusDelayedWaitsFourFramesAndYieldsToAnotherRoot) {
  SwitchOn();
  FocusItem* a = Item(Root("One"), "A", {0, 0});
  FocusItem* b = Item(Root("Two"), "B", {0, 0});
  FocusItem* a2 = Item(a->transform()->parent()->gameObject(), "A2", {10, 0});
  Settle();
  manager_->Focus(a);
  manager_->FocusDelayed(a2);
  engine_.RunFrames(3);
  EXPECT_EQ(Current(), a);
  engine_.RunFrames(1);
  EXPECT_EQ(Current(), a2);
  manager_->FocusDelayed(a);
  manager_->Focus(b);  // moved to another root meanwhile
  engine_.RunFrames(4);
  EXPECT_EQ(Current(), b);
}

// ------------------------------------------------------------------ keys

TEST_F(FocusTest, ArrowsActOnReleaseAndOkClicksAtMostOncePerDelay) {
  SwitchOn();
  GameObject* root = Root("Screen");
  FocusItem* a = Item(root, "A", {0, 0});
  FocusItem* b = Item(root, "B", {100, 0});
  Settle();
  ASSERT_EQ(Current(), a);
  input_.PressKey(kRight);
  engine_.RunFrames(1);
  EXPECT_EQ(Current(), a);
  input_.ReleaseKey(kRight);
  engine_.RunFrames(1);
  EXPECT_EQ(Current(), b);

  Tap(kReturn);  // frame 6: within the first 0.3 s
  EXPECT_EQ(ClicksOn(b), 0);
  engine_.RunFrames(20);
  Tap(kReturn);
  EXPECT_EQ(ClicksOn(b), 1);
  EXPECT_TRUE(b->FirstFocus);  // a click keeps the preference
  Tap(kReturn);  // two frames later
  EXPECT_EQ(ClicksOn(b), 1);
  engine_.RunFrames(18);
  Tap(engine::ToInt(engine::KeyCode::JoystickButton0));
  EXPECT_EQ(ClicksOn(b), 2);
}

TEST_F(FocusTest, BackGoesToTheLastHandlerAndAShieldKeepsItInTheTopRoot) {
  SwitchOn();
  auto handler = [&](GameObject* root, const std::string& name) {
    GameObject* go = GameObject::Create(name, root->transform());
    go->AddComponent<Clicks>();
    return go->AddComponent<FocusCancelItem>();
  };
  GameObject* page = Root("Page");
  GameObject* dialog = Root("Dialog");
  Item(page, "PageItem", {0, 0});
  Item(dialog, "DialogItem", {0, 0});
  FocusCancelItem* first = handler(page, "PageBack");
  FocusCancelItem* second = handler(dialog, "DialogBack");
  Settle();
  EXPECT_EQ(first->Root.Get(), page->GetComponent<FocusRoot>());
  Tap(kEscape);
  EXPECT_EQ(ClicksOn(second), 1);
  EXPECT_EQ(ClicksOn(first), 0);
  second->gameObject()->SetActive(false);
  Tap(kEscape);
  EXPECT_EQ(ClicksOn(first), 1);

  // A shield: the last handler belongs to "Page", the top root is "Dialog".
  GameObject* shield = GameObject::Create("Shield", dialog->transform());
  shield->AddComponent<FocusShieldCancelItem>();
  Tap(kEscape);
  EXPECT_EQ(ClicksOn(first), 1);
  shield->SetActive(false);
  Tap(engine::ToInt(engine::KeyCode::JoystickButton1));
  EXPECT_EQ(ClicksOn(first), 2);
}

TEST_F(FocusTest, MenuAndHomeClickTheirLastHandlersEvenWithClicksDisabled) {
  SwitchOn();
  GameObject* go = GameObject::Create("Keys");
  go->AddComponent<Clicks>();
  go->AddComponent<FocusMenuItem>();
  go->AddComponent<FocusHomeItem>();
  manager_->SetClickEnable(false);
  Tap(engine::ToInt(engine::KeyCode::Menu));
  Tap(engine::ToInt(engine::KeyCode::Home));
  Tap(engine::ToInt(engine::KeyCode::RightControl));
  EXPECT_EQ(go->GetComponent<Clicks>()->count, 3);
}

// ------------------------------------------------------------------ press and hold

class FocusPressTest : public FocusTest {
 protected:
  FocusPressTest() {
    SwitchOn();
    press_ = Item<FocusItemPress>(Root("Screen"), "Press", {0, 0});
    Settle();
    engine_.RunFrames(20);  // past the first 0.3 s of OK releases
  }
  // Holds OK for `frames` frames; returns the clicks after each of them and after the release.
  std::vector<int> Hold(int frames) {
    std::vector<int> counts;
    input_.PressKey(kReturn);
    for (int i = 0; i < frames; ++i) {
      engine_.RunFrames(1);
      counts.push_back(ClicksOn(press_));
    }
    input_.ReleaseKey(kReturn);
    engine_.RunFrames(1);
    counts.push_back(ClicksOn(press_));
    return counts;
  }
  FocusItemPress* press_ = nullptr;
};

TEST_F(FocusPressTest, AShortPressClicksOnceOnRelease) {
  ASSERT_EQ(Current(), press_);
  const std::vector<int> counts = Hold(5);
  EXPECT_EQ(counts[4], 0);
  EXPECT_EQ(counts.back(), 1);
}

TEST_F(FocusPressTest, HoldingRepeatsFifteenTimesASecondAfterTheWait) {
  // Pressed in frame 1 of the hold, released in frame 61 (1 s later at 1/60 s). The wait of
  // 0.3f s (0.30000001) ends in frame 19; then every 1/15 s: frames 23, 27, ... 59.
  const std::vector<int> counts = Hold(60);
  EXPECT_EQ(counts[17], 0);  // frame 18
  EXPECT_EQ(counts[18], 1);  // frame 19
  EXPECT_EQ(counts[21], 1);
  EXPECT_EQ(counts[22], 2);  // frame 23
  EXPECT_EQ(counts.back(), 11);  // no extra click on release
}

TEST_F(FocusPressTest, LosingTheFocusStopsTheRepetition) {
  input_.PressKey(kReturn);
  engine_.RunFrames(20);
  ASSERT_EQ(ClicksOn(press_), 1);
  manager_->Focus(nullptr);
  engine_.RunFrames(20);
  EXPECT_EQ(ClicksOn(press_), 1);
}

TEST_F(FocusPressTest, BadTimingsRepeatNothingOrStartAtOnce) {
  press_->perSec = 0;
  std::vector<int> counts = Hold(40);
  EXPECT_EQ(counts[38], 0);
  EXPECT_EQ(counts.back(), 1);
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);

  engine_.RunFrames(20);
  press_->perSec = 15;
  press_->needWaitforSec = -1;  // acts as 0: the first frame after the press
  counts = Hold(2);
  EXPECT_EQ(counts[0], 1);
}

// ------------------------------------------------------------------ scrolling into view

class FocusScrollTest : public FocusTest {
 protected:
  // A horizontal scroll view of 200 x 100 whose content (pivot at its left edge) holds rows of
  // 50 x 50 (pivot at their left edge); the view shows content x from 0 to 200.
  FocusScrollTest() {
    SwitchOn();
    root_ = Root("Screen");
    GameObject* viewObject = GameObject::Create("View", root_->transform());
    RectTransform::AddTo(viewObject)->SetSizeDelta({200, 100});
    view_ = viewObject->AddComponent<engine::ui::ScrollRect>();
    view_->SetHorizontal(true);
    view_->SetVertical(false);
    GameObject* contentObject = GameObject::Create("Content", viewObject->transform());
    content_ = RectTransform::AddTo(contentObject);
    content_->SetPivot({0, 0.5f});
    view_->SetContent(content_);
    view_->SetMovementType(engine::ui::MovementType::Unrestricted);
    view_->SetInertia(false);
  }
  FocusScrollViewButton* Row(const std::string& name, float x) {
    GameObject* row = GameObject::Create(name, content_->transform());
    RectTransform* rect = RectTransform::AddTo(row);
    rect->SetSizeDelta({50, 50});
    rect->SetPivot({0, 0.5f});
    rect->SetLocalPosition({x, 0, 0});
    row->AddComponent<FocusScrollViewItem>();
    row->AddComponent<Clicks>();
    return row->AddComponent<FocusScrollViewButton>();
  }
  GameObject* root_ = nullptr;
  engine::ui::ScrollRect* view_ = nullptr;
  RectTransform* content_ = nullptr;
};

TEST_F(FocusScrollTest, ARowOutsideTheViewBringsTheContentFlushAndAVisibleRowLeavesIt) {
  FocusScrollViewButton* inside = Row("Inside", 50);
  FocusScrollViewButton* leftOut = Row("LeftOut", -20);
  FocusScrollViewButton* rightOut = Row("RightOut", 180);
  Settle();
  content_->SetLocalPosition({0, 0, 0});
  FocusScrollViewItem* row = leftOut->mItem.Get();
  ASSERT_NE(row, nullptr);
  manager_->Focus(leftOut);
  EXPECT_FLOAT_EQ(row->offsetX, 20);
  EXPECT_TRUE(row->IsCanMove());
  engine_.RunFrames(120);
  EXPECT_NEAR(content_->localPosition().x, 20, 1e-3);

  manager_->Focus(inside);  // 50..100 lies in 20 + (0..200): nothing moves
  EXPECT_FALSE(row->IsCanMove());
  EXPECT_FLOAT_EQ(inside->mItem->offsetX, 0);

  manager_->Focus(rightOut);  // 200..250 in view coordinates: back by 50
  EXPECT_FLOAT_EQ(rightOut->mItem->offsetX, -50);
  // A long frame (8 x 1 s) lands on the target rather than beyond it.
  engine_.SetHeadlessFrameStep(0.25);
  engine::Time::SetMaximumDeltaTime(1);
  engine_.RunFrames(1);
  EXPECT_NEAR(content_->localPosition().x, -30, 1e-4);
}

TEST_F(FocusScrollTest, ARowOutsideAScrollViewDoesNotScroll) {
  auto* button = Item<FocusScrollViewButton>(root_, "Stray", {-500, 0});
  GameObject* rowObject = button->gameObject();
  auto* row = rowObject->AddComponent<FocusScrollViewItem>();
  Settle();
  manager_->Focus(button);
  row->UpdatePos();
  EXPECT_FALSE(row->IsCanMove());
  engine_.RunFrames(5);
  EXPECT_EQ(content_->localPosition().x, 0);
}

constexpr const char* kCell = "Tests/FocusCell";

TEST_F(FocusTest, AGridCellAsksForASmoothScrollToItselfTwice) {
  SwitchOn();
  engine::Templates::Register(kCell, [](GameObject& cell) {
    RectTransform::AddTo(&cell)->SetSizeDelta({300, 100});
    cell.AddComponent<FocusScrovelItem>();
  });
  GameObject* root = Root("Screen");
  GameObject* list = GameObject::Create("List", root->transform());
  list->SetActive(false);
  RectTransform::AddTo(list)->SetSizeDelta({300, 1000});
  auto* scroller = list->AddComponent<Scrovel::SimpleScroller>();
  scroller->parameters().cellTemplatePath = kCell;
  list->SetActive(true);
  auto rows = std::make_shared<Scrovel::DataList>();
  for (int i = 0; i < 100; ++i) rows->emplace_back(i);
  scroller->SetDatas(rows);
  Settle();
  engine_.RunFrames(15);  // the first cell's own scroll requests (it took the focus) are over
  engine::ViewHolder* holder = scroller->HolderOfItem(7);
  ASSERT_NE(holder, nullptr);
  auto* cell = holder->root()->GetComponent<FocusScrovelItem>();
  EXPECT_EQ(cell->index, 7);
  ASSERT_EQ(cell->scroller.Get(), scroller);

  manager_->Focus(cell);
  EXPECT_TRUE(scroller->isSmoothScrolling());
  scroller->SetScrollPosition(0);  // stops it; the second request a frame later starts it again
  EXPECT_FALSE(scroller->isSmoothScrolling());
  engine_.RunFrames(1);
  EXPECT_TRUE(scroller->isSmoothScrolling());
  engine_.RunFrames(12);  // 0.15 s and the frame's tween step
  EXPECT_FALSE(scroller->isSmoothScrolling());
  EXPECT_FLOAT_EQ(scroller->scrollPosition(), scroller->PositionFor(7, 0.5f, 0));
  EXPECT_FLOAT_EQ(scroller->scrollPosition(), 200);  // row 7 starts at 700, the middle is 500

  // A cell outside a grid scroller does not scroll.
  auto* stray = Item<FocusScrovelItem>(root, "Stray", {0, 0});
  Settle();
  manager_->Focus(stray);
  engine_.RunFrames(2);
  EXPECT_EQ(stray->scroller.Get(), nullptr);
  engine::Templates::Unregister(kCell);
}

// ------------------------------------------------------------------ the finger, text input

TEST_F(FocusTest, TheFingerJumpsToTheFirstSelectionThenGlidesWithoutOvershooting) {
  GameObject* fingerObject = GameObject::Create("Finger");
  auto* finger = fingerObject->AddComponent<FocusFinger>();
  finger->traContent = RectTransform::AddTo(fingerObject);
  fingerObject->SetActive(false);
  SwitchOn();
  GameObject* root = Root("Screen");
  FocusItem* a = Item(root, "A", {100, 50});
  FocusItem* b = Item(root, "B", {300, 50});
  Settle();
  ASSERT_TRUE(fingerObject->activeSelf());
  EXPECT_EQ(finger->item(), a);
  engine_.RunFrames(1);
  EXPECT_EQ(finger->traContent->position(), Vector3(100, 50, 0));  // the selection jumps
  EXPECT_TRUE(a->UseLerpEffect);
  Tap(kRight);
  EXPECT_EQ(finger->item(), b);
  // One frame of gliding: a quarter (15 / 60) of the way.
  EXPECT_NEAR(finger->traContent->position().x, 150, 1e-3);
  // A frame of 0.1 s would go 1.5 times the way: it stops on the item.
  engine_.SetHeadlessFrameStep(0.1);
  engine_.RunFrames(1);
  EXPECT_FLOAT_EQ(finger->traContent->position().x, 300);
}

TEST_F(FocusTest, WithoutAFingerTheFocusStillMoves) {
  SwitchOn();
  GameObject* root = Root("Screen");
  FocusItem* a = Item(root, "A", {0, 0});
  FocusItem* b = Item(root, "B", {0, 100});
  int gained = 0;
  b->OnGetFocus = [&] { ++gained; };
  Settle();
  ASSERT_EQ(Current(), a);
  Tap(kUp);
  EXPECT_EQ(Current(), b);
  EXPECT_EQ(gained, 1);
}

TEST_F(FocusTest, ItemCallbacksNeedClicksEnabledExceptAGuideItemsFocusCallback) {
  SwitchOn();
  GameObject* root = Root("Screen");
  FocusItem* plain = Item(root, "Plain", {0, 0});
  auto* guide = Item<FocusGuideItem>(root, "Guide", {100, 0});
  std::vector<std::string> calls;
  plain->OnGetFocus = [&] { calls.push_back("plain gets"); };
  plain->OnLoseFocus = [&] { calls.push_back("plain loses"); };
  guide->OnGetFocus = [&] { calls.push_back("guide gets"); };
  Settle();
  ASSERT_EQ(calls, (std::vector<std::string>{"plain gets"}));  // the automatic selection
  calls.clear();
  manager_->SetClickEnable(false);
  manager_->Focus(guide);
  manager_->Focus(plain);
  EXPECT_EQ(calls, (std::vector<std::string>{"guide gets"}));
  manager_->SetClickEnable(true);
  manager_->Focus(guide);
  EXPECT_EQ(calls, (std::vector<std::string>{"guide gets", "plain loses", "guide gets"}));
  // A click with the effect off delivers nothing but still keeps the preference.
  plain->IsShowEffect = false;
  plain->DoPointerClick();
  EXPECT_EQ(ClicksOn(plain), 0);
  EXPECT_TRUE(plain->FirstFocus);
}

TEST_F(FocusTest, AFocusedInputFieldKeepsItsText) {
  SwitchOn();
  GameObject* root = Root("Screen");
  GameObject* go = GameObject::Create("Field", root->transform());
  RectTransform::AddTo(go);
  auto* field = go->AddComponent<engine::ui::InputField>();
  field->SetText("name");
  auto* item = go->AddComponent<FocusInputItem>();
  ASSERT_EQ(item->inputItem.Get(), field);
  Settle();
  ASSERT_EQ(Current(), item);
  EXPECT_EQ(item->strInput, "name");
  field->SetText("lost");  // not being edited: set back
  engine_.RunFrames(1);
  EXPECT_EQ(field->text(), "name");
  manager_->Focus(nullptr);
  field->SetText("free");
  engine_.RunFrames(1);
  EXPECT_EQ(field->text(), "free");
}

// ------------------------------------------------------------------ switched off

TEST_F(FocusTest, SwitchedOffNothingRegistersNoKeyActsAndFocusableObjectsHide) {
  GameObject* root = Root("Screen");
  FocusItem* a = Item(root, "A", {0, 0});
  Item(root, "B", {100, 0});
  GameObject* back = GameObject::Create("Back", root->transform());
  back->AddComponent<Clicks>();
  back->AddComponent<FocusCancelItem>();
  GameObject* shown = GameObject::Create("OnlyWithNavigation");
  shown->AddComponent<EnableOnFocusable>();
  GameObject* hidden = GameObject::Create("OnlyWithoutNavigation");
  hidden->AddComponent<DisableOnFocusable>();
  EXPECT_FALSE(shown->activeSelf());  // at once
  EXPECT_TRUE(hidden->activeSelf());
  Settle();
  engine_.RunFrames(20);
  EXPECT_TRUE(manager_->Containers.empty());
  EXPECT_EQ(manager_->CancelItems.size(), 1u);  // handler lists fill all the same
  Tap(kRight);
  Tap(kReturn);
  Tap(kEscape);
  EXPECT_EQ(Current(), nullptr);
  EXPECT_EQ(ClicksOn(a), 0);
  EXPECT_EQ(back->GetComponent<Clicks>()->count, 0);

  // Switched on, a later enabling shows it.
  SwitchOn();
  shown->SetActive(true);
  EXPECT_TRUE(shown->activeSelf());
  // Items that came to life while it was off wait for their next enabling.
  Settle();
  EXPECT_TRUE(manager_->Containers.empty());
  root->SetActive(false);
  root->SetActive(true);
  Settle();
  EXPECT_EQ(Current(), a);
  // Off again: the keys are silent once more.
  manager_->SetEnable(false);
  Tap(kRight);
  EXPECT_EQ(Current(), a);
}

}  // namespace
