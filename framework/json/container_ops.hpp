#pragma once
// Container operations with an explicit nesting depth, and capacity for the builders
// (an implementation detail of the JSON library).

#include <cstddef>

#include "framework/json/json_token.hpp"

namespace VelPlugin::Data::Json {

struct ContainerOps {
  static JTokenPtr Copy(const JToken& token, int depth);
  static void Merge(JObject& target, const JObject& other, int depth);
  static void Merge(JArray& target, const JArray& other, int depth);
  static void Reserve(JObject& object, std::size_t members);
  static void Reserve(JArray& array, std::size_t elements);
};

}  // namespace VelPlugin::Data::Json
