#include "ui/toolkit/stack/ui_stack.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/ui/text.hpp"
#include "ui/toolkit/stack/active_panel_dialog.hpp"
#include "ui/toolkit/stack/ui_stack_test.hpp"

namespace {

using ::testing::ElementsAre;

std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

// Records every hook it receives as "<object> <hook>".
class Recorder : public VelUI::UIBehaviour {
 public:
  void OnUISpawned() override { Note("spawned"); }
  void OnUIDespawn() override { Note("despawn"); }
  void OnUIShow(const VelUI::UIArgs& args) override { Note("show " + std::to_string(args.size())); }
  void OnUIClose() override { Note("close"); }
  void OnUIPause(bool cover) override { Note(cover ? "pause cover" : "pause overlay"); }
  void OnUIResume(bool fromCover) override { Note(fromCover ? "resume cover" : "resume overlay"); }

 private:
  void Note(const std::string& what) { Events().push_back(gameObject()->name() + " " + what); }
};

// A screen with a typed show method taking (int, std::string).
class Typed : public VelUI::UIBehaviour {
 public:
  void InvokeShowArgs(const VelUI::UIArgs& args) override { CallShowArgs(this, &Typed::OnUIShowArgs, args); }
  void OnUIShowArgs(int n, std::string s) { Events().push_back("typed " + std::to_string(n) + " " + s); }
};

class ScreenStack : public ::testing::Test {
 protected:
  void SetUp() override {
    Events().clear();
    for (const char* path : {"StackTest/A", "StackTest/B", "StackTest/C"})
      engine::Templates::Register(path, [](engine::GameObject& root) { root.AddComponent<Recorder>(); });
    engine::Templates::Register("StackTest/Typed", [](engine::GameObject& root) { root.AddComponent<Typed>(); });
    engine::Templates::Register("StackTest/Black", [](engine::GameObject&) {});
    engine::Templates::Register("StackTest/Dialog", [](engine::GameObject& root) {
      engine::GameObject* label = engine::GameObject::Create("Label", root.transform());
      label->AddComponent<engine::ui::Text>();
      root.AddComponent<VelUI::ActivePanelDialog>();
    });
    engine::GameObject* host = engine::GameObject::Create("Stack");
    auto* canvas = host->AddComponent<engine::ui::Canvas>();
    canvas->SetSortingOrder(5);
    stack_ = host->AddComponent<VelUI::UIStackTest>();
  }
  void TearDown() override {
    for (const char* path : {"StackTest/A", "StackTest/B", "StackTest/C", "StackTest/Typed", "StackTest/Black",
                             "StackTest/Dialog"})
      engine::Templates::Unregister(path);
  }
  static int Order(const VelUI::UIItem& item) { return item.InstanceCanvas->sortingOrder(); }

  engine::Engine engine_;
  engine::RecordingLogSink log_;
  VelUI::UIStackTest* stack_ = nullptr;
};

TEST_F(ScreenStack, OverlayPausesTheTopGroupFirstAndSortsTheNewInstancesAbove) {
  VelUI::UIGroup* first = stack_->Overlay({"StackTest/A"});
  ASSERT_NE(first, nullptr);
  EXPECT_THAT(Events(), ElementsAre("A spawned", "A show 0"));  // the first overlay pauses nobody
  Events().clear();

  VelUI::UIGroup* second = stack_->Overlay({"StackTest/B", "StackTest/C"}, {1, 2});
  EXPECT_THAT(Events(), ElementsAre("A pause overlay", "B spawned", "C spawned", "B show 2", "C show 2"));
  ASSERT_EQ(second->items.size(), 2u);
  EXPECT_EQ(second->items[0].Instance->name(), "B");
  EXPECT_EQ(second->gameObject->name(), "Group");
  EXPECT_EQ(second->gameObject->transform()->parent(), stack_->transform());
  EXPECT_EQ(stack_->Pages().size(), 1u);
  EXPECT_EQ(stack_->TopGroup(), second);
  // The stack canvas's own order for the first instance, one step more for each after it.
  EXPECT_EQ(Order(first->items[0]), 5);
  EXPECT_EQ(Order(second->items[0]), 25);
  EXPECT_EQ(Order(second->items[1]), 45);
  EXPECT_TRUE(second->items[1].InstanceCanvas->overrideSorting());

  // An instance switched off by its own code takes no sorting slot.
  second->items[0].Instance->SetActive(false);
  stack_->UpdateCanvasOrder();
  EXPECT_EQ(Order(second->items[1]), 25);
}

TEST_F(ScreenStack, BackClosesTheTopGroupAndResumesOnlyTheGroupBelow) {
  stack_->Overlay({"StackTest/A"});
  stack_->Overlay({"StackTest/B"});
  VelUI::UIGroup* top = stack_->Overlay({"StackTest/C"});
  engine::Ref<engine::GameObject> closed = top->items[0].Instance;
  Events().clear();

  stack_->Back(true);
  EXPECT_THAT(Events(), ElementsAre("C close", "C despawn", "B resume overlay"));
  EXPECT_FALSE(closed->activeSelf());
  engine_.Frame();
  EXPECT_FALSE(closed);

  stack_->Back(true);
  stack_->Back(true);
  EXPECT_TRUE(stack_->Pages().empty());
  Events().clear();
  stack_->Back(true);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "没有任何界面可以回退"));
  EXPECT_TRUE(Events().empty());
}

TEST_F(ScreenStack, ActivePanelDialogOverlaysBackdropThenDialogAndReceivesTheArguments) {
  stack_->Black = "StackTest/Black";
  stack_->Dialog = "StackTest/Dialog";
  engine::GameObject* caller = engine::GameObject::Create("Caller");
  stack_->Overlay({"StackTest/A"});

  VelUI::UIGroup* group = VelUI::ActivePanelDialog::Show(123, "args", caller);
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->items.size(), 2u);
  EXPECT_EQ(group->items[0].Instance->name(), "Black");
  EXPECT_EQ(group->items[1].Instance->name(), "Dialog");
  EXPECT_THAT(log_.Messages(engine::LogLevel::Info),
              ElementsAre("ActivePanelDialog: shown with 3 arguments", "ActivePanelDialog: score 123, player args, object Caller"));

  const std::string label = group->items[1].Instance->GetComponentInChildren<engine::ui::Text>()->text();
  ASSERT_EQ(label.rfind("id:", 0), 0u) << label;
  const int id = std::stoi(label.substr(3));
  EXPECT_GE(id, 0);
  EXPECT_LT(id, 100);

  log_.Clear();
  stack_->Overlay({"StackTest/A"});
  EXPECT_THAT(log_.Messages(engine::LogLevel::Info), ElementsAre("ActivePanelDialog: overlaid"));
}

TEST_F(ScreenStack, ActivePanelDialogWithoutAStackTestOpensNothing) {
  engine::DestroyImmediate(stack_->gameObject());
  EXPECT_EQ(VelUI::ActivePanelDialog::Show(1, "x", nullptr), nullptr);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "no stack test"));
}

TEST_F(ScreenStack, TypedShowMethodMatchesCountAndTypes) {
  stack_->Overlay({"StackTest/Typed"}, {7, std::string("seven")});
  EXPECT_THAT(Events(), ElementsAre("typed 7 seven"));
  Events().clear();

  // A wrong type or count is raised to the caller; the group is already on the stack.
  EXPECT_THROW(stack_->Overlay({"StackTest/Typed"}, {7, 8}), VelUI::UIShowArgsError);
  EXPECT_THROW(stack_->Overlay({"StackTest/Typed"}, {7}), VelUI::UIShowArgsError);
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(stack_->Pages().back()->groups.size(), 3u);
}

TEST_F(ScreenStack, AMissingTemplateIsLeftOutOfTheGroup) {
  VelUI::UIGroup* group = stack_->Overlay({"StackTest/Nowhere", "StackTest/B"});
  ASSERT_EQ(group->items.size(), 1u);
  EXPECT_EQ(group->items[0].Instance->name(), "B");
  EXPECT_EQ(Order(group->items[0]), 5);
}

}  // namespace
