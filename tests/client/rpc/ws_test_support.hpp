#pragma once
// Shared fixture of the WebSocket client tests: a headless engine with a recording log sink.
//
// Clocks: while a test waits for the network, frames run at a tiny step (2^-12 s), so that even
// five seconds of waiting stay far below the client's one-second and thirty-second rules; timed
// checks then switch to a step of a power of two. Every clock value stays an exact multiple of
// 2^-12 s, exact in float and double alike, so "30 seconds later" is an exact frame count.

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "client/rpc/ws_client.hpp"
#include "engine/core/engine.hpp"
#include "tests/support/run_until.hpp"

namespace rpctest {

using namespace std::chrono_literals;
using VelPlugin::RPC::RPCReqPtr;
using VelPlugin::RPC::RPCResp;
using VelPlugin::RPC::WsClient;

inline constexpr double kWaitStep = 1.0 / 4096;

// The responses one callback received.
struct Answers {
  std::vector<RPCResp> got;
  VelPlugin::RPC::OnRPCResp Callback() {
    return [this](const RPCResp& resp) { got.push_back(resp); };
  }
  bool OneNetError(const char* error) const {
    return got.size() == 1 && got[0].IsNetErr && got[0].Error == std::string(error);
  }
};

class WsTest : public ::testing::Test {
 protected:
  WsTest() { engine_.SetHeadlessFrameStep(kWaitStep); }

  WsClient* MakeClient(const std::string& url) {
    WsClient* client = WsClient::Create();
    client->URL = url;
    return client;
  }

  // Runs one frame of `step` seconds.
  void Step(double step) {
    engine_.SetHeadlessFrameStep(step);
    engine_.Frame();
    engine_.SetHeadlessFrameStep(kWaitStep);
  }
  void Steps(int frames, double step) {
    for (int i = 0; i < frames; ++i) Step(step);
  }

  // Runs frames at the waiting step until `condition` holds (five seconds at most).
  bool FramesUntil(const std::function<bool()>& condition) {
    return testsupport::RunUntil(condition, [this] { engine_.Frame(); });
  }

  // Waits, running no frame, until the client holds `count` socket events, then runs one
  // frame of `step`: the frame in which it handles them.
  bool Drain(WsClient* client, std::size_t count = 1, double step = kWaitStep) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (client->QueuedActionCount() < count) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(1ms);
    }
    Step(step);
    return true;
  }

  // Connects and handles the opened event.
  bool Open(WsClient* client) {
    client->Connect();
    return Drain(client) && client->IsConnected();
  }

  std::size_t ErrorsContaining(const std::string& text) const {
    std::size_t n = 0;
    for (const auto& m : log_.Messages(engine::LogLevel::Error))
      if (m.find(text) != std::string::npos) ++n;
    return n;
  }

  // Held by the fixture, so callbacks still pending when a test ends (answered while the engine
  // goes) find them alive.
  Answers& NewAnswers() { return answers_.emplace_back(); }

  engine::RecordingLogSink log_;
  std::deque<Answers> answers_;
  engine::Engine engine_;
};

}  // namespace rpctest
