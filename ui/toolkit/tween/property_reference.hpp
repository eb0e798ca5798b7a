#pragma once
// PropertyReference: a named field or property of a component, read as it is and written with
// conversion. The member is reached only through the registry of exposed members.

#include <any>
#include <string>
#include <type_traits>

#include "engine/core/engine.hpp"
#include "ui/toolkit/tween/exposed_members.hpp"

namespace VelUI {

class PropertyReference {
 public:
  PropertyReference() = default;
  PropertyReference(engine::Component* target, std::string name) { Set(target, std::move(name)); }
  template <typename T>
    requires(std::is_base_of_v<engine::Component, T> && !std::is_same_v<T, engine::Component>)
  PropertyReference(T* target, std::string name) {
    ExposedMembers::Ensure<T>();
    Set(static_cast<engine::Component*>(target), std::move(name));
  }

  engine::Component* target() const { return mTarget.Get(); }
  const std::string& name() const { return mName; }
  // Setting the target or the name forgets the resolution.
  void SetTarget(engine::Component* target);
  void SetName(std::string name);
  void Set(engine::Component* target, std::string name);
  // Forgets the resolution.
  void Reset();
  // Drops target and name.
  void Clear();

  // A target and a non-empty name.
  bool isValid() const { return mTarget && !mName.empty(); }
  // False without a target, else the target's enabled flag (true for a component without one).
  bool isEnabled() const;

  // The member's type, or the empty type.
  ValueType GetPropertyType();
  // The property's value when there is a property (none when it cannot be read), else the
  // field's, else none.
  std::any Get();
  // Converts `value` to the member's type and writes the field, else the property when it can
  // be written; whether it wrote. A value that does not convert logs "Unable to convert <its
  // type> to <the member's type>". None converts only to a reference type.
  bool Set(const std::any& value);

  // Converts `value` (of type `from`) to `to` in place: unchanged when `to` is `from`; to a
  // text, the value's text ("null" for none); to an integer from a text (parsed) or a float
  // (rounded, halves to even); to a float from a text (parsed). Every other pair fails.
  static bool Convert(std::any& value, const ValueType& from, const ValueType& to);
  static bool Convert(std::any& value, const ValueType& to) { return Convert(value, ValueType::OfValue(value), to); }

  // "Foo.name" (the target type's name after its last "."), "Foo.[property]" without a name,
  // empty without a target.
  std::string ToString() const;

  // The same target and the same name.
  friend bool operator==(const PropertyReference& a, const PropertyReference& b) {
    return a.mTargetId == b.mTargetId && a.mName == b.mName;
  }

 private:
  void Cache();

  engine::Ref<engine::Component> mTarget;
  std::int64_t mTargetId = 0;
  std::string mName;
  bool mCached = false;
  const ExposedMember* mField = nullptr;
  const ExposedMember* mProperty = nullptr;
};

}  // namespace VelUI
