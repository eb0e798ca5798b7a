/*
 * Hands out instances of templates and takes them back for reuse. Spawn finds the template's list
 * by its registered path, the list supplies an idle or a new instance, and the id map records
 * which list it came from; Despawn follows that record back. Hooks run inside both, after the
 * records are updated, and may destroy the instance, so its liveness is tested again after them.
 */
#include "ui/toolkit/stack/ui_pool.hpp"

#include <utility>

#include "ui/toolkit/stack/ui_behaviour.hpp"

namespace VelUI {
namespace {

std::string TemplateName(const std::string& path) {
  // "UI/AlphaBG" gives "AlphaBG"; a path without a slash is returned whole.
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void EachPoolHook(engine::GameObject* instance, void (IUIPoolBehaviour::*hook)()) {
  for (engine::Component* c : instance->GetComponents<engine::Component>()) {
    // A hook called earlier in this walk may have destroyed this component.
    if (!c->IsAlive()) continue;
    if (auto* pooled = dynamic_cast<IUIPoolBehaviour*>(c)) (pooled->*hook)();
  }
}

}  // namespace

bool IsLiveInstance(const engine::GameObject* instance) {
  return instance && instance->IsAlive() && !instance->IsDestroyPending();
}

engine::GameObject* UIPoolObjList::Spawn(const std::string& prefab, engine::Transform* parent) {
  engine::GameObject* instance = nullptr;
  while (!_despawned.empty() && !instance) {
    engine::Ref<engine::GameObject> idle = std::move(_despawned.front());
    // Popped before it is tested, so a dead handle is dropped for good. With one dead and one live
    // entry queued, the loop logs one line and returns the second.
    _despawned.pop_front();
    if (IsLiveInstance(idle)) {
      instance = idle.Get();
    } else {
      engine::Log::Error("生成物体:" + TemplateName(prefab) + "时出错，回收池中的一个实例为空，你是否手动的销毁了该物体");
    }
  }
  if (!instance) instance = engine::Instantiate(prefab, parent);
  if (instance) _spawned.emplace_back(instance);
  return instance;
}

void UIPoolObjList::Despawn(engine::GameObject* instance, bool destroy) {
  const std::int64_t id = instance->GetInstanceID();
  std::erase_if(_spawned, [id](const engine::Ref<engine::GameObject>& s) { return s && s->GetInstanceID() == id; });
  if (!destroy) _despawned.emplace_back(instance);
}

void UIPoolObjList::Clean(bool destroy) {
  if (destroy) {
    for (const auto& s : _spawned)
      if (IsLiveInstance(s)) engine::Destroy(s.Get());
    for (const auto& d : _despawned)
      if (IsLiveInstance(d)) engine::Destroy(d.Get());
  }
  _spawned.clear();
  _despawned.clear();
}

engine::GameObject* UIPool::Spawn(std::string_view prefab, std::string* canonical) {
  // A list is keyed by the registered path, so a path found as it is needs no lookup.
  auto found = _prefabToList.find(prefab);
  if (found == _prefabToList.end()) {
    const std::string path = engine::Templates::CanonicalPath(prefab);
    if (path.empty()) {
      engine::Log::Error("UIPool: no template at " + std::string(prefab));
      return nullptr;
    }
    found = _prefabToList.find(path);
    if (found == _prefabToList.end()) found = _prefabToList.emplace(path, std::make_unique<UIPoolObjList>()).first;
  }
  if (canonical) *canonical = found->first;
  UIPoolObjList* list = found->second.get();
  engine::GameObject* instance = list->Spawn(found->first, transform());
  if (!instance) return nullptr;
  // Recorded before the hooks run, so that a Despawn called from OnUISpawned recognises the
  // instance.
  _insToList[instance->GetInstanceID()] = list;
  instance->SetActive(true);
  if (IsLiveInstance(instance)) EachPoolHook(instance, &IUIPoolBehaviour::OnUISpawned);
  return IsLiveInstance(instance) ? instance : nullptr;
}

void UIPool::Despawn(engine::GameObject* instance, bool destroy) {
  if (!IsLiveInstance(instance)) return;
  const auto found = _insToList.find(instance->GetInstanceID());
  if (found == _insToList.end()) return;
  UIPoolObjList* list = found->second;
  // Erased before the hooks run: a nested Despawn of the same instance from OnUIDespawn then finds
  // no record and returns.
  _insToList.erase(found);
  list->Despawn(instance, destroy);
  // The hooks may destroy the object behind the bare pointer, so later liveness tests go through
  // this weak handle.
  engine::Ref<engine::GameObject> held(instance);
  EachPoolHook(instance, &IUIPoolBehaviour::OnUIDespawn);
  if (!IsLiveInstance(held)) return;
  if (destroy) {
    engine::Destroy(instance);
  } else {
    instance->SetActive(false);
    if (IsLiveInstance(held)) instance->transform()->SetParent(transform(), true);
  }
}

void UIPool::Clean(bool destroy) {
  for (auto& [path, list] : _prefabToList) list->Clean(destroy);
  // The id map holds bare pointers to the lists owned here, so both maps must be emptied together.
  _prefabToList.clear();
  _insToList.clear();
}

const UIPoolObjList* UIPool::ListOf(std::string_view prefab) const {
  const auto found = _prefabToList.find(engine::Templates::CanonicalPath(prefab));
  return found == _prefabToList.end() ? nullptr : found->second.get();
}

bool UIPool::IsSpawned(const engine::GameObject* instance) const {
  return instance && instance->IsAlive() && _insToList.contains(instance->GetInstanceID());
}

}  // namespace VelUI
