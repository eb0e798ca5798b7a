#pragma once
// Toggle: an on/off control. A click flips it (while interactable); its graphic (the check
// mark) shows while it is on. In a ToggleGroup at most one member is on; without
// allowSwitchOff a click cannot turn the group's last member off.

#include <vector>

#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine::ui {

class ToggleGroup;

enum class ToggleTransition { None, Fade };

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  ~Toggle() override;
  bool isOn() const { return isOn_; }
  // Sets the value; listeners of onValueChanged hear of a change.
  void SetIsOn(bool value) { Set(value, true); }
  void SetIsOnWithoutNotify(bool value) { Set(value, false); }
  UIEvent<bool>& onValueChanged() { return onValueChanged_; }

  Graphic* graphic() const { return graphic_.Get(); }
  void SetGraphic(Graphic* g);
  ToggleTransition toggleTransition() const { return transition_; }
  void SetToggleTransition(ToggleTransition t) { transition_ = t; }
  ToggleGroup* group() const { return group_.Get(); }
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(PointerEventData& data) override;

 protected:
  void OnEnable() override;

 private:
  friend class ToggleGroup;
  void Set(bool value, bool notify);
  void ShowGraphic(bool instant);

  bool isOn_ = true;
  Ref<Graphic> graphic_;
  ToggleTransition transition_ = ToggleTransition::Fade;
  Ref<ToggleGroup> group_;
  UIEvent<bool> onValueChanged_;
};

class ToggleGroup final : public Behaviour {
 public:
  bool allowSwitchOff() const { return allowSwitchOff_; }
  void SetAllowSwitchOff(bool value) { allowSwitchOff_ = value; }
  // Turns every other member off.
  void NotifyToggleOn(Toggle* toggle, bool notify = true);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool notify = true);

 private:
  friend class Toggle;
  void Register(Toggle* t);
  void Unregister(Toggle* t);
  std::vector<Ref<Toggle>> toggles_;
  bool allowSwitchOff_ = false;
};

}  // namespace engine::ui
