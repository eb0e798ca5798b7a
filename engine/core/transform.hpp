#pragma once
// Transform: every GameObject has exactly one. This part holds the hierarchy: the parent, the
// ordered children, sibling order, lookups by name or path, and the root.

#include <string_view>
#include <vector>

#include "engine/core/component.hpp"

namespace engine {

class Transform : public Component {
 public:
  Transform() = default;
  ~Transform() override;

  // ---- Hierarchy ----
  Transform* parent() const { return parent_; }
  // Moves this transform under `parent` (nullptr: to the root of its scene), as the last child.
  // Refused with a log line (returns false) when it would make a cycle, or when either object
  // is being destroyed. `worldPositionStays` is honoured by the spatial part of the transform.
  bool SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root() const;
  int childCount() const { return static_cast<int>(children_.size()); }
  // nullptr (and a log line) when the index is out of range.
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // A direct child by name, or a path of names below this transform: "a/b/c".
  Transform* Find(std::string_view nameOrPath) const;
  bool IsChildOf(const Transform* ancestor) const;  // true for itself too

  std::string ToString() const override;

 private:
  friend class Engine;
  friend class GameObject;
  void DetachFromParent();

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace engine

// The object completes the component lookups declared above.
#include "engine/core/game_object.hpp"
