#pragma once
// Small pieces many screens share: the back button, input relays, a switch shown by a named
// predicate, three kinds of tab bar, a star row and the hangar's side-button entrance.
//
// Back buttons and Escape: every back button closes the main stack's top group when clicked.
// Escape reaches only a back button of the top group, and at most one per press, so Escape over
// a dialog closes the dialog alone and leaves the page under it. Dialogs whose closing is
// guarded carry no back button (or one with dontRespondToEscapeKey).

#include <string>
#include <vector>

#include "client/host/client_event.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/sprite.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/effects.hpp"
#include "engine/ui/event_data.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/ui_event.hpp"
#include "ui/toolkit/stack/ui_behaviour.hpp"

namespace UI {

class MenuBackBtn : public engine::Behaviour, public engine::ui::IPointerClickHandler {
 public:
  bool destroy = true;
  bool dontRespondToEscapeKey = false;

  void OnPointerClick(engine::ui::PointerEventData& data) override;
  // True when this button lies in the main stack's top group.
  bool InTopGroup() const;

 protected:
  void Update() override;
};

// Invokes `clickedEvent` on a mouse press over its object.
class MouseDown : public engine::Behaviour, public engine::ui::IPointerDownHandler {
 public:
  engine::ui::UIEvent<> clickedEvent;
  void OnPointerDown(engine::ui::PointerEventData& data) override;
  // Time scale 1 (bound in templates).
  void ResetTimeScale();
};

class OnPointDown : public engine::Behaviour, public engine::ui::IPointerDownHandler {
 public:
  engine::ui::UIEvent<> clickedEvent;
  void OnPointerDown(engine::ui::PointerEventData& data) override;
};

// Once, when it comes to life: the parameterless method `FuncName` of `InvokeTarget`, found in
// the registry of exposed members, chooses whether the targets (or, without targets, its own
// object) are shown: its result when `Show` is true, the opposite when false.
class ShowByFunc : public engine::Behaviour {
 public:
  engine::Ref<engine::Component> InvokeTarget;
  std::string FuncName;
  bool Show = true;
  std::vector<engine::Ref<engine::GameObject>> Targets;

 protected:
  void Start() override;
};

// Resets every tween component of its object to its beginning and plays it forward whenever
// its screen is shown.
class TweenOnUIShow : public VelUI::UIBehaviour {
 public:
  void OnUIShow(const VelUI::UIArgs& args) override;
};

class TabButton;

// One tab of a UI::TabButton bar.
class BaseTabItem : public engine::Behaviour, public engine::ui::IPointerClickHandler {
 public:
  TabButton* Tab() const { return tab_.Get(); }
  virtual void InitTab(bool show, TabButton* tab);
  virtual void SwitchTab(bool show) = 0;
  virtual void OnClick();
  virtual void SelectTween() {}
  virtual void UnSelectTween() {}
  void OnPointerClick(engine::ui::PointerEventData& data) override;

 private:
  engine::Ref<TabButton> tab_;
};

class TabButton : public engine::Behaviour {
 public:
  int defaultIndex = 0;
  std::vector<engine::Ref<BaseTabItem>> tabItems;

  void SwitchTab(int index);
  void SwitchTab(BaseTabItem* target);
  void SetLayout();
  BaseTabItem* lastTab() const { return lastTab_.Get(); }

 protected:
  void Start() override;

 private:
  engine::Ref<BaseTabItem> lastTab_;
  engine::Ref<engine::ui::HorizontalLayoutGroup> layout_;
};

// A tab next to a toggle: its nodes and contents follow the toggle; the other active tabs
// among the toggle's siblings switch off.
class TabBtn : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> activeNode;
  engine::Ref<engine::GameObject> disactiveNode;
  std::vector<engine::Ref<engine::GameObject>> contents;
  engine::ui::UIEvent<bool, std::string> onActiveChange;
  std::string customArg;
  bool isActived = false;

  void OnToggleOn(bool active);
  void HandleData(bool active);
  void SetActive(bool active);

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::ui::Toggle> toggle_;
};

}  // namespace UI

// Sprite tabs: buttons whose image takes the selected or unselected sprite and whose first
// child's text turns white or `unSelectColor`; contents shown with their tab.
class TabBehaviour : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> tabButtons;
  std::vector<engine::Ref<engine::GameObject>> tabContents;
  std::shared_ptr<engine::Sprite> selectedSprite;
  std::shared_ptr<engine::Sprite> unselectedSprite;
  engine::Color unSelectColor{0.6f, 0.6f, 0.6f, 1.0f};

  int currentTab() const { return currentTab_; }
  void SetCurrentTab(int index);
  void TabChanged(int index);
  void TabSelected(int index);
  void TabUnselected(int index);
  void TabVisible(int index) { (void)index; }

 protected:
  void Awake() override;

 private:
  int currentTab_ = 0;
};

// A two-state tab bar: parallel lists of objects shown when selected and when not.
class TabButton : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> selectObjs;
  std::vector<engine::Ref<engine::GameObject>> unSelectObjs;
  void TabClick(int index);
};

// A row of star images: the first `count` are shown.
class Stars : public engine::Behaviour {
 public:
  void SetStar(int count);

 private:
  void InitStar();
  bool inited_ = false;
  std::vector<engine::Ref<engine::ui::Image>> stars_;
};

// A hangar side button: grows in after `duration`, and slides in from the side it stands on
// (x from 700 or -700) whenever the hangar's items change. `hover` (the wandering component
// beside it) is held still while it moves.
class ButtonTween : public engine::Behaviour {
 public:
  float duration = 0.0f;
  engine::Ref<engine::Behaviour> hover;

  void OnItemChange(GameClient::ClientEvent& sender, const GameClient::EventArgs& args);
  // What an item change does.
  void ItemChanged();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Vector3 lastPos_;
  engine::Tween tw_;
};

namespace UI {

// Stretches its rectangle over the live screen fitter's game area, or, on the sides whose
// flag is off, only to the safe area; whenever it is enabled and whenever its rectangle's
// size changes. Without a fitter or a parent it stays as it is.
class FullScreen : public engine::Behaviour, public engine::RectTransformDimensionsListener {
 public:
  bool ExtendToTop = true;
  bool ExtendToBottom = true;
  bool ExtendToLeft = true;
  bool ExtendToRight = true;

  void Apply();
  void OnRectTransformDimensionsChange() override { Apply(); }

 protected:
  void OnEnable() override { Apply(); }

 private:
  bool applying_ = false;
};

}  // namespace UI

// A text set in columns: lines become columns from right to left and characters run from the
// top down, `spacing` font sizes apart.
class VerticalText : public engine::ui::BaseMeshEffect {
 public:
  float spacing = 1.0f;
  float lineSpacing = 0.0f;
  float textSpacing = 0.0f;
  float xOffset = 0.0f;
  float yOffset = 0.0f;

  void ModifyMesh(engine::ui::VertexHelper& vh) override;

 private:
  void Place(engine::ui::VertexHelper& vh, int character, int x, int y) const;
};

namespace UI {

// Fades an image while it draws without its own material, which comes back when the fade ends.
class FlowImage : public engine::Behaviour {
 public:
  void DoFade(float target, float duration, engine::Ease ease);

 private:
  engine::Ref<engine::ui::Image> image_;
  std::shared_ptr<engine::Material> flowMaterial_;
  bool taken_ = false;
};

}  // namespace UI
