#pragma once
// PellarCenter: the client of the maker's game-services platform. What stands here so far:
// the notice of the remote configuration, the two addresses the client configuration reads,
// the game's identity (Init) and the current account (SetAccount). Sessions, reports and the
// heartbeat come with the rest of the client, together with the setting that gives the
// services host's address; until that address is set, both addresses are empty, and Init and
// SetTodayValid only keep what they are given.

#include <functional>
#include <memory>
#include <string>

#include "client/host/signal.hpp"
#include "framework/json/json.hpp"

namespace VelPlugin::PellarCenter {

// The game's identity on the platform; every property is read when it is needed.
class PellarConfig {
 public:
  virtual ~PellarConfig() = default;
  virtual std::string AppID() const = 0;
  virtual std::string UDID() const = 0;
  virtual std::string PkgType() const = 0;
  virtual std::string PkgVersion() const = 0;
  virtual Data::Json::JObjectPtr DeviceInfo() const = 0;
};

class PellarCenter {
 public:
  // Starts (or resumes) the client with the game's identity.
  static void Init(std::shared_ptr<PellarConfig> config);
  // The identity given to the last Init; none before.
  static const std::shared_ptr<PellarConfig>& AppConfig();
  // Makes `uid` the current user.
  static void SetAccount(const std::string& uid, const std::string& name);
  // Marks today as a valid day of play.
  static void SetTodayValid();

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

  // Asks the platform whether the player has an unread feedback reply ("Feedback.RedPoint");
  // `cb` receives the answer. The request comes with the rest of the client: until then no
  // answer arrives and `cb` is never called, so a caller's red point stays as it is.
  static void CheckFeedbackRedPoint(const std::string& uid, std::function<void(bool)> cb);
};

}  // namespace VelPlugin::PellarCenter
