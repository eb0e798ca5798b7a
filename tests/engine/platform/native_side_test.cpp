#include "engine/platform/native_side.hpp"

#include <gtest/gtest.h>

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
  struct Delivery {
    std::string what;
    std::thread::id thread;
  };
  void OnNativeCallback(int callbackId, const std::string& content) override {
    deliveries.push_back({"cb " + std::to_string(callbackId) + " " + content, std::this_thread::get_id()});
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
    fake_ = side.get();
    bridge_ = std::make_unique<engine::NativeBridge>(std::move(side));
    bridge_->SetListener(&listener_);
  }
  void TearDown() override {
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
    fake.ReplyLater(std::stoi(args.at(1)), R"({"user":"u1"})");
    return std::string();
  });
  fake_->Answer(nf::kGetChannelName, "test-channel");

  EXPECT_EQ(bridge_->Call(nf::kGetChannelName, {}), "test-channel");
  EXPECT_EQ(bridge_->Call(nf::kLogin, {"{}", "1"}), "");
  fake_->EmitLater("Config.Update", R"({"a":1})");
  fake_->ReplyLater(2, "second");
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

  const auto calls = fake_->Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].functionId, nf::kLogin);
  EXPECT_EQ(calls[1].args, (std::vector<std::string>{"{}", "1"}));
}

TEST_F(NativeBridgeTest, MessagesThatArriveDuringADrainWaitForTheNext) {
  // The listener's own reaction (a new call that answers at once) lands after this drain.
  fake_->On(nf::kInit, [](engine::FakeNativeSide& fake, const std::vector<std::string>&) {
    fake.ReplyLater(9, "late");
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
  std::size_t offThread = 99;
  std::thread([&] { offThread = bridge_->Drain(); }).join();
  EXPECT_EQ(offThread, 0u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "off the main thread"));
  EXPECT_TRUE(listener_.deliveries.empty());

  EXPECT_EQ(bridge_->Drain(), 2u);  // the failing handler does not cost the next message
  EXPECT_EQ(listener_.Whats(), (std::vector<std::string>{"cb 1 throw", "cb 2 after"}));
  EXPECT_TRUE(log.Contains(LogLevel::Exception, "handler failed"));

  bridge_->SetListener(nullptr);
  fake_->EmitLater("Lost", "");
  fake_->WaitIdle();
  EXPECT_EQ(bridge_->Drain(), 0u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "dropped 1 native message"));
}

TEST_F(NativeBridgeTest, UnknownFunctionsAreReportedNotCalled) {
  EXPECT_FALSE(bridge_->HasFunction(nf::kShare));
  EXPECT_THROW(bridge_->Call(nf::kShare, {"a"}), engine::NativeError);
}

TEST(DesktopNativeSide, AnswersWithDesktopValues) {
  engine::Log::SetConsoleEnabled(false);
  engine::Application::ResetForTests();
  testsupport::TempFolder data("native-test");
  engine::Paths::SetPersistentDataDir(data.path);

  engine::NativeBridge bridge(std::make_unique<engine::DesktopNativeSide>());
  RecordingListener listener;
  bridge.SetListener(&listener);

  EXPECT_EQ(bridge.Call(nf::kGetDeviceId, {}), engine::Device::UniqueIdentifier());
  EXPECT_EQ(bridge.Call(nf::kGetChannelName, {}), "desktop");
  const std::string info = bridge.Call(nf::kGetDeviceInfo, {});
  EXPECT_NE(info.find("\"platform\":\"Linux\""), std::string::npos) << info;
  EXPECT_EQ(info.front(), '{');
  EXPECT_EQ(info.back(), '}');

  // init answers its callback through the inbox, so it reaches the game at the next drain.
  EXPECT_EQ(bridge.Call(nf::kInit, {"1"}), "");
  EXPECT_TRUE(listener.deliveries.empty());
  EXPECT_EQ(bridge.Drain(), 1u);
  EXPECT_EQ(listener.Whats(), (std::vector<std::string>{"cb 1 {}"}));
  bridge.Call(nf::kInit, {"-1"});  // no callback: nothing to answer
  bridge.Call(nf::kInit, {});
  EXPECT_EQ(bridge.Drain(), 0u);

  engine::RecordingLogSink log;
  bridge.Call(nf::kOpenWebView, {"https://example.com/help"});
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Application.OpenURL: https://example.com/help"));
  bridge.Call(nf::kQuit, {});
  EXPECT_TRUE(engine::Application::QuitRequested());

  EXPECT_FALSE(bridge.HasFunction(nf::kShowVideoAds));
  EXPECT_THROW(bridge.Call(nf::kShowVideoAds, {}), engine::NativeError);
  auto& desktop = static_cast<engine::DesktopNativeSide&>(bridge.Side());
  desktop.Define(nf::kIsVideoAdsReady, "isVideoAdsReady",
                 [](engine::DesktopNativeSide&, const std::vector<std::string>&) { return std::string("false"); });
  EXPECT_EQ(bridge.Call(nf::kIsVideoAdsReady, {"home"}), "false");
  EXPECT_EQ(desktop.FunctionName(nf::kIsVideoAdsReady), "isVideoAdsReady");

  engine::Application::ResetForTests();
  engine::Paths::SetPersistentDataDir({});
  engine::Log::SetConsoleEnabled(true);
}

}  // namespace
