// The client against an independent peer: tools/ws_peer/peer.js, run by node with the `ws`
// module and node's own AES.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/rpc/ws_client.hpp"
#include "framework/security/aes_util.hpp"
#include "tests/client/rpc/ws_test_support.hpp"

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace {

using namespace rpctest;
using VelPlugin::Data::Json::JObject;
using json = nlohmann::json;

// The peer as a child process: its output lines are collected by a reader thread; closing its
// input ends it.
class NodePeer {
 public:
  // Starts node with the two pipes as its standard input and output. If a step fails, the object
  // stays usable but empty: the port then reads as 0, and the destructor has no child to wait for.
  explicit NodePeer(const std::vector<std::string>& args) {
    int in[2], out[2];
    // Close-on-exec keeps the original pipe ends out of the child, while the duplicates made on 0
    // and 1 below stay open. If the child inherited the write end of its own input, it would never
    // see that input end.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::vector<std::string> argv = {"node", SKYRAID_SOURCE_DIR "/tools/ws_peer/peer.js"};
    argv.insert(argv.end(), args.begin(), args.end());
    // These pointers refer to the strings in argv, so they are collected only once that vector has
    // stopped growing.
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    std::vector<std::string> env = {"NODE_PATH=/usr/share/nodejs"};
    // The inherited environment is passed on without its own NODE_PATH, so the value set above is
    // the only one.
    for (char** e = environ; *e; ++e)
      if (std::string_view(*e).rfind("NODE_PATH=", 0) != 0) env.emplace_back(*e);
    std::vector<char*> cenv;
    for (auto& e : env) cenv.push_back(e.data());
    cenv.push_back(nullptr);
    // The result is an error number, with 0 for success; it is not reported as -1.
    const int spawned = posix_spawnp(&pid_, "node", &actions, nullptr, cargv.data(), cenv.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    // The child's ends were just closed on this side. As long as this process held the output's
    // write end, the reader would never see the end of the stream.
    input_ = in[1];
    if (spawned != 0) {
      pid_ = 0;
      ::close(out[0]);
      return;
    }
    // The reader thread takes over this descriptor and closes it when the stream ends.
    reader_ = std::thread([this, fd = out[0]] { ReadLines(fd); });
  }

  // The order matters: closing the input asks the peer to exit, its exit ends the output stream,
  // and only then can the reader thread be joined. A peer that does not go within five seconds is
  // killed, so a test cannot hang here.
  ~NodePeer() {
    if (input_ >= 0) ::close(input_);  // the peer exits when its input ends
    if (pid_ > 0) {
      int status = 0;
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      // With WNOHANG the call returns 0 as long as the child is still running.
      while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
          ::kill(pid_, SIGKILL);
          ::waitpid(pid_, &status, 0);
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    }
    if (reader_.joinable()) reader_.join();
  }

  // The port the peer printed, or 0.
  int WaitPort() {
    const std::string line = WaitLine("PORT ");
    return line.empty() ? 0 : std::stoi(line.substr(5));
  }
  // The `index`-th line (counted from 0) that starts with `prefix`; empty after five seconds.
  std::string WaitLine(const std::string& prefix, std::size_t index = 0) {
    std::unique_lock lock(mutex_);
    std::string found;
    // The counter restarts at each wake-up because the whole list is searched again. It rises only
    // on a matching line: for index 1 the first match compares 0 with 1 and fails, the second
    // compares 1 with 1 and is taken.
    changed_.wait_for(lock, std::chrono::seconds(5), [&] {
      std::size_t seen = 0;
      for (const auto& line : lines_)
        if (line.rfind(prefix, 0) == 0 && seen++ == index) {
          found = line;
          return true;
        }
      // Once the output has ended no further line can come, so the wait stops early with an empty
      // result.
      return closed_;
    });
    return found;
  }
  // Whether that line has come, without waiting.
  bool HasLine(const std::string& prefix, std::size_t index = 0) {
    std::lock_guard lock(mutex_);
    std::size_t seen = 0;
    for (const auto& line : lines_)
      if (line.rfind(prefix, 0) == 0 && seen++ == index) return true;
    return false;
  }
  void Command(const std::string& line) {
    const std::string text = line + "\n";
    if (input_ >= 0) (void)!::write(input_, text.data(), text.size());
  }

 private:
  // Runs on the reader thread. A read may end in the middle of a line, so the rest stays in
  // pending until its newline arrives: "REC" followed by "V x" and a newline gives one line. An
  // unfinished last line is not passed on.
  void ReadLines(int fd) {
    std::string pending;
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n <= 0) break;
      pending.append(buffer, static_cast<std::size_t>(n));
      std::size_t newline;
      while ((newline = pending.find('\n')) != std::string::npos) {
        std::lock_guard lock(mutex_);
        lines_.push_back(pending.substr(0, newline));
        pending.erase(0, newline + 1);
        changed_.notify_all();
      }
    }
    ::close(fd);
    // The flag is set under the lock and followed by a notification, so a waiter either sees it or
    // is woken by it.
    std::lock_guard lock(mutex_);
    closed_ = true;
    changed_.notify_all();
  }

  pid_t pid_ = 0;
  int input_ = -1;
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable changed_;
  // Written by the reader thread and read by the test, so it is touched only under the mutex, as
  // is the flag below.
  std::vector<std::string> lines_;
  bool closed_ = false;
};

using WsClientPeerTest = WsTest;

// Runs one conversation three times, without encryption and with a 16-byte and a 32-byte key. The
// peer does its own encryption and prints what it received, so a mistake made alike in both
// directions of the client would still show.
TEST_F(WsClientPeerTest, ExchangesFramesWithAnIndependentPeerPlainAndEncrypted) {
  struct Case {
    const char* what;
    std::string key;
    std::string iv;
  };
  const Case cases[] = {
      {"plain", "", ""},
      {"AES-128", "0123456789abcdef", "fedcba9876543210"},
      {"AES-256", "0123456789abcdef0123456789ABCDEF", "iv-of-16-bytes.."},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<std::string> args = {"--answer", "--on-open",
                                     R"({"T":"Push","ID":1,"A":"Feed.Hello","P":{"text":"你好, peer"}})", "--on-open",
                                     R"({"T":"Req","ID":2,"A":"Calc.Twice","P":{"n":21}})"};
    if (!k.key.empty()) args.insert(args.end(), {"--key", k.key, "--iv", k.iv});
    NodePeer peer(args);
    const int port = peer.WaitPort();
    ASSERT_NE(port, 0) << "node and its ws module (packages nodejs, node-ws) are needed";

    WsClient* c = MakeClient("ws://127.0.0.1:" + std::to_string(port) + "/");
    // Key and handlers are set before connecting, because the peer sends its push and its request
    // as soon as the connection opens.
    c->EncryptKey = k.key;
    c->EncryptIV = k.iv;
    std::string hello;
    c->Router.Register("Feed.Hello", [&](const RPCReqPtr& req) { hello = req->Param->Get("text")->AsString(); });
    c->Router.Register("Calc.Twice", [](const RPCReqPtr& req) {
      req->RetSuccess(VelPlugin::Data::Json::JToken::Create(req->Param->Get("n")->AsInt() * 2));
    });
    Answers& a = NewAnswers();
    c->Connect();
    // The peer's push and request on opening, handled and answered.
    ASSERT_TRUE(FramesUntil([&] { return peer.HasLine("RECV "); }));
    EXPECT_EQ(hello, "你好, peer");
    c->Req("Echo.Me", JObject::Parse(R"({"s":"数据 ü","n":[1,2]})"), a.Callback());
    ASSERT_TRUE(FramesUntil([&] { return !a.got.empty(); }));
    ASSERT_TRUE(a.got[0].Success());
    // Both sides are parsed first, so the order of the keys and the spacing do not matter.
    EXPECT_EQ(json::parse(a.got[0].Ret->ToString()), json::parse(R"({"A":"Echo.Me","P":{"s":"数据 ü","n":[1,2]}})"));
    // Switched on only now, so that the ping becomes the third frame the peer receives and the
    // indices below hold.
    c->AutoPing = true;
    Step(1);                            // a ping leaves
    ASSERT_TRUE(Drain(c, 1, 1.0 / 4));  // and its pong is handled a quarter of a second later
    // A quarter of a second passes between ping and pong, which makes 250 milliseconds.
    EXPECT_EQ(c->Ping(), 250);

    // What the peer decrypted on its own: the client's answer, its request and its ping.
    const auto received = [&](std::size_t i) { return json::parse(peer.WaitLine("RECV ", i).substr(5)); };
    // The request carried 21 and the handler doubles it, so the answer holds 42 under the peer's
    // ID 2.
    EXPECT_EQ(received(0), json::parse(R"({"T":"Resp","ID":2,"P":42})"));
    EXPECT_EQ(received(1), json::parse(R"({"T":"Req","ID":1,"A":"Echo.Me","P":{"s":"数据 ü","n":[1,2]}})"));
    EXPECT_EQ(received(2)["T"], "Ping");
    // The RAW line shows the frame as it came over the wire, before the peer decrypted it. The
    // prefix including its blank is four characters long.
    const std::string raw = peer.WaitLine("RAW ", 0).substr(4);
    if (k.key.empty()) {
      EXPECT_EQ(raw, R"({"T":"Resp","ID":2,"P":42})");
    } else {
      EXPECT_NE(raw.front(), '{');
      EXPECT_EQ(VelPlugin::Security::AESUtil::Decrypt(raw, k.key, k.iv), R"({"T":"Resp","ID":2,"P":42})");
    }

    // A frame the peer sends later, encrypted by node.
    peer.Command(R"(SEND {"T":"Kill","R":"bye"})");
    std::optional<std::string> reason;
    auto killed = c->OnServerKill.Subscribe([&](const std::optional<std::string>& r) { reason = r; });
    ASSERT_TRUE(FramesUntil([&] { return reason.has_value(); }));
    EXPECT_EQ(reason, "bye");
    // After the kill frame the connection is closed as well, which the peer reports with a line of
    // its own.
    EXPECT_FALSE(peer.WaitLine("CLOSE").empty());
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
    // The handlers refer to variables of this loop pass, so the client is destroyed before those
    // go out of scope.
    engine::DestroyImmediate(c->gameObject());
  }
}

}  // namespace
