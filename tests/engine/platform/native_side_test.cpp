/*
 * Checks how messages cross between the game and a native side, first through a scripted fake and
 * then through the desktop implementation. A test calls functions by number over the bridge, lets
 * the native side's worker queue its answers, waits until that worker is idle, and then drains the
 * inbox on the test's own thread. The wait before the drain is what makes the message counts
 * repeatable. Listeners record what a drain delivers, so that text, order and thread can be
 * compared afterwards.
 */
#include "engine/platform/native_side.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/paths.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/desktop_native_side.hpp"
#include "engine/platform/device.hpp"
#include "engine/platform/fake_native_side.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

namespace nf = engine::native_function;
using engine::LogLevel;

// Remembers what reached it, with the thread it ran on.
class RecordingListener : public engine::NativeListener {
 public:
  // Callbacks and events share one text form, so a single list shows their order: callback 2 with
  // "second" becomes "cb 2 second", and event Go with empty content becomes "ev Go " with a
  // trailing space.
  struct Delivery {
    std::string what;
    std::thread::id thread;
  };
  void OnNativeCallback(int callbackId, const std::string& content) override {
    deliveries.push_back({"cb " + std::to_string(callbackId) + " " + content, std::this_thread::get_id()});
    // Thrown after the message is recorded, so a test can see that it arrived although its handler
    // failed.
    if (content == "throw") throw std::runtime_error("handler failed");
  }
  void OnNativeEvent(const std::string& event, const std::string& content) override {
    deliveries.push_back({"ev " + event + " " + content, std::this_thread::get_id()});
  }
  std::vector<std::string> Whats() const {
    std::vector<std::string> out;
    for (const auto& d : deliveries) out.push_back(d.what);
    return out;
  }
  std::vector<Delivery> deliveries;
};

class NativeBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsoleEnabled(false);
    auto side = std::make_unique<engine::FakeNativeSide>();
    // Taken before the move, because the bridge owns the side from then on. The pointer is good
    // only while bridge_ lives.
    fake_ = side.get();
    bridge_ = std::make_unique<engine::NativeBridge>(std::move(side));
    bridge_->SetListener(&listener_);
  }
  void TearDown() override {
    // The listener is declared after the bridge and would be destroyed before it, so the bridge is
    // dropped here while its listener still exists.
    bridge_.reset();
    engine::Log::SetConsoleEnabled(true);
  }
  engine::FakeNativeSide* fake_ = nullptr;
  std::unique_ptr<engine::NativeBridge> bridge_;
  RecordingListener listener_;
};

TEST_F(NativeBridgeTest, AnswersFromAnotherThreadRunOnlyInTheDrainOnTheMainThread) {
  // login(ext, callbackId) answers its callback later, from the native side's own thread.
  fake_->On(nf::kLogin, [](engine::FakeNativeSide& fake, const std::vector<std::string>& args) {
    // The callback number travels as text in the second argument, "1" in this test. With fewer
    // arguments at() would throw.
    fake.ReplyLater(std::stoi(args.at(1)), R"({"user":"u1"})");
    return std::string();
  });
  fake_->Answer(nf::kGetChannelName, "test-channel");

  EXPECT_EQ(bridge_->Call(nf::kGetChannelName, {}), "test-channel");
  EXPECT_EQ(bridge_->Call(nf::kLogin, {"{}", "1"}), "");
  fake_->EmitLater("Config.Update", R"({"a":1})");
  fake_->ReplyLater(2, "second");
  // The login answer, the event and the second reply are queued by the worker, so counting before
  // it is idle could find fewer than 3.
  fake_->WaitIdle();

  EXPECT_TRUE(listener_.deliveries.empty());  // nothing runs before the drain
  EXPECT_EQ(bridge_->Pending(), 3u);
  EXPECT_EQ(bridge_->Drain(), 3u);
  EXPECT_EQ(listener_.Whats(),
            (std::vector<std::string>{R"(cb 1 {"user":"u1"})", R"(ev Config.Update {"a":1})", "cb 2 second"}));
  for (const auto& d : listener_.deliveries) {
    EXPECT_EQ(d.thread, std::this_thread::get_id());
    EXPECT_NE(d.thread, fake_->WorkerThread());
  }
  EXPECT_EQ(bridge_->Drain(), 0u);

  // Only calls made by the game are listed: the channel name first, login second. The messages
  // sent with EmitLater and ReplyLater are not among them.
  const auto calls = fake_->Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].functionId, nf::kLogin);
  EXPECT_EQ(calls[1].args, (std::vector<std::string>{"{}", "1"}));
}

TEST_F(NativeBridgeTest, MessagesThatArriveDuringADrainWaitForTheNext) {
  // The listener's own reaction (a new call that answers at once) lands after this drain.
  fake_->On(nf::kInit, [](engine::FakeNativeSide& fake, const std::vector<std::string>&) {
    fake.ReplyLater(9, "late");
    // Waiting inside the handler puts the reply into the inbox while the outer drain is still
    // running, which is the case under test.
    fake.WaitIdle();
    return std::string();
  });
  class CallingListener : public RecordingListener {
   public:
    engine::NativeBridge* bridge = nullptr;
    void OnNativeEvent(const std::string& event, const std::string& content) override {
      RecordingListener::OnNativeEvent(event, content);
      bridge->Call(nf::kInit, {});
    }
  } calling;
  calling.bridge = bridge_.get();
  bridge_->SetListener(&calling);
  fake_->EmitLater("Go", "");
  fake_->WaitIdle();
  // "cb 9" is already queued when this drain returns, yet it counts only Go. The second drain
  // delivers the reply.
  EXPECT_EQ(bridge_->Drain(), 1u);
  EXPECT_EQ(calling.Whats(), (std::vector<std::string>{"ev Go "}));
  EXPECT_EQ(bridge_->Drain(), 1u);
  EXPECT_EQ(calling.Whats(), (std::vector<std::string>{"ev Go ", "cb 9 late"}));
}

TEST_F(NativeBridgeTest, DrainOffTheMainThreadAFailingHandlerAndNoListener) {
  fake_->ReplyLater(1, "throw");
  fake_->ReplyLater(2, "after");
  fake_->WaitIdle();

  engine::RecordingLogSink log;
  // Starts at a value no drain here gives, so the 0 checked below must have come from the other
  // thread's call.
  std::size_t offThread = 99;
  std::thread([&] { offThread = bridge_->Drain(); }).join();
  EXPECT_EQ(offThread, 0u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "off the main thread"));
  EXPECT_TRUE(listener_.deliveries.empty());

  // A delivery whose handler threw still counts, hence 2. Both messages also survived the refused
  // drain on the other thread.
  EXPECT_EQ(bridge_->Drain(), 2u);  // the failing handler does not cost the next message
  EXPECT_EQ(listener_.Whats(), (std::vector<std::string>{"cb 1 throw", "cb 2 after"}));
  EXPECT_TRUE(log.Contains(LogLevel::Exception, "handler failed"));

  bridge_->SetListener(nullptr);
  fake_->EmitLater("Lost", "");
  fake_->WaitIdle();
  // Without a listener the message is discarded, not kept for a later one: the drain counts 0
  // deliveries and the warning gives the number lost.
  EXPECT_EQ(bridge_->Drain(), 0u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "dropped 1 native message"));
}

TEST_F(NativeBridgeTest, UnknownFunctionsAreReportedNotCalled) {
  EXPECT_FALSE(bridge_->HasFunction(nf::kShare));
  EXPECT_THROW(bridge_->Call(nf::kShare, {"a"}), engine::NativeError);
}

class DesktopNativeSideTest : public ::testing::Test {
 protected:
  // The application state and the data folder are shared by the whole process, so they are set
  // here and put back in the destructor. The member data_ is built before this body runs, so its
  // path is ready.
  DesktopNativeSideTest() {
    engine::Log::SetConsoleEnabled(false);
    engine::Application::ResetForTests();
    engine::Paths::SetPersistentDataDir(data_.path);
  }
  ~DesktopNativeSideTest() override {
    engine::Application::ResetForTests();
    engine::Paths::SetPersistentDataDir({});
    engine::Log::SetConsoleEnabled(true);
  }
  // Makes the bridge over a desktop side with these settings.
  engine::DesktopNativeSide& Start(engine::DesktopNativeSettings settings = {}) {
    bridge_ = std::make_unique<engine::NativeBridge>(std::make_unique<engine::DesktopNativeSide>(std::move(settings)));
    bridge_->SetListener(&listener_);
    // The cast holds because the line above put a DesktopNativeSide into the bridge. The reference
    // ends with the bridge, so a second Start makes it stale.
    return static_cast<engine::DesktopNativeSide&>(bridge_->Side());
  }
  // Waits for the worker, then drains.
  std::size_t Settle() {
    static_cast<engine::DesktopNativeSide&>(bridge_->Side()).WaitIdle();
    return bridge_->Drain();
  }

  // Members are destroyed in reverse order: the bridge goes first, while the listener and the
  // folder still exist.
  testsupport::TempFolder data_{"native-test"};
  RecordingListener listener_;
  std::unique_ptr<engine::NativeBridge> bridge_;
};

TEST_F(DesktopNativeSideTest, EveryFunctionOfTheTableIsThere) {
  engine::DesktopNativeSide& desktop = Start();
  // Plain numbers instead of the named constants, so a changed constant cannot change what is
  // checked. The gaps in the numbering are checked right after.
  for (int id : {0, 1, 2, 3, 4, 5, 6, 10, 11, 12, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
                 32, 33, 34, 35, 36, 37, 39})
    EXPECT_TRUE(bridge_->HasFunction(id)) << id;
  for (int id : {7, 8, 9, 13, 14, 38, 40}) EXPECT_FALSE(bridge_->HasFunction(id)) << id;
  EXPECT_THROW(bridge_->Call(38, {}), engine::NativeError);
  EXPECT_EQ(desktop.FunctionName(nf::kIsVideoAdsReady), "isVideoAdsReady");
  EXPECT_EQ(desktop.FunctionName(nf::kHome), "home");
}

TEST_F(DesktopNativeSideTest, AnswersWithDesktopValuesFromItsWorkerThread) {
  Start();
  EXPECT_EQ(bridge_->Call(nf::kGetDeviceId, {}), engine::Device::UniqueIdentifier());
  EXPECT_EQ(bridge_->Call(nf::kGetChannelName, {}), "desktop");
  EXPECT_EQ(bridge_->Call(nf::kGetPkgType, {}), "desktop");
  const std::string info = bridge_->Call(nf::kGetDeviceInfo, {});
  EXPECT_NE(info.find("\"platform\":\"Linux\""), std::string::npos) << info;

  // init answers its callback through the inbox, from the worker, so it reaches the game at a
  // later drain: a native configuration layer and no login data.
  EXPECT_EQ(bridge_->Call(nf::kInit, {"1"}), "");
  EXPECT_EQ(Settle(), 1u);
  ASSERT_EQ(listener_.deliveries.size(), 1u);
  EXPECT_EQ(listener_.deliveries[0].what, std::string("cb 1 ") + engine::DesktopNativeSettings{}.initAnswer);
  EXPECT_EQ(listener_.deliveries[0].what.find("LoginData"), std::string::npos);
  bridge_->Call(nf::kInit, {"-1"});  // no callback: nothing to answer
  bridge_->Call(nf::kInit, {});
  bridge_->Call(nf::kConnectSns, {"facebook", "4"});
  bridge_->Call(nf::kLogout, {});
  // Four calls leave two messages: init with "-1" and init without arguments have no callback to
  // answer, while the sign-in answers callback 4 and the logout raises an event.
  EXPECT_EQ(Settle(), 2u);
  EXPECT_EQ(listener_.Whats().at(1), R"(cb 4 {"Status":true})");
  EXPECT_EQ(listener_.Whats().at(2), "ev User.Logout {}");

  engine::RecordingLogSink log;
  bridge_->Call(nf::kOpenWebView, {"https://example.com/help"});
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Application.OpenURL: https://example.com/help"));
  bridge_->Call(nf::kQuit, {});
  EXPECT_TRUE(engine::Application::QuitRequested());
}

TEST_F(DesktopNativeSideTest, AdvertsStartAtOnceAndFinishAfterTheirTime) {
  engine::DesktopNativeSettings settings;
  // Settle waits for the finishing callbacks too, so the advert time adds directly to the test's
  // running time.
  settings.adSeconds = 0.05;
  engine::DesktopNativeSide& desktop = Start(settings);
  EXPECT_EQ(bridge_->Call(nf::kIsVideoAdsReady, {"home"}), "true");
  bridge_->Call(nf::kShowVideoAds, {"home", "1", "2"});
  bridge_->Call(nf::kShowInterAds, {"win", "-1", "3"});
  // The video answers callback 1 at its start and 2 at its end. The other advert passes "-1" for
  // its start, so only 3 is answered, which makes 3 messages.
  EXPECT_EQ(Settle(), 3u);
  EXPECT_EQ(listener_.Whats(), (std::vector<std::string>{"cb 1 {}", R"(cb 2 {"Status":true})",
                                                          R"(cb 3 {"Status":true})"}));

  // A tester's settings: videos not ready, or not watched to the end.
  settings.videoReady = false;
  desktop.SetSettings(settings);
  EXPECT_EQ(bridge_->Call(nf::kIsVideoAdsReady, {"home"}), "false");
  // The settings change again before the worker is awaited, so this call must use those in force
  // when it was made. Under the later ones "cb 4 {}" would appear, but an unready video answers
  // only its end callback, with false.
  bridge_->Call(nf::kShowVideoAds, {"home", "4", "5"});
  settings.videoReady = true;
  settings.videoCompleted = false;
  desktop.SetSettings(settings);
  bridge_->Call(nf::kShowVideoAds, {"home", "6", "7"});
  Settle();
  const std::vector<std::string> whats = listener_.Whats();
  // The listener keeps everything it ever received, so the first 3 entries from the earlier
  // adverts are skipped.
  EXPECT_EQ(std::vector<std::string>(whats.begin() + 3, whats.end()),
            (std::vector<std::string>{R"(cb 5 {"Status":false})", "cb 6 {}", R"(cb 7 {"Status":false})"}));

  bridge_->Call(nf::kShowNativeAds, {"home", "0|0|1|1"});
  bridge_->Call(nf::kShowBannerAds, {"top"});
  bridge_->Call(nf::kHideBannerAds, {});
  // The banner was shown and hidden again, so only the native advert is left, with its arguments
  // unchanged.
  EXPECT_EQ(desktop.ShownAds(), (std::map<std::string, std::vector<std::string>>{{"native", {"home", "0|0|1|1"}}}));
}

TEST_F(DesktopNativeSideTest, RecordsReportsAndNotifications) {
  engine::DesktopNativeSide& desktop = Start();
  bridge_->Call(nf::kReportEvent, {"签到", R"({"类型":"视频双倍"})"});
  ASSERT_EQ(desktop.Reports().size(), 1u);
  EXPECT_EQ(desktop.Reports()[0].params, R"({"类型":"视频双倍"})");
  bridge_->Call(nf::kLocalNotification, {"Stamina", "Full again", "1700000000000", "true"});
  ASSERT_EQ(desktop.Notifications().size(), 1u);
  // The time arrives as text in milliseconds and is too large for 32 bits, so it must be parsed
  // into a wider type.
  EXPECT_EQ(desktop.Notifications()[0].timeMs, 1700000000000);
  EXPECT_TRUE(desktop.Notifications()[0].repeatDaily);
  bridge_->Call(nf::kCleanNotification, {});
  EXPECT_TRUE(desktop.Notifications().empty());
}

TEST_F(DesktopNativeSideTest, PendingAnswersAreDroppedWithTheSide) {
  engine::DesktopNativeSettings settings;
  settings.adSeconds = 60;
  Start(settings);
  bridge_->Call(nf::kShowVideoAds, {"home", "1", "2"});
  // The result shows in the running time: a teardown that waited for the advert would hold the
  // test for 60 seconds.
  bridge_.reset();  // does not wait a minute for the video
  SUCCEED();
}

}  // namespace
