#pragma once
// IBuildConfig: a configuration that a build tool fills from a JSON object and writes back.

#include "framework/json/json.hpp"

namespace GameClient {

class IBuildConfig : public VelPlugin::Data::Json::IToJson {
 public:
  virtual void Set(const VelPlugin::Data::Json::JObject& data) = 0;
};

}  // namespace GameClient
