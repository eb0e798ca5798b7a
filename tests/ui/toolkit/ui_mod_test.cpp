/*
 * Runs screen stacks on small registered templates and compares the exact order in which their
 * hooks are called. A stack call such as Cover, Overlay or Back reaches the spawned instances,
 * whose components append lines to one shared event list; tests empty it before the step they want
 * to see. Rebuilding after a language change leaves the old instances to be destroyed in the next
 * frame, so a frame is run before they are expected to be gone. The last test drives a
 * demonstration stack through its own buttons.
 */
#include "ui/toolkit/stack/ui_mod.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.hpp"
#include "framework/localization/lang_item.hpp"
#include "tests/framework/localization/localization_fixture.hpp"
#include "ui/screens/menu/mod_menu.hpp"
#include "ui/toolkit/stack/single_ui_behaviour.hpp"
#include "ui/toolkit/stack/ui_stack_test.hpp"

namespace {

using ::testing::ElementsAre;
using VelPlugin::Localization::LangItem;
using VelPlugin::Localization::LanguageEnum;
using VelPlugin::Localization::LanguageSwitch;
using VelPlugin::Localization::Localization;

// Lives as long as the process and is shared by all instances, so entries from one test stay until
// `SetUp` clears them.
std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

class Recorder : public VelUI::UIBehaviour {
 public:
  void OnUISpawned() override { Note("spawned"); }
  void OnUIDespawn() override { Note("despawn"); }
  void OnUIShow(const VelUI::UIArgs& args) override { Note("show " + std::to_string(args.size())); }
  void OnUIClose() override { Note("close"); }
  void OnUIPause(bool cover) override { Note(cover ? "pause cover" : "pause overlay"); }
  void OnUIResume(bool fromCover) override { Note(fromCover ? "resume cover" : "resume overlay"); }

 private:
  // The line starts with the object's name, which is the last part of the template path:
  // "UI/AlphaBG" gives "AlphaBG show 0".
  void Note(const std::string& what) { Events().push_back(gameObject()->name() + " " + what); }
};

// The home page stand-in: one live instance reached through Ins().
class HomePage : public VelUI::SingleUiBehaviour<HomePage> {
 public:
  void OnUIShow(const VelUI::UIArgs& args) override {
    // The base runs first on show and last on close, so each line is logged while the base's own
    // show is in effect.
    VelUI::SingleUiBehaviour<HomePage>::OnUIShow(args);
    Events().push_back("home show");
  }
  void OnUIClose() override {
    Events().push_back("home close");
    VelUI::SingleUiBehaviour<HomePage>::OnUIClose();
  }
};

class ScreenMods : public localization_test::LocalizationTest {
 protected:
  void SetUp() override {
    LocalizationTest::SetUp();
    Events().clear();
    engine::Templates::Register("UI/BaseDialog", [](engine::GameObject& root) {
      root.AddComponent<Recorder>();
      // Hooks run in component order, so with the recorder added first "BaseDialog show" comes
      // before "home show".
      root.AddComponent<HomePage>();
    });
    engine::Templates::Register("UI/AlphaBG", [](engine::GameObject& root) { root.AddComponent<Recorder>(); });
    engine::Templates::Register("UI/SettingDialog", [](engine::GameObject& root) {
      root.AddComponent<Recorder>();
      engine::GameObject* entry = engine::GameObject::Create("LangEn", root.transform());
      entry->AddComponent<LangItem>()->langEnum = VelPlugin::Localization::LanguageEnum::en;
    });
    engine::GameObject* host = engine::GameObject::Create("ModMenu");
    host->AddComponent<engine::ui::Canvas>();
    menu_ = host->AddComponent<UI::ModMenu>();
  }
  void TearDown() override {
    // Templates are registered by path outside the fixture, so they are removed here, while the
    // base fixture is still set up.
    for (const char* path : {"UI/BaseDialog", "UI/AlphaBG", "UI/SettingDialog"}) engine::Templates::Unregister(path);
    LocalizationTest::TearDown();
  }

  UI::ModMenu* menu_ = nullptr;
};

TEST_F(ScreenMods, InsLivesWithTheStackObjectAndNamesLoadThroughTheResources) {
  ASSERT_EQ(UI::ModMenu::Ins(), menu_);
  EXPECT_EQ(UI::ModTip::Ins(), nullptr);
  // The lookup ignores case and answers with the registered spelling, which is why "UI/AlphaBg"
  // below is stored as "UI/AlphaBG".
  EXPECT_EQ(VelUI::UIMod<>::GetPrefab("ui/basedialog")->path(), "UI/BaseDialog");
  EXPECT_EQ(VelUI::UIMod<>::GetPrefab("UI/Nowhere"), nullptr);

  // A name without a template is left out of its group with an error line.
  VelUI::UIGroup* group = menu_->Overlay({"UI/AlphaBg", "UI/Nowhere", "UI/SettingDialog"}, {});
  ASSERT_EQ(group->items.size(), 2u);
  EXPECT_EQ(group->items[0].Prefab, "UI/AlphaBG");
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "UI/Nowhere"));
  VelUI::UIGroup* page = menu_->Cover({"UI/BaseDialog"}, false, {1});
  // All items of a group are spawned before the first is shown, and a cover pauses the group below
  // before its own page is spawned.
  EXPECT_THAT(Events(), ElementsAre("AlphaBG spawned", "SettingDialog spawned", "AlphaBG show 0", "SettingDialog show 0",
                                    "AlphaBG pause cover", "SettingDialog pause cover", "BaseDialog spawned",
                                    "BaseDialog show 1", "home show"));
  EXPECT_EQ(HomePage::Ins()->gameObject()->GetInstanceID(), page->items[0].Instance->GetInstanceID());

  // A spawn hands out an instance without putting it on the stack.
  engine::GameObject* tip = menu_->Spawn("UI/AlphaBG");
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(tip->activeSelf());
  EXPECT_EQ(menu_->TopGroup(), page);
  EXPECT_EQ(menu_->Spawn("UI/Nowhere"), nullptr);

  engine::DestroyImmediate(menu_->gameObject());
  // Destroying the object at once must also clear the static instance, with no frame in between.
  EXPECT_EQ(UI::ModMenu::Ins(), nullptr);
}

TEST_F(ScreenMods, TheLanguageSwitchRebuildsTheHomePageAndNoHookReachesTheOldScreens) {
  Localization::Init(LanguageEnum::zh);
  // The language switch knows only this hook, so without it a change of language would not reach
  // the menu.
  LanguageSwitch::RebuildScreens = [] { UI::ModMenu::RebuildScreens(); };
  menu_->Cover({"UI/BaseDialog"}, false, {});
  VelUI::UIGroup* settings = menu_->Overlay({"UI/AlphaBG", "UI/SettingDialog"}, {});
  // These references turn false once their object is destroyed, so they can still be tested
  // afterwards, unlike plain pointers.
  engine::Ref<HomePage> oldHome(HomePage::Ins());
  engine::Ref<engine::GameObject> oldSettings = settings->items[1].Instance;
  engine::Ref<engine::GameObject> oldBackdrop = settings->items[0].Instance;
  Frames(1);  // the entries mark the current language
  Events().clear();

  oldSettings->GetComponentInChildren<LangItem>()->OnClick();
  // Only the new home page reports: the old screens get no pause, close or despawn.
  EXPECT_THAT(Events(), ElementsAre("BaseDialog spawned", "BaseDialog show 0", "home show"));
  EXPECT_EQ(Localization::Language(), LanguageEnum::en);
  ASSERT_EQ(menu_->Pages().size(), 2u) << "the old page stays under the new home page";
  const VelUI::UIGroup* home = menu_->TopGroup();
  ASSERT_NE(HomePage::Ins(), nullptr);
  EXPECT_EQ(HomePage::Ins()->gameObject()->GetInstanceID(), home->items[0].Instance->GetInstanceID());
  EXPECT_NE(home->items[0].Instance->GetInstanceID(), oldHome->gameObject()->GetInstanceID());
  EXPECT_EQ(menu_->Pages().back()->groups.size(), 1u);
  // The new page starts again at order 0 instead of being stacked above the old one.
  EXPECT_EQ(home->items[0].InstanceCanvas->sortingOrder(), 0);

  Frames(1);
  EXPECT_FALSE(oldHome);
  EXPECT_FALSE(oldSettings);
  EXPECT_FALSE(oldBackdrop);
  // The old home page has just been destroyed, and its end must not clear the instance that now
  // belongs to the new page.
  ASSERT_NE(HomePage::Ins(), nullptr);
  EXPECT_EQ(HomePage::Ins()->gameObject()->GetInstanceID(), home->items[0].Instance->GetInstanceID());

  // Going back over pages whose instances are gone calls nothing and never fails.
  Events().clear();
  menu_->Back(true);
  EXPECT_THAT(Events(), ElementsAre("BaseDialog close", "home close", "BaseDialog despawn"));
  EXPECT_EQ(menu_->Pages().size(), 1u);
  // The old page still holds two groups, the home page and the settings overlay, so it takes two
  // steps back to empty it.
  menu_->Back(true);
  menu_->Back(true);
  EXPECT_TRUE(menu_->Pages().empty());
  EXPECT_EQ(HomePage::Ins(), nullptr);
}

TEST_F(ScreenMods, RebuildWithoutAMainStackOnlyWarns) {
  engine::DestroyImmediate(menu_->gameObject());
  UI::ModMenu::RebuildScreens();
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "ModMenu"));
}

TEST_F(ScreenMods, TheStackDemonstrationsFiveButtons) {
  engine::GameObject* host = engine::GameObject::Create("StackTest");
  host->AddComponent<engine::ui::Canvas>();
  auto* demo = host->AddComponent<VelUI::UIStackTest>();
  demo->TopPanel = "UI/AlphaBG";
  demo->MainBoard = "UI/BaseDialog";
  demo->Black = "UI/AlphaBG";
  demo->Dialog = "UI/SettingDialog";
  demo->OtherBoard = "UI/SettingDialog";
  // The demonstration creates its own buttons, named "btn_" plus the caption, so the captions used
  // here must match exactly.
  auto press = [demo](const char* name) {
    demo->transform()->Find(std::string("btn_") + name)->gameObject()->GetComponent<engine::ui::Button>()->onClick().Invoke();
  };
  press("主界面");
  // The group is remembered through a weak pointer, which becomes null once the group has left the
  // stack.
  ASSERT_NE(demo->MainBoardGroup.lock(), nullptr);
  EXPECT_EQ(HomePage::Ins() != nullptr, true);
  press("叠加对话框并传参");
  press("覆盖新界面");
  EXPECT_EQ(demo->Pages().size(), 2u);
  // Returns to the main page with the first dialog still open on it. The next press adds a second,
  // so going back to the main board has two dialogs to close.
  press("回到上一层界面");
  press("叠加对话框并传参");
  Events().clear();
  press("回到主界面");
  // Both dialog groups are closed and despawned one after the other; the main board resumes only
  // once, after the last of them.
  EXPECT_THAT(Events(), ElementsAre("AlphaBG close", "SettingDialog close", "AlphaBG despawn", "SettingDialog despawn",
                                    "AlphaBG close", "SettingDialog close", "AlphaBG despawn", "SettingDialog despawn",
                                    "AlphaBG resume overlay", "BaseDialog resume overlay"));
  EXPECT_EQ(demo->TopGroup(), demo->MainBoardGroup.lock().get());
  press("回到上一层界面");
  EXPECT_TRUE(demo->Pages().empty());
  press("回到主界面");  // the remembered group is gone: BackTo on an empty stack
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "fail"));
}

}  // namespace
