/*
 * Checks the battle's event channels: their ids, and how register, trigger and remove behave with
 * and without a client host. Listeners here only record what reaches them or throw, so each
 * trigger can be judged by what was recorded. The channels are static and shared, so the host test
 * removes its listeners again before its engine goes.
 */
#include <gtest/gtest.h>

#include <any>
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/host/client.hpp"
#include "engine/assets/paths.hpp"
#include "engine/core/engine.hpp"
#include "engine/platform/desktop_native_side.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "game/battle/event_manager.hpp"
#include "tests/support/temp_folder.hpp"

using Game::EventManager;
using GameClient::ClientEvent;
using GameClient::EventArgs;

namespace {

struct HpListener : engine::Behaviour {
  void OnHp(ClientEvent& sender, const EventArgs& args) {
    senders.push_back(sender.ID());
    // any_cast wants the exact type: an argument held as a double or an int would throw here, so
    // triggers of this channel are written with float literals.
    ratios.push_back(std::any_cast<float>(args.at(0)));
    changes.push_back(std::any_cast<float>(args.at(1)));
  }
  void Boom(ClientEvent&, const EventArgs&) { throw std::runtime_error("listener failed"); }
  std::vector<int> senders;
  std::vector<float> ratios;
  std::vector<float> changes;
};

// Global because OnCoin is a free function with no object to keep a count in.
int coinCalls = 0;
void OnCoin(ClientEvent&, const EventArgs& args) {
  EXPECT_TRUE(args.empty());
  ++coinCalls;
}

}  // namespace

TEST(EventManager, TenChannelsWithConsecutiveIdsInTheirOrder) {
  const std::array<const ClientEvent*, 10> channels{
      &EventManager::playScoreChanged, &EventManager::EnemyDestroyed,     &EventManager::PlayerHpChanged,
      &EventManager::CoinChanged,      &EventManager::RubyChanged,        &EventManager::TaskComplete,
      &EventManager::StrengthChanged,  &EventManager::PlayerShellEnabled, &EventManager::MagazineItemChange,
      &EventManager::DriverChange};
  // Only the distance from the first id is compared, so the ids may start anywhere; the array's
  // order is the one expected.
  for (std::size_t i = 1; i < channels.size(); ++i)
    EXPECT_EQ(channels[i]->ID(), channels[0]->ID() + static_cast<int>(i));
}

TEST(EventManager, ListenersRunThroughTheLiveHostOnly) {
  // The client keeps the device id in the preferences of a data folder of the test's own.
  testsupport::TempFolder data("skyraid-events");
  engine::Paths::SetPersistentDataDir(data.path);
  engine::PlayerPrefs::SetDefaultFolder(data.path);
  GameClient::NativeModule::ResetForTests();
  // Locals die in reverse order: log, engine, this guard, then the data folder. The preferences
  // are thus closed after the engine has gone and before their folder object is destroyed.
  struct Restore {
    ~Restore() {
      GameClient::NativeModule::ResetForTests();
      engine::PlayerPrefs::CloseDefault();
      engine::Paths::SetPersistentDataDir({});
    }
  } restore;  // after the engine is gone
  engine::Engine engine;
  engine::RecordingLogSink log;
  auto* listener = engine::GameObject::Create("Hud")->AddComponent<HpListener>();

  // No host: registering and triggering do nothing.
  EventManager::PlayerHpChanged.Register(listener, &HpListener::OnHp);
  EventManager::PlayerHpChanged.Trigger(0.5f, -10.0f);
  EXPECT_TRUE(listener->ratios.empty());

  GameClient::Client::Create()->Init(nullptr);
  // Init does not finish at once; three frames are allowed for it, and the assertion after the
  // loop stops the test if they were not enough.
  for (int i = 0; i < 3; ++i) {
    // The start-up waits for the desktop native side's answer, posted from its own thread.
    if (auto* desktop = dynamic_cast<engine::DesktopNativeSide*>(&GameClient::NativeModule::Bridge().Side()))
      desktop->WaitIdle();
    engine.Frame();
  }
  ASSERT_TRUE(GameClient::Client::IsInited());
  // Registered afresh, since the attempt without a host left nothing behind; the lists below hold
  // exactly one entry.
  EventManager::PlayerHpChanged.Register(listener, &HpListener::OnHp);
  EventManager::PlayerHpChanged.Trigger(1.0f, 25.0f);  // a heal at full health passes the request
  EXPECT_EQ(listener->senders, (std::vector<int>{EventManager::PlayerHpChanged.ID()}));
  EXPECT_EQ(listener->ratios, (std::vector<float>{1.0f}));
  EXPECT_EQ(listener->changes, (std::vector<float>{25.0f}));

  // A raising listener ends that trigger; the later one does not run and the caller goes on.
  EventManager::CoinChanged.Register(listener, &HpListener::Boom);
  // Registered after Boom, so it comes later in the same trigger and the exception keeps it from
  // running.
  EventManager::CoinChanged.Register(&OnCoin);
  EventManager::CoinChanged.Trigger();
  EXPECT_EQ(coinCalls, 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Exception, "listener failed"));
  // With the throwing listener gone, the same trigger reaches OnCoin, which shows that its
  // registration outlived the failure.
  EventManager::CoinChanged.Remove(listener, &HpListener::Boom);
  EventManager::CoinChanged.Trigger();
  EXPECT_EQ(coinCalls, 1);
  EventManager::CoinChanged.Remove(&OnCoin);
  EventManager::PlayerHpChanged.Remove(listener, &HpListener::OnHp);
  EventManager::PlayerHpChanged.Trigger(0.0f, -1.0f);
  // Still the one entry from the heal: the trigger after the removal added nothing.
  EXPECT_EQ(listener->ratios.size(), 1u);
}
