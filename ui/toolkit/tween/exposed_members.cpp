/*
 * Keeps the process-wide table of exposed types and answers lookups by type and by member name.
 * Ensure in the header creates an entry through Entry and an Exposer fills it; afterwards Find and
 * the FindMethod, FindField and FindProperty walks only read it. A type must therefore be ensured
 * before its members are looked up by name. The type naming here also supplies default entry names
 * and the type names in conversion messages.
 */
#include "ui/toolkit/tween/exposed_members.hpp"

#include <cxxabi.h>

#include <cstdint>
#include <cstdlib>
#include <map>

namespace VelUI {
namespace {

// A function-local static is built on first call, so registration from another file's static
// initialiser finds a ready map. Nothing here erases entries, so the raw pointers kept in base_
// and returned by Find stay good as other types register.
std::map<std::type_index, std::unique_ptr<ExposedType>>& Registry() {
  static std::map<std::type_index, std::unique_ptr<ExposedType>> registry;
  return registry;
}

// The first match wins, so a later duplicate name is never returned. The result points into the
// vector and holds only until that vector grows.
template <typename M>
const M* FindIn(const std::vector<M>& list, std::string_view name) {
  for (const M& m : list)
    if (m.name == name) return &m;
  return nullptr;
}

}  // namespace

std::string DemangledTypeName(const std::type_info& type) { return DemangledTypeName(type.name()); }

std::string DemangledTypeName(const char* mangled) {
  int status = 0;
  // The demangler allocates its result with malloc, hence the free below, which accepts null. On
  // failure the mangled name is used instead.
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string out = (status == 0 && demangled) ? demangled : mangled;
  std::free(demangled);
  std::string dotted;
  dotted.reserve(out.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] == ':' && i + 1 < out.size() && out[i + 1] == ':') {
      dotted += '.';
      // Skips the second colon, so "VelUI::TweenAlpha" becomes "VelUI.TweenAlpha"; a lone colon is
      // copied.
      ++i;
    } else {
      dotted += out[i];
    }
  }
  return dotted;
}

std::string ValueType::NameOf(const std::type_info& type) {
  if (type == typeid(void)) return "void";
  if (type == typeid(int)) return "int";
  if (type == typeid(std::int64_t)) return "long";
  if (type == typeid(float)) return "float";
  if (type == typeid(double)) return "double";
  if (type == typeid(bool)) return "bool";
  if (type == typeid(std::string)) return "string";
  return DemangledTypeName(type);
}

ValueType ValueType::OfValue(const std::any& value) {
  if (!value.has_value()) return ValueType{};
  const std::type_info& t = value.type();
  // Only the runtime type is at hand here, so a pointer is recognised by the '*' ending its name,
  // as in "int*".
  const bool reference = t == typeid(std::string) || NameOf(t).ends_with('*');
  return ValueType{t, NameOf(t), reference};
}

const ExposedMethod* ExposedType::OwnMethod(std::string_view name) const { return FindIn(methods_, name); }
const ExposedMember* ExposedType::OwnField(std::string_view name) const { return FindIn(fields_, name); }
const ExposedMember* ExposedType::OwnProperty(std::string_view name) const { return FindIn(properties_, name); }

const ExposedMethod* ExposedType::FindMethod(std::string_view name) const {
  for (const ExposedType* t = this; t; t = t->base_)
    if (const ExposedMethod* m = t->OwnMethod(name)) return m;
  return nullptr;
}
const ExposedMember* ExposedType::FindField(std::string_view name) const {
  for (const ExposedType* t = this; t; t = t->base_)
    if (const ExposedMember* m = t->OwnField(name)) return m;
  return nullptr;
}
const ExposedMember* ExposedType::FindProperty(std::string_view name) const {
  for (const ExposedType* t = this; t; t = t->base_)
    if (const ExposedMember* m = t->OwnProperty(name)) return m;
  return nullptr;
}

const ExposedType* ExposedMembers::Find(std::type_index type) {
  const auto found = Registry().find(type);
  return found == Registry().end() ? nullptr : found->second.get();
}

ExposedType& ExposedMembers::Entry(std::type_index type) {
  std::unique_ptr<ExposedType>& slot = Registry()[type];
  // Indexing the map inserts a null slot for a new type, which is filled once; later calls return
  // the same object.
  if (!slot) {
    slot = std::make_unique<ExposedType>();
    slot->name_ = DemangledTypeName(type.name());
  }
  return *slot;
}

std::string ExposedMembers::TypeNameOf(const engine::Component& component) {
  if (const ExposedType* t = Of(component)) return t->name();
  return DemangledTypeName(typeid(component));
}

}  // namespace VelUI
