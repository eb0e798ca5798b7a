/*
 * Sets up a demonstration of the UI stack in which each button triggers one stack operation. Awake
 * binds the buttons; opening the main board stores a weak reference to its group, and the button
 * that returns to the main board uses it later.
 */
#include "ui/toolkit/stack/ui_stack_test.hpp"

#include "ui/toolkit/stack/active_panel_dialog.hpp"
#include "ui/toolkit/stack/demo_button.hpp"

namespace VelUI {

UIStackTest* UIStackTest::Find() {
  for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
    for (engine::GameObject* root : engine::SceneManager::GetSceneAt(i).GetRootGameObjects())
      if (auto* stack = root->GetComponentInChildren<UIStackTest>()) return stack;
  // The persistent scene is searched last, so a stack in a loaded scene wins over one here.
  for (engine::GameObject* root : engine::SceneManager::PersistentScene().GetRootGameObjects())
    if (auto* stack = root->GetComponentInChildren<UIStackTest>()) return stack;
  return nullptr;
}

void UIStackTest::Awake() {
  UIStack::Awake();
  LayoutDemoButton(transform(), 0, "主界面", [this] { ShowMainBoard(); });
  LayoutDemoButton(transform(), 1, "叠加对话框并传参", [this] { OverlayDialog(); });
  LayoutDemoButton(transform(), 2, "覆盖新界面", [this] { CoverOtherBoard(); });
  LayoutDemoButton(transform(), 3, "回到上一层界面", [this] { GoBack(); });
  LayoutDemoButton(transform(), 4, "回到主界面", [this] { BackToMainBoard(); });
}

void UIStackTest::ShowMainBoard() {
  UIGroup* group = Cover({TopPanel, MainBoard}, false, {std::string("this is args"), 12, 45.0, static_cast<engine::Component*>(this)});
  // A null result empties the reference, so a group from an earlier press is not kept.
  MainBoardGroup = group ? group->weak_from_this() : std::weak_ptr<UIGroup>();
}

void UIStackTest::OverlayDialog() { ActivePanelDialog::Show(123, "args", gameObject()); }

void UIStackTest::CoverOtherBoard() { Cover({TopPanel, OtherBoard}); }

void UIStackTest::GoBack() { Back(true); }

void UIStackTest::BackToMainBoard() {
  // Locking keeps the group alive during the call. BackTo receives null if no group was stored or
  // it has expired.
  const std::shared_ptr<UIGroup> group = MainBoardGroup.lock();
  BackTo(group.get(), true);
}

}  // namespace VelUI
