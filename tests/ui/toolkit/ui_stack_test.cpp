/*
 * Checks the screen stack: which hooks run and in what order, how canvases are sorted, and what
 * becomes of instances when groups are opened, covered and closed. A stack holds pages, a page
 * holds groups, and a group holds the instances opened together; Overlay adds a group to the top
 * page, Cover starts a new page, and Back and BackTo close from the top. Recorder and Typed write
 * their hooks to the static Events() list, which tests clear before the step they compare. Group
 * pointers are read only while their group is open, so ids needed later are copied first.
 */
#include "ui/toolkit/stack/ui_stack.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/ui/text.hpp"
#include "ui/toolkit/stack/active_panel_dialog.hpp"
#include "ui/toolkit/stack/single_ui_behaviour.hpp"
#include "ui/toolkit/stack/ui_stack_test.hpp"

namespace {

using ::testing::ElementsAre;

std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}
// Run by a recorder when it hears OnUIResume(true), to look at the stack at that moment.
std::function<void()>& OnResumeCover() {
  // Static like the event list, but a test may store a lambda here that refers to its own local
  // variables, so it must be emptied when the test ends.
  static std::function<void()> hook;
  return hook;
}

// Records every hook it receives as "<object> <hook>".
class Recorder : public VelUI::UIBehaviour {
 public:
  void OnUISpawned() override { Note("spawned"); }
  void OnUIDespawn() override { Note("despawn"); }
  void OnUIShow(const VelUI::UIArgs& args) override { Note("show " + std::to_string(args.size())); }
  void OnUIClose() override { Note("close"); }
  void OnUIPause(bool cover) override { Note(cover ? "pause cover" : "pause overlay"); }
  // The event is noted before the hook runs, so the list already includes this resume when the
  // hook looks at the stack.
  void OnUIResume(bool fromCover) override {
    Note(fromCover ? "resume cover" : "resume overlay");
    if (fromCover && OnResumeCover()) OnResumeCover()();
  }

 private:
  // Starts with the object's name, the last part of its template path, so StackTest/A gives lines
  // such as "A pause cover".
  void Note(const std::string& what) { Events().push_back(gameObject()->name() + " " + what); }
};

// A screen with a typed show method taking (int, std::string, GameObject*).
class Typed : public VelUI::UIBehaviour {
 public:
  void OnUIShow(const VelUI::UIArgs& args) override { Events().push_back("show " + std::to_string(args.size())); }
  // Unpacks the argument list into the parameters of OnUIShowArgs. It comes after the untyped
  // OnUIShow, and a count or type that does not fit raises UIShowArgsError before the typed method
  // is entered.
  void InvokeShowArgs(const VelUI::UIArgs& args) override { CallShowArgs(this, &Typed::OnUIShowArgs, args); }
  void OnUIShowArgs(int score, std::string playerName, engine::GameObject* go) {
    Events().push_back("typed " + std::to_string(score) + " " + playerName + " " + (go ? go->name() : "none"));
  }
};

// Passes itself as the template argument, so Single::Ins() gives back a Single.
class Single : public VelUI::SingleUiBehaviour<Single> {};

class ScreenStack : public ::testing::Test {
 protected:
  void SetUp() override {
    Events().clear();
    OnResumeCover() = nullptr;
    for (const char* path : kRecorders)
      engine::Templates::Register(path, [](engine::GameObject& root) { root.AddComponent<Recorder>(); });
    engine::Templates::Register("StackTest/Typed", [](engine::GameObject& root) { root.AddComponent<Typed>(); });
    engine::Templates::Register("StackTest/Single", [](engine::GameObject& root) { root.AddComponent<Single>(); });
    // Has no behaviour at all, so this screen takes part in a group without hearing any hook.
    engine::Templates::Register("StackTest/Black", [](engine::GameObject&) {});
    engine::Templates::Register("StackTest/Dialog", [](engine::GameObject& root) {
      // The label is made before the dialog component is added, so a Text is already below the
      // root when the component arrives.
      engine::GameObject* label = engine::GameObject::Create("Label", root.transform());
      label->AddComponent<engine::ui::Text>();
      root.AddComponent<VelUI::ActivePanelDialog>();
    });
    engine::GameObject* host = engine::GameObject::Create("Stack");
    auto* canvas = host->AddComponent<engine::ui::Canvas>();
    // Not 0, so that the expected orders 5, 25 and 45 show that sorting starts from the stack's
    // own canvas.
    canvas->SetSortingOrder(5);
    stack_ = host->AddComponent<VelUI::UIStackTest>();
  }
  void TearDown() override {
    // Emptied first, since the test's local variables that the hook may refer to are already gone
    // here.
    OnResumeCover() = nullptr;
    for (const char* path : kRecorders) engine::Templates::Unregister(path);
    for (const char* path : {"StackTest/Typed", "StackTest/Single", "StackTest/Black", "StackTest/Dialog"})
      engine::Templates::Unregister(path);
  }
  static int Order(const VelUI::UIItem& item) { return item.InstanceCanvas->sortingOrder(); }
  // Uses at(), so a group with too few items throws and does not read past the end.
  static std::int64_t Id(const VelUI::UIGroup* group, std::size_t item = 0) {
    return group->items.at(item).Instance->GetInstanceID();
  }

  static constexpr const char* kRecorders[] = {"StackTest/A", "StackTest/B", "StackTest/C", "StackTest/D"};
  engine::Engine engine_;
  engine::RecordingLogSink log_;
  VelUI::UIStackTest* stack_ = nullptr;
};

TEST_F(ScreenStack, HooksOverOverlayBackCoverAndBackToComeInOrder) {
  VelUI::UIGroup* a = stack_->Overlay({"StackTest/A"});
  VelUI::UIGroup* b = stack_->Overlay({"StackTest/B"});
  // Copied now because Back closes this group, and b is then pointed at the new one.
  const std::int64_t firstB = Id(b);
  stack_->Back(false);
  b = stack_->Overlay({"StackTest/B"});
  EXPECT_EQ(Id(b), firstB) << "the returned instance is handed out again";
  EXPECT_THAT(Events(), ElementsAre("A spawned", "A show 0",                          // overlay on an empty stack
                                    "A pause overlay", "B spawned", "B show 0",       // the pause comes first
                                    "B close", "B despawn", "A resume overlay",       // back
                                    "A pause overlay", "B spawned", "B show 0"));
  Events().clear();

  stack_->Cover({"StackTest/C"});
  EXPECT_THAT(Events(), ElementsAre("A pause cover", "B pause cover", "C spawned", "C show 0"));
  // A cover switches the instances below off, on top of pausing them.
  EXPECT_FALSE(a->items[0].Instance->activeSelf());
  EXPECT_FALSE(b->items[0].Instance->activeSelf());
  // A and B are overlays on one page; the cover added the second page.
  EXPECT_EQ(stack_->Pages().size(), 2u);
  Events().clear();

  // The page below is all shown again before any of it hears that it is back on top.
  std::vector<bool> allActive;
  // Runs once for A and once for B. A's entry is the telling one: it is true only if B was already
  // switched on before A heard its resume.
  OnResumeCover() = [&] { allActive.push_back(a->items[0].Instance->activeSelf() && b->items[0].Instance->activeSelf()); };
  stack_->Back(true);
  EXPECT_THAT(Events(), ElementsAre("C close", "C despawn", "A resume cover", "B resume cover"));
  EXPECT_THAT(allActive, ElementsAre(true, true));
  EXPECT_EQ(Order(a->items[0]), 5);
  // One step of 20 above A, which takes the stack canvas's 5.
  EXPECT_EQ(Order(b->items[0]), 25);
  Events().clear();

  stack_->BackTo(a, true);
  EXPECT_THAT(Events(), ElementsAre("B close", "B despawn", "A resume overlay"));
  EXPECT_EQ(stack_->TopGroup(), a);
}

TEST_F(ScreenStack, CanvasOrdersStepFromTheStackCanvasAndSkipInactiveInstances) {
  stack_->ThisCanvas()->SetSortingOrder(0);
  VelUI::UIGroup* first = stack_->Overlay({"StackTest/A"});
  VelUI::UIGroup* second = stack_->Overlay({"StackTest/B", "StackTest/C"}, {1, 2});
  ASSERT_EQ(second->items.size(), 2u);
  EXPECT_EQ(second->items[0].Instance->name(), "B");
  EXPECT_EQ(second->gameObject->name(), "Group");
  EXPECT_EQ(second->gameObject->transform()->parent(), stack_->transform());
  EXPECT_EQ(second->items[0].Instance->transform()->parent(), second->gameObject->transform());
  EXPECT_EQ(Order(first->items[0]), 0);
  EXPECT_EQ(Order(second->items[0]), 20);
  // The step goes on across groups: A has 0, B has 20 and C, the third active instance on the
  // page, has 40.
  EXPECT_EQ(Order(second->items[1]), 40);
  EXPECT_TRUE(second->items[1].InstanceCanvas->overrideSorting());

  // An instance switched off by its own code takes no sorting slot.
  second->items[0].Instance->SetActive(false);
  // Switching an object off does not sort by itself; this call counts the active instances again,
  // so C moves down from 40 to the 20 that B had.
  stack_->UpdateCanvasOrder();
  EXPECT_EQ(Order(second->items[1]), 20);

  // BackTo the top group only sorts again.
  second->items[0].Instance->SetActive(true);
  Events().clear();
  // Nothing lies above the target, so nothing closes and no hook runs, but C returns to 40 because
  // B counts again.
  stack_->BackTo(second, true);
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(Order(second->items[1]), 40);

  // Covered pages keep their orders; the new page starts again at the stack canvas's order.
  VelUI::UIGroup* cover = stack_->Cover({"StackTest/D"}, true);
  EXPECT_EQ(Order(cover->items[0]), 0);
  EXPECT_EQ(Order(second->items[1]), 40);
}

TEST_F(ScreenStack, BackToAcrossACoverResumesFromCoverThenFromOverlay) {
  VelUI::UIGroup* a = stack_->Overlay({"StackTest/A"});
  stack_->Overlay({"StackTest/B"});
  stack_->Cover({"StackTest/C"});
  stack_->Overlay({"StackTest/D"});
  Events().clear();

  // D and C are closed with the top page. The page below is then shown again, B is closed, and A
  // hears two resumes, one for the removed cover and one for the removed overlay. B gets no
  // resume, since it is about to close itself.
  stack_->BackTo(a, false);
  EXPECT_THAT(Events(), ElementsAre("D close", "D despawn", "C close", "C despawn", "B close", "B despawn",
                                    "A resume cover", "A resume overlay"));
  EXPECT_TRUE(a->items[0].Instance->activeSelf());
  EXPECT_EQ(stack_->Pages().size(), 1u);
  EXPECT_EQ(stack_->TopGroup(), a);
}

TEST_F(ScreenStack, BackToAGroupNotOnTheStackClosesEverything) {
  engine::GameObject* otherHost = engine::GameObject::Create("Other");
  otherHost->AddComponent<engine::ui::Canvas>();
  auto* other = otherHost->AddComponent<VelUI::UIStack>();
  VelUI::UIGroup* foreign = other->Overlay({"StackTest/D"});
  stack_->Overlay({"StackTest/A"});
  stack_->Cover({"StackTest/B"});
  Events().clear();

  // The target is never met on this stack, so closing goes on down to the last group. A hears no
  // resume on the way, because it is closed too, and the stack that does own the group is left
  // alone.
  stack_->BackTo(foreign, true);
  EXPECT_THAT(Events(), ElementsAre("B close", "B despawn", "A close", "A despawn"));
  EXPECT_TRUE(stack_->Pages().empty());
  EXPECT_EQ(other->TopGroup(), foreign);
}

TEST_F(ScreenStack, AnEmptyStackRefusesBackAndBackToWithTheirLines) {
  stack_->Back(true);
  stack_->BackTo(nullptr, true);
  EXPECT_THAT(log_.Messages(engine::LogLevel::Error), ElementsAre("没有任何界面可以回退", "fail"));

  // The last group of the last page: the stack is empty and nothing is sorted again.
  VelUI::UIGroup* only = stack_->Overlay({"StackTest/A"});
  engine::Ref<engine::GameObject> instance = only->items[0].Instance;
  // Without destroy the instance survives the close, so the reference can still be read: it is
  // switched off and placed under the stack, which is its own pool.
  stack_->Back(false);
  EXPECT_TRUE(stack_->Pages().empty());
  EXPECT_FALSE(instance->activeSelf());
  EXPECT_EQ(instance->transform()->parent(), stack_->transform()) << "idle instances wait under the pool's object";
}

TEST_F(ScreenStack, TypedShowGetsTheArgumentsAndAMismatchRaisesWithTheGroupOnTheStack) {
  engine::GameObject* caller = engine::GameObject::Create("Caller");
  stack_->Overlay({"StackTest/Typed"}, {123, std::string("args"), caller});
  EXPECT_THAT(Events(), ElementsAre("show 3", "typed 123 args Caller"));
  Events().clear();

  // A wrong type is raised to the caller; the group is already on the stack and sorted, and
  // the instances after the failing one are not shown.
  EXPECT_THROW(stack_->Overlay({"StackTest/Typed", "StackTest/A"}, {123, 4, caller}), VelUI::UIShowArgsError);
  EXPECT_THAT(Events(), ElementsAre("A spawned", "show 3"));
  ASSERT_EQ(stack_->Pages().back()->groups.size(), 2u);
  const VelUI::UIGroup* failed = stack_->TopGroup();
  EXPECT_EQ(failed->items.size(), 2u);
  // The first Typed screen has 5, the failing one 25 and A 45, so sorting was done before the show
  // hooks.
  EXPECT_EQ(Order(failed->items[1]), 45);
  Events().clear();
  // Too few arguments raise the same error as a wrong type.
  EXPECT_THROW(stack_->Overlay({"StackTest/Typed"}, {7}), VelUI::UIShowArgsError);
}

TEST_F(ScreenStack, SingleUiBehaviourIsTheLaterOpenScreenUntilItCloses) {
  VelUI::UIGroup* earlier = stack_->Overlay({"StackTest/Single"});
  VelUI::UIGroup* later = stack_->Cover({"StackTest/Single"});
  ASSERT_NE(Single::Ins(), nullptr);
  EXPECT_EQ(Single::Ins()->gameObject()->GetInstanceID(), Id(later));
  stack_->Overlay({"StackTest/A"});
  EXPECT_EQ(Single::Ins()->gameObject()->GetInstanceID(), Id(later)) << "covered or not, it stays";

  // Ins() does not fall back to the earlier screen: closing the later one clears it, and it stays
  // empty while the earlier one is open.
  stack_->BackTo(earlier, true);  // closes the later one although the earlier is still open
  EXPECT_EQ(Single::Ins(), nullptr);
  stack_->Back(true);
  EXPECT_EQ(Single::Ins(), nullptr);

  // The handle is weak: a screen destroyed on the stack reads as none.
  VelUI::UIGroup* open = stack_->Overlay({"StackTest/Single"});
  ASSERT_NE(Single::Ins(), nullptr);
  // Destroyed without a close hook and without a frame, so the empty result below comes from the
  // handle itself and not from the screen signing off.
  engine::DestroyImmediate(open->items[0].Instance.Get());
  EXPECT_EQ(Single::Ins(), nullptr);
  stack_->Back(true);  // the gone instance is skipped
}

TEST_F(ScreenStack, AGroupSpawnsFreshInstancesUnderItsHolder) {
  VelUI::UIGroup* group = stack_->Overlay({"StackTest/A", "StackTest/B"});
  const std::int64_t oldA = Id(group);
  // Destroys the instances but leaves the group and its items in place, which is the state that
  // group->Spawn() has to fill again.
  stack_->Clean(true);
  Events().clear();
  group->Spawn();
  EXPECT_THAT(Events(), ElementsAre("A spawned", "B spawned"));
  ASSERT_TRUE(group->items[0].IsLive());
  EXPECT_NE(Id(group), oldA);
  EXPECT_EQ(group->items[1].Instance->transform()->parent(), group->gameObject->transform());
  EXPECT_TRUE(group->items[1].Instance->activeSelf());
  // Exactly one entry, the new Recorder; the behaviours of the destroyed instance are not kept
  // beside it.
  EXPECT_EQ(group->items[1].UiStackBehaviours.size(), 1u);
}

TEST_F(ScreenStack, HooksMayCallTheStackAgain) {
  // A dialog that closes itself from its show hook (as a button handler would).
  engine::Templates::Register("StackTest/SelfClosing", [this](engine::GameObject& root) {
    // Calls back into the stack from its show hook, while Overlay is still working through the
    // items of the same group.
    struct Closer : VelUI::UIBehaviour {
      VelUI::UIStack* stack = nullptr;
      void OnUIShow(const VelUI::UIArgs&) override { stack->Back(true); }
    };
    // Set as the template is built, because the show hook needs the pointer.
    root.AddComponent<Closer>()->stack = stack_;
  });
  stack_->Overlay({"StackTest/A"});
  Events().clear();
  stack_->Overlay({"StackTest/SelfClosing", "StackTest/B"});
  // The closer is first in the group and closes it before B's turn, so B is closed and returned
  // without ever being shown. The closer records nothing itself.
  EXPECT_THAT(Events(), ElementsAre("A pause overlay", "B spawned", "B close", "B despawn", "A resume overlay"));
  EXPECT_EQ(stack_->Pages().back()->groups.size(), 1u);
  // The template's lambda holds this fixture's this pointer, so it must not stay registered after
  // the test.
  engine::Templates::Unregister("StackTest/SelfClosing");
}

TEST_F(ScreenStack, ActivePanelDialogOverlaysBackdropThenDialogAndReceivesTheArguments) {
  // Show takes no stack and no paths; it finds the UIStackTest and reads both paths from it. The
  // backdrop comes first in the group, which sorts it below the dialog.
  stack_->Black = "StackTest/Black";
  stack_->Dialog = "StackTest/Dialog";
  engine::GameObject* caller = engine::GameObject::Create("Caller");
  stack_->Overlay({"StackTest/A"});

  VelUI::UIGroup* group = VelUI::ActivePanelDialog::Show(123, "args", caller);
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->items.size(), 2u);
  EXPECT_EQ(group->items[0].Instance->name(), "Black");
  EXPECT_EQ(group->items[1].Instance->name(), "Dialog");
  // The untyped show hook logs the argument count first, then the typed one logs the values.
  EXPECT_THAT(log_.Messages(engine::LogLevel::Info),
              ElementsAre("ActivePanelDialog: shown with 3 arguments", "ActivePanelDialog: score 123, player args, object Caller"));

  const std::string label = group->items[1].Instance->GetComponentInChildren<engine::ui::Text>()->text();
  // rfind with position 0 matches only at the start, so the text must begin with "id:" and the
  // number can be read from the fourth character on.
  ASSERT_EQ(label.rfind("id:", 0), 0u) << label;
  const int id = std::stoi(label.substr(3));
  EXPECT_GE(id, 0);
  EXPECT_LT(id, 100);

  log_.Clear();
  stack_->Overlay({"StackTest/A"});
  // The dialog logs its overlay pause; the Recorder on A writes to Events() and adds nothing to
  // this log.
  EXPECT_THAT(log_.Messages(engine::LogLevel::Info), ElementsAre("ActivePanelDialog: overlaid"));
}

TEST_F(ScreenStack, ActivePanelDialogWithoutAStackTestOpensNothing) {
  // Takes effect at once, so Show already finds no stack. stack_ must not be used after this line.
  engine::DestroyImmediate(stack_->gameObject());
  EXPECT_EQ(VelUI::ActivePanelDialog::Show(1, "x", nullptr), nullptr);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "no stack test"));
}

TEST_F(ScreenStack, AMissingTemplateIsLeftOutOfTheGroupWithAnErrorLine) {
  VelUI::UIGroup* group = stack_->Overlay({"StackTest/Nowhere", "StackTest/B"});
  // The unknown path leaves no empty item behind: B moves to index 0 although it was named second,
  // and it takes the first sorting slot, 5 and not 25.
  ASSERT_EQ(group->items.size(), 1u);
  EXPECT_EQ(group->items[0].Instance->name(), "B");
  EXPECT_EQ(Order(group->items[0]), 5);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "StackTest/Nowhere"));
}

}  // namespace
