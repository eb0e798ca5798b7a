// The URL file cache against a loopback server.
#include <httplib.h>

#include <gmock/gmock.h>

#include <atomic>
#include <thread>

#include "framework/resources/uresources.hpp"
#include "tests/framework/resources/resources_test_support.hpp"
#include "tests/support/loopback_server.hpp"

namespace resources_test {
namespace {

using namespace std::chrono_literals;
using VelPlugin::Update::ResManager;
using VelPlugin::Update::UResources;

class UrlCacheTest : public ResourcesTest {
 protected:
  // The base set-up runs first, and the routes are registered before Start, so no request can meet
  // a half-configured server.
  void SetUp() override {
    ResourcesTest::SetUp();
    httplib::Server& server = http_.server();
    // The handler runs on a server thread, which is why hits_ is atomic. body_ is read anew for
    // each request, so a test changes the answer by assigning to it; as a plain string it may only
    // be changed while no request is in flight. The other two routes leave hits_ alone.
    server.Get("/ad.png", [this](const httplib::Request&, httplib::Response& res) {
      ++hits_;
      res.set_content(body_, "image/png");
    });
    server.Get("/gone.png", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("not here", "text/plain");
    });
    server.Get("/cut.png", [](const httplib::Request&, httplib::Response& res) {
      // Announces 100 bytes and stops after 10.
      res.set_content_provider(100, "image/png", [](std::size_t, std::size_t, httplib::DataSink& sink) {
        // Returning false aborts the transfer, so the client is left with 10 of the 100 announced
        // bytes.
        sink.write("0123456789", 10);
        return false;
      });
    });
    server.set_keep_alive_max_count(1);  // no connection outlives its request
    // A fatal failure here makes gtest skip the test body, while TearDown still runs.
    ASSERT_TRUE(http_.Start());
    // This is a file name prefix, not a folder: the hash of the URL is appended directly, giving
    // names such as "AdCache/ad_-468965076".
    dir_ = (root_.path / "data" / "AdCache").string() + "/ad_";
  }
  void TearDown() override {
    // The server goes first, because its handlers use members of this fixture.
    http_.Stop();
    ResourcesTest::TearDown();
  }
  std::string Url(const std::string& path) const { return http_.Url(path); }

  testsupport::LoopbackServer http_;
  std::atomic<int> hits_{0};
  std::string body_ = "first image bytes";
  std::string dir_;
};

TEST_F(UrlCacheTest, TheUrlHashIsFixedAcrossRuns) {
  // 32-bit FNV-1a read as a signed number.
  const std::pair<std::string_view, std::int32_t> cases[] = {
      {"", -2128831035}, {"a", -468965076}, {"http://cdn.example/ad.png", -1225934625}, {"广告", 1480567244}};
  // Worked example for "a": (2166136261 xor 97) * 16777619 modulo 2^32 is 3826002220, and minus
  // 2^32 that reads as -468965076. Cache file names are built from this number, so another result
  // would orphan files that are already stored.
  for (const auto& [url, hash] : cases) EXPECT_EQ(ResManager::UrlHash(url), hash) << url;
  // The minus sign of a negative hash becomes part of the file name.
  EXPECT_EQ(ResManager::CacheFilePath("/tmp/cache_", "a"), "/tmp/cache_-468965076");
}

TEST_F(UrlCacheTest, AReadIsCachedOnceAndThenServedFromTheCacheFile) {
  const std::string url = Url("/ad.png");
  engine::WebRequestPtr first = UResources::LoadAsset(dir_, url);
  ASSERT_TRUE(first->IsDone());
  EXPECT_EQ(first->Error(), "");
  EXPECT_EQ(first->Text(), "first image bytes");
  EXPECT_EQ(hits_, 1);
  EXPECT_FALSE(fs::exists(ResManager::CacheFilePath(dir_, url)));  // loading stores nothing

  EXPECT_TRUE(UResources::SaveAsset(dir_, url, first));
  const fs::path cache = ResManager::CacheFilePath(dir_, url);
  ASSERT_TRUE(fs::exists(cache));

  // From here on the text tells the source: "first" can only come from the cache file, "second"
  // only from the server.
  body_ = "second image bytes";
  engine::WebRequestPtr cached = UResources::LoadAsset(dir_, url);
  EXPECT_EQ(cached->Text(), "first image bytes");
  EXPECT_EQ(hits_, 1);

  // An existing cache file is kept as it is.
  engine::WebRequestPtr other = engine::WebRequests::Main().Get(Url("/ad.png"));
  // This request bypasses the cache and so carries the second body. SaveAsset still reports true
  // for it, but the next load must show the first text.
  ASSERT_TRUE(engine::WebRequests::Main().Wait(other, 5s));
  EXPECT_TRUE(UResources::SaveAsset(dir_, url, other));
  EXPECT_EQ(UResources::LoadAsset(dir_, url)->Text(), "first image bytes");

  std::vector<std::string> texts;
  UResources::LoadAssetAsync(dir_, url, [&](engine::WebRequestPtr r) { texts.push_back(r->Text()); });
  // Even with the cache file present, the callback must not run inside the call; it arrives while
  // frames are run.
  EXPECT_TRUE(texts.empty());
  RunFramesUntil([&] { return !texts.empty(); });
  EXPECT_THAT(texts, ::testing::ElementsAre("first image bytes"));

  EXPECT_TRUE(UResources::RemoveAsset(dir_, url));
  EXPECT_FALSE(fs::exists(cache));
  // Removing an entry that is already gone also counts as success.
  EXPECT_TRUE(UResources::RemoveAsset(dir_, url));
  // With the file removed, the load goes back to the server and sees the changed body.
  EXPECT_EQ(UResources::LoadAsset(dir_, url)->Text(), "second image bytes");
}

TEST_F(UrlCacheTest, FailedOrUnfinishedReadsAreNeverCached) {
  const std::string gone = Url("/gone.png");
  engine::WebRequestPtr failed = UResources::LoadAsset(dir_, gone);
  ASSERT_TRUE(failed->IsDone());
  EXPECT_NE(failed->Error(), "");
  EXPECT_FALSE(UResources::SaveAsset(dir_, gone, failed));
  EXPECT_FALSE(fs::exists(ResManager::CacheFilePath(dir_, gone)));

  const std::string cut = Url("/cut.png");
  engine::WebRequestPtr incomplete = UResources::LoadAsset(dir_, cut);
  ASSERT_TRUE(incomplete->IsDone());
  // For the cut transfer only two things are required: the request ends, and its partial body is
  // refused.
  EXPECT_FALSE(UResources::SaveAsset(dir_, cut, incomplete));
  EXPECT_FALSE(fs::exists(ResManager::CacheFilePath(dir_, cut)));

  const std::string url = Url("/ad.png");
  engine::WebRequestPtr running = engine::WebRequests::Main().Get(url);
  // Nothing has waited for this request yet, so it stands for a read that is still under way.
  EXPECT_FALSE(UResources::SaveAsset(dir_, url, running));
  EXPECT_FALSE(UResources::SaveAsset(dir_, url, nullptr));
  EXPECT_FALSE(fs::exists(ResManager::CacheFilePath(dir_, url)));
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "the read failed"));
  // Lets the request finish before TearDown stops the server it talks to.
  engine::WebRequests::Main().Wait(running, 5s);

  std::string asyncError;
  UResources::LoadAssetAsync(dir_, gone, [&](engine::WebRequestPtr r) { asyncError = r->Error(); });
  // The empty string doubles as the "not called yet" mark, so the wait ends only when the callback
  // has delivered a non-empty error.
  RunFramesUntil([&] { return !asyncError.empty(); });
  EXPECT_NE(asyncError, "");
}

TEST_F(UrlCacheTest, AWriteErrorIsLoggedAsAnExceptionAndGivesFalse) {
  // A regular file takes the place of the parent folder, so no cache file can be created below it.
  // The download itself is unaffected, which leaves the write as the step that fails.
  testsupport::WriteFile(root_.path / "data" / "blocker", "a file where the folder should be");
  const std::string dir = (root_.path / "data" / "blocker" / "ad_").string();
  engine::WebRequestPtr read = UResources::LoadAsset(dir, Url("/ad.png"));
  EXPECT_FALSE(UResources::SaveAsset(dir, Url("/ad.png"), read));
  EXPECT_EQ(log_.Count(engine::LogLevel::Exception), 1u);
}

}  // namespace
}  // namespace resources_test
