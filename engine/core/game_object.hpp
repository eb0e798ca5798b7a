#pragma once
// GameObject: a named object in a scene with a Transform, components, a tag and a layer.
// Owned by the engine: create it with GameObject::Create or Instantiate, end it with Destroy.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/transform.hpp"

namespace engine {

class Scene;

class GameObject final : public Object {
 public:
  ~GameObject() override;

  // A new active object at the root of the scene being built, else of the active scene.
  // nullptr (and a log line) when no engine runs.
  static GameObject* Create(std::string name = "GameObject");
  // The same, made the last child of `parent` (at the root when parent is nullptr).
  static GameObject* Create(std::string name, Transform* parent);
  // The first active object with this name, or with this path from a root ("a/b/c").
  static GameObject* Find(std::string_view nameOrPath);

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Activating wakes and enables the components of every object that becomes active in the
  // hierarchy; deactivating disables them and stops their routines.
  void SetActive(bool active);

  Transform* transform() const { return transform_; }
  Scene scene() const;

  // Adds a component; when the object is active its Awake and OnEnable run inside this call.
  // nullptr (and a log line) on an object being destroyed; nullptr too when the component's
  // own Awake or OnEnable destroyed it.
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    static_assert(!std::is_base_of_v<Transform, T>, "every GameObject already has its Transform");
    return static_cast<T*>(Attach(std::unique_ptr<Component>(new T(std::forward<Args>(args)...))));
  }

  // Lookups by type find derived components through a base class. Components
  // already destroyed are skipped; a pending Destroy still answers.
  template <typename T> T* GetComponent() const {
    for (const auto& c : components_)
      if (c->IsAlive())
        if (T* t = CastTo<T>(c.get())) return t;
    return nullptr;
  }
  template <typename T> std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    AppendComponents(out);
    return out;
  }
  // The same into `out` (cleared first), for callers that keep a list between calls.
  template <typename T> void GetComponents(std::vector<T*>& out) const {
    out.clear();
    AppendComponents(out);
  }
  // Calls visit(T*) for each live component of type T, in component order, until visit
  // returns true; true when it did. Allocates nothing. Meant for lookups: a component that
  // visit adds is visited too, and one it removes at once may make the walk skip the next.
  template <typename T, typename F> bool FindComponent(F&& visit) const {
    for (std::size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (c->IsAlive())
        if (T* t = CastTo<T>(c))
          if (visit(t)) return true;
    }
    return false;
  }
  // This object first, then its descendants depth first; inactive objects are skipped unless
  // `includeInactive`.
  template <typename T> T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
      if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  // This object first, then its ancestors.
  template <typename T> T* GetComponentInParent(bool includeInactive = false) const {
    for (const GameObject* go = this; go; go = go->transform_->parent() ? go->transform_->parent()->gameObject() : nullptr) {
      if (!includeInactive && !go->activeInHierarchy_) continue;
      if (T* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  std::size_t componentCount() const { return components_.size(); }
  // Changes whenever a component is added to the object or destroyed (for caches of what the
  // object holds).
  std::uint64_t componentsVersion() const { return componentsVersion_; }

  // "name (GameObject)" for log lines.
  std::string ToString() const;

 private:
  friend class Engine;
  friend class Transform;
  explicit GameObject(std::string name);
  Component* Attach(std::unique_ptr<Component> component);

  // What dynamic_cast<T*>(c) gives, remembered per dynamic type: a type's place inside an
  // object of a given class never changes, so after the first cast of a class the answer is
  // one table look-up (the casts of lookups by type were most of the cost of a UI frame).
  template <typename T> static T* CastTo(Component* c) {
    if constexpr (std::is_base_of_v<T, Component>) {
      return c;
    } else {
      struct Entry {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
        bool is = false;
      };
      constexpr std::size_t kEntries = 64;
      thread_local Entry cache[kEntries];
      const std::type_info* type = &typeid(*c);
      Entry& e = cache[(reinterpret_cast<std::uintptr_t>(type) >> 4) % kEntries];
      if (e.type != type) {
        T* t = dynamic_cast<T*>(c);
        e.type = type;
        e.is = t != nullptr;
        e.offset = t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : 0;
        return t;
      }
      return e.is ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + e.offset) : nullptr;
    }
  }
  template <typename T> void AppendComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (c->IsAlive())
        if (T* t = CastTo<T>(c.get())) out.push_back(t);
  }
  template <typename T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    AppendComponents(out);
    for (Transform* child : transform_->children()) child->gameObject()->CollectInChildren(out, includeInactive);
  }

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool building_ = false;  // created inside a template or scene build, not yet woken
  int sceneId_ = 0;
  std::size_t engineSlot_ = 0;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::uint64_t componentsVersion_ = 0;
};

template <typename T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <typename T> std::vector<T*> Component::GetComponents() const { return gameObject_->GetComponents<T>(); }
template <typename T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <typename T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <typename T> T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_->GetComponentInParent<T>(includeInactive);
}

inline Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

// ---- Destruction ----
// Destroy takes effect at the end of the current frame (the object answers until then);
// destroying an object destroys its children. Destroying a Transform is refused. Bad input
// (nullptr, an object already destroyed): a log line and false.
bool Destroy(GameObject* object);
bool Destroy(Component* component);
template <typename T> bool Destroy(const Ref<T>& ref) {
  if (ref.WasDestroyed() || !ref) return Destroy(static_cast<T*>(nullptr));
  return Destroy(ref.Get());
}
// At once: OnDisable and OnDestroy run inside the call.
bool DestroyImmediate(GameObject* object);
bool DestroyImmediate(Component* component);
template <typename T> bool DestroyImmediate(const Ref<T>& ref) { return DestroyImmediate(ref.Get()); }
// Keeps a root object (and its children) alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
