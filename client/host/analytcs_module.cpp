/*
 * Connects the game-services client and the game's events to the host's native module. Init hands
 * PellarCenter a configuration object whose getters look up the host at each read, so they follow
 * whichever host is alive then. When the host or its native module is absent, they fall back to
 * empty values instead of failing.
 */
#include "client/host/analytcs_module.hpp"

#include <algorithm>
#include <memory>

#include "client/host/client.hpp"
#include "client/update/update_manager.hpp"
#include "engine/core/log.hpp"

namespace GameClient {

using VelPlugin::PellarCenter::PellarCenter;

std::string AnalytcsModule::PellarConfig::AppID() const { return std::string(Defines::PELLAR_CENTER_APPID); }

std::string AnalytcsModule::PellarConfig::UDID() const {
  Client* client = Client::Ins();
  return client && client->Native ? client->Native->GetDeviceID() : std::string();
}

std::string AnalytcsModule::PellarConfig::PkgType() const {
  Client* client = Client::Ins();
  return client && client->Native ? client->Native->GetPkgType() : std::string();
}

std::string AnalytcsModule::PellarConfig::PkgVersion() const {
  Client* client = Client::Ins();
  const int versionCode = client && client->Config ? client->Config->VersionCode : 0;
  VelPlugin::Update::UpdateManager* update = VelPlugin::Update::UpdateManager::Ins();
  // A negative patch version counts as 0, as does an absent update manager: version code 12 with
  // patch -1 gives "12.0".
  return std::to_string(versionCode) + "." + std::to_string(update ? std::max(0, update->PatchVersionCode()) : 0);
}

VelPlugin::Data::Json::JObjectPtr AnalytcsModule::PellarConfig::DeviceInfo() const {
  Client* client = Client::Ins();
  // The fallback is an empty object, not a null pointer.
  return client && client->Native ? client->Native->GetDeviceInfo()
                                  : std::make_shared<VelPlugin::Data::Json::JObject>();
}

void AnalytcsModule::Init(Done onDone) {
  // The configuration is handed over before the account is set. Native precedes this module in the
  // host's order, so its Init has already finished.
  PellarCenter::Init(std::make_shared<PellarConfig>());
  Client* client = Client::Ins();
  SetAccount(client && client->Native ? client->Native->GetDeviceID() : std::string(), "none");
  onDone();
}

void AnalytcsModule::Event(const std::string& id, const std::string&, const EventParams& param) {
  Client* client = Client::Ins();
  // Events sent while there is no native module are dropped, not queued.
  if (!client || !client->Native) return;
  client->Native->ReportEvent(id, NormalizeParams(param));
}

void AnalytcsModule::SetAccount(const std::string& id, const std::string& name) { PellarCenter::SetAccount(id, name); }

void AnalytcsModule::SetValid() { PellarCenter::SetTodayValid(); }

}  // namespace GameClient
