// Transform: the hierarchy (parent, ordered children, sibling order, lookups by name and path).
#include <algorithm>

#include "engine/core/engine_state.hpp"

namespace engine {

Transform::~Transform() = default;

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
  (void)worldPositionStays;
  GameObject* go = gameObject();
  if (!IsAlive() || go->IsDestroying()) {
    Log::Error("SetParent: " + go->ToString() + " is destroyed or being destroyed");
    return false;
  }
  if (parent == parent_) return true;
  if (parent && (!parent->IsAlive() || parent->gameObject()->IsDestroying())) {
    Log::Error("SetParent: the new parent of " + go->ToString() + " is destroyed or being destroyed");
    return false;
  }
  if (parent && parent->IsChildOf(this)) {
    Log::Error("SetParent: moving " + go->ToString() + " under " + parent->gameObject()->ToString() +
               " would make a cycle");
    return false;
  }
  Engine::State* s = detail::StateOrLog("SetParent");
  if (!s) return false;
  DispatchScope scope(*s);
  DetachFromParent();
  if (parent) {
    parent_ = parent;
    parent->children_.push_back(this);
    if (go->sceneId_ != parent->gameObject()->sceneId_) s->SetSceneRecursive(go, parent->gameObject()->sceneId_);
  } else {
    s->AddRoot(go);
  }
  s->RefreshActive(go);
  return true;
}

void Transform::DetachFromParent() {
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
  } else if (Engine::Current()) {
    Engine::Current()->state().RemoveRoot(gameObject());
  }
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    Log::Error("GetChild: index " + std::to_string(index) + " out of range for " + gameObject()->ToString() +
               " with " + std::to_string(childCount()) + " children");
    return nullptr;
  }
  return children_[static_cast<std::size_t>(index)];
}

namespace {
std::vector<Transform*>* SiblingList(const Transform* t) {
  if (t->parent()) return const_cast<std::vector<Transform*>*>(&t->parent()->children());
  return nullptr;
}
}  // namespace

int Transform::GetSiblingIndex() const {
  if (auto* list = SiblingList(this)) {
    auto it = std::find(list->begin(), list->end(), this);
    return static_cast<int>(it - list->begin());
  }
  if (Engine* e = Engine::Current()) {
    if (auto* scene = e->state().FindScene(gameObject()->sceneId_)) {
      auto it = std::find(scene->roots.begin(), scene->roots.end(), gameObject());
      return static_cast<int>(it - scene->roots.begin());
    }
  }
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  auto move = [&](auto& list, auto* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    list.erase(it);
    const auto clamped = std::clamp<std::ptrdiff_t>(index, 0, static_cast<std::ptrdiff_t>(list.size()));
    list.insert(list.begin() + clamped, item);
  };
  if (auto* list = SiblingList(this)) {
    move(*list, this);
  } else if (Engine* e = Engine::Current()) {
    if (auto* scene = e->state().FindScene(gameObject()->sceneId_)) move(scene->roots, gameObject());
  }
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::Find(std::string_view nameOrPath) const {
  const Transform* current = this;
  while (!nameOrPath.empty()) {
    const auto slash = nameOrPath.find('/');
    const std::string_view part = nameOrPath.substr(0, slash);
    nameOrPath = slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (Transform* child : current->children_)
      if (child->IsAlive() && child->gameObject()->name() == part) {
        next = child;
        break;
      }
    if (!next) return nullptr;
    current = next;
  }
  return current == this ? nullptr : const_cast<Transform*>(current);
}

std::string Transform::ToString() const { return name() + " (Transform)"; }

}  // namespace engine
