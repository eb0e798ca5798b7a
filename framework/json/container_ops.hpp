#pragma once
// Container operations with an explicit nesting depth, and capacity for the builders
// (an implementation detail of the JSON library).

#include <cstddef>
#include <string_view>
#include <typeinfo>

#include "engine/text/number_format.hpp"
#include "framework/json/json_token.hpp"

namespace VelPlugin::Data::Json {

struct ContainerOps {
  static JTokenPtr Copy(const JToken& token, int depth);
  static void Merge(JObject& target, const JObject& other, int depth);
  static void Merge(JArray& target, const JArray& other, int depth);
  static void Reserve(JObject& object, std::size_t members);
  static void Reserve(JArray& array, std::size_t elements);
  // JObject::Set of a node (never null) under a name that holds a text; `absent` when the
  // caller knows the object has no member of that name.
  static void AddMember(JObject& object, detail::NameRef name, JTokenPtr node, bool absent = false);
  // The same for a node already given its name (through Name), which a builder does while the
  // node is fresh in the cache.
  static void AddNamedMember(JObject& object, detail::NameRef name, JTokenPtr node, bool absent);
  static void Name(JToken& node, const detail::NameRef& name) { node.name_ = name; }
  // Appends the nodes (never null), moved out of [first, last), to the array, reserving exactly.
  template <class Iterator>
  static void AdoptElements(JArray& array, Iterator first, Iterator last) {
    ++array.version_;
    array.list_.reserve(array.list_.size() + static_cast<std::size_t>(last - first));
    for (; first != last; ++first) array.list_.push_back(std::move(*first));
  }

  // Writes the container's children straight into the writer's text (compact or pretty, as
  // the writer's tokens would), between the container's start and end tokens (which go through
  // the writer); false (nothing written) at a node of another class.
  static bool WriteChildren(JsonWriter& writer, const JObject& object);
  static bool WriteChildren(JsonWriter& writer, const JArray& array);

  // Asks for the cache lines a walk reads of a node.
  static void Prefetch(const JToken* node) {
    const char* bytes = reinterpret_cast<const char*>(node);
    __builtin_prefetch(bytes);
    __builtin_prefetch(bytes + 64);
  }
  // Asks for the first children of a container whose node has been asked for earlier; trees
  // larger than the caches are walked at the speed of memory otherwise.
  static void PrefetchInside(const JToken* node) {
    if (node->Type() == JType::Object && &typeid(*node) == &typeid(JObject)) {
      const auto& members = static_cast<const JObject*>(node)->members_;
      if (!members.empty()) __builtin_prefetch(members.data());
    } else if (node->Type() == JType::Array && &typeid(*node) == &typeid(JArray)) {
      const auto& list = static_cast<const JArray*>(node)->list_;
      if (!list.empty()) __builtin_prefetch(list.data());
    }
  }
  // visit(name, value) for each member in order, the name the one the writer gives; stops at
  // the first false.
  template <class Visit>
  static bool EachMember(const JObject& object, Visit visit) {
    const auto& members = object.members_;
    const std::size_t count = members.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (i + 4 < count && members[i + 4].value) Prefetch(members[i + 4].value.get());
      if (i + 2 < count && members[i + 2].value) PrefetchInside(members[i + 2].value.get());
      const auto& member = members[i];
      if (!member.value) continue;
      const std::optional<std::string>& name = member.value->Name();
      if (!visit(name ? std::string_view(*name) : std::string_view(member.key.Key()), *member.value)) {
        return false;
      }
    }
    return true;
  }
  // visit(element) for each element; stops at the first false.
  template <class Visit>
  static bool EachElement(const JArray& array, Visit visit) {
    const auto& list = array.list_;
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (i + 4 < count) Prefetch(list[i + 4].get());
      if (i + 2 < count) PrefetchInside(list[i + 2].get());
      if (!visit(*list[i])) return false;
    }
    return true;
  }
};

namespace text {
// The most bytes EscapeInto writes for `size` bytes of text, quotes included.
inline constexpr std::size_t EscapedBound(std::size_t size) { return 6 * size + 2; }
// Writes the text quoted and escaped as the writer gives strings; gives the end.
char* EscapeInto(char* out, std::string_view text);
// The digits of ToDecimalDigits(value, 7) without its exact conversion, for values where a
// double product decides the rounding; false (result untouched) for any other.
bool SevenDigits(double value, engine::text::DecimalDigits& result);
// Appends a real as the writer gives it with `digits` significant digits.
void AppendReal(std::string& out, double value, int digits);
}  // namespace text

}  // namespace VelPlugin::Data::Json
