/*
 * Binds a component and a member name to a registered field or property, then reads or writes it
 * through std::any. Changing the target or name drops the cached lookup, and the next Get, Set or
 * GetPropertyType resolves it again through Cache. Writes pass through Convert first, so the
 * registered setter receives the exact type it casts to. Number parsing and formatting follow the
 * current culture, so the same text can convert differently under another one.
 */
#include "ui/toolkit/tween/property_reference.hpp"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/text/culture.hpp"

namespace VelUI {
namespace {

// The text of a value: numbers in the current culture, flags as "True"/"False", components and
// objects by their own text.
std::string TextOf(const std::any& value) {
  const engine::text::Culture& culture = engine::text::Culture::Current();
  // The pointer form of any_cast gives null on a type mismatch instead of throwing, and it matches
  // the held type exactly, so each test simply falls through to the next.
  if (const auto* s = std::any_cast<std::string>(&value)) return *s;
  if (const auto* i = std::any_cast<int>(&value)) return culture.ToString(static_cast<std::int32_t>(*i));
  if (const auto* l = std::any_cast<std::int64_t>(&value)) return culture.ToString(*l);
  if (const auto* f = std::any_cast<float>(&value)) return culture.ToString(*f);
  if (const auto* d = std::any_cast<double>(&value)) return culture.ToString(*d);
  if (const auto* b = std::any_cast<bool>(&value)) return *b ? "True" : "False";
  if (const auto* c = std::any_cast<engine::Component*>(&value)) return *c ? (*c)->ToString() : "null";
  if (const auto* g = std::any_cast<engine::GameObject*>(&value)) return *g ? (*g)->ToString() : "null";
  return ValueType::OfValue(value).name;
}

}  // namespace

void PropertyReference::SetTarget(engine::Component* target) {
  mTarget = engine::Ref<engine::Component>(target);
  // The id is kept beside the reference because operator== compares ids and names, not the
  // reference; 0 stands for no target.
  mTargetId = target ? target->GetInstanceID() : 0;
  Reset();
}

void PropertyReference::SetName(std::string name) {
  mName = std::move(name);
  Reset();
}

void PropertyReference::Set(engine::Component* target, std::string name) {
  mTarget = engine::Ref<engine::Component>(target);
  mTargetId = target ? target->GetInstanceID() : 0;
  mName = std::move(name);
  Reset();
}

void PropertyReference::Reset() {
  mCached = false;
  mField = nullptr;
  mProperty = nullptr;
}

void PropertyReference::Clear() {
  mTarget.Reset();
  mTargetId = 0;
  mName.clear();
  Reset();
}

bool PropertyReference::isEnabled() const {
  engine::Component* target = mTarget.Get();
  if (!target) return false;
  if (auto* behaviour = dynamic_cast<engine::Behaviour*>(target)) return behaviour->enabled();
  return true;
}

void PropertyReference::Cache() {
  if (mCached) return;
  // Set before the early returns, so a failed lookup is remembered too: a member registered
  // afterwards is not seen until Reset runs.
  mCached = true;
  mField = nullptr;
  mProperty = nullptr;
  engine::Component* target = mTarget.Get();
  if (!target || mName.empty()) return;
  // The lookup uses the target's dynamic type, so it is that type, not the static type of the
  // pointer, that must be registered. One name may resolve to both a field and a property.
  if (const ExposedType* type = ExposedMembers::Of(*target)) {
    mField = type->FindField(mName);
    mProperty = type->FindProperty(mName);
  }
}

ValueType PropertyReference::GetPropertyType() {
  Cache();
  if (mField) return mField->type;
  if (mProperty) return mProperty->type;
  return ValueType{};
}

std::any PropertyReference::Get() {
  Cache();
  engine::Component* target = mTarget.Get();
  if (!target) return {};
  // The property wins here, while Set and GetPropertyType prefer the field; this matters only when
  // one name is registered as both.
  if (mProperty) return mProperty->get ? mProperty->get(*target) : std::any();
  if (mField) return mField->get(*target);
  return {};
}

bool PropertyReference::Set(const std::any& value) {
  Cache();
  engine::Component* target = mTarget.Get();
  if (!target || (!mField && !mProperty)) return false;
  const ValueType to = mField ? mField->type : mProperty->type;
  // Conversion works on a copy, so the caller's value is left alone.
  std::any converted = value;
  if (!value.has_value()) {
    // None skips Convert and reaches the setter empty, where it becomes a null pointer or an empty
    // string. Convert itself would turn none into the text "null".
    if (!to.reference) return false;
  } else if (!Convert(converted, ValueType::OfValue(value), to)) {
    engine::Log::Error("Unable to convert " + ValueType::OfValue(value).name + " to " + to.name);
    return false;
  }
  if (mField) {
    mField->set(*target, converted);
    return true;
  }
  // Tested only after conversion, so a read-only property can still log a conversion error before
  // false is returned.
  if (mProperty->set) {
    mProperty->set(*target, converted);
    return true;
  }
  return false;
}

bool PropertyReference::Convert(std::any& value, const ValueType& from, const ValueType& to) {
  if (value.has_value() && from == to) return true;
  // Text is handled before the check for none because it is the one target type that accepts none.
  if (to.id == std::type_index(typeid(std::string))) {
    value = value.has_value() ? TextOf(value) : std::string("null");
    return true;
  }
  if (!value.has_value()) return false;
  const engine::text::Culture& culture = engine::text::Culture::Current();
  if (to.id == std::type_index(typeid(int))) {
    if (const auto* s = std::any_cast<std::string>(&value)) {
      // Parsing finishes before value is overwritten, since s points into value.
      const auto parsed = culture.ParseInt32(*s);
      if (!parsed) return false;
      value = static_cast<int>(*parsed);
      return true;
    }
    double real = 0;
    if (const auto* f = std::any_cast<float>(&value)) {
      real = *f;
    } else if (const auto* d = std::any_cast<double>(&value)) {
      real = *d;
    } else {
      return false;
    }
    const double rounded = std::nearbyint(real);  // the default rounding: halves to even
    // Written as a negated range test so that NaN fails as well. 2.5 gives 2 and 3.5 gives 4,
    // while 2147483647.5 rounds to 2147483648 and is refused; casting it would be undefined.
    if (!(rounded >= std::numeric_limits<int>::min() && rounded <= std::numeric_limits<int>::max())) return false;
    value = static_cast<int>(rounded);
    return true;
  }
  // Only text converts to float: an int 3 or a double 3.0 falls through to false.
  if (to.id == std::type_index(typeid(float))) {
    if (const auto* s = std::any_cast<std::string>(&value)) {
      const auto parsed = culture.ParseFloat(*s);
      if (!parsed) return false;
      value = *parsed;
      return true;
    }
  }
  return false;
}

std::string PropertyReference::ToString() const {
  engine::Component* target = mTarget.Get();
  if (!target) return "";
  std::string type = ExposedMembers::TypeNameOf(*target);
  // A registered name "Game.Foo" is cut to "Foo", giving "Foo.score" for the member "score"; a
  // name without a dot is kept whole.
  if (const std::size_t dot = type.find_last_of('.'); dot != std::string::npos) type = type.substr(dot + 1);
  return type + "." + (mName.empty() ? "[property]" : mName);
}

}  // namespace VelUI
