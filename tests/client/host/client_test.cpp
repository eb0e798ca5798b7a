/*
 * Checks the life of the Client host: creation with its configuration, the start-up chain over six
 * modules, pause handling, destruction and restart. Each module's Init is given a continuation
 * that starts the next module; once the last has answered, every Ready runs, then the caller's
 * callback, and after that IsInited turns true. ProbeHost swaps the modules for Probe versions
 * that write each step to a shared trace, and the login probe can hold its continuation to stop
 * the chain halfway. Destruction takes effect at the end of a frame, so the tests run frames
 * before they look at its results.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "client/host/client.hpp"
#include "client/services/pellar_center.hpp"
#include "engine/core/engine.hpp"
#include "engine/platform/device.hpp"
#include "engine/tween/tween.hpp"
#include "framework/util/timer.hpp"
#include "tests/client/host/host_test_support.hpp"

namespace {

using namespace GameClient;
using Strings = std::vector<std::string>;

// One list for the whole process, because the probes are made by the host and cannot be handed a
// list of the test's own. The fixture clears it before each test.
Strings& Trace() {
  static Strings trace;
  return trace;
}
// When set, the login module keeps its continuation here instead of calling it.
bool holdLogin = false;
BaseModule::Done heldNext;

// Picks the name at compile time from the module's base type. Whatever matches none of the five
// checks counts as Notification, so a new kind needs its own branch.
template <class Base>
constexpr const char* NameOf() {
  if constexpr (std::is_same_v<Base, NativeModule>) return "Native";
  else if constexpr (std::is_same_v<Base, EventModule>) return "Event";
  else if constexpr (std::is_same_v<Base, AdsModule>) return "Ads";
  else if constexpr (std::is_same_v<Base, AnalytcsModule>) return "Analytcs";
  else if constexpr (std::is_same_v<Base, LoginModule>) return "Login";
  else return "Notification";
}

// A module of the fixed kind that writes every step to the trace.
template <class Base>
struct Probe : Base {
  // Writes its line before passing the continuation on, so the trace shows the order in which
  // modules start, even for one that does not finish.
  void Init(BaseModule::Done onDone) override {
    Trace().push_back(std::string("Init ") + NameOf<Base>());
    if constexpr (std::is_same_v<Base, NativeModule>) {
      // The host's chain is under test here, not the native side's start-up answer.
      onDone();
      return;
    }
    if constexpr (std::is_same_v<Base, LoginModule>) {
      if (holdLogin) {
        // Returning without calling the continuation leaves the chain stopped at Login until the
        // test calls heldNext.
        heldNext = std::move(onDone);
        return;
      }
    }
    Base::Init(std::move(onDone));
  }
  // Ready and Destroy do not call the base versions: with probes, just the order of the steps is
  // observed.
  void Ready() override { Trace().push_back(std::string("Ready ") + NameOf<Base>()); }
  void Destroy() override { Trace().push_back(std::string("Destroy ") + NameOf<Base>()); }
};

// Clean and Register are replaced too, so that pausing and resuming leave a trace instead of
// touching real notifications.
struct ProbeNotification : Probe<NotificationModule> {
  void Clean() override { Trace().push_back("Clean"); }
  void Register() override { Trace().push_back("Register"); }
};

class ProbeHost : public Client {
 protected:
  // Fills the same six slots in the same order as the order tests expect; the order of these calls
  // is the order of the chain.
  void AddModules() override {
    AddModule<Probe<NativeModule>>(Native);
    AddModule<Probe<EventModule>>(Event);
    AddModule<Probe<AdsModule>>(Ads);
    AddModule<Probe<AnalytcsModule>>(Analytcs);
    AddModule<Probe<LoginModule>>(Login);
    AddModule<ProbeNotification>(Notification);
  }
};

class ClientTest : public hosttest::HostTest {
 protected:
  ClientTest() {
    Trace().clear();
    holdLogin = false;
    heldNext = nullptr;
  }
  // The held continuation is a global and would outlive the test. Dropping it here releases what
  // it captured before the base fixture takes down the engine.
  ~ClientTest() override { heldNext = nullptr; }

  Strings InfoLines() const { return log_.Messages(engine::LogLevel::Info); }
};

TEST_F(ClientTest, CreateLoadsTheConfigurationAtOnce) {
  Client* client = Client::Create();
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(Client::Ins(), client);
  EXPECT_EQ(client->gameObject()->name(), "Client");
  EXPECT_EQ(client->gameObject()->scene(), engine::SceneManager::PersistentScene());
  ASSERT_NE(client->Config, nullptr);
  // The values are those of the fixture's encrypted file. They are there straight after Create,
  // before Init and without a frame.
  EXPECT_EQ(client->Config->VersionCode, 23);
  EXPECT_EQ(client->Config->Version, "2.3.4");
  EXPECT_TRUE(client->Config->TVMode);
  EXPECT_FALSE(Client::IsInited());
  EXPECT_TRUE(client->modList().empty());
}

TEST_F(ClientTest, InitMakesTheSixModulesInTheirOrderAndLogsItsSteps) {
  Client* client = Client::Create();
  // Starts as true so that the later check for false can pass only if the callback really ran and
  // saw false.
  bool sawInited = true;
  int calls = 0;
  client->Init([&] {
    ++calls;
    sawInited = Client::IsInited();
  });
  const std::vector<BaseModule*> expected{client->Native, client->Event, client->Ads,
                                          client->Analytcs, client->Login, client->Notification};
  // The list holds the very objects of the six slots, in slot order, and is complete as soon as
  // Init returns, although the chain is still waiting.
  EXPECT_EQ(client->modList(), expected);
  // Dereferencing the base pointer gives the object's real type, so this proves the exact class
  // and not a derived one.
  EXPECT_EQ(typeid(*client->modList()[0]), typeid(NativeModule));
  EXPECT_EQ(typeid(*client->modList()[5]), typeid(NotificationModule));
  EXPECT_EQ(calls, 0) << "the native module waits for the native side's start-up answer";
  Frames(2);  // drained in the first frame, the answer runs in the second
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(sawInited) << "the start-up callback runs before Inited is set";
  EXPECT_TRUE(Client::IsInited());
  EXPECT_EQ(InfoLines(), (Strings{"客户端开始初始化", "客户端初始化结束"}));

  log_.Clear();
  // The log was cleared first, so the single error belongs to this second call.
  client->Init(nullptr);
  EXPECT_EQ(client->modList().size(), 6u) << "a second Init is refused";
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 1u);
}

TEST_F(ClientTest, TheStartUpChainCompletesAgainstTheDesktopNativeSide) {
  Client* client = StartClient();
  Frames(2);
  ASSERT_TRUE(Client::IsInited());
  // The configuration file sets no TypeName, and the field's initial value is "test", so this
  // value must have come in during start-up.
  EXPECT_EQ(client->Config->TypeName, "desktop") << "the desktop's native configuration layer";
  EXPECT_TRUE(client->Config->SupportQuit);
  EXPECT_EQ(client->Login->LoginData, nullptr) << "a desktop has no login data";
  // With no login data, the current user id equals the device's identifier.
  EXPECT_EQ(VelPlugin::PellarCenter::PellarCenter::CurUid(), engine::Device::UniqueIdentifier());
  EXPECT_TRUE(desktop_->Notifications().empty());
}

TEST_F(ClientTest, AModuleThatTakesSeveralFramesHoldsBackEveryReady) {
  holdLogin = true;
  auto* client = Client::Create<ProbeHost>();
  bool ran = false;
  client->Init([&] {
    Trace().push_back("cb");
    EXPECT_FALSE(Client::IsInited());
    ran = true;
  });
  // Five frames change nothing: the chain waits for the continuation, not for time. Notification
  // has not even started, and no module has been told it is ready.
  Frames(5);
  EXPECT_EQ(Trace(), (Strings{"Init Native", "Init Event", "Init Ads", "Init Analytcs", "Init Login"}));
  EXPECT_FALSE(ran);
  EXPECT_FALSE(Client::IsInited());
  EXPECT_EQ(InfoLines(), (Strings{"客户端开始初始化"}));

  ASSERT_TRUE(heldNext);
  Trace().clear();
  // The rest of the chain runs inside this call, with no frame in between: the last Init, Clean,
  // the six Readys in module order, then the callback.
  heldNext();
  EXPECT_EQ(Trace(), (Strings{"Init Notification", "Clean", "Ready Native", "Ready Event", "Ready Ads", "Ready Analytcs",
                              "Ready Login", "Ready Notification", "cb"}));
  EXPECT_TRUE(Client::IsInited());
  EXPECT_EQ(InfoLines(), (Strings{"客户端开始初始化", "客户端初始化结束"}));
}

TEST_F(ClientTest, PauseAndResumeReachNotificationsOnlyAfterInit) {
  holdLogin = true;
  // No frame is run before heldNext is used below, so with probes the chain gets as far as Login
  // within Init.
  Client::Create<ProbeHost>()->Init(nullptr);
  engine::Application::SetPaused(true);
  engine::Application::SetPaused(false);
  EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "Register"), 0);
  EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "Clean"), 0) << "a pause during Init schedules nothing";

  heldNext();
  // Cleared because finishing the start-up writes a Clean of its own, which would be mistaken for
  // the answer to the resume.
  Trace().clear();
  engine::Application::SetPaused(true);
  EXPECT_EQ(Trace(), (Strings{"Register"}));
  engine::Application::SetPaused(false);
  EXPECT_EQ(Trace(), (Strings{"Register", "Clean"}));
}

TEST_F(ClientTest, DestroyingTheHostDestroysTheModulesInOrderAndEmptiesIns) {
  auto* client = Client::Create<ProbeHost>();
  client->Init(nullptr);
  // A Ref turns false once its object is destroyed, whereas the raw pointer would dangle after the
  // frame.
  engine::Ref<Client> ref(client);
  Trace().clear();
  client->Destroy();
  EXPECT_EQ(Client::Ins(), client) << "the host answers until the end of the frame";
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(Client::Ins(), nullptr);
  EXPECT_FALSE(Client::IsInited());
  EXPECT_EQ(Trace(), (Strings{"Destroy Native", "Destroy Event", "Destroy Ads", "Destroy Analytcs", "Destroy Login",
                              "Destroy Notification"}));
}

TEST_F(ClientTest, AContinuationAfterTheHostIsGoneDoesNothing) {
  holdLogin = true;
  auto* client = Client::Create<ProbeHost>();
  bool ran = false;
  client->Init([&] { ran = true; });
  client->Destroy();
  Frames(1);
  Trace().clear();
  // The continuation still exists although its host is gone. Calling it must neither start
  // Notification nor run the callback.
  heldNext();
  EXPECT_TRUE(Trace().empty());
  EXPECT_FALSE(ran);
}

TEST_F(ClientTest, TheHostRunsTimersUntilItIsDestroyed) {
  Client* client = StartClient();
  int runs = 0;
  Timer::NextFrame(client, [&] { ++runs; });
  Frames(2);
  EXPECT_EQ(runs, 1);
  // The next-frame timer has run once by now. This one is tied to the host as well, so destroying
  // the host cancels it and the count stays at 1 through the 60 frames.
  Timer::Schedule(client, 0.5f, [&] { ++runs; });
  client->Destroy();
  Frames(60);
  EXPECT_EQ(runs, 1);
}

TEST_F(ClientTest, AMissingOrUnreadableFileStartsWithTheDefaults) {
  // Written without encryption, so the load fails at decrypting. A host is still made, with
  // version code 0 instead of the fixture's 23.
  WriteRawConfig("this is not DES text!");
  Client* client = Client::Create();
  EXPECT_EQ(client->Config->VersionCode, 0);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "does not decrypt"));
  client->Destroy();
  // The frame completes the destruction, so that the next Create does not meet a host that still
  // answers.
  Frames(1);

  std::filesystem::remove(streaming_.path / "Config.json");
  log_.Clear();
  client = Client::Create();
  EXPECT_EQ(client->Config->Version, "");
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "is missing"));
  client->Destroy();
  Frames(1);

  // This text is encrypted properly and is valid JSON, so it passes the earlier steps and fails
  // just because it is an array and not an object.
  WriteConfig("[1, 2]");
  log_.Clear();
  client = Client::Create();
  EXPECT_FALSE(client->Config->TVMode);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "holds no JSON object"));
}

// The start-up object of the scene "Main": makes and initialises a host.
struct StartUp : engine::Behaviour {
  void Awake() override {
    engine::DontDestroyOnLoad(gameObject());
    Client::Create()->Init(nullptr);
  }
};

struct ConfigWatcher : engine::Behaviour {
  int changes = 0;
  Subscription subscription;
  // The subscription is a member, so it ends with the component; it hangs on the configuration
  // that is current when the component wakes.
  void Awake() override {
    subscription = Client::Ins()->Config->OnChange.Subscribe([this] { ++changes; });
  }
};

TEST_F(ClientTest, RestartGameBuildsANewHostWithAFreshConfigurationAndNoListeners) {
  engine::SceneManager::RegisterScene("Main", [] { engine::GameObject::Create("GameMaster")->AddComponent<StartUp>(); });
  ASSERT_TRUE(engine::SceneManager::LoadScene("Main"));
  Frames(3);  // the native side answers the start-up call, which runs a frame after the drain
  engine::Ref<Client> old(Client::Ins());
  ASSERT_TRUE(old);
  ASSERT_TRUE(Client::IsInited());
  engine::GameObject::Create("Level");  // a root of the loaded scene

  ClientEvent evt;
  const int id = evt.ID();
  int heard = 0;
  struct Ear {
    int* heard;
    void On(ClientEvent&, const EventArgs&) { ++*heard; }
  } ear{&heard};
  evt.Register(&ear, &Ear::On);
  engine::Ref<ConfigWatcher> watcher(engine::GameObject::Create("Watcher")->AddComponent<ConfigWatcher>());
  // One watcher is kept across scene loads and the other is not, so the restart is tried on both
  // kinds of object.
  engine::DontDestroyOnLoad(watcher->gameObject());
  engine::Ref<ConfigWatcher> survivor(engine::GameObject::Create("Survivor")->AddComponent<ConfigWatcher>());

  float faded = 0;
  // Runs for 10 seconds and is therefore still active when the restart comes.
  engine::Tweens::To<float>([&] { return faded; }, [&](float v) { faded = v; }, 1.0f, 10.0f);
  ASSERT_EQ(engine::Tweens::activeCount(), 1);

  WriteConfig(R"({"Version":"9","VersionCode":99})");
  log_.Clear();
  // The tweens are stopped within this call, as the next check runs before a frame does. Replacing
  // the host takes the frames after it, in which the scene "Main" builds the new one through
  // StartUp.
  old->RestartGame();
  EXPECT_EQ(engine::Tweens::activeCount(), 0);
  Frames(3);
  ASSERT_FALSE(old);
  ASSERT_NE(Client::Ins(), nullptr);
  Client* fresh = Client::Ins();
  EXPECT_TRUE(Client::IsInited());
  EXPECT_EQ(fresh->Config->VersionCode, 99) << "the configuration is read again";
  EXPECT_EQ(fresh->Event->EntryCount(), 0u);
  // The channel keeps its id across the restart, but its listener was registered with the old
  // host, so triggering it reaches nobody and heard stays 0.
  EXPECT_EQ(evt.ID(), id);
  evt.Trigger();
  EXPECT_EQ(heard, 0);
  for (const char* name : {"Level", "Watcher", "Survivor", "GameMaster", "Client"})
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Info, name)) << name;
  EXPECT_FALSE(watcher);
  EXPECT_FALSE(survivor);

  // Only the new configuration follows the remote configuration now.
  auto remote = VelPlugin::Data::Json::JObject::Parse(R"({"SupportSNS": true})");
  // Exactly one subscriber is left: the old configuration's subscription went with it, and the new
  // one has made its own.
  EXPECT_EQ(VelPlugin::PellarCenter::PellarCenter::OnConfigInited().Count(), 1u);
  VelPlugin::PellarCenter::PellarCenter::OnConfigInited().Raise(remote);
  EXPECT_TRUE(fresh->Config->SupportSNS);
  // The scene was registered through a static call and its function would otherwise stay known to
  // later tests.
  engine::SceneManager::UnregisterScene("Main");
}

}  // namespace
