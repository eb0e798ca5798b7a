#pragma once
// AnalytcsModule: analytics events and the game-services client. Its Init starts the
// game-services client with the game's identity (PellarConfig) and sets the device id as its
// current account, then finishes in the same call.
//
// Event normalises the parameters (texts and numbers stay, any other value becomes its text:
// a switch "True"/"False", an enumeration value its member name) and hands the event to the
// native side; an event without parameters is not sent.
//
// The game's events themselves are the catalogue StatEvent (stat_event.hpp).

#include <string>

#include "client/host/base_module.hpp"
#include "client/native/event_params.hpp"
#include "client/services/pellar_center.hpp"

namespace GameClient {

class AnalytcsModule : public BaseModule {
 public:
  // The game's identity on the game-services platform, computed at every read.
  class PellarConfig : public VelPlugin::PellarCenter::PellarConfig {
   public:
    // Defines::PELLAR_CENTER_APPID.
    std::string AppID() const override;
    // The native module's device id.
    std::string UDID() const override;
    std::string PkgType() const override;
    // The configuration's version code, a point and the local patch version: "12.3".
    std::string PkgVersion() const override;
    VelPlugin::Data::Json::JObjectPtr DeviceInfo() const override;
  };

  void Init(Done onDone) override;
  void Ready() override {}
  void Destroy() override {}
  void OnStart() {}
  void OnEnd() {}

  // `label` is not used.
  virtual void Event(const std::string& id, const std::string& label, const EventParams& param);
  void SetAccount(const std::string& id, const std::string& name);
  void SetValid();
};

}  // namespace GameClient
