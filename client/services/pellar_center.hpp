#pragma once
// PellarCenter: the client of the maker's game-services platform. What stands here so far:
// the notice of the remote configuration and the two addresses the client configuration
// reads. Sessions, reports and the heartbeat come with the rest of the client, together with
// the setting that gives the services host's address; until that address is set, both
// addresses are empty.

#include <string>

#include "client/host/signal.hpp"
#include "framework/json/json.hpp"

namespace VelPlugin::PellarCenter {

class PellarCenter {
 public:
  // Raised with the remote configuration whenever it is (re)read.
  static GameClient::Signal<Data::Json::JObjectPtr>& OnConfigInited();

  // The current user id ("" before an account is set).
  static const std::string& CurUid();
  // The services host, without a trailing "/"; empty until it is configured.
  static const std::string& ServicesHost();

  // The services host's "/feedback?uid=" followed by CurUid; empty without a host.
  static std::string FeedBackURL();
  // The services host's "/api/update/check"; empty without a host.
  static std::string CheckUpdateURL();
};

}  // namespace VelPlugin::PellarCenter
