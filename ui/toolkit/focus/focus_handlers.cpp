/*
 * Keeps the manager's key lists in step with which handlers are enabled: each handler appends
 * itself on enable and removes itself on disable. Answering a key comes down to sending a pointer
 * click to the handler's own object. The last two components keep no registration and just set
 * their object's active state from the manager.
 */
#include "ui/toolkit/focus/focus_handlers.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "ui/toolkit/focus/focus_manager.hpp"

namespace VelPlugin::Focus {

namespace {
template <typename T> void Remove(std::vector<engine::Ref<T>>& list, const T* item) {
  // Also drops entries whose object is already gone, so each removal tidies the whole list and
  // keeps the order of the rest.
  std::erase_if(list, [item](const engine::Ref<T>& r) { return !r || r.Get() == item; });
}
}  // namespace

// ------------------------------------------------------------------ Back

void FocusCancelItem::OnEnable() {
  if (FocusManager* manager = FocusManager::Ins()) manager->CancelItems.emplace_back(this);
  // Registration is immediate but the root is looked up two frames later, so Root can still be
  // empty in between.
  StartRoutine("FocusCancelItemFindRoot", FindRootLater());
}

void FocusCancelItem::OnDisable() {
  if (FocusManager* manager = FocusManager::Existing()) Remove(manager->CancelItems, this);
}

engine::Routine FocusCancelItem::FindRootLater() {
  co_await engine::Wait::Frames(2);
  FindRoot();
}

void FocusCancelItem::FindRoot() {
  // A Root that is set is kept, so enabling the object again under another parent does not change
  // it while that root lives.
  if (!Root) Root = GetComponentInParent<FocusRoot>();
}

void FocusCancelItem::OnBackUp() {
  const FocusManager* manager = FocusManager::Existing();
  // Without a manager, or with clicks disabled, the release is dropped and not kept for later.
  if (manager && manager->ClickEnable()) SendPointerClick(gameObject());
}

void FocusShieldCancelItem::OnEnable() {
  if (FocusManager* manager = FocusManager::Ins()) manager->ShieldCancelItems.emplace_back(this);
}

void FocusShieldCancelItem::OnDisable() {
  if (FocusManager* manager = FocusManager::Existing()) Remove(manager->ShieldCancelItems, this);
}

// ------------------------------------------------------------------ Menu and Home

void FocusMenuItem::OnEnable() {
  if (FocusManager* manager = FocusManager::Ins()) manager->MenuItems.emplace_back(this);
}

void FocusMenuItem::OnDisable() {
  if (FocusManager* manager = FocusManager::Existing()) Remove(manager->MenuItems, this);
}

void FocusMenuItem::OnMenu() { SendPointerClick(gameObject()); }

void FocusHomeItem::OnEnable() {
  if (FocusManager* manager = FocusManager::Ins()) manager->HomeItems.emplace_back(this);
}

void FocusHomeItem::OnDisable() {
  if (FocusManager* manager = FocusManager::Existing()) Remove(manager->HomeItems, this);
}

void FocusHomeItem::OnHome() { SendPointerClick(gameObject()); }

// ------------------------------------------------------------------ shown with or without navigation

void EnableOnFocusable::OnEnable() {
  const FocusManager* manager = FocusManager::Ins();
  // Decided only at the moment of enabling: switching navigation later does not change the object
  // from here. No manager counts as switched off.
  gameObject()->SetActive(manager && manager->Enable());
}

void DisableOnFocusable::OnEnable() {
  const FocusManager* manager = FocusManager::Ins();
  gameObject()->SetActive(!(manager && manager->Enable()));
}

}  // namespace VelPlugin::Focus
