#pragma once
// UpdateManager: the hot-update client, made on first use on the persistent object
// "UpdateManager(AUTO)".
//
// What stands here is the start-up's part: Init stores the package's version code. Reading the
// local patch index (and deleting the patches of an index written for another version), the
// update check and the patch downloads come with the rest of the update client.

#include <cstdint>

#include "engine/core/engine.hpp"

namespace VelPlugin::Update {

class UpdateManager : public engine::Behaviour {
 public:
  static constexpr const char* OBJECT_NAME = "UpdateManager(AUTO)";

  // The live manager, made on first use; null (logged) when no engine runs.
  static UpdateManager* Ins();

  // Stores the package's version code.
  void Init(std::int32_t versionCode);

  std::int32_t VersionCode() const { return versionCode_; }
  // The version code of the local patch index; 0 without one.
  std::int32_t PatchVersionCode() const { return 0; }

 protected:
  void OnDestroy() override;

 private:
  std::int32_t versionCode_ = 0;
};

}  // namespace VelPlugin::Update
