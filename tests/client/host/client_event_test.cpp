/*
 * Checks the event channels: a ClientEvent carries just its id to the tests, while the
 * registrations live in the Event module of the current host and go with it. Trigger packs its
 * values into one argument array and calls a snapshot of the listeners in registration order, so
 * listeners may register, remove or trigger again while it runs. The fixture therefore starts a
 * host before each test. Listener objects write to a shared Calls record, which the tests compare
 * with the expected order.
 */
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/host/client.hpp"
#include "client/host/client_event.hpp"
#include "tests/client/host/host_test_support.hpp"

namespace {

using GameClient::Client;
using GameClient::ClientEvent;
using GameClient::EventArgs;

// Records who was called, with which channel and argument array.
struct Calls {
  std::vector<std::string> names;
  // Addresses kept for comparing identity: two equal entries mean that both listeners were handed
  // the same array. They are not read through after the trigger.
  std::vector<const EventArgs*> args;
  std::vector<int> channels;
};

// Records the call first, then runs the optional action, then raises if asked to. A listener that
// fails or changes the registrations is thus still in the record.
struct Listener {
  Listener(Calls& calls, std::string name) : calls(calls), name(std::move(name)) {}
  void On(ClientEvent& sender, const EventArgs& args) {
    calls.names.push_back(name);
    calls.args.push_back(&args);
    calls.channels.push_back(sender.ID());
    if (action) action(sender);
    if (raises) throw std::runtime_error(name + " failed");
  }
  void Other(ClientEvent&, const EventArgs&) { calls.names.push_back(name + ".Other"); }

  // Held by reference, so several listeners write into one record and their relative order can be
  // checked.
  Calls& calls;
  std::string name;
  bool raises = false;
  std::function<void(ClientEvent&)> action;
};

class ClientEventTest : public hosttest::HostTest {
 protected:
  // Registrations need a live host. No frame is run here, so the channels already work before the
  // start-up chain has finished.
  void SetUp() override { StartClient(); }
  Calls calls_;
};

TEST_F(ClientEventTest, ChannelsTakeConsecutiveIdsFromTheCounter) {
  // The counter is shared by all channels of the process and other tests advance it, so ids are
  // checked relative to this value: with a counter of 5, the ten channels get 6 to 15.
  const int before = ClientEvent::EvtID();
  std::vector<std::unique_ptr<ClientEvent>> channels;
  for (int i = 0; i < 10; ++i) channels.push_back(std::make_unique<ClientEvent>());
  for (int i = 0; i < 10; ++i) EXPECT_EQ(channels[i]->ID(), before + 1 + i);
  EXPECT_EQ(ClientEvent::EvtID(), before + 10);
  // Destroying the ten channels does not turn the counter back; the next one gets before + 11.
  channels.clear();
  EXPECT_EQ(ClientEvent().ID(), before + 11) << "ids are never reused";
}

TEST_F(ClientEventTest, ListenersRunInRegistrationOrderWithTheSameArguments) {
  ClientEvent evt;
  evt.Trigger(1);  // never had a listener: nothing happens
  Listener a(calls_, "A"), b(calls_, "B");
  evt.Register(&a, &Listener::On);
  evt.Register(&b, &Listener::On);
  evt.Trigger(7, "text");
  // ASSERT stops the test here if a call is missing, since the next line indexes the argument
  // record.
  ASSERT_EQ(calls_.names, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(calls_.args[0], calls_.args[1]);
  EXPECT_EQ(calls_.channels, (std::vector<int>{evt.ID(), evt.ID()}));

  // Arguments arrive as given; texts as std::string.
  EventArgs seen;
  // Copies the array, because the values are inspected after the trigger has returned.
  struct Keep {
    EventArgs* out;
    void On(ClientEvent&, const EventArgs& args) { *out = args; }
  } keep{&seen};
  evt.Register(&keep, &Keep::On);
  evt.Trigger(7, "text");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(std::any_cast<int>(seen[0]), 7);
  EXPECT_EQ(std::any_cast<std::string>(seen[1]), "text");
  // A trigger without values hands over an empty array, not the values of the previous trigger.
  evt.Trigger();
  EXPECT_TRUE(seen.empty());
}

TEST_F(ClientEventTest, RemoveTakesTheLatestRegistrationOfTheSameOwnerAndMethod) {
  ClientEvent evt;
  Listener a(calls_, "A"), b(calls_, "B"), a2(calls_, "A2");
  evt.Register(&a, &Listener::On);
  evt.Register(&b, &Listener::On);
  evt.Register(&a, &Listener::On);
  evt.Trigger();
  EXPECT_EQ(calls_.names, (std::vector<std::string>{"A", "B", "A"}));

  // Neither another owner's method nor another method of the owner is the same listener.
  evt.Remove(&a2, &Listener::On);
  // A listener is identified by owner and method together: a2 shares the method and this line
  // shares the owner, and neither removes anything.
  evt.Remove(&a, &Listener::Other);
  calls_.names.clear();
  evt.Trigger();
  EXPECT_EQ(calls_.names, (std::vector<std::string>{"A", "B", "A"}));

  // One call takes one registration. From A, B, A the last A goes; taking the first would leave B,
  // A.
  evt.Remove(&a, &Listener::On);
  calls_.names.clear();
  evt.Trigger();
  EXPECT_EQ(calls_.names, (std::vector<std::string>{"A", "B"})) << "the later registration goes";
}

TEST_F(ClientEventTest, PlainFunctionsAreListenersToo) {
  static int count = 0;
  count = 0;
  // The plus sign turns the lambda into a function pointer, so Register and Remove are given the
  // same value to match on. The lambda can capture nothing, which is why the counter is static and
  // reset by hand.
  auto handler = +[](ClientEvent&, const EventArgs&) { ++count; };
  ClientEvent evt;
  evt.Register(handler);
  evt.Register(handler);
  evt.Trigger();
  evt.Remove(handler);
  evt.Trigger();
  // Two registrations give two calls; after one removal the second trigger adds one more, 3 in
  // all.
  EXPECT_EQ(count, 3);
}

TEST_F(ClientEventTest, ARaisingListenerStopsTheRestOfThatTriggerAndIsLogged) {
  ClientEvent evt;
  Listener a(calls_, "A"), b(calls_, "B"), c(calls_, "C");
  b.raises = true;
  evt.Register(&a, &Listener::On);
  evt.Register(&b, &Listener::On);
  evt.Register(&c, &Listener::On);
  // The exception ends this trigger, so C is not reached, but it does not get out to the caller;
  // its text shows up in the log instead.
  EXPECT_NO_THROW(evt.Trigger());
  EXPECT_EQ(calls_.names, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(log_.Messages(engine::LogLevel::Exception), (std::vector<std::string>{"B failed"}));

  calls_.names.clear();
  evt.Trigger();
  EXPECT_EQ(calls_.names, (std::vector<std::string>{"A", "B"})) << "registrations stay";
  b.raises = false;
  calls_.names.clear();
  evt.Trigger();
  EXPECT_EQ(calls_.names, (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(ClientEventTest, ATriggerCallsExactlyTheListenersOfItsSnapshot) {
  ClientEvent evt;
  Listener a(calls_, "A"), b(calls_, "B"), late(calls_, "Late");
  // A removes itself and B, and registers Late: this trigger still calls A and B, not Late.
  a.action = [&](ClientEvent& sender) {
    sender.Remove(&a, &Listener::On);
    sender.Remove(&b, &Listener::On);
    sender.Register(&late, &Listener::On);
  };
  evt.Register(&a, &Listener::On);
  evt.Register(&b, &Listener::On);
  // Removal and registration act on the stored list at once, while this trigger goes on with the
  // list it started from. The second trigger then finds just Late.
  evt.Trigger();
  EXPECT_EQ(calls_.names, (std::vector<std::string>{"A", "B"}));
  calls_.names.clear();
  evt.Trigger();
  EXPECT_EQ(calls_.names, (std::vector<std::string>{"Late"}));
}

TEST_F(ClientEventTest, NestedTriggersRunToTheirEndBeforeTheOuterGoesOn) {
  ClientEvent outer, inner;
  Listener a(calls_, "A"), b(calls_, "B"), i(calls_, "I");
  int depth = 0;
  a.action = [&](ClientEvent&) {
    inner.Trigger();
    if (depth++ == 0) outer.Trigger();  // the same channel once more
  };
  outer.Register(&a, &Listener::On);
  outer.Register(&b, &Listener::On);
  inner.Register(&i, &Listener::On);
  outer.Trigger();
  EXPECT_EQ(calls_.names, (std::vector<std::string>{"A", "I", "A", "I", "B", "B"}));
}

TEST_F(ClientEventTest, ANestedTriggerWithValuesLeavesTheOuterArgumentsAsTheyWere) {
  ClientEvent outer, inner;
  std::vector<std::string> seen;
  struct Reader {
    std::vector<std::string>* seen;
    std::string name;
    std::function<void()> then;
    void On(ClientEvent&, const EventArgs& args) {
      std::string line = name;
      for (const std::any& a : args)
        line += " " + (a.type() == typeid(int) ? std::to_string(std::any_cast<int>(a)) : std::any_cast<std::string>(a));
      seen->push_back(line);
      if (then) then();
    }
  };
  // The first reader triggers the inner channel with three values while the outer array of two is
  // still in use; the second reader shows whether that array was disturbed.
  Reader first{&seen, "first", [&] { inner.Trigger(9, "inner", 10); }}, second{&seen, "second", {}},
      nested{&seen, "nested", {}};
  outer.Register(&first, &Reader::On);
  outer.Register(&second, &Reader::On);
  inner.Register(&nested, &Reader::On);
  // Two rounds with different numbers, so values left over from round 0 would show in the lines of
  // round 1.
  for (int round = 0; round < 2; ++round) outer.Trigger(round, "outer");
  EXPECT_EQ(seen, (std::vector<std::string>{"first 0 outer", "nested 9 inner 10", "second 0 outer", "first 1 outer",
                                            "nested 9 inner 10", "second 1 outer"}));
}

TEST_F(ClientEventTest, RemoveAllClearsOneChannelOrAll) {
  ClientEvent one, two;
  Listener a(calls_, "A"), b(calls_, "B");
  one.Register(&a, &Listener::On);
  two.Register(&b, &Listener::On);
  one.RemoveAll();
  one.Trigger();
  two.Trigger();
  EXPECT_EQ(calls_.names, (std::vector<std::string>{"B"}));
  one.Register(&a, &Listener::On);  // a channel cleared takes registrations again
  // Called on the module, RemoveAll empties every channel; called on a channel, as above, it
  // leaves the others alone.
  Client::Ins()->Event->RemoveAll();
  one.Trigger();
  two.Trigger();
  EXPECT_EQ(calls_.names, (std::vector<std::string>{"B"}));
  EXPECT_EQ(Client::Ins()->Event->EntryCount(), 0u);
}

struct Watcher : engine::Behaviour {
  int calls = 0;
  void On(ClientEvent&, const EventArgs&) { ++calls; }
};

TEST_F(ClientEventTest, AListenerWhoseObjectWasDestroyedIsNeverCalled) {
  ClientEvent evt;
  engine::GameObject* object = engine::GameObject::Create("Watcher");
  Watcher* watcher = object->AddComponent<Watcher>();
  evt.Register(watcher, &Watcher::On);
  evt.Trigger();
  EXPECT_EQ(watcher->calls, 1);
  // The object goes at the end of the frame, hence the frame before the next trigger. The watcher
  // pointer must not be used after it.
  engine::Destroy(object);
  Frames(1);
  evt.Trigger();  // would reach freed memory; the sanitizers tell
  // The dead listener is also dropped from the list, not merely skipped.
  EXPECT_EQ(Client::Ins()->Event->ListenerCount(evt), 0u);
}

TEST_F(ClientEventTest, WithoutALiveHostEveryOperationIsANoOp) {
  ClientEvent evt;
  Listener a(calls_, "A");
  // This registration belongs to the first host and disappears with it.
  evt.Register(&a, &Listener::On);
  Client::Ins()->Destroy();
  Frames(1);
  ASSERT_EQ(Client::Ins(), nullptr);
  evt.Register(&a, &Listener::On);
  evt.Trigger();
  evt.Remove(&a, &Listener::On);
  evt.RemoveAll();
  EXPECT_TRUE(calls_.names.empty());

  // A registration made without a host is lost: the next host does not know it.
  StartClient();
  // The channel object and its id have outlived the first host, but the new host starts with an
  // empty table, so nothing is called.
  evt.Trigger();
  EXPECT_TRUE(calls_.names.empty());
}

}  // namespace
