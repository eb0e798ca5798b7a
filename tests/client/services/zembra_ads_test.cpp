// The publisher's advert client against a local peer of the advert service: its two form
// posts and the advert image. (The tips are seen in the log: the peer's TLS headers name a
// type UI, so the tip header stays out of this file.)

#include <httplib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/assets/paths.hpp"
#include "client/host/client.hpp"
#include "client/services/service_hosts.hpp"
#include "client/services/zembra_ads.hpp"
#include "tests/client/host/host_test_support.hpp"
#include "tests/support/loopback_server.hpp"
#include "tests/support/run_until.hpp"

namespace {

using namespace GameClient;
using namespace std::chrono_literals;

// Answers every request with canned text and remembers the last form post. The handlers run on the
// server's threads while the test runs frames, so last_ is read and written under the mutex and
// the counters are atomic.
class AdvertPeer {
 public:
  AdvertPeer() {
    std::ifstream in(std::string(SKYRAID_SOURCE_DIR) + "/tests/fixtures/render/reference_scene_64.png",
                     std::ios::binary);
    image_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    httplib::Server& server = http_.server();
    server.Post("/api/Adv/get_adv", [this](const httplib::Request& req, httplib::Response& res) {
      // Recorded before the reply is filled in, so a test that has seen the client's answer finds
      // this very request in LastPath() and Field().
      Record(req);
      res.set_content(Reply(advertReply), "application/json");
    });
    server.Post("/api/Adv/get_adv_reward", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      res.set_content(Reply(rewardReply), "application/json");
    });
    server.Get("/img/7.png", [this](const httplib::Request&, httplib::Response& res) {
      ++imageReads;
      res.set_content(image_, "image/png");
    });
    // One request per connection: the server closes it after the answer, so no idle kept-alive
    // connection holds a worker thread.
    server.set_keep_alive_max_count(1);
    // Started only after the routes are registered, so no request can meet a server without them.
    http_.Start();
  }

  std::string Url(const std::string& path = "") const { return http_.Url(path); }
  // Built at each call because the image address contains the peer's own host and port.
  std::string Advert() const {
    return R"({"code":1,"msg":"","data":{"id":7,"type":1,"url":"https://example.com/app/7","img":")" +
           Url("/img/7.png") + R"(","rewarded":false}})";
  }
  // The last form received, as "name=value&..." fields by name.
  std::string Field(const std::string& name) {
    std::lock_guard lock(mutex_);
    // The marker tells a field that was not sent from one that was sent empty.
    return last_.has_param(name) ? last_.get_param_value(name) : std::string("<missing>");
  }
  std::string LastPath() {
    std::lock_guard lock(mutex_);
    return last_.path;
  }

  std::string advertReply;  // empty: Advert()
  std::string rewardReply = R"({"code":1,"msg":"","data":{"reward":true}})";
  std::atomic<int> posts{0};
  std::atomic<int> imageReads{0};

 private:
  // Text that is not empty goes out exactly as it stands, which lets a test send broken JSON
  // through the same route.
  std::string Reply(const std::string& reply) const { return reply.empty() ? Advert() : reply; }
  void Record(const httplib::Request& req) {
    std::lock_guard lock(mutex_);
    last_ = req;
    ++posts;
  }

  std::mutex mutex_;
  httplib::Request last_;
  std::string image_;
  // Declared last and so destroyed first, while the mutex, last_ and image_ that its handlers use
  // still exist.
  testsupport::LoopbackServer http_;
};

class ZembraAdsTest : public hosttest::HostTest {
 protected:
  // The app id, device id and service address are set here, before a test calls Started(), because
  // the client asks for its first advert without being told to. The peer is a member, so its port
  // is already known.
  ZembraAdsTest() {
    engine::DesktopNativeSettings settings;
    settings.initAnswer = R"({"Config":{"ZembraAppID":"app-42"}})";
    settings.deviceId = "tv-1";
    UseDesktop(settings);
    ServiceHosts::SetOpenPlatform(peer_.Url() + "/");
  }
  // Runs before the members are destroyed, so a transfer still under way has a peer to answer it.
  ~ZembraAdsTest() override { Settle(); }

  // Frames until the condition holds (at most five seconds).
  bool FramesUntil(const std::function<bool()>& condition) {
    return testsupport::RunUntil(condition, [this] { Frames(1); });
  }
  // Leaves no transfer running for the next test.
  static void Settle() {
    auto& requests = engine::WebRequests::Main();
    // Polls the transfers directly instead of running frames, so the client does not move on and
    // start something new. A timeout here does not fail the test.
    testsupport::RunUntil([&] { return requests.PendingCount() == 0; }, [&] { requests.Poll(); });
  }

  struct Outcome {
    bool ok = false;
    ZembraAdInfoPtr info;
    std::string error;
  };
  // Asks for one more advert, besides the one fetched at start. The result is empty when no answer
  // came in time, so callers assert it before reading the fields.
  std::optional<Outcome> Fetch(Client* client) {
    std::optional<Outcome> outcome;
    client->Ads->ZembraAds->GetAd([&](bool ok, const ZembraAdInfoPtr& info, const std::string& error) {
      outcome = Outcome{ok, info, error};
    });
    EXPECT_TRUE(FramesUntil([&] { return outcome.has_value(); }));
    return outcome;
  }

  AdvertPeer peer_;
};

TEST_F(ZembraAdsTest, TheReadyClientFetchesAnAdvertAndClaimsItsReward) {
  Client* client = Started();
  ASSERT_NE(client->Ads->ZembraAds, nullptr) << "the TV edition makes the advert client when ready";
  // No test code asks for this advert: the client fetches it by itself, and the other tests wait
  // for it in the same way before they change the peer's replies.
  ASSERT_TRUE(FramesUntil([&] { return client->Ads->ZembraAdInfo() != nullptr; }));
  ZembraAdInfoPtr info = client->Ads->ZembraAdInfo();
  EXPECT_EQ(peer_.LastPath(), "/api/Adv/get_adv");
  EXPECT_EQ(peer_.Field("app_id"), "app-42");
  EXPECT_EQ(peer_.Field("udid"), "tv-1");
  EXPECT_EQ(info->ID, 7);
  EXPECT_EQ(info->ADType, ZembraAdType::Install);
  EXPECT_EQ(info->ADUrl, "https://example.com/app/7");
  EXPECT_FALSE(info->IsRewarded);
  // The text must match the service's field for field and in the same order, and this JSON is also
  // what rebuilds the advert further down.
  EXPECT_EQ(info->ToJson()->ToString(),
            R"({"id":7,"type":1,"url":"https://example.com/app/7","img":")" + peer_.Url("/img/7.png") +
                R"(","rewarded":false})");

  std::optional<bool> reward;
  // The claim is a second post that carries the advert's id, here "7", and a granted reward also
  // marks the advert itself as rewarded.
  info->GetReward([&](bool r) { reward = r; });
  ASSERT_TRUE(FramesUntil([&] { return reward.has_value(); }));
  EXPECT_TRUE(*reward);
  EXPECT_TRUE(info->IsRewarded);
  EXPECT_EQ(peer_.LastPath(), "/api/Adv/get_adv_reward");
  EXPECT_EQ(peer_.Field("adv_id"), "7");

  // The image is downloaded once, then read from its cache folder.
  bool loaded = false;
  info->LoadADTextureAysnc([&] { loaded = true; });
  ASSERT_TRUE(FramesUntil([&] { return loaded; }));
  ASSERT_NE(info->ADTexture, nullptr);
  EXPECT_NE(info->QRCodeTexture, nullptr);
  EXPECT_EQ(peer_.imageReads.load(), 1);
  // A second object made from the JSON has no texture of its own. Its load runs no frames, and the
  // read count staying at 1 proves that the picture came from the disk.
  auto again = std::make_shared<ZembraAdInfo>(*info->ToJson());
  again->LoadADTexture();
  EXPECT_NE(again->ADTexture, nullptr);
  EXPECT_EQ(peer_.imageReads.load(), 1);
}

TEST_F(ZembraAdsTest, AnotherCodeFailsWithTheServicesMessageAndKeepsTheAdvert) {
  Client* client = Started();
  ASSERT_TRUE(FramesUntil([&] { return client->Ads->ZembraAdInfo() != nullptr; }));
  // Kept to compare identity later: a failed fetch hands a null advert to its callback but must
  // leave this same object in place.
  ZembraAdInfoPtr held = client->Ads->ZembraAdInfo();
  peer_.advertReply = R"({"code":0,"msg":"没有可用广告","data":null})";
  auto outcome = Fetch(client);
  ASSERT_TRUE(outcome);
  EXPECT_FALSE(outcome->ok);
  EXPECT_EQ(outcome->info, nullptr);
  EXPECT_EQ(outcome->error, "没有可用广告");
  EXPECT_EQ(client->Ads->ZembraAdInfo(), held);

  // A refused claim needs no "data": the code alone decides, the advert stays unrewarded, and the
  // service's message reaches the player as a tip.
  peer_.rewardReply = R"({"code":3,"msg":"已领取"})";
  std::optional<bool> reward;
  held->GetReward([&](bool r) { reward = r; });
  ASSERT_TRUE(FramesUntil([&] { return reward.has_value(); }));
  EXPECT_FALSE(*reward);
  EXPECT_FALSE(held->IsRewarded);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Info, "[CommonTip] 已领取"));
}

TEST_F(ZembraAdsTest, ABodyThatIsNotJsonOrAMalformedAdvertFails) {
  Client* client = Started();
  ASSERT_TRUE(FramesUntil([&] { return client->Ads->ZembraAdInfo() != nullptr; }));
  // For a body that does not parse, the error is the client's own fixed text, since there is no
  // "msg" to pass on.
  peer_.advertReply = "<html>busy</html>";
  auto outcome = Fetch(client);
  ASSERT_TRUE(outcome);
  EXPECT_FALSE(outcome->ok);
  EXPECT_EQ(outcome->error, "返回值为空");

  peer_.advertReply = R"({"msg":"no code"})";
  outcome = Fetch(client);
  ASSERT_TRUE(outcome);
  EXPECT_FALSE(outcome->ok);
  EXPECT_FALSE(outcome->error.empty());

  peer_.advertReply = R"({"code":1,"data":{"id":8,"type":2,"url":"https://example.com"}})";  // no "img"
  outcome = Fetch(client);
  ASSERT_TRUE(outcome);
  EXPECT_FALSE(outcome->ok);
  // The error has to name the missing field, so that a malformed advert can be traced from the
  // message.
  EXPECT_NE(outcome->error.find("img"), std::string::npos) << outcome->error;
  EXPECT_EQ(client->Ads->ZembraAdInfo()->ID, 7) << "the malformed advert replaced nothing";
}

TEST_F(ZembraAdsTest, AnImageAddressThatIsNoWebAddressIsRefusedAndNothingIsCopied) {
  Client* client = Started();
  ASSERT_TRUE(FramesUntil([&] { return client->Ads->ZembraAdInfo() != nullptr; }));
  peer_.advertReply = R"({"code":1,"data":{"id":9,"type":1,"url":"https://example.com","img":"file:///etc/passwd"}})";
  // Cleared so that the count of one error below covers this fetch alone and not the start of the
  // client.
  log_.Clear();
  auto outcome = Fetch(client);
  // The fetch itself succeeds: only the image address is dropped, and the rest of the advert stays
  // usable.
  ASSERT_TRUE(outcome && outcome->info);
  EXPECT_TRUE(outcome->info->ImageUrl.empty());
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 1u);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "\"file:///etc/passwd\" is refused"));
  bool loaded = false;
  // Without an address the load still calls back, so a caller waiting for it is not left hanging;
  // the texture just stays null.
  outcome->info->LoadADTextureAysnc([&] { loaded = true; });
  ASSERT_TRUE(FramesUntil([&] { return loaded; }));
  EXPECT_EQ(outcome->info->ADTexture, nullptr);
  std::error_code ec;
  // The cache folder is named after the advert's id, 9 here, and must not even be created.
  EXPECT_FALSE(std::filesystem::exists(engine::Paths::PersistentDataDir() / "ADImages" / "9", ec));
}

TEST_F(ZembraAdsTest, ARefusedConnectionFailsWithTheTransportError) {
  // A port that was free a moment ago and that nothing listens on.
  const int closedPort = testsupport::UnusedLoopbackPort();
  ASSERT_GT(closedPort, 0);
  // Replaces the address set by the fixture, and has to come before Started() because the first
  // fetch happens during the start.
  ServiceHosts::SetOpenPlatform("http://127.0.0.1:" + std::to_string(closedPort));
  Client* client = Started();
  // Waits until the client's own first fetch has failed, so the Fetch() below is a separate,
  // second attempt.
  ASSERT_TRUE(FramesUntil([&] { return log_.Count(engine::LogLevel::Error) > 0; }));
  auto outcome = Fetch(client);
  ASSERT_TRUE(outcome);
  EXPECT_FALSE(outcome->ok);
  EXPECT_FALSE(outcome->error.empty());
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, outcome->error));
  EXPECT_EQ(client->Ads->ZembraAdInfo(), nullptr);

  // Showing the advert then tells the player and answers "not rewarded".
  std::optional<bool> rewarded;
  // With no advert held the callback must still come, with false, or the caller would wait for
  // ever.
  client->Ads->ShowZembraAd([&](bool r) { rewarded = r; });
  ASSERT_TRUE(FramesUntil([&] { return rewarded.has_value(); }));
  EXPECT_FALSE(*rewarded);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Info, "[CommonTip] Failed to connect"));
}

}  // namespace
