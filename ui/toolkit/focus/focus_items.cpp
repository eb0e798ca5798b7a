/*
 * Specialises the base item in two places: how Get picks the next item, and what happens on press,
 * release, focus and loss of focus. The navigation variants keep the base order of checks and end
 * in SearchOrStay, with extra targets or a filtered list before it. The press variant drives its
 * clicks from a named timer and three flags that a new press resets.
 */
#include "ui/toolkit/focus/focus_items.hpp"

#include <algorithm>

#include "engine/ui/event_system.hpp"
#include "ui/toolkit/focus/focus_manager.hpp"

namespace VelPlugin::Focus {

namespace {
// Gives a pointer into the caller's own lists. Null comes only for a value outside the four
// directions, which callers have already turned away through Neighbour, so they use the result
// untested.
template <typename T>
const std::vector<engine::Ref<FocusItem>>* ListOf(FocusDirType dir, const T& l, const T& r, const T& u,
                                                  const T& d) {
  switch (dir) {
    case FocusDirType::Left: return &l;
    case FocusDirType::Right: return &r;
    case FocusDirType::Up: return &u;
    case FocusDirType::Down: return &d;
  }
  return nullptr;
}
bool ClicksEnabled() {
  const FocusManager* manager = FocusManager::Existing();
  return manager && manager->ClickEnable();
}
}  // namespace

// ------------------------------------------------------------------ FocusItemMulti

FocusItem* FocusItemMulti::Get(FocusDirType dir, const FocusItemList* list) {
  if (!list || Disabled(dir)) return this;
  engine::Ref<FocusItem>* neighbour = Neighbour(dir);
  if (!neighbour) {
    ReleaseFirst();
    return this;
  }
  if (FocusItem* next = neighbour->Get(); next && next->IsActive()) {
    ReleaseFirst();
    return next;
  }
  const auto* preferred = ListOf(dir, Lefts, Rights, Ups, Downs);
  if (!preferred->empty()) {
    ReleaseFirst();
    for (const engine::Ref<FocusItem>& r : *preferred)
      if (FocusItem* item = r.Get(); item && item->IsActive()) return item;
  }
  return SearchOrStay(dir, *list);
}

// ------------------------------------------------------------------ FocusItemWithExcept

FocusItem* FocusItemWithExcept::Get(FocusDirType dir, const FocusItemList* list) {
  if (!list || Disabled(dir)) return this;
  engine::Ref<FocusItem>* neighbour = Neighbour(dir);
  if (!neighbour) {
    ReleaseFirst();
    return this;
  }
  if (FocusItem* next = neighbour->Get(); next && next->IsActive()) return next;
  const auto* except = ListOf(dir, LeftExcept, RightExcept, UpExcept, DownExcept);
  FocusItemList candidates;
  candidates.reserve(list->size());
  // Only the search is filtered; the explicit neighbour above is taken even if it is listed as an
  // exception.
  for (FocusItem* c : *list)
    if (std::none_of(except->begin(), except->end(), [c](const engine::Ref<FocusItem>& r) { return r.Get() == c; }))
      candidates.push_back(c);
  return SearchOrStay(dir, candidates);
}

// ------------------------------------------------------------------ FocusItemPress

void FocusItemPress::OnPointerDown() {
  if (!IsShowEffect || !ClicksEnabled()) return;
  isInvoking = false;
  isLoseFocus = false;
  // Drops a timer left from an earlier press, so two repetitions never run side by side.
  CancelInvoke("OnDown");
  if (perSec > 0) {
    InvokeRepeating("OnDown", std::max(0.0f, needWaitforSec), 1.0 / perSec, [this] { OnDown(); });
    isInvoking = IsInvoking("OnDown");
  }
}

void FocusItemPress::OnDown() {
  // After a loss of focus the release still arrives at OnDown through OnPointerUp; this flag keeps
  // it from clicking. The next press clears it.
  if (isLoseFocus) return;
  isInvoking = true;
  DoPointerClick();
  // The click handlers may have destroyed this item, so no member is touched before this test.
  if (!IsAlive()) return;
  isDown = true;
  if (FocusManager* manager = FocusManager::Existing()) manager->SetCanUpdate(true);
  HoldFirst();
}

void FocusItemPress::OnPointerUp() {
  if (!IsShowEffect || !ClicksEnabled()) return;
  // With the defaults, a release after 0.1 s finds no click made yet, cancels the timer and clicks
  // once. After 0.4 s the timer has already clicked, isDown is set, and the release only stops it.
  if (isInvoking) {
    CancelInvoke("OnDown");
    if (!isDown) OnDown();
  } else {
    OnDown();
  }
  isDown = false;
}

void FocusItemPress::OnLostFocuse() {
  FocusItem::OnLostFocuse();
  if (!ClicksEnabled()) return;
  CancelInvoke("OnDown");
  isDown = false;
  isInvoking = false;
  isLoseFocus = true;
}

// ------------------------------------------------------------------ FocusInputItem

void FocusInputItem::Awake() {
  FocusItem::Awake();
  if (!inputItem) inputItem = GetComponent<engine::ui::InputField>();
}

void FocusInputItem::OnFocused() {
  FocusItem::OnFocused();
  isFoucsed = true;
  if (const engine::ui::InputField* field = inputItem.Get()) strInput = field->text();
}

void FocusInputItem::OnLostFocuse() {
  FocusItem::OnLostFocuse();
  isFoucsed = false;
}

void FocusInputItem::Update() {
  if (!isFoucsed) return;
  engine::ui::InputField* field = inputItem.Get();
  if (!field) return;
  // While the field is being edited the snapshot follows it; otherwise a differing text is
  // overwritten with the snapshot. Comparing first avoids setting the same text every frame.
  if (field->isFocused())
    strInput = field->text();
  else if (field->text() != strInput)
    field->SetText(strInput);
}

// ------------------------------------------------------------------ FocusGuideItem

void FocusGuideItem::OnFocused() {
  // The base version is not called, as it would run the callback a second time when clicks are
  // enabled; clearing the selection is therefore repeated here.
  if (OnGetFocus) OnGetFocus();
  if (engine::ui::EventSystem* events = engine::ui::EventSystem::current()) events->SetSelectedGameObject(nullptr);
}

}  // namespace VelPlugin::Focus
