/*
 * Holds the single focused item and moves it in answer to keys, registrations and explicit calls.
 * Registrations fill one container per root, and each change asks for a re-selection that
 * LateUpdate carries out through Reselect. Arrow keys go through Move, which lets the focused item
 * choose its successor among the candidates of its navigation space. Both paths end in Focus,
 * which notifies the old item, the new item and then the manager's own callbacks. Nearly all of
 * this depends on SetEnable having switched the manager on.
 */
#include "ui/toolkit/focus/focus_manager.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "ui/toolkit/focus/focus_finger.hpp"
#include "ui/toolkit/focus/focus_handlers.hpp"
#include "ui/toolkit/focus/focus_input_listener.hpp"

namespace VelPlugin::Focus {

FocusManager* FocusManager::Ins() {
  if (FocusManager* manager = ins_.Get()) return manager;
  if (!engine::Engine::Current()) return nullptr;
  engine::GameObject* object = engine::GameObject::Create("FocusManager(AUTO)");
  if (!object) return nullptr;
  // The object has to survive scene loads, since it holds the containers and the remembered
  // first-focus keys.
  engine::DontDestroyOnLoad(object);
  FocusManager* manager = object->AddComponent<FocusManager>();
  object->AddComponent<FocusInputListener>();
  return manager;
}

void FocusManager::Awake() {
  // The first manager to wake becomes the instance. A further one leaves it alone, and OnDestroy
  // clears it only for its owner.
  if (!ins_) ins_ = this;
}

void FocusManager::OnDestroy() {
  if (ins_.Get() == this) ins_.Reset();
}

// ------------------------------------------------------------------ the switch

void FocusManager::SetEnable(bool value) {
  // wired_ limits SwitchOn to one run, as a second would subscribe every key handler twice. Later
  // switch-ons therefore leave the click, back and update flags as they were.
  if (value && !enable_ && !wired_) SwitchOn();
  enable_ = value;
}

void FocusManager::SwitchOn() {
  wired_ = true;
  if (OnLoseFocus) OnLoseFocus();
  clickEnable_ = true;
  backEnable_ = true;
  canUpdate_ = true;
  FocusInputListener* listener = GetComponent<FocusInputListener>();
  if (!listener) listener = FocusInputListener::Ins();
  if (listener) {
    // The manager outlives nothing it is wired to: both live on its object.
    engine::Ref<FocusManager> self(this);
    auto wire = [&self](engine::ui::UIEvent<>& event, void (FocusManager::*handler)()) {
      event.AddListener([self, handler] {
        // The switch is read when the event fires, which is how switching off silences handlers
        // that stay subscribed.
        if (FocusManager* m = self.Get(); m && m->enable_) (m->*handler)();
      });
    };
    wire(listener->OnPointerDown, &FocusManager::OnPointerDown);
    wire(listener->OnPointerUp, &FocusManager::OnPointerUp);
    wire(listener->OnBackDown, &FocusManager::OnBackDown);
    wire(listener->OnBackUp, &FocusManager::OnBackUp);
    wire(listener->OnMenu, &FocusManager::OnMenu);
    wire(listener->OnHome, &FocusManager::OnHome);
    wire(listener->OnLeft, &FocusManager::OnLeft);
    wire(listener->OnRight, &FocusManager::OnRight);
    wire(listener->OnUp, &FocusManager::OnUp);
    wire(listener->OnDown, &FocusManager::OnDown);
  }
  OnGetFocus = [](FocusItem* item) {
    if (FocusFinger* finger = FocusFinger::Ins()) finger->SetData(item);
  };
}

// ------------------------------------------------------------------ registration

FocusContainer* FocusManager::ContainerOf(const FocusRoot* root) {
  for (FocusContainer& c : Containers)
    if (c.Root.Get() == root) return &c;
  return nullptr;
}

void FocusManager::Register(FocusRoot* root, FocusItem* item, const std::function<void()>& onDone) {
  if (!enable_) return;
  if (!root) {
    // Outside every root: left out of the containers.
    if (onDone) onDone();
    return;
  }
  FocusContainer* container = ContainerOf(root);
  if (!container) {
    Containers.push_back(FocusContainer{root, {}});
    // Taken after push_back, which may move the containers in memory; pointers from ContainerOf
    // hold only until the vector changes.
    container = &Containers.back();
  }
  // An item registers again after each scene load, so it may already be in the list.
  if (item && std::none_of(container->Items.begin(), container->Items.end(),
                           [item](const engine::Ref<FocusItem>& r) { return r.Get() == item; }))
    container->Items.emplace_back(item);
  // The callback comes before the request, so re-selection is allowed again by the time the
  // routine looks at the flag.
  if (onDone) onDone();
  RequestUpdate();
}

void FocusManager::UnRegister(FocusRoot* root, FocusItem* item) {
  if (!enable_) return;
  if (root && item) {
    auto it = std::find_if(Containers.begin(), Containers.end(),
                           [root](const FocusContainer& c) { return c.Root.Get() == root; });
    if (it != Containers.end()) {
      std::erase_if(it->Items, [item](const engine::Ref<FocusItem>& r) { return r.Get() == item; });
      // it->Items is not touched after this, as erasing the container ends the iterator's
      // validity.
      if (it->Items.empty()) Containers.erase(it);
    }
  }
  RequestUpdate();
}

void FocusManager::RequestUpdate() {
  if (gameObject()->activeInHierarchy()) StartRoutine(UpdateNextFrame());
}

engine::Routine FocusManager::UpdateNextFrame() {
  co_await engine::Wait::NextFrame();
  // The flag is read after the wait, not when the request was made. If another item has begun
  // registering meanwhile the result is false, which also cancels a pending re-selection; that
  // item's own registration brings a new request.
  needUpdate_ = canUpdate_;
}

// ------------------------------------------------------------------ first-focus memory

void FocusManager::AddFirstFocus(std::string_view key) {
  if (!ContainsFirstFocus(key)) FirstFocusItems.emplace_back(key);
}

void FocusManager::RemoveFirstFocus(std::string_view key) {
  std::erase_if(FirstFocusItems, [key](const std::string& k) { return k == key; });
}

bool FocusManager::ContainsFirstFocus(std::string_view key) const {
  return std::find(FirstFocusItems.begin(), FirstFocusItems.end(), key) != FirstFocusItems.end();
}

// ------------------------------------------------------------------ candidates

FocusContainer* FocusManager::LastFocusContainer() {
  // Items are pruned before containers, so a container that loses its last item here is removed in
  // the same pass. The loop below can then read each root without a test.
  for (FocusContainer& c : Containers)
    std::erase_if(c.Items, [](const engine::Ref<FocusItem>& r) { return !r; });
  // A container whose root has gone has no scope left either.
  std::erase_if(Containers, [](const FocusContainer& c) { return c.Items.empty() || !c.Root; });
  FocusContainer* top = nullptr;
  // With priorities 0, 2, 2 the third container wins, because >= lets a later equal one replace
  // the earlier.
  for (FocusContainer& c : Containers)
    if (!top || c.Root->PriorityLevel >= top->Root->PriorityLevel) top = &c;
  return top;
}

namespace {
void Append(FocusItemList& out, const FocusContainer& c) {
  for (const engine::Ref<FocusItem>& r : c.Items)
    if (FocusItem* item = r.Get()) out.push_back(item);
}
}  // namespace

FocusItemList FocusManager::LastFocusItems() {
  FocusItemList out;
  FocusContainer* top = LastFocusContainer();
  if (!top) return out;
  const FocusRoot* root = top->Root.Get();
  // Roots are pooled only for a non-zero layer and a priority of 0 or less. A top root with layer
  // 3 and priority 0 shares candidates with every layer 3 root; with priority 1 it offers only its
  // own.
  if (root->RootLayer == 0 || root->PriorityLevel > 0) {
    Append(out, *top);
    return out;
  }
  for (const FocusContainer& c : Containers)
    if (c.Root && c.Root->RootLayer == root->RootLayer) Append(out, c);
  return out;
}

FocusItemList FocusManager::CurrentFocusItems() const {
  FocusItemList out;
  const FocusItem* current = current_.Get();
  if (!current) return out;
  const FocusRoot* root = current->Root.Get();
  // Unlike the automatic selection, navigation pools a non-zero layer whatever the root's
  // priority.
  if (root && root->RootLayer != 0) {
    for (const FocusContainer& c : Containers)
      if (c.Root && c.Root->RootLayer == root->RootLayer) Append(out, c);
    return out;
  }
  for (const FocusContainer& c : Containers)
    if (c.Root.Get() == root && root) {
      Append(out, c);
      break;
    }
  return out;
}

// ------------------------------------------------------------------ moving the focus

void FocusManager::Focus(FocusItem* item) {
  if (item == current_.Get()) return;
  // Held as a Ref because the old item's callback may destroy the new one before it receives the
  // focus.
  engine::Ref<FocusItem> next(item);
  if (FocusItem* old = current_.Get()) old->OnLostFocuse();
  current_ = next;
  if (FocusItem* now = current_.Get()) now->OnFocused();
  // Read again because OnFocused may have destroyed the item or moved the focus on; the callbacks
  // below report what is focused now.
  FocusItem* now = current_.Get();
  if (!now) {
    if (OnLoseFocus) OnLoseFocus();
  } else if (OnGetFocus) {
    OnGetFocus(now);
  }
}

void FocusManager::FocusDelayed(FocusItem* item) {
  if (gameObject()->activeInHierarchy()) StartRoutine(DelayedFocus(engine::Ref<FocusItem>(item)));
}

engine::Routine FocusManager::DelayedFocus(engine::Ref<FocusItem> item) {
  co_await engine::Wait::Frames(4);
  const FocusItem* current = current_.Get();
  FocusItem* target = item.Get();
  // Having no focus, or a focus within the target's root, lets the call through. A target
  // destroyed during the wait arrives as null and clears the focus.
  if (!current || !target || current->Root.Get() == target->Root.Get()) Focus(target);
}

void FocusManager::LateUpdate() {
  if (!needUpdate_) return;
  // Cleared before Reselect, so a request raised by a callback during the selection survives for
  // the next late step.
  needUpdate_ = false;
  Reselect();
}

void FocusManager::Reselect() {
  FocusItem* choice = nullptr;
  const FocusItemList candidates = Containers.empty() ? FocusItemList{} : LastFocusItems();
  if (!candidates.empty()) {
    for (FocusItem* c : candidates)
      if (c->ForceFirstFocus && c->IsActive()) {
        choice = c;
        break;
      }
    FocusItem* current = current_.Get();
    // The focused item needs only to be a candidate, not active, to keep the focus; a forced item
    // found above takes precedence over it.
    if (!choice && current && std::find(candidates.begin(), candidates.end(), current) != candidates.end())
      choice = current;
    if (!choice) {
      for (FocusItem* c : candidates)
        if (c->IsActive() && (ContainsFirstFocus(c->EncodeString()) || c->FirstFocus)) {
          choice = c;
          break;
        }
      if (!choice) choice = candidates.front();
    }
  }
  // Cleared before Focus, so the OnGetFocus callback already sees the new value.
  if (choice) choice->UseLerpEffect = false;
  Focus(choice);
}

// ------------------------------------------------------------------ keys

void FocusManager::Move(FocusDirType dir) {
  FocusItem* current = current_.Get();
  if (!current) {
    // Without a focused item there is nothing to move from, so the key only asks for an automatic
    // selection, if one is allowed.
    needUpdate_ = canUpdate_;
    return;
  }
  const FocusItemList candidates = CurrentFocusItems();
  // An empty list is passed as null, which makes Get stay at once without trying the explicit
  // neighbour or releasing the preference.
  FocusItem* next = current->Get(dir, candidates.empty() ? nullptr : &candidates);
  Focus(next);
}

void FocusManager::OnPointerDown() {
  if (FocusItem* current = current_.Get()) current->OnPointerDown();
}

void FocusManager::OnPointerUp() {
  if (FocusItem* current = current_.Get()) current->OnPointerUp();
}

void FocusManager::Back(bool down) {
  if (CancelItems.empty()) return;
  engine::Ref<FocusCancelItem> handler = CancelItems.back();
  // While any shield entry exists, the last cancel handler runs only if it belongs to the root
  // with the highest priority; a handler of a lower root is held back.
  if (!ShieldCancelItems.empty()) {
    FocusContainer* top = LastFocusContainer();
    if (!top || !handler || handler->Root.Get() != top->Root.Get()) return;
  }
  FocusCancelItem* item = handler.Get();
  if (!item) return;
  if (down)
    item->OnBackDown();
  else
    item->OnBackUp();
}

void FocusManager::OnMenu() {
  if (MenuItems.empty()) return;
  // Only the last entry is asked. If its item is gone the key does nothing, and earlier entries
  // are not tried.
  if (FocusMenuItem* item = MenuItems.back().Get()) item->OnMenu();
}

void FocusManager::OnHome() {
  if (HomeItems.empty()) return;
  if (FocusHomeItem* item = HomeItems.back().Get()) item->OnHome();
}

}  // namespace VelPlugin::Focus
