/*
 * Folds pointer, selection and interactability into one state and tints the target graphic when
 * that state changes. The event handlers update a flag and call Refresh, which works out the state
 * and hands a new one to DoStateTransition. Refresh also runs from Update, which is how a change
 * in a canvas group above gets noticed. Enabled controls are kept in a shared list that OnEnable
 * joins and that OnDisable and the destructor leave.
 */
#include "engine/ui/selectable.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/enabled_list.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"

namespace engine::ui {
Selectable::~Selectable() { detail::Enabled<Selectable>().Remove(this); }

std::vector<Selectable*> Selectable::allSelectables() { return detail::Enabled<Selectable>().items(); }

void Selectable::OnEnable() {
  detail::Enabled<Selectable>().Add(this);
  EventSystem* es = EventSystem::current();
  // OnDisable cleared the flag, so it is read again from the event system instead of waiting for a
  // select event.
  hasSelection_ = es && es->currentSelectedGameObject() == gameObject();
  Refresh(true);
}

void Selectable::OnDisable() {
  detail::Enabled<Selectable>().Remove(this);
  isPointerInside_ = false;
  isPointerDown_ = false;
  hasSelection_ = false;
  // Back to the normal look at once, so a re-enabled control does not show an old press.
  if (Graphic* g = targetGraphic(); g && transition_ == Transition::ColorTint)
    g->CrossFadeColor(colors_.normalColor * colors_.colorMultiplier, 0.0f, true, true);
  // Makes the next Refresh instant. The tint above is applied directly because Refresh does
  // nothing once the control is inactive.
  shown_ = false;
}

void Selectable::SetInteractable(bool value) {
  if (interactable_ == value) return;
  interactable_ = value;
  if (!value) {
    EventSystem* es = EventSystem::current();
    if (es && es->currentSelectedGameObject() == gameObject() && !es->alreadySelecting())
      es->SetSelectedGameObject(nullptr);
  }
  Refresh(false);
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::AllowsInteraction(gameObject()); }

Graphic* Selectable::targetGraphic() const {
  // Once set, even to null, the graphic is not replaced by the one on the same object.
  if (targetGraphicSet_) return targetGraphic_.Get();
  return GetComponent<Graphic>();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
  targetGraphic_ = graphic;
  targetGraphicSet_ = true;
  Refresh(true);
}

SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  // A press dragged off the control falls through to Selected or Normal and turns Pressed again
  // when the pointer returns.
  if (IsPressed()) return SelectionState::Pressed;
  if (hasSelection_) return SelectionState::Selected;
  if (isPointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::Refresh(bool force) {
  if (!isActiveAndEnabled()) return;
  SelectionState state = currentSelectionState();
  if (!force && shown_ && state == shownState_) return;
  // `force` repeats the state but does not skip the fade; the first showing after enabling is the
  // instant one.
  const bool instant = !shown_;
  shown_ = true;
  shownState_ = state;
  DoStateTransition(state, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
  if (transition_ != Transition::ColorTint) return;
  Graphic* g = targetGraphic();
  if (!g) return;
  Color c = colors_.normalColor;
  switch (state) {
    case SelectionState::Normal: c = colors_.normalColor; break;
    case SelectionState::Highlighted: c = colors_.highlightedColor; break;
    case SelectionState::Pressed: c = colors_.pressedColor; break;
    case SelectionState::Selected: c = colors_.selectedColor; break;
    case SelectionState::Disabled: c = colors_.disabledColor; break;
  }
  g->CrossFadeColor(c * colors_.colorMultiplier, instant ? 0.0f : colors_.fadeDuration, true, true);
}

void Selectable::Select() {
  EventSystem* es = EventSystem::current();
  if (!es || es->alreadySelecting()) return;
  es->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerEnter(PointerEventData&) {
  isPointerInside_ = true;
  Refresh(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
  isPointerInside_ = false;
  Refresh(false);
}

void Selectable::OnPointerDown(PointerEventData& data) {
  if (data.button != InputButton::Left) return;
  if (IsInteractable()) {
    EventSystem* es = data.eventSystem();
    if (es && !es->alreadySelecting()) es->SetSelectedGameObject(gameObject(), data);
  }
  // Recorded even when not interactable, so a control made interactable while held then shows as
  // Pressed.
  isPointerDown_ = true;
  Refresh(false);
}

void Selectable::OnPointerUp(PointerEventData& data) {
  if (data.button != InputButton::Left) return;
  isPointerDown_ = false;
  Refresh(false);
}

void Selectable::OnSelect(BaseEventData&) {
  hasSelection_ = true;
  Refresh(false);
}

void Selectable::OnDeselect(BaseEventData&) {
  hasSelection_ = false;
  Refresh(false);
}

}  // namespace engine::ui
