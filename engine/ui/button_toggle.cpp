/*
 * Turns primary-button clicks into button events and toggle changes, and lets a group keep its
 * active toggles exclusive. A toggle registers itself with its group. Going on while active, it
 * has the group switch the other members off; going off, it first asks whether another active
 * member is still on. Both sides work on the group's member list and each toggle's isOn_.
 */
#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/toggle.hpp"

namespace engine::ui {

void Button::OnPointerClick(PointerEventData& data) {
  if (data.button != InputButton::Left) return;
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick_.Invoke();
}

Toggle::~Toggle() {
  if (ToggleGroup* g = group_.Get()) g->Unregister(this);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group_.Get()) {
    g->Register(this);
    // Set skips the group while the toggle is inactive, so one switched on in that time claims its
    // place here.
    if (isOn_) g->NotifyToggleOn(this);
  }
  ShowGraphic(true);
}

void Toggle::SetGraphic(Graphic* g) {
  graphic_ = g;
  ShowGraphic(true);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.Get()) old->Unregister(this);
  group_ = group;
  if (group) {
    group->Register(this);
    if (isOn_ && isActiveAndEnabled()) group->NotifyToggleOn(this);
  }
}

void Toggle::Set(bool value, bool notify) {
  if (isOn_ == value) return;
  // Written before the group is told: members being switched off look for another that is on, and
  // would refuse if this toggle did not count yet.
  isOn_ = value;
  ToggleGroup* g = group_.Get();
  if (g && isActiveAndEnabled()) {
    if (isOn_) {
      g->NotifyToggleOn(this, notify);
    } else if (!g->AnyTogglesOn() && !g->allowSwitchOff()) {
      // The group keeps one member on.
      isOn_ = true;
      // The value ends as it began, so the graphic stays and no event runs.
      return;
    }
  }
  ShowGraphic(transition_ == ToggleTransition::None);
  if (notify) onValueChanged_.Invoke(isOn_);
}

void Toggle::ShowGraphic(bool instant) {
  Graphic* g = graphic_.Get();
  if (!g) return;
  g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::OnPointerClick(PointerEventData& data) {
  if (data.button != InputButton::Left) return;
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void ToggleGroup::Register(Toggle* t) {
  for (const Ref<Toggle>& r : toggles_)
    if (r.Get() == t) return;
  toggles_.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
  // Empty references go too, which clears out destroyed toggles.
  std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.Get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
  // Listeners may change toggles_ while members go off, so the loop walks a copy.
  std::vector<Ref<Toggle>> members = toggles_;
  for (const Ref<Toggle>& r : members) {
    Toggle* t = r.Get();
    if (!t || t == toggle) continue;
    if (notify) t->SetIsOn(false); else t->SetIsOnWithoutNotify(false);
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  for (const Ref<Toggle>& r : toggles_)
    if (Toggle* t = r.Get(); t && t->isOn() && t->isActiveAndEnabled()) return true;
  return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (const Ref<Toggle>& r : toggles_)
    if (Toggle* t = r.Get(); t && t->isOn() && t->isActiveAndEnabled()) out.push_back(t);
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  const bool keep = allowSwitchOff_;
  // Otherwise the last active member would put itself back on in Set.
  allowSwitchOff_ = true;
  std::vector<Ref<Toggle>> members = toggles_;
  for (const Ref<Toggle>& r : members)
    if (Toggle* t = r.Get()) {
      if (notify) t->SetIsOn(false); else t->SetIsOnWithoutNotify(false);
    }
  allowSwitchOff_ = keep;
}

}  // namespace engine::ui
