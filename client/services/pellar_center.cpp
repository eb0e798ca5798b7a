/*
 * Keeps a session and a list of log records, reports the records to the services host in batches,
 * and stores both in the preferences so that they outlast the app. Init restores the stored state
 * and decides whether the last session goes on; the component's Update then drives reports,
 * heartbeats and the alive time. All static methods and the component work on one shared State. A
 * record stays stored until the host has answered the report that carried it, and that answer may
 * also bring a new heartbeat interval and configuration.
 */
#include "client/services/pellar_center.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <random>
#include <utility>

#include "client/services/service_hosts.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/net/web_request.hpp"
#include "engine/platform/device.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "framework/http/http_manager.hpp"
#include "framework/util/time_util.hpp"

namespace VelPlugin::PellarCenter {

namespace {

using Data::Json::JArray;
using Data::Json::JObject;
using Data::Json::JObjectPtr;
using Data::Json::JTokenPtr;

constexpr double kFirstRetry = 1.0;
constexpr double kLastRetry = 60.0;
constexpr std::int32_t kLongestHeartbeat = 24 * 3600;

// One instance serves the whole process. A record is either in logList, waiting, or in
// sendingList, on its way; a sendingList that has a value also marks that a report is running.
struct State {
  std::shared_ptr<PellarConfig> appConfig;
  std::string curUid;
  JObjectPtr config = std::make_shared<JObject>();
  std::string sessionID;
  std::int64_t sessionStart = 0;
  std::int32_t hbInterval = 0;
  std::vector<JObjectPtr> logList;
  std::optional<std::vector<JObjectPtr>> sendingList;
  // The wait after a report lost on the network; 0 while reports get through.
  double retryDelay = 0;
  // Measured on realtimeSinceStartup, unlike the session times, which are clock seconds from Now,
  // so a changed device clock does not shift a retry.
  double nextTry = 0;
  engine::Ref<PellarCenter> component;
};

// Built at the first call, so code that runs during static initialization elsewhere can use it as
// well.
State& S() {
  static State state;
  return state;
}

engine::PlayerPrefs& Prefs() { return engine::PlayerPrefs::Default(); }

std::int64_t Now() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(UI::TimeUtil::Now().time_since_epoch()).count() / 1000;
}

// A new GUID as 32 hexadecimal digits, from the system's entropy.
std::string NewGuid() {
  // Each 32-bit word gives eight digits, lowest four bits first: 0x1234abcd becomes "dcba4321".
  // Four words make the 32 digits.
  std::random_device entropy;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  id.reserve(32);
  for (int i = 0; i < 4; ++i) {
    std::uint32_t word = entropy();
    for (int k = 0; k < 8; ++k) {
      id += kHex[word & 15];
      word >>= 4;
    }
  }
  return id;
}

std::optional<std::int64_t> ParseInt(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number: "12x" stops before the end, an empty text has no digits and a
  // value beyond 64 bits reports an error, so all three give nothing.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Writes the batch on its way ahead of the waiting records, oldest first. Because the batch is
// included, an app that ends before the answer arrives finds those records again at its next start
// and sends them then.
void StoreLogs() {
  State& s = S();
  JArray all;
  if (s.sendingList)
    for (const JObjectPtr& log : *s.sendingList) all.Add(log);
  for (const JObjectPtr& log : s.logList) all.Add(log);
  Prefs().SetString(PellarCenter::LOG_KEY, all.ToString());
  Prefs().Save();
}

// The full list is written out at each new record, so one added just before the app ends is not
// lost.
void AddLog(JObjectPtr log) {
  S().logList.push_back(std::move(log));
  StoreLogs();
}

void NewSession() {
  State& s = S();
  s.sessionID = NewGuid();
  s.sessionStart = Now();
  // The entry reads "id,start", which LoadStored splits at the comma. It needs no Save here, since
  // AddLog below ends in StoreLogs, which saves the preferences.
  Prefs().SetString(PellarCenter::SESSION_KEY, s.sessionID + "," + std::to_string(s.sessionStart));
  auto open = std::make_shared<JObject>();
  open->Set("type", "open");
  open->Set("sid", s.sessionID);
  open->Set("time", s.sessionStart);
  AddLog(std::move(open));
}

void LoadStored() {
  State& s = S();
  // The stored interval is brought into 0 to one day before use; 0 means no heartbeat.
  s.hbInterval = std::clamp(Prefs().GetInt(PellarCenter::HB_KEY, 0), 0, kLongestHeartbeat);
  s.config = JObject::OptParse(Prefs().GetString(PellarCenter::CONFIG_KEY));
  const std::string session = Prefs().GetString(PellarCenter::SESSION_KEY);
  if (!session.empty()) {
    const std::size_t comma = session.find(',');
    const std::optional<std::int64_t> start =
        comma == std::string::npos ? std::nullopt : ParseInt(std::string_view(session).substr(comma + 1));
    // Without a readable start the session ID stays empty, and Init then opens a new session.
    if (start) {
      s.sessionID = session.substr(0, comma);
      s.sessionStart = *start;
    } else {
      engine::Log::Warning("[PellarCenter] the stored session \"" + session + "\" is not read");
    }
  }
  const std::string logs = Prefs().GetString(PellarCenter::LOG_KEY);
  if (!logs.empty()) {
    const Data::Json::JArrayPtr stored = JArray::OptParse(logs);
    int skipped = 0;
    for (const JTokenPtr& item : *stored) {
      // Items that are not objects are left out, because the reporting code reads members of each
      // record.
      if (auto log = std::dynamic_pointer_cast<JObject>(item))
        s.logList.push_back(log);
      else
        ++skipped;
    }
    if (skipped > 0 || stored->Count() == 0)
      if (skipped > 0) engine::Log::Warning("[PellarCenter] " + std::to_string(skipped) + " stored logs are no objects");
  }
}

// The answer's heartbeat interval: 0 when absent or no number; at most a day.
std::int32_t ReadInterval(const JTokenPtr& value) {
  if (!value || !value->IsValid()) return 0;
  // The limit is applied before the cast, so a huge number cannot overflow the integer: 90000
  // becomes 86400. Fractions are cut off, so 90.7 gives 90 and 0.5 gives 0, no heartbeat.
  const double seconds = value->OptDouble(0.0);
  if (!std::isfinite(seconds) || seconds <= 0) return 0;
  return static_cast<std::int32_t>(std::min<double>(seconds, kLongestHeartbeat));
}

}  // namespace

void PellarCenter::Init(std::shared_ptr<PellarConfig> config) {
  State& s = S();
  // A config that is already set marks the stored state as loaded. Resuming the app calls Init
  // again, and a second load would append the stored records to logList twice.
  if (!s.appConfig) LoadStored();
  s.appConfig = std::move(config);

  const std::int64_t now = Now();
  bool keep = false;
  if (!s.sessionID.empty()) {
    const std::optional<std::int64_t> alive = ParseInt(Prefs().GetString(ALIVE_KEY));
    const std::int64_t aliveTime = alive.value_or(0);
    // The alive time counts only if it lies between the session's start and now. With a start of
    // 1000, a stored 990 belongs to an earlier session, and a time after now means the clock was
    // set back; both lead to a new session without a "close" record.
    if (aliveTime >= s.sessionStart && aliveTime <= now) {
      if (now - aliveTime > SESSION_INTERVAL) {
        auto close = std::make_shared<JObject>();
        close->Set("type", "close");
        close->Set("sid", s.sessionID);
        // The session ended when the app was last known to run, not now: if that was 1500 and the
        // app returns at 9000, the record says 1500.
        close->Set("time", aliveTime);
        AddLog(std::move(close));
      } else {
        keep = true;
      }
    }
  }
  if (!keep) NewSession();

  // The object is made once and reused on resume; after OnDestroy has cleared the reference, the
  // next Init makes another.
  if (!s.component) {
    engine::GameObject* object = engine::GameObject::Create(OBJECT_NAME);
    if (object) {
      engine::DontDestroyOnLoad(object);
      s.component = object->AddComponent<PellarCenter>();
    }
  }
  // Raised at each Init, resumes included, with the configuration known so far; a successful
  // report raises it again, so listeners must cope with repeated calls.
  OnConfigInited().Raise(s.config);
}

const std::shared_ptr<PellarConfig>& PellarCenter::AppConfig() { return S().appConfig; }

void PellarCenter::SetAccount(const std::string& uid, const std::string& name) {
  State& s = S();
  // Set before the record is built, which reads it back. The user is not stored in the
  // preferences, so after a restart it is empty until this is called again.
  s.curUid = uid;
  auto log = std::make_shared<JObject>();
  log->Set("type", "login");
  log->Set("time", Now());
  log->Set("sid", s.sessionID);
  log->Set("uid", s.curUid);
  log->Set("name", name);
  AddLog(std::move(log));
}

void PellarCenter::SetTodayValid() {
  State& s = S();
  auto log = std::make_shared<JObject>();
  log->Set("type", "valid");
  log->Set("time", Now());
  log->Set("sid", s.sessionID);
  log->Set("uid", s.curUid);
  AddLog(std::move(log));
}

void PellarCenter::RequestAPI(const std::string& a, const JObjectPtr& p, ApiDone cb) {
  // Exceptions thrown by the callback are logged here and do not travel into the HTTP code. An
  // empty callback is allowed, which the heartbeat uses.
  const auto call = [cb](const std::optional<std::string>& netErr, const std::optional<std::string>& err,
                         const JTokenPtr& ret) {
    try {
      if (cb) cb(netErr, err, ret);
    } catch (const std::exception& failure) {
      engine::Log::Exception(failure);
    }
  };
  // Here the callback runs before RequestAPI returns; otherwise it waits for the reply.
  if (ServicesHost().empty()) {
    call(std::string("the services host is not set"), std::nullopt, nullptr);
    return;
  }
  engine::WebForm form;
  form.AddField("A", a);
  form.AddField("P", p ? p->ToString() : std::string("{}"));
  Http::HttpManager::Post(ServicesHost() + "/api", form,
                          [call](const std::optional<std::string>& error, const engine::WebRequestPtr& www) {
                            if (error || !www) {
                              call(error.value_or("no reply"), std::nullopt, nullptr);
                              return;
                            }
                            JObjectPtr reply;
                            try {
                              reply = JObject::Parse(www->Text());
                            } catch (const std::exception&) {
                              reply = nullptr;
                            }
                            if (!reply) {
                              call(std::nullopt, std::string("Response format error!"), nullptr);
                              return;
                            }
                            const JTokenPtr e = (*reply)["E"];
                            // Only a string in "E" makes the reply an error; when it is absent or
                            // of another type, "P" is handed over as the result.
                            if (e && e->Type() == Data::Json::JType::String) {
                              call(std::nullopt, e->AsString(), nullptr);
                              return;
                            }
                            call(std::nullopt, std::nullopt, (*reply)["P"]);
                          });
}

void PellarCenter::CheckFeedbackRedPoint(const std::string& uid, std::function<void(bool)> cb) {
  (void)uid;  // the current user is asked about, as the service expects
  State& s = S();
  auto p = std::make_shared<JObject>();
  p->Set("appId", s.appConfig ? s.appConfig->AppID() : std::string());
  p->Set("udid", s.appConfig ? s.appConfig->UDID() : std::string());
  p->Set("uid", s.curUid);
  RequestAPI("Feedback.RedPoint", p,
             [cb](const std::optional<std::string>& netErr, const std::optional<std::string>& err, const JTokenPtr& ret) {
               bool red = false;
               // A failed request, or an answer that is no boolean, counts as no red point.
               if (!netErr && !err && ret && ret->Type() == Data::Json::JType::Bool) red = ret->AsBool();
               if (cb) cb(red);
             });
}

GameClient::Signal<JObjectPtr>& PellarCenter::OnConfigInited() {
  static GameClient::Signal<JObjectPtr> signal;
  return signal;
}

JObjectPtr PellarCenter::Config() { return S().config; }
const std::string& PellarCenter::CurUid() { return S().curUid; }
const std::string& PellarCenter::ServicesHost() { return GameClient::ServiceHosts::Services(); }

std::string PellarCenter::FeedBackURL() {
  if (ServicesHost().empty()) return {};
  const State& s = S();
  if (!s.appConfig) return ServicesHost() + "/feedback?uid=" + s.curUid;
  return ServicesHost() + "/feedback?appId=" + s.appConfig->AppID() + "&udid=" + s.appConfig->UDID() +
         "&uid=" + s.curUid;
}

std::string PellarCenter::CheckUpdateURL() {
  if (ServicesHost().empty()) return {};
  return ServicesHost() + "/api/update/check";
}

const std::string& PellarCenter::SessionID() { return S().sessionID; }
std::int64_t PellarCenter::SessionStart() { return S().sessionStart; }
std::int32_t PellarCenter::HbInterval() { return S().hbInterval; }
bool PellarCenter::IsSending() { return S().sendingList.has_value(); }

std::vector<JObjectPtr> PellarCenter::PendingLogs() {
  const State& s = S();
  std::vector<JObjectPtr> all;
  if (s.sendingList) all = *s.sendingList;
  all.insert(all.end(), s.logList.begin(), s.logList.end());
  return all;
}

void PellarCenter::ResetForTests() {
  // The object is destroyed first, as the reference to it goes away with the old state.
  if (PellarCenter* live = S().component.Get()) engine::Destroy(live->gameObject());
  S() = State();
}

void PellarCenter::SendLogs() {
  State& s = S();
  // With the service switched off (no host) the logs wait, stored, for a later run.
  if (s.sendingList || s.logList.empty() || ServicesHost().empty()) return;
  if (s.retryDelay > 0 && engine::Time::realtimeSinceStartup() < s.nextTry) return;
  // Puts the batch back ahead of records added meanwhile, so their order holds. The stored copy
  // already has the same content and needs no write. The wait doubles with each failure in a row:
  // 1, 2, 4, 8, 16, 32, then 60 seconds.
  const auto failed = [](const std::string& error) {
    State& st = S();
    engine::Log::Error("[PellarCenter] Report failed: " + error);
    if (st.sendingList) {
      std::vector<JObjectPtr> back = std::move(*st.sendingList);
      back.insert(back.end(), st.logList.begin(), st.logList.end());
      st.logList = std::move(back);
      st.sendingList.reset();
    }
    st.retryDelay = st.retryDelay <= 0 ? kFirstRetry : std::min(kLastRetry, st.retryDelay * 2);
    st.nextTry = engine::Time::realtimeSinceStartup() + st.retryDelay;
  };

  s.sendingList = std::move(s.logList);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly before new records
  // arrive.
  s.logList.clear();
  auto logs = std::make_shared<JArray>();
  bool hasOpen = false;
  for (const JObjectPtr& log : *s.sendingList) {
    logs->Add(log);
    hasOpen = hasOpen || (*log)["type"]->OptString() == "open";
  }
  auto p = std::make_shared<JObject>();
  p->Set("logs", logs);
  p->Set("time", Now());
  // Application and device details go along only when the batch opens a session. Past the check
  // for an empty ID the config cannot be null, so the lines below use it directly.
  if (hasOpen) {
    const std::string appId = s.appConfig ? s.appConfig->AppID() : std::string();
    if (appId.empty()) {
      failed("AppID is null");
      return;
    }
    p->Set("appId", appId);
    p->Set("pkgType", s.appConfig->PkgType());
    p->Set("pkgVersion", s.appConfig->PkgVersion());
    p->Set("udid", s.appConfig->UDID());
    p->Set("info", s.appConfig->DeviceInfo());
  }
  RequestAPI("Client.Report", p,
             [failed](const std::optional<std::string>& netErr, const std::optional<std::string>& err,
                      const JTokenPtr& ret) {
               State& st = S();
               // Only a network error keeps the batch for another try. An error sent by the
               // service is logged and the batch is dropped like a delivered one, so it does not
               // hold up later records.
               if (netErr) {
                 failed(*netErr);
                 return;
               }
               if (err) engine::Log::Error("[PellarCenter] Report error: " + *err);
               st.sendingList.reset();
               st.retryDelay = 0;
               // Must follow the reset above, or the delivered batch would be stored again.
               // Records added while the report ran are in logList and stay.
               StoreLogs();
               if (auto result = std::dynamic_pointer_cast<JObject>(ret)) {
                 // An answer object without "hbTime" sets the interval to 0 and so stops the
                 // heartbeat.
                 st.hbInterval = ReadInterval((*result)["hbTime"]);
                 Prefs().SetInt(HB_KEY, st.hbInterval);
                 if (auto config = std::dynamic_pointer_cast<JObject>((*result)["config"])) {
                   st.config = config;
                   Prefs().SetString(CONFIG_KEY, config->ToString());
                 }
                 Prefs().Save();
                 OnConfigInited().Raise(st.config);
               }
             });
}

// Init compares this time with the clock to tell whether the session goes on, and uses it as the
// end of a session that does not.
void PellarCenter::StoreAlive() {
  Prefs().SetString(ALIVE_KEY, std::to_string(Now()));
  Prefs().Save();
}

void PellarCenter::Update() {
  State& s = S();
  // Unscaled, so a time scale of 0 stops neither the heartbeat nor the alive time.
  const float dt = engine::Time::unscaledDeltaTime();
  if (engine::Device::Reachability() != engine::NetworkReachability::NotReachable) {
    SendLogs();
    if (s.hbInterval > 0 && !ServicesHost().empty()) {
      lastHeartbeat_ += dt;
      if (lastHeartbeat_ >= static_cast<float>(s.hbInterval)) {
        // Starting from 0 drops any excess, so a long frame causes one heartbeat and not several
        // in a row.
        lastHeartbeat_ = 0;
        auto p = std::make_shared<JObject>();
        p->Set("sessionId", s.sessionID);
        RequestAPI("Client.Alive", p, nullptr);
      }
    }
  }
  // Runs without a network too. If the app is killed, the stored time is usually some ten seconds
  // old at most.
  lastSetAlive_ += dt;
  if (lastSetAlive_ > 10.0f) {
    lastSetAlive_ = 0;
    StoreAlive();
  }
}

// Pausing records when the user left; resuming runs Init, which closes the session at that time if
// the absence exceeded SESSION_INTERVAL and otherwise continues it.
void PellarCenter::OnApplicationPause(bool paused) {
  if (paused)
    StoreAlive();
  else
    Init(S().appConfig);
}

void PellarCenter::OnApplicationQuit() { StoreAlive(); }

void PellarCenter::OnDestroy() {
  StoreAlive();
  // The reference is cleared only if it still points here, so a component made after a reset keeps
  // its own.
  if (S().component.Get() == this) S().component.Reset();
}

}  // namespace VelPlugin::PellarCenter
