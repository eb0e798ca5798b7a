#pragma once
// FocusManager: the one focus of the UI and the containers of focus items per root.
//
// It lives on the persistent object "FocusManager(AUTO)", made with a FocusInputListener on
// first use of Ins(). The switch (SetEnable) starts off: while off, registrations are ignored
// and no key does anything. The first switch-on subscribes the key handlers and makes the focus
// finger follow the focused item; switching off again keeps them subscribed but silent.
//
// A re-selection is requested one frame after every registration and un-registration (it is
// dropped when re-selection is not allowed at that moment, as while an item registers) and at
// once by an arrow key while nothing has the focus; it runs in the manager's late step, so a
// key that asks for one is served in the same frame.
//
// Automatic selection among the top root's candidates: the first active ForceFirstFocus item,
// else the focused item when it is a candidate, else the first active item that is preferred
// (FirstFocus, or its key remembered in FirstFocusItems), else the first candidate.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "ui/toolkit/focus/focus_item.hpp"

namespace VelPlugin::Focus {

class FocusCancelItem;
class FocusShieldCancelItem;
class FocusMenuItem;
class FocusHomeItem;
class FocusInputListener;

struct FocusContainer {
  engine::Ref<FocusRoot> Root;
  // In registration order, no duplicates.
  std::vector<engine::Ref<FocusItem>> Items;
};

class FocusManager : public engine::Behaviour {
 public:
  std::function<void()> OnLoseFocus;
  std::function<void(FocusItem*)> OnGetFocus;
  std::vector<engine::Ref<FocusCancelItem>> CancelItems;
  std::vector<engine::Ref<FocusShieldCancelItem>> ShieldCancelItems;
  std::vector<engine::Ref<FocusMenuItem>> MenuItems;
  std::vector<engine::Ref<FocusHomeItem>> HomeItems;
  std::vector<std::string> FirstFocusItems;
  std::vector<FocusContainer> Containers;

  // The instance; the first use makes "FocusManager(AUTO)". None when no engine runs.
  static FocusManager* Ins();
  // The instance when it exists; never makes one.
  static FocusManager* Existing() { return ins_.Get(); }

  bool Enable() const { return enable_; }
  void SetEnable(bool value);
  bool ClickEnable() const { return clickEnable_; }
  void SetClickEnable(bool value) { clickEnable_ = value; }
  bool BackEnable() const { return backEnable_; }
  void SetBackEnable(bool value) { backEnable_ = value; }
  bool CanUpdate() const { return canUpdate_; }
  void SetCanUpdate(bool value) { canUpdate_ = value; }
  // An automatic re-selection is due in the next late step.
  bool NeedUpdate() const { return needUpdate_; }

  // The focused item; none once it has been destroyed.
  FocusItem* CurrentFocusItem() const { return current_.Get(); }

  void Register(FocusRoot* root, FocusItem* item, const std::function<void()>& onDone = nullptr);
  void UnRegister(FocusRoot* root, FocusItem* item);
  void Focus(FocusItem* item);
  // After 4 frames, Focus(item) unless the focus has moved to an item of another root.
  void FocusDelayed(FocusItem* item);
  // A re-selection in the next late step while re-selection is allowed; otherwise a pending
  // one is cancelled.
  void OnUpdateList() { needUpdate_ = canUpdate_; }

  void AddFirstFocus(std::string_view key);
  void RemoveFirstFocus(std::string_view key);
  bool ContainsFirstFocus(std::string_view key) const;

  // Drops destroyed items and emptied containers, then gives the container whose root has the
  // highest priority (the later one on equal priority); none when no container is left.
  FocusContainer* LastFocusContainer();
  // Candidates of the automatic selection; empty for none.
  FocusItemList LastFocusItems();
  // Candidates of navigation from the focused item; empty for none.
  FocusItemList CurrentFocusItems() const;

  // The key handlers the listener calls.
  void OnLeft() { Move(FocusDirType::Left); }
  void OnRight() { Move(FocusDirType::Right); }
  void OnUp() { Move(FocusDirType::Up); }
  void OnDown() { Move(FocusDirType::Down); }
  void OnPointerDown();
  void OnPointerUp();
  void OnBackDown() { Back(true); }
  void OnBackUp() { Back(false); }
  void OnMenu();
  void OnHome();

 protected:
  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  void SwitchOn();
  void Move(FocusDirType dir);
  void Back(bool down);
  void RequestUpdate();
  void Reselect();
  engine::Routine UpdateNextFrame();
  engine::Routine DelayedFocus(engine::Ref<FocusItem> item);
  FocusContainer* ContainerOf(const FocusRoot* root);

  inline static engine::Ref<FocusManager> ins_;
  engine::Ref<FocusItem> current_;
  bool needUpdate_ = false;
  bool enable_ = false;
  bool wired_ = false;
  bool clickEnable_ = false;
  bool backEnable_ = false;
  bool canUpdate_ = false;
};

}  // namespace VelPlugin::Focus
