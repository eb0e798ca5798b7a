#pragma once
// UIPool: the live instances made from screen templates, kept so that a closed screen can be
// handed out again instead of being built anew. The screen stack derives from it and takes
// every instance from it; the tip stack spawns single instances from it directly, and the
// language switch cleans it with destroy so that every screen is rebuilt in the new language.
//
// A template is its path ("UI/AlphaBG"). Lists are keyed by the path as registered, so two
// spellings of one template ("UI/AlphaBg", "UI/AlphaBG") share one list.
//
// An instance whose destruction is pending (Destroy was called, the frame has not ended) counts
// as gone: it is never handed out again and despawning it is ignored.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.hpp"

namespace VelUI {

// True for an instance that exists and is not waiting for its destruction.
bool IsLiveInstance(const engine::GameObject* instance);
inline bool IsLiveInstance(const engine::Ref<engine::GameObject>& instance) { return IsLiveInstance(instance.Get()); }

// The instances of one template.
class UIPoolObjList {
 public:
  // An idle instance (the oldest return first; instances that no longer exist are skipped with
  // an error line naming the template), else a new one built under `parent`. Appended to the
  // handed-out list. None when the template cannot be built.
  engine::GameObject* Spawn(const std::string& prefab, engine::Transform* parent);
  // Takes the instance out of the handed-out list and, without destroy, keeps it for reuse.
  void Despawn(engine::GameObject* instance, bool destroy);
  // With destroy, destroys every handed-out and then every idle instance; empties both lists.
  void Clean(bool destroy);

  const std::vector<engine::Ref<engine::GameObject>>& spawned() const { return _spawned; }
  const std::deque<engine::Ref<engine::GameObject>>& despawned() const { return _despawned; }

 private:
  std::vector<engine::Ref<engine::GameObject>> _spawned;
  std::deque<engine::Ref<engine::GameObject>> _despawned;
};

class UIPool : public engine::Behaviour {
 public:
  // An active instance of the template (reused when one is idle), after OnUISpawned of the
  // pool hooks of its root object. None, with an error line, when no template has that path.
  engine::GameObject* Spawn(std::string_view prefab) { return Spawn(prefab, nullptr); }
  // The same, giving the template's path as registered in `canonical`.
  engine::GameObject* Spawn(std::string_view prefab, std::string* canonical);
  // Returns an instance: OnUIDespawn of its root object's pool hooks, then destroyed (with
  // destroy) or deactivated and kept under the pool's object, keeping its world placement.
  // An instance that is gone, foreign or already returned is ignored.
  void Despawn(engine::GameObject* instance, bool destroy);
  // Forgets every template and instance; with destroy, destroys every instance first, shown or
  // idle. Calls no hook and leaves the screen stack as it is.
  void Clean(bool destroy);

  // The list of a template (by any spelling of its path), or none.
  const UIPoolObjList* ListOf(std::string_view prefab) const;
  // Whether the instance is handed out by this pool.
  bool IsSpawned(const engine::GameObject* instance) const;

 private:
  std::map<std::string, std::unique_ptr<UIPoolObjList>, std::less<>> _prefabToList;
  // Keyed by instance id, which the engine never reuses.
  std::unordered_map<std::int64_t, UIPoolObjList*> _insToList;
};

}  // namespace VelUI
