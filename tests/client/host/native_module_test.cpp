/*
 * Drives a client over a scripted native side and checks both directions of that boundary: the
 * texts each native call carries out, and the answers and named events that come back. Answers are
 * queued from the fake's worker thread, drained by an engine frame, and given to the waiting
 * callback one frame later, so the tests settle the worker before they step frames. The native
 * module's state is static and outlives a client, which is why the fixture resets it before
 * putting a fake in place, and why callback ids can be followed across two clients.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/host/client.hpp"
#include "client/host/stat_event.hpp"
#include "client/services/pellar_center.hpp"
#include "engine/platform/device.hpp"
#include "engine/platform/fake_native_side.hpp"
#include "framework/security/player_prefs_aes.hpp"
#include "tests/client/host/host_test_support.hpp"

namespace {

using namespace GameClient;
using VelPlugin::Data::Json::JObjectPtr;
namespace nf = engine::native_function;

enum class Difficulty { Easy, Hard };
// Nothing here calls this by name; it stands in the enum's own namespace so that
// argument-dependent lookup finds it when an enum value becomes an event parameter.
// Difficulty::Hard then leaves as the text "Hard", not as a number.
[[maybe_unused]] std::string_view ToString(Difficulty d) { return d == Difficulty::Easy ? "Easy" : "Hard"; }

constexpr const char* kInitAnswer = R"({"Config":{"SupportSNS":true},"LoginData":{"openid":"p-1"}})";

// Host tests over a scripted native side whose answers come from its own worker thread.
class NativeModuleTest : public hosttest::HostTest {
 protected:
  // The fake has to be in place before a client starts, because start-up itself makes native calls
  // (the callback setter and Init).
  NativeModuleTest() { UseFake(); }

  // Puts a fresh fake under the module and returns it for scripting. Also called in the middle of
  // a test, where it begins with an empty call record and the default answers again.
  engine::FakeNativeSide& UseFake() {
    auto side = std::make_unique<engine::FakeNativeSide>();
    // Taken before the move below, which leaves the unique_ptr empty.
    fake_ = side.get();
    desktop_ = nullptr;
    // Every function of the table answers "" unless a test scripts it.
    for (const auto& [name, id] : NativeModule::funcIdMap()) fake_->Answer(id, "");
    // Comes after the loop because a later Answer for the same id replaces the earlier one.
    fake_->Answer(nf::kGetDeviceId, "device-7");
    // Init's first argument is the callback id as text. The call itself returns an empty text at
    // once, and the real answer follows from the worker under that id.
    fake_->On(nf::kInit, [this](engine::FakeNativeSide& fake, const std::vector<std::string>& args) {
      fake.ReplyLater(std::stoi(args.at(0)), initAnswer_);
      return std::string();
    });
    // The module's static state is cleared before the new side goes in, so nothing from the
    // previous test carries over.
    NativeModule::ResetForTests();
    NativeModule::UseNativeSide(std::move(side));
    return *fake_;
  }

  // Frames with the fake's worker settled before each.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      // Without this wait an answer still on the worker could miss the frame's drain, and the
      // frame counts the tests rely on would depend on thread timing.
      fake_->WaitIdle();
      engine_.Frame();
    }
  }

  // Starts a client and brings it to the initialised state that most tests begin from.
  Client* Started() {
    Client* client = StartClient();
    // Two frames are needed: the first drains the Init answer, the second runs the callback that
    // was put off by one frame.
    Step(2);
    EXPECT_TRUE(Client::IsInited());
    return client;
  }

  // The result is a copy, so a test that expects further calls has to ask again afterwards.
  std::vector<engine::FakeNativeSide::RecordedCall> CallsOf(int id) const {
    std::vector<engine::FakeNativeSide::RecordedCall> out;
    for (const auto& call : fake_->Calls())
      if (call.functionId == id) out.push_back(call);
    return out;
  }

  // Read when Init is called, not when the fake is scripted, so a test may replace it at any point
  // before the client starts.
  std::string initAnswer_ = kInitAnswer;
  // Not owned: the module holds the side, and this pointer has to be renewed whenever another side
  // is put in.
  engine::FakeNativeSide* fake_ = nullptr;
};

TEST_F(NativeModuleTest, StartUpFillsTheNativeLayerAndTheLoginDataFromTheInitAnswer) {
  Client* client = StartClient();
  ASSERT_EQ(CallsOf(nf::kSetCallback).size(), 1u);
  ASSERT_EQ(CallsOf(nf::kInit).size(), 1u);
  // The only argument is the callback id. Start-up is the first to register a callback after the
  // reset, so the id is 1.
  EXPECT_EQ(CallsOf(nf::kInit)[0].args, (std::vector<std::string>{"1"}));
  EXPECT_FALSE(Client::IsInited()) << "Init waits for the answer";
  Step(2);
  ASSERT_TRUE(Client::IsInited());
  EXPECT_TRUE(client->Config->SupportSNS);
  ASSERT_NE(client->Login->LoginData, nullptr);
  EXPECT_EQ((*client->Login->LoginData)["openid"]->OptString(), "p-1");
  EXPECT_EQ(CallsOf(nf::kInitAds).size(), 1u) << "the advert module asks the native side to set adverts up";
  EXPECT_EQ(VelPlugin::PellarCenter::PellarCenter::CurUid(), "device-7");
  ASSERT_NE(VelPlugin::PellarCenter::PellarCenter::AppConfig(), nullptr);
  EXPECT_EQ(VelPlugin::PellarCenter::PellarCenter::AppConfig()->PkgVersion(), "23.0");
  EXPECT_EQ(VelPlugin::PellarCenter::PellarCenter::AppConfig()->AppID().size(), 32u);
}

// A malformed Init answer does not block start-up: Started() still sees the client initialised.
// The native config layer is then an empty object that can be read, not a null one, while the
// login data stays null.
TEST_F(NativeModuleTest, AnInitAnswerThatIsNoObjectGivesAnEmptyLayerAndNoLoginData) {
  initAnswer_ = "not json";
  Client* client = Started();
  EXPECT_EQ(client->Config->NativeConfig->Count(), 0);
  EXPECT_EQ(client->Login->LoginData, nullptr);
}

TEST_F(NativeModuleTest, ACallbackAnsweredTwiceRunsOnceOnTheFrameAfterTheDrain) {
  Client* client = Started();
  int runs = 0;
  bool status = false;
  // Stays at -1 if the callback never runs, so the last check cannot pass by accident.
  std::int64_t ranInFrame = -1;
  client->Native->ConnectSNS("facebook", [&](const JObjectPtr& answer) {
    ++runs;
    status = answer && (*answer)["Status"]->OptBool(false);
    ranInFrame = engine::Time::frameCount();
  });
  const auto calls = CallsOf(nf::kConnectSns);
  ASSERT_EQ(calls.size(), 1u);
  // The id follows the network name, so it is the second argument; reading it back avoids tying
  // the test to how many callbacks start-up used.
  const int id = std::stoi(calls[0].args.at(1));
  fake_->ReplyLater(id, R"({"Status":true})");
  fake_->ReplyLater(id, R"({"Status":false})");
  fake_->WaitIdle();
  // Both answers sit in the queue: a duplicate is only recognised when the drain looks its id up,
  // not when it is posted.
  EXPECT_EQ(NativeModule::Bridge().Pending(), 2u);
  engine_.Frame();  // drained here
  const std::int64_t drainFrame = engine::Time::frameCount();
  EXPECT_EQ(runs, 0) << "never in the frame of the drain";
  // More frames than the callback needs, so that a second run caused by the duplicate would show.
  Step(3);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(status) << "the first answer counts";
  // With the drain in frame N the callback runs in N+1, neither earlier nor later.
  EXPECT_EQ(ranInFrame, drainFrame + 1);
}

// Unlike callback answers, named events reach their handlers inside the frame that drains them, so
// a single frame is enough here.
TEST_F(NativeModuleTest, NamedEventsRunAtTheDrainInRegistrationOrder) {
  Client* client = Started();
  std::vector<std::string> heard;
  // The handle is kept because removal needs both the event name and the registration; the second
  // handler's handle is not needed.
  auto first = client->Native->RegisterEvent("Game.Ping", [&](const JObjectPtr& o) {
    heard.push_back("first " + (o ? (*o)["n"]->OptString() : std::string("none")));
  });
  client->Native->RegisterEvent("Game.Ping", [&](const JObjectPtr&) { heard.push_back("second"); });
  fake_->EmitLater("Game.Ping", R"({"n":"1"})");
  // An event without a handler is dropped and does not disturb the ones around it.
  fake_->EmitLater("Nobody.Listens", "{}");
  fake_->WaitIdle();
  engine_.Frame();
  EXPECT_EQ(heard, (std::vector<std::string>{"first 1", "second"}));

  EXPECT_TRUE(client->Native->RemoveEvent("Game.Ping", first));
  // The handle was used up by the first removal, so the second finds nothing and says so.
  EXPECT_FALSE(client->Native->RemoveEvent("Game.Ping", first));
  // A payload that is no object still reaches the handlers, as a null pointer, which is why the
  // first handler above tests its argument. Two entries came from the first event and one comes
  // from this one, which makes three.
  fake_->EmitLater("Game.Ping", "[not an object]");
  Step();
  EXPECT_EQ(heard.back(), "second");
  EXPECT_EQ(heard.size(), 3u);

  // "Config.Update", registered at Ready, merges into the third layer.
  fake_->EmitLater("Config.Update", R"({"SupportMoreGame":true})");
  Step();
  EXPECT_TRUE(client->Config->SupportMoreGame);
  EXPECT_TRUE((*client->Config->ThirdConfig)["SupportMoreGame"]->OptBool(false));
}

// Traces the ids over two clients: Init takes 1 and the video's finish callback 2 on the first,
// Init takes 3 and the interstitial's callbacks 4 and 5 on the second. An answer for 2 that
// arrives late therefore matches nothing, where restarted numbering would have run the
// interstitial's start callback.
TEST_F(NativeModuleTest, CallbackIdsRunOnAcrossHostsSoALateAnswerForADestroyedHostIsDropped) {
  Client* client = Started();
  // The start-up call took id 1.
  bool oldFinished = false;
  client->Native->ShowVideoAds("home", nullptr, [&](const JObjectPtr&) { oldFinished = true; });
  auto video = CallsOf(nf::kShowVideoAds);
  ASSERT_EQ(video.size(), 1u);
  // The null start callback goes out as -1 and uses up no number, so the finish callback gets 2.
  EXPECT_EQ(video[0].args, (std::vector<std::string>{"home", "-1", "2"}));
  // -1 stands for no callback, so an answer under it must leave the pending video callback alone.
  fake_->ReplyLater(-1, "{}");
  Step(2);
  EXPECT_EQ(client->Native->nativeDelegate()->PendingCount(), 1u);

  // This reference does not keep the client alive; it turns false once the object is gone.
  // Destruction takes effect at the end of a frame, hence the step before the check.
  engine::Ref<Client> old(client);
  client->Destroy();
  Step();
  EXPECT_FALSE(old) << "the first host is gone";
  // The module is deliberately not reset here: the same fake goes on recording and the id counter
  // goes on counting.
  Client* fresh = Started();
  EXPECT_EQ(Client::Ins(), fresh);
  const auto inits = CallsOf(nf::kInit);
  ASSERT_EQ(inits.size(), 2u);
  EXPECT_EQ(inits[1].args, (std::vector<std::string>{"3"})) << "a new host numbers on from the last host";
  // Numbered from 1 again, this interstitial would have taken 2 and 3.
  int startRuns = 0, finishRuns = 0;
  fresh->Native->ShowInterAds("win", [&](const JObjectPtr&) { ++startRuns; }, [&](const JObjectPtr&) { ++finishRuns; });
  EXPECT_EQ(CallsOf(nf::kShowInterAds)[0].args, (std::vector<std::string>{"win", "4", "5"}));

  // The video the first host showed finishes late.
  log_.Clear();
  fake_->ReplyLater(2, R"({"finished":true})");
  Step(3);
  EXPECT_EQ(startRuns + finishRuns, 0);
  EXPECT_FALSE(oldFinished);
  // Both interstitial callbacks are still waiting, so the stray answer took neither of them.
  EXPECT_EQ(fresh->Native->nativeDelegate()->PendingCount(), 2u);
  EXPECT_EQ(log_.Messages(engine::LogLevel::Warning),
            (std::vector<std::string>{"NativeDelegate: no callback 2 is pending; answer dropped"}));
}

TEST_F(NativeModuleTest, AHostDestroyedBeforeTheFrameCancelsTheCallback) {
  Client* client = Started();
  bool ran = false;
  // A null object argument is sent as the text "{}", and the callback id follows it.
  client->Native->Login(nullptr, [&](const JObjectPtr&) { ran = true; });
  const auto login = CallsOf(nf::kLogin);
  ASSERT_EQ(login.size(), 1u);
  EXPECT_EQ(login[0].args.at(0), "{}");
  fake_->ReplyLater(std::stoi(login[0].args.at(1)), "{}");
  fake_->WaitIdle();
  client->Destroy();  // takes effect at the end of the frame that drains the answer
  // The first frame drains the answer and then destroys the client; the callback was due one frame
  // later, when its host no longer exists.
  Step(3);
  EXPECT_FALSE(ran);
}

// Two lookups can fail, each with its own message: the name may be missing from the module's
// table, or the table may know it while the side in use does not offer the function. Both throw
// before anything is called.
TEST_F(NativeModuleTest, FunctionNamesOutsideTheTableOrTheSideFailWithoutACall) {
  Client* client = Started();
  // Start-up has already made calls, so the check compares with this count instead of with zero.
  const std::size_t before = fake_->Calls().size();
  try {
    client->Native->CallNative("fly");
    FAIL() << "no failure";
  } catch (const NativeFuncError& error) {
    EXPECT_STREQ(error.what(), "NativeFunc fly not found in dict");
  }
  EXPECT_EQ(fake_->Calls().size(), before);

  // A side without "share".
  auto side = std::make_unique<engine::FakeNativeSide>();
  // No answers are scripted on this one, and a function without a script counts as absent from the
  // side.
  fake_ = side.get();
  NativeModule::UseNativeSide(std::move(side));
  try {
    client->Native->Share("text", "", "https://example.com");
    FAIL() << "no failure";
  } catch (const NativeFuncError& error) {
    EXPECT_STREQ(error.what(), "NativeFunc share not found");
  }
  EXPECT_TRUE(fake_->Calls().empty());
}

TEST_F(NativeModuleTest, ReportEventSendsTextsAsTextsAndEveryOtherValueAsItsText) {
  Client* client = Started();
  StatEvent::打开窗口.Trigger({{"类型", "设置"}});
  // One value of each kind: numbers stay JSON numbers, booleans become "True" or "False", the enum
  // becomes its name, and the text "3" keeps its quotes. The last value is the largest 64-bit
  // unsigned number; it fits neither a signed 64-bit integer nor exactly a double, so its digits
  // show that it passes through neither.
  StatEvent::签到.Trigger({{"数量", 5}, {"倍数", 2.5}, {"开关", true}, {"关", false}, {"难度", Difficulty::Hard},
                          {"文本", "3"}, {"大数", std::uint64_t{18446744073709551615u}}});
  StatEvent::钻石.Trigger({});
  // This is the fourth trigger but the third report, because the one without parameters above
  // sends nothing. Its quote and line break check the escaping of both keys and values.
  client->Analytcs->Event("直接", "label", {{"a\"b", "line\nbreak"}});
  const auto reports = CallsOf(nf::kReportEvent);
  ASSERT_EQ(reports.size(), 3u) << "an event without parameters is not sent";
  EXPECT_EQ(reports[0].args, (std::vector<std::string>{"打开窗口", R"({"类型":"设置"})"}));
  EXPECT_EQ(reports[1].args.at(0), "签到");
  EXPECT_EQ(reports[1].args.at(1),
            R"({"数量":5,"倍数":2.5,"开关":"True","关":"False","难度":"Hard","文本":"3","大数":18446744073709551615})");
  EXPECT_EQ(reports[2].args.at(1), R"({"a\"b":"line\nbreak"})");
}

TEST_F(NativeModuleTest, TheDeviceIdIsStoredOnceAndCleaned) {
  using VelPlugin::Security::PlayerPrefsAES;
  // Set before the client starts, because start-up already asks for the device id.
  fake_->Answer(nf::kGetDeviceId, " ab c-1 ");
  Client* client = Started();
  // The blank inside the id goes as well as those at its ends: " ab c-1 " becomes "abc-1", and
  // that cleaned form is what gets stored.
  EXPECT_EQ(client->Native->GetDeviceID(), "abc-1");
  EXPECT_EQ(PlayerPrefsAES::GetString("UDID", ""), "abc-1");

  // A stored id is taken without asking the native side.
  NativeModule::ResetForTests();
  UseFake();
  // The fresh fake would answer "device-7", so getting "stored-9" shows that the stored value
  // wins.
  PlayerPrefsAES::SetString("UDID", "stored-9");
  EXPECT_EQ(client->Native->GetDeviceID(), "stored-9");
  EXPECT_TRUE(CallsOf(nf::kGetDeviceId).empty());

  // The all-zero id gives the engine's own.
  NativeModule::ResetForTests();
  UseFake();
  fake_->Answer(nf::kGetDeviceId, "00000000-0000-0000-0000-000000000000");
  // The id stored by the previous step would otherwise be returned before the native answer is
  // looked at.
  engine::PlayerPrefs::Default().DeleteAll();
  EXPECT_EQ(client->Native->GetDeviceID(), engine::Device::UniqueIdentifier());
  EXPECT_EQ(PlayerPrefsAES::GetString("UDID", ""), engine::Device::UniqueIdentifier());
}

// The same call takes one of two routes by the config's TV mode. The mode is read at each call, so
// changing it on a running client is enough to switch from the code dialog to the native web view.
TEST_F(NativeModuleTest, OpenNativeViewShowsAQrCodeInTheTvEdition) {
  Client* client = Started();
  ASSERT_TRUE(client->Config->TVMode);
  client->Native->OpenNativeView("https://example.com/feedback");
  EXPECT_TRUE(CallsOf(nf::kOpenWebView).empty());
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "UI/QRCodeDialog"));

  client->Config->TVMode = false;
  client->Native->OpenNativeView("https://example.com/feedback");
  ASSERT_EQ(CallsOf(nf::kOpenWebView).size(), 1u);
  EXPECT_EQ(CallsOf(nf::kOpenWebView)[0].args, (std::vector<std::string>{"https://example.com/feedback"}));
}

// Covers both directions of the text-only boundary: answers are parsed into booleans and objects,
// and arguments are written as texts.
TEST_F(NativeModuleTest, CallsPassTheirArgumentsAsTexts) {
  Client* client = Started();
  fake_->Answer(nf::kIsVideoAdsReady, "true");
  fake_->Answer(nf::kGetDeviceInfo, R"({"model":"tv"})");
  EXPECT_TRUE(client->Ads->IsVideoReady("home"));
  EXPECT_EQ((*client->Native->GetDeviceInfo())["model"]->OptString(), "tv");
  fake_->Answer(nf::kGetDeviceInfo, "oops");
  // An answer that cannot be parsed gives an empty object, so callers can read it without a null
  // check.
  EXPECT_EQ(client->Native->GetDeviceInfo()->Count(), 0);
  client->Native->LocalNotification("t", "m", 1700000000123, true);
  client->Native->Vibrator(200, -1);
  // The time is beyond 32 bits and must arrive undamaged. A boolean argument is written "true"
  // here, in lower case, unlike the "True" of an event report.
  EXPECT_EQ(CallsOf(nf::kLocalNotification)[0].args, (std::vector<std::string>{"t", "m", "1700000000123", "true"}));
  EXPECT_EQ(CallsOf(nf::kVibrator)[0].args, (std::vector<std::string>{"200", "-1"}));
}

}  // namespace
