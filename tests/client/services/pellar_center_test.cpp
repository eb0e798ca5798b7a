// The game-services client against a local platform: sessions across pauses and restarts, the
// reports and what they carry, their retries, the heartbeat and the remote configuration.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <thread>
#include <vector>

#include "client/services/pellar_center.hpp"
#include "client/services/service_hosts.hpp"
#include "engine/assets/paths.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/net/web_request.hpp"
#include "engine/platform/device.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "framework/json/json_token.hpp"
#include "framework/util/time_util.hpp"
#include "tests/client/services/platform_peer.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using VelPlugin::Data::Json::JObject;
using VelPlugin::Data::Json::JObjectPtr;
using VelPlugin::PellarCenter::PellarCenter;

// A fixed identity whose values reappear in the expected report and feedback address, so each
// field there can be traced to its source.
class Identity : public VelPlugin::PellarCenter::PellarConfig {
 public:
  std::string AppID() const override { return "app-1"; }
  std::string UDID() const override { return "tv-1"; }
  std::string PkgType() const override { return "desktop"; }
  std::string PkgVersion() const override { return "23.0"; }
  JObjectPtr DeviceInfo() const override { return JObject::Parse(R"({"model":"box"})"); }
};

// Isolates the client's process-wide state for each test: preferences go to a temporary folder,
// the network counts as reachable, the services point at the local peer, and the clock follows a
// field. The constructor does not start the client, so a test can first prepare stored state or
// replies.
class PellarCenterTest : public ::testing::Test {
 protected:
  PellarCenterTest() {
    engine::PlayerPrefs::SetDefaultFolder(prefs_.path);
    engine::Device::SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    GameClient::ServiceHosts::SetServices(peer_.Url());
    PellarCenter::ResetForTests();
    // The clock reads the field at each call, so a test moves time by changing it. Since the
    // function holds this fixture's address, the destructor has to remove it.
    UI::TimeUtil::SetClock([this] { return std::chrono::system_clock::time_point(std::chrono::seconds(now_)); });
  }
  // The frame after the reset lets the old component go while its clock and preferences are still
  // in place, because it stores its alive time as it goes. The preferences are therefore closed
  // last.
  ~PellarCenterTest() override {
    PellarCenter::ResetForTests();
    engine_.Frame();
    UI::TimeUtil::SetClock({});
    GameClient::ServiceHosts::Reset();
    engine::Device::SetReachabilityOverride(std::nullopt);
    engine::Application::SetPaused(false);
    engine::PlayerPrefs::CloseDefault();
  }
  // One frame, after every web read in flight has finished, so that a request made in one
  // frame is answered in the next whatever the machine's speed.
  void Step() {
    // The wait polls the requests without running engine frames, so a slow answer does not add to
    // the frames a test counts. The five-second deadline turns a stuck request into a failed
    // expectation rather than a hang.
    auto& requests = engine::WebRequests::Main();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (requests.PendingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
      requests.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    engine_.Frame();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) Step();
  }
  // The "logs" of a report request, as their "type"s.
  static std::string Types(const std::string& request) {
    // The peer records a request as its action, a space and the JSON, so the JSON starts after the
    // first space. Each type is followed by a space, which is why expected texts end in one.
    const JObjectPtr p = JObject::Parse(request.substr(request.find(' ') + 1));
    std::string types;
    for (const auto& log : *(*p)["logs"]->GetArray()) types += (*log)["type"]->AsString() + " ";
    return types;
  }
  static std::string Stored(const char* key) { return engine::PlayerPrefs::Default().GetString(key); }
  void Start() { PellarCenter::Init(std::make_shared<Identity>()); }
  // A new process: the client's memory is gone, the preferences stay (with `alive` as the
  // stored alive time when given; the old component stores its own as it goes).
  void Restart(const std::optional<std::string>& alive = std::nullopt) {
    PellarCenter::ResetForTests();
    engine_.Frame();
    // Has to follow the frame above: the old component stores its own alive time while going and
    // would overwrite a value set earlier.
    if (alive) engine::PlayerPrefs::Default().SetString(PellarCenter::ALIVE_KEY, *alive);
    Start();
  }

  std::int64_t now_ = 1'800'000'000;
  // Declared before the engine, so the folder outlives it; members are destroyed in reverse order.
  testsupport::TempFolder prefs_{"skyraid-pellar"};
  engine::Engine engine_;
  engine::RecordingLogSink log_;
  platformtest::PlatformPeer peer_;
};

TEST_F(PellarCenterTest, TheFirstStartReportsItsOpenLogWithTheAppData) {
  EXPECT_EQ(PellarCenter::FeedBackURL(), peer_.Url() + "/feedback?uid=") << "before Init: only the uid";
  Start();
  // Set before any frame runs, so the login log joins the open log in one report instead of
  // causing a second.
  PellarCenter::SetAccount("u-7", "pilot");
  EXPECT_EQ(PellarCenter::SessionID().size(), 32u);
  Steps(3);
  const auto requests = peer_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const std::string sid = PellarCenter::SessionID();
  // The whole text is compared, which also pins the field order: the open log has its session
  // before its time, the login log the other way round.
  EXPECT_EQ(requests[0], "Client.Report {\"logs\":[{\"type\":\"open\",\"sid\":\"" + sid +
                             "\",\"time\":1800000000},{\"type\":\"login\",\"time\":1800000000,\"sid\":\"" + sid +
                             "\",\"uid\":\"u-7\",\"name\":\"pilot\"}],\"time\":1800000000,\"appId\":\"app-1\","
                             "\"pkgType\":\"desktop\",\"pkgVersion\":\"23.0\",\"udid\":\"tv-1\",\"info\":{\"model\":\"box\"}}");
  // A report that was accepted empties the stored list. The session is stored as its id, a comma
  // and its start time.
  EXPECT_EQ(Stored(PellarCenter::LOG_KEY), "[]");
  EXPECT_EQ(Stored(PellarCenter::SESSION_KEY), sid + ",1800000000");
  EXPECT_EQ(PellarCenter::FeedBackURL(), peer_.Url() + "/feedback?appId=app-1&udid=tv-1&uid=u-7");
  EXPECT_EQ(PellarCenter::CheckUpdateURL(), peer_.Url() + "/api/update/check");
}

TEST_F(PellarCenterTest, AbsencesUpToThirtySecondsKeepTheSessionLongerOnesCloseIt) {
  Start();
  Steps(2);
  const std::string first = PellarCenter::SessionID();
  struct Case {
    int away;
    bool same;
  };
  // Both sides of the limit are tried: 30 seconds still keeps the session and 31 closes it.
  for (const Case c : {Case{20, true}, Case{30, true}, Case{31, false}, Case{40, false}}) {
    const std::string before = PellarCenter::SessionID();
    engine::Application::SetPaused(true);
    const std::int64_t pausedAt = now_;
    now_ += c.away;
    engine::Application::SetPaused(false);
    EXPECT_EQ(PellarCenter::SessionID() == before, c.same) << c.away;
    if (!c.same) {
      const auto logs = PellarCenter::PendingLogs();
      // The close log carries the time of the pause, not of the return. After 31 seconds away it
      // is dated 31 seconds before the present, and the new session's open log follows it.
      ASSERT_EQ(logs.size(), 2u) << c.away;
      EXPECT_EQ(logs[0]->ToString(), "{\"type\":\"close\",\"sid\":\"" + before + "\",\"time\":" + std::to_string(pausedAt) + "}");
      EXPECT_EQ((*logs[1])["type"]->AsString(), "open");
    }
    // Lets the report go out, so the next case starts with an empty list and can expect exactly
    // two logs.
    Steps(2);
  }
  EXPECT_NE(PellarCenter::SessionID(), first);

  // A restart within the interval continues the session; a stored alive time out of range
  // starts a new one without closing the old.
  const std::string running = PellarCenter::SessionID();
  now_ += 5;
  Restart(std::to_string(now_ - 5));
  EXPECT_EQ(PellarCenter::SessionID(), running);
  // An alive time in the future, one before the session began, and one that is no number. The list
  // is built before the loop, so the second value refers to the session running at that moment.
  for (const std::string& alive : {std::to_string(now_ + 100), std::to_string(PellarCenter::SessionStart() - 1), std::string("soon")}) {
    Restart(alive);
    const auto logs = PellarCenter::PendingLogs();
    ASSERT_FALSE(logs.empty());
    EXPECT_EQ((*logs.back())["type"]->AsString(), "open") << alive;
    for (const auto& log : logs) EXPECT_NE((*log)["type"]->AsString(), "close") << alive;
    Steps(2);
  }
}

// Follows a report through repeated failure, success and a new failure. Waits double from one
// second, so the tries fall at 0, 1, 3, 7 and 15 seconds.
TEST_F(PellarCenterTest, ALostReportIsResentInOrderWithBackOffAndEachLogIsStoredOnce) {
  peer_.Failing(true);
  Start();
  Step();  // the report goes out and fails
  Step();
  PellarCenter::SetTodayValid();
  // Tries at about 0, 1, 3, 7 and 15 seconds, not every frame.
  Steps(60 * 16);
  const std::size_t tries = peer_.Requests().size();
  // Five tries are expected; the range leaves room for one more or less at the edges of the 16
  // seconds.
  EXPECT_GE(tries, 4u);
  EXPECT_LE(tries, 6u);
  EXPECT_EQ(PellarCenter::PendingLogs().size(), 2u);
  EXPECT_NE(Stored(PellarCenter::LOG_KEY).find("\"open\""), std::string::npos);
  // The first and the last place of the open log are the same, so failed tries have not stored the
  // batch again beside the logs still waiting.
  EXPECT_EQ(Stored(PellarCenter::LOG_KEY).find("\"open\""), Stored(PellarCenter::LOG_KEY).rfind("\"open\""))
      << "each log stored once";

  peer_.Failing(false);
  peer_.Clear();
  // After the try at 15 seconds the next wait is 16, so 40 more seconds are enough to reach it
  // without knowing where the last wait began.
  Steps(60 * 40);
  const auto requests = peer_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(Types(requests[0]), "open valid ") << "the batch first, then what was added meanwhile";
  EXPECT_EQ(Stored(PellarCenter::LOG_KEY), "[]");

  // After a success the next loss is retried after one second again.
  peer_.Failing(true);
  peer_.Clear();
  PellarCenter::SetTodayValid();
  // 70 frames are about 1.17 seconds: room for the first try and the one a second later. Had the
  // long wait been kept, only one request would be seen.
  Steps(70);
  EXPECT_EQ(peer_.Requests().size(), 2u);
}

// Checks that the settings come with the reply to a report. The second reply given here also
// answers what follows, because the peer repeats its last one.
TEST_F(PellarCenterTest, TheReplyStartsAndStopsTheHeartbeatAndCarriesTheConfiguration) {
  std::vector<std::string> seen;
  // Subscribed before Start, since starting already raises a configuration: an empty one when
  // nothing is stored.
  auto subscription = PellarCenter::OnConfigInited().Subscribe([&](const JObjectPtr& config) { seen.push_back(config->ToString()); });
  peer_.Replies({R"({"P":{"hbTime":2,"config":{"SupportMoreGame":true}}})", R"({"P":{}})"});
  Start();
  EXPECT_EQ(seen, (std::vector<std::string>{"{}"}));
  Steps(3);
  EXPECT_EQ(PellarCenter::HbInterval(), 2);
  EXPECT_EQ(Stored(PellarCenter::CONFIG_KEY), R"({"SupportMoreGame":true})");
  peer_.Clear();
  // 122 frames are just over one interval of two seconds, so exactly one heartbeat fits.
  Steps(60 * 2 + 2);
  ASSERT_EQ(peer_.Requests().size(), 1u);
  EXPECT_EQ(peer_.Requests()[0], "Client.Alive {\"sessionId\":\"" + PellarCenter::SessionID() + "\"}");

  // A new log is a way to cause another report, and it is that report's reply that changes the
  // interval.
  PellarCenter::SetTodayValid();
  Steps(3);
  EXPECT_EQ(PellarCenter::HbInterval(), 0) << "no hbTime: no heartbeat";
  EXPECT_EQ(seen.back(), R"({"SupportMoreGame":true})") << "no config: the previous one is raised again";
  peer_.Clear();
  Steps(60 * 5);
  EXPECT_TRUE(peer_.Requests().empty());

  // Odd intervals: negative, text and huge.
  for (const auto& [reply, want] : std::vector<std::pair<std::string, int>>{
           {R"({"P":{"hbTime":-5}})", 0}, {R"({"P":{"hbTime":"7"}})", 7}, {R"({"P":{"hbTime":1e30}})", 86400}}) {
    peer_.Replies({reply});
    PellarCenter::SetTodayValid();
    Steps(3);
    EXPECT_EQ(PellarCenter::HbInterval(), want) << reply;
  }
}

TEST_F(PellarCenterTest, DamagedStoredStateIsSetAsideAndTheClientStarts) {
  engine::PlayerPrefs::Default().SetString(PellarCenter::SESSION_KEY, "no comma");
  // The array holds four entries; the two objects are kept and the number and the text are
  // dropped.
  engine::PlayerPrefs::Default().SetString(PellarCenter::LOG_KEY, R"([{"type":"valid","time":1},7,"x",{"type":"login"}])");
  engine::PlayerPrefs::Default().SetString(PellarCenter::CONFIG_KEY, "[1,2]");
  Start();
  const auto logs = PellarCenter::PendingLogs();
  ASSERT_EQ(logs.size(), 3u) << "the two stored objects, then the new session's open";
  EXPECT_EQ((*logs[2])["type"]->AsString(), "open");
  EXPECT_EQ(PellarCenter::Config()->ToString(), "{}");

  PellarCenter::ResetForTests();
  // This session has its comma but no readable start time, so its id must not be taken over. The
  // log value is valid JSON yet no array and is dropped whole.
  engine::PlayerPrefs::Default().SetString(PellarCenter::SESSION_KEY, "abc,soon");
  engine::PlayerPrefs::Default().SetString(PellarCenter::LOG_KEY, "{\"not\":\"an array\"}");
  Start();
  EXPECT_EQ(PellarCenter::PendingLogs().size(), 1u);
  EXPECT_NE(PellarCenter::SessionID(), "abc");
}

TEST_F(PellarCenterTest, TheRedPointIsTrueOnlyForATrueAnswer) {
  Start();
  Steps(2);
  // Only the JSON value true counts. The text "true", an error reply, text that is no JSON and a
  // reply without the field all answer false.
  for (const auto& [reply, want] : std::vector<std::pair<std::string, bool>>{
           {R"({"P":true})", true}, {R"({"P":"true"})", false}, {R"({"E":"busy"})", false}, {"oops", false}, {"{}", false}}) {
    peer_.Replies({reply});
    std::optional<bool> red;
    PellarCenter::CheckFeedbackRedPoint("ignored", [&](bool value) { red = value; });
    // Stops as soon as the callback has run; after 50 steps without an answer the comparison below
    // fails, as an empty optional equals neither value.
    for (int i = 0; i < 50 && !red; ++i) Step();
    EXPECT_EQ(red, std::optional<bool>(want)) << reply;
  }
  EXPECT_NE(peer_.Requests().back().find("\"uid\":\"\""), std::string::npos) << "the current user, not the argument";
}

}  // namespace
