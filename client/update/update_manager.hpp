#pragma once
// UpdateManager: the hot-update client, made on first use on the persistent object
// "UpdateManager(AUTO)".
//
// What stands here is the start-up's part and the check's call surface: Init stores the
// package's version code; CheckUpdate stores its address, data and listener and, since no
// update service is reached yet, answers the listener with OnError at once. Reading the local
// patch index (and deleting the patches of an index written for another version), the request
// itself, the full-package page and the patch downloads come with the rest of the update
// client.

#include <cstdint>
#include <string>

#include "client/update/update_listener.hpp"
#include "engine/core/engine.hpp"
#include "framework/json/json_token.hpp"

namespace VelPlugin::Update {

class UpdateManager : public engine::Behaviour {
 public:
  static constexpr const char* OBJECT_NAME = "UpdateManager(AUTO)";

  // The live manager, made on first use; null (logged) when no engine runs.
  static UpdateManager* Ins();
  // The live manager, or none (nothing is made).
  static UpdateManager* Live();

  // Stores the package's version code.
  void Init(std::int32_t versionCode);

  // Stores the address, the members added to the request and the listener, then checks. The
  // listener is told the outcome; it must outlive the check or Withdraw first.
  void CheckUpdate(const std::string& url, VelPlugin::Data::Json::JObjectPtr customData, IUpdateListener* listener);
  // Downloads the patches of the last answer; nothing without one.
  void GotoPatchUpdate();
  // Opens the full-package page of the last answer; nothing without one.
  void GoToMainUpdate();
  // A listener going away: when it is the current one, nothing is told any more.
  void Withdraw(const IUpdateListener* listener);
  IUpdateListener* Listener() const { return listener_; }
  const std::string& CheckUpdateUrl() const { return checkUpdateUrl_; }
  const VelPlugin::Data::Json::JObjectPtr& CustomData() const { return customData_; }

  std::int32_t VersionCode() const { return versionCode_; }
  // The version code of the local patch index; 0 without one.
  std::int32_t PatchVersionCode() const { return 0; }

 protected:
  void OnDestroy() override;

 private:
  std::int32_t versionCode_ = 0;
  std::string checkUpdateUrl_;
  VelPlugin::Data::Json::JObjectPtr customData_;
  IUpdateListener* listener_ = nullptr;
};

}  // namespace VelPlugin::Update
