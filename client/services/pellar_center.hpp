#pragma once
// PellarCenter: the client of the maker's game-services platform. It keeps play sessions,
// queues session logs (opened, closed, account logged in, day counted as active) in the plain
// preferences store and reports them, keeps a heartbeat while a session runs, receives the
// platform's remote configuration and passes it on, and gives the feedback page, the feedback
// red point and the update check's address.
//
// Every request is a form POST to the services host's "/api" (ServiceHosts::Services) with the
// fields "A" (the action) and "P" (the parameters' JSON text); the reply is {"E": error text} or
// {"P": result}. Plain preferences: "PELLAR_SESSION_LOG" (the unsent logs, the batch in flight
// first), "PELLAR_SESSION_NOW" ("<session id>,<start>"), "PELLAR_ALIVE", "PELLAR_HB_INTERVAL",
// "PELLAR_CONFIG".
//
// A report lost on the network is sent again after 1 s, then 2, 4 ... up to 60 s between tries
// (a success starts over at once), so an unreachable host is not asked every frame; the logs
// keep their order and each is stored once. Session ids come from the system's entropy, never
// from the game's random streams.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/host/signal.hpp"
#include "engine/core/engine.hpp"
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

class PellarCenter : public engine::Behaviour {
 public:
  // (transport error, service error, result): exactly one of the errors, or the result.
  using ApiDone = std::function<void(const std::optional<std::string>& netErr, const std::optional<std::string>& err,
                                     const Data::Json::JTokenPtr& ret)>;

  static constexpr std::int32_t SESSION_INTERVAL = 30;
  static constexpr const char* OBJECT_NAME = "PellarCenter";
  static constexpr const char* LOG_KEY = "PELLAR_SESSION_LOG";
  static constexpr const char* SESSION_KEY = "PELLAR_SESSION_NOW";
  static constexpr const char* ALIVE_KEY = "PELLAR_ALIVE";
  static constexpr const char* HB_KEY = "PELLAR_HB_INTERVAL";
  static constexpr const char* CONFIG_KEY = "PELLAR_CONFIG";

  // Starts (or resumes) the client with the game's identity.
  static void Init(std::shared_ptr<PellarConfig> config);
  // The identity given to the last Init; none before.
  static const std::shared_ptr<PellarConfig>& AppConfig();
  // Makes `uid` the current user and queues the "login" log.
  static void SetAccount(const std::string& uid, const std::string& name);
  // Queues the "valid" log.
  static void SetTodayValid();

  // One request of action `a`.
  static void RequestAPI(const std::string& a, const Data::Json::JObjectPtr& p, ApiDone cb);
  // The feedback red point of the current user; false on any failure.
  static void CheckFeedbackRedPoint(const std::string& uid, std::function<void(bool)> cb);

  // Raised with the remote configuration whenever it is (re)read.
  static GameClient::Signal<Data::Json::JObjectPtr>& OnConfigInited();
  // The remote configuration (an empty object at first).
  static Data::Json::JObjectPtr Config();

  // The current user id ("" before an account is set).
  static const std::string& CurUid();
  // The services host, without a trailing "/"; empty when switched off.
  static const std::string& ServicesHost();
  // The feedback page; empty without a host.
  static std::string FeedBackURL();
  // The services host's "/api/update/check"; empty without a host.
  static std::string CheckUpdateURL();

  // The session now, the waiting logs and the batch in flight (tests, tools).
  static const std::string& SessionID();
  static std::int64_t SessionStart();
  static std::int32_t HbInterval();
  static std::vector<Data::Json::JObjectPtr> PendingLogs();
  static bool IsSending();
  // Forgets all state of the process (tests); the stored preferences stay.
  static void ResetForTests();

 protected:
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  static void SendLogs();
  static void StoreAlive();

  float lastHeartbeat_ = 0;
  float lastSetAlive_ = 0;
};

}  // namespace VelPlugin::PellarCenter
