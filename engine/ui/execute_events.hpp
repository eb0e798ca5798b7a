#pragma once
// Delivering an event to the components of an object.
//
// Execute<H>(object, data, call) calls `call` on every component of `object` (not its
// children or parents) that implements H and is active and enabled, in component order, and
// says whether one did. ExecuteHierarchy walks from the object up its parents and delivers to
// the first one that has such a handler. Handlers may destroy objects or change the hierarchy;
// every step re-checks what it holds.

#include <functional>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/event_data.hpp"

namespace engine::ui::ExecuteEvents {

template <typename H> bool IsLiveHandler(Component* c) {
  if (!c || !dynamic_cast<H*>(c)) return false;
  if (auto* b = dynamic_cast<Behaviour*>(c)) return b->isActiveAndEnabled();
  return c->gameObject()->activeInHierarchy();
}

// Whether the object has an active handler of H.
template <typename H> bool CanHandle(const GameObject* object) {
  if (!object || !object->IsAlive()) return false;
  for (Component* c : object->GetComponents<Component>())
    if (IsLiveHandler<H>(c)) return true;
  return false;
}

template <typename H, typename Data, typename Arg>
bool Execute(GameObject* object, Arg& data, void (H::*call)(Data&)) {
  if (!object || !object->IsAlive()) return false;
  std::vector<Ref<Component>> targets;
  for (Component* c : object->GetComponents<Component>())
    if (IsLiveHandler<H>(c)) targets.emplace_back(c);
  bool any = false;
  for (const Ref<Component>& ref : targets) {
    Component* c = ref.Get();
    if (!IsLiveHandler<H>(c)) continue;
    (dynamic_cast<H*>(c)->*call)(data);
    any = true;
  }
  return any;
}

// The object, or the nearest parent of it, that handles H; none when nobody does.
template <typename H> GameObject* GetEventHandler(GameObject* object) {
  for (GameObject* go = object; go;
       go = go->transform()->parent() ? go->transform()->parent()->gameObject() : nullptr)
    if (CanHandle<H>(go)) return go;
  return nullptr;
}

// Delivers to the first object from `object` upwards that handles H; returns it, or none.
template <typename H, typename Data, typename Arg>
GameObject* ExecuteHierarchy(GameObject* object, Arg& data, void (H::*call)(Data&)) {
  GameObject* target = GetEventHandler<H>(object);
  if (target && Execute<H>(target, data, call)) return target;
  return nullptr;
}

}  // namespace engine::ui::ExecuteEvents
