/*
 * Tests the WebSocket client against an in-process server on the loopback interface, and the URL
 * parser on its own. A test sets up a WsServer, creates a shared Events recorder, hands its
 * handlers to a socket and calls Open. From then on the handlers write into the recorder from the
 * socket's I/O thread, while the test thread blocks in Wait until the state it expects appears.
 * Server-side waits cover what the client cannot observe, such as a session having ended. The ways
 * a connection can finish arrive through the closed handler as a string, empty for an orderly end
 * and a reason otherwise.
 */
#include "engine/net/websocket.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/loopback_server.hpp"
#include "tests/support/ws_server.hpp"

namespace {

using namespace std::chrono_literals;
using engine::WebSocket;
using testsupport::WsServer;

// What a socket raised on its I/O thread, in order.
struct Events : std::enable_shared_from_this<Events> {
  // Held by Note while it changes the fields below and by Wait while it evaluates its condition.
  std::mutex mutex;
  std::condition_variable changed;
  int opened = 0;
  // Payload and binary flag, in order of arrival.
  std::vector<std::pair<std::string, bool>> messages;
  std::vector<std::string> closed;
  // Overwritten by each Note, so it names the thread of the latest event, not the first.
  std::thread::id thread;

  // The recorder must already be owned by a shared_ptr, or shared_from_this throws; hence the
  // tests create it with make_shared. Each handler keeps its own reference to it.
  engine::WebSocketHandlers Handlers() {
    // Shared with the I/O thread, which may outlive a failed test.
    auto self = shared_from_this();
    return {
        [self] { self->Note([&] { ++self->opened; }); },
        [self](std::string text, bool binary) {
          self->Note([&] { self->messages.emplace_back(std::move(text), binary); });
        },
        [self](std::string error) { self->Note([&] { self->closed.push_back(std::move(error)); }); },
    };
  }
  template <class F>
  void Note(F change) {
    // The change, the thread id and the notification happen under one lock, so a waiter cannot see
    // a new event paired with an old thread id.
    std::lock_guard lock(mutex);
    change();
    thread = std::this_thread::get_id();
    changed.notify_all();
  }
  // Returns false if the condition still does not hold after five seconds, so a missing event
  // fails the test instead of hanging it. The condition runs with the mutex held: it can read the
  // fields directly, but must not call Note or Wait, which would lock the mutex again.
  template <class P>
  bool Wait(P condition) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, 5s, condition);
  }
  bool WaitClosed() {
    return Wait([&] { return !closed.empty(); });
  }
};

// Polls the count until it falls to the given one or below, giving up after five seconds. Callers
// pass a count taken before they created a socket, so threads already running then do not matter.
bool WaitForThreads(int count) {
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (WebSocket::RunningCount() > count) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

TEST(WebSocketUrl, ParsesWsUrlsAndRefusesTheRest) {
  struct Case {
    const char* url;
    std::optional<engine::WsUrl> want;
  };
  // Accepted URLs show the normalising rules: the scheme matches in any case, a missing port
  // becomes 80, and port 80 is left out of the host header even when written. Port "0009" becomes
  // "9", a query without a path gets a leading slash, and IPv6 brackets are dropped from the host
  // but kept in the header.
  const Case cases[] = {
      {"ws://127.0.0.1:8080/rpc?x=1", engine::WsUrl{"127.0.0.1", "8080", "/rpc?x=1", "127.0.0.1:8080"}},
      {"WS://Example.test", engine::WsUrl{"Example.test", "80", "/", "Example.test"}},
      {"ws://host:80/", engine::WsUrl{"host", "80", "/", "host"}},
      {"ws://host?q", engine::WsUrl{"host", "80", "/?q", "host"}},
      {"ws://[::1]:9000/a", engine::WsUrl{"::1", "9000", "/a", "[::1]:9000"}},
      {"ws://h:0009", engine::WsUrl{"h", "9", "/", "h:9"}},
      {"", std::nullopt},
      {"ws//x", std::nullopt},
      {"wss://host/", std::nullopt},
      {"http://host/", std::nullopt},
      {"ws://", std::nullopt},
      {"ws:///path", std::nullopt},
      {"ws://host:", std::nullopt},
      {"ws://host:0", std::nullopt},
      {"ws://host:65536", std::nullopt},
      {"ws://host:12a", std::nullopt},
      {"ws://user@host", std::nullopt},
      {"ws://ho st", std::nullopt},
      {"ws://host/a#frag", std::nullopt},
      {"ws://[::1", std::nullopt},
      {"ws://[zz]", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const auto got = engine::ParseWsUrl(c.url);
    // Stops before a one-sided result could be dereferenced below; after it, both are set or both
    // are empty.
    ASSERT_EQ(got.has_value(), c.want.has_value());
    if (!got) continue;
    EXPECT_EQ(got->host, c.want->host);
    EXPECT_EQ(got->port, c.want->port);
    EXPECT_EQ(got->target, c.want->target);
    EXPECT_EQ(got->hostHeader, c.want->hostHeader);
  }
}

TEST(WebSocket, ExchangesTextAndBinaryMessagesOnItsOwnThreadAndClosesCleanly) {
  const int baseline = WebSocket::RunningCount();
  WsServer server;
  server.OnMessage([](WsServer& s, int session, const std::string& text, bool) { s.Send(session, "echo:" + text); });
  // The explicit length is needed because the data begins with a zero byte, where a plain literal
  // would end and give an empty string.
  server.OnOpen([](WsServer& s, int session) { s.Send(session, std::string("\x00\x01", 2), true); });
  ASSERT_TRUE(server.Start());

  auto events = std::make_shared<Events>();
  {
    WebSocket socket(server.Url("/path?q=1"), events->Handlers());
    EXPECT_FALSE(socket.IsOpen());
    socket.Open();
    ASSERT_TRUE(events->Wait([&] { return events->opened == 1; }));
    EXPECT_NE(events->thread, std::this_thread::get_id());
    EXPECT_TRUE(socket.IsOpen());
    for (int i = 0; i < 3; ++i) socket.Send("m" + std::to_string(i));
    // One binary greeting from the server's open handler plus three echoes makes four.
    ASSERT_TRUE(events->Wait([&] { return events->messages.size() == 4; }));
    EXPECT_EQ(events->messages[0], std::make_pair(std::string("\x00\x01", 2), true));
    EXPECT_EQ(events->messages[1], std::make_pair(std::string("echo:m0"), false));
    EXPECT_EQ(events->messages[3], std::make_pair(std::string("echo:m2"), false));
    // Messages queued just before Close still go out ahead of the closing handshake.
    socket.Send("last");
    socket.Close();
    // Checked before waiting for the closed event: the socket stops counting as open as soon as
    // Close returns.
    EXPECT_FALSE(socket.IsOpen());
    ASSERT_TRUE(events->WaitClosed());
  }
  ASSERT_TRUE(server.WaitEnded(1));
  EXPECT_EQ(server.Texts(1), (std::vector<std::string>{"m0", "m1", "m2", "last"}));
  EXPECT_EQ(events->closed, std::vector<std::string>{""});
  EXPECT_TRUE(WaitForThreads(baseline));
}

TEST(WebSocket, ReportsHowTheConnectionEnded) {
  struct Case {
    const char* what;
    std::function<void(WsServer&, int)> serverAction;
    std::string wantPrefix;
  };
  const Case cases[] = {
      {"normal close", [](WsServer& s, int id) { s.Close(id, 1000); }, ""},
      {"going away", [](WsServer& s, int id) { s.Close(id, 1001); }, ""},
      {"other code", [](WsServer& s, int id) { s.Close(id, 4000); }, "closed by the peer with code 4000"},
      {"dropped", [](WsServer& s, int id) { s.Drop(id); }, "connection lost: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WsServer server;
    ASSERT_TRUE(server.Start());
    auto events = std::make_shared<Events>();
    WebSocket socket(server.Url(), events->Handlers());
    socket.Open();
    ASSERT_TRUE(events->Wait([&] { return events->opened == 1; }));
    // The client's open event says nothing of the server's side, so wait for session 1 there
    // before acting on it.
    ASSERT_TRUE(server.WaitOpened(1));
    c.serverAction(server, 1);
    ASSERT_TRUE(events->WaitClosed());
    EXPECT_FALSE(socket.IsOpen());
    ASSERT_EQ(events->closed.size(), 1u);
    // An empty prefix would match any text, so an orderly end is compared exactly; rfind at
    // position 0 tests only the start of the string.
    if (c.wantPrefix.empty()) EXPECT_EQ(events->closed[0], "");
    else EXPECT_EQ(events->closed[0].rfind(c.wantPrefix, 0), 0u) << events->closed[0];
  }
}

TEST(WebSocket, FailsToConnectWithAReason) {
  struct Case {
    std::string url;
    std::string wantPrefix;
  };
  const int freePort = testsupport::UnusedLoopbackPort();
  // Zero means no unused port was found.
  ASSERT_NE(freePort, 0);
  const Case cases[] = {
      {"ws://127.0.0.1:" + std::to_string(freePort) + "/", "cannot connect: "},
      {"wss://127.0.0.1/", "bad URL: wss://127.0.0.1/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    auto events = std::make_shared<Events>();
    WebSocket socket(c.url, events->Handlers());
    socket.Open();
    ASSERT_TRUE(events->WaitClosed());
    EXPECT_EQ(events->opened, 0);
    EXPECT_EQ(events->closed[0].rfind(c.wantPrefix, 0), 0u) << events->closed[0];
  }
}

TEST(WebSocket, GivesUpOnAPeerThatNeverCompletesTheHandshake) {
  WsServer server;
  server.SetHandshake(false);
  ASSERT_TRUE(server.Start());
  auto events = std::make_shared<Events>();
  engine::WebSocketOptions options;
  // Far shorter than the five seconds of Wait, so the socket's own timeout comes first.
  options.handshakeTimeout = 200ms;
  WebSocket socket(server.Url(), events->Handlers(), options);
  socket.Open();
  // Shows that the TCP connection was made, so the failure below belongs to the handshake and not
  // to connecting.
  ASSERT_TRUE(server.WaitAccepted(1));
  ASSERT_TRUE(events->WaitClosed());
  EXPECT_EQ(events->opened, 0);
  EXPECT_EQ(events->closed, std::vector<std::string>{"the opening handshake timed out"});
}

TEST(WebSocket, EndsTheConnectionOnAMessageOverTheLimit) {
  WsServer server;
  server.OnOpen([](WsServer& s, int id) {
    s.Send(id, std::string(1024, 'a'));
    s.Send(id, std::string(1025, 'b'));
  });
  ASSERT_TRUE(server.Start());
  auto events = std::make_shared<Events>();
  engine::WebSocketOptions options;
  // The limit is inclusive: the server's 1024-byte message is delivered, and the 1025-byte one
  // ends the connection.
  options.maxMessageBytes = 1024;
  WebSocket socket(server.Url(), events->Handlers(), options);
  socket.Open();
  ASSERT_TRUE(events->WaitClosed());
  ASSERT_EQ(events->messages.size(), 1u);
  EXPECT_EQ(events->messages[0].first.size(), 1024u);
  EXPECT_EQ(events->closed, std::vector<std::string>{"message larger than 1024 bytes"});
  EXPECT_TRUE(server.WaitEnded(1));
}

TEST(WebSocket, CloseWhileConnectingOrFromAnotherThreadEndsOnce) {
  WsServer hanging;
  hanging.SetHandshake(false);
  ASSERT_TRUE(hanging.Start());
  auto events = std::make_shared<Events>();
  WebSocket socket(hanging.Url(), events->Handlers());
  socket.Open();
  ASSERT_TRUE(hanging.WaitAccepted(1));
  // Joined at once, so the second Close runs strictly after the first; together they must yield a
  // single closed event.
  std::thread([&] { socket.Close(); }).join();
  socket.Close();
  ASSERT_TRUE(events->WaitClosed());
  EXPECT_EQ(events->opened, 0);
  EXPECT_EQ(events->closed, std::vector<std::string>{""});
  socket.Send("ignored");
}

TEST(WebSocket, DestroyingAnOpenSocketClosesIt) {
  const int baseline = WebSocket::RunningCount();
  WsServer server;
  ASSERT_TRUE(server.Start());
  auto events = std::make_shared<Events>();
  {
    WebSocket socket(server.Url(), events->Handlers());
    socket.Open();
    // Without this wait the scope could end while the socket was still connecting, which is a
    // different case.
    ASSERT_TRUE(events->Wait([&] { return events->opened == 1; }));
  }
  ASSERT_TRUE(server.WaitEnded(1));
  // The recorder outlives the socket, so the event can still be collected after the destructor has
  // returned.
  ASSERT_TRUE(events->WaitClosed());
  EXPECT_EQ(events->closed, std::vector<std::string>{""});
  EXPECT_TRUE(WaitForThreads(baseline));
}

}  // namespace
