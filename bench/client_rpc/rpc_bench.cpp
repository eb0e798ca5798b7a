// The frame in which the client handles 1,000 requests that arrived since the last one: each is
// decrypted (with AES), parsed, dispatched to its handler through the router, answered, and the
// answer encrypted and handed to the socket. Only that frame is timed; the server sends the
// batch before it and takes the answers after it.
//
// The time reported is the main thread's CPU time in that frame, so that a busy machine that
// takes the core away mid-frame does not count; the counter "wall_ms" gives the frame's wall
// time beside it.
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "client/rpc/ws_client.hpp"
#include "engine/core/engine.hpp"
#include "framework/security/aes_util.hpp"
#include "tests/support/ws_server.hpp"

namespace {

using VelPlugin::RPC::RPCReqPtr;
using VelPlugin::RPC::WsClient;
using VelPlugin::Data::Json::JToken;

constexpr int kFrames = 1000;
constexpr const char* kKey = "0123456789abcdef";
constexpr const char* kIV = "fedcba9876543210";

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

template <class Condition>
bool WaitFor(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

void DrainThousandFrames(benchmark::State& state, bool aes) {
  engine::Log::SetConsoleEnabled(false);
  engine::Engine engine;
  testsupport::WsServer server;
  if (!server.Start()) {
    state.SkipWithError("the server did not start");
    return;
  }
  WsClient* client = WsClient::Create();
  client->URL = server.Url();
  if (aes) {
    client->EncryptKey = kKey;
    client->EncryptIV = kIV;
  }
  client->Router.Register("Calc.Add", [](const RPCReqPtr& req) {
    req->RetSuccess(JToken::Create((*req->Param)["a"]->AsInt() + (*req->Param)["b"]->AsInt()));
  });
  client->Connect();
  if (!WaitFor([&] { return client->QueuedActionCount() > 0; })) {
    state.SkipWithError("no connection");
    return;
  }
  engine.Frame();

  std::vector<std::string> frames;
  for (int i = 0; i < kFrames; ++i) {
    std::string text = R"({"T":"Req","ID":)" + std::to_string(i + 1) + R"(,"A":"Calc.Add","P":{"a":)" +
                       std::to_string(i) + R"(,"b":2,"note":"a request of an ordinary size"}})";
    frames.push_back(aes ? VelPlugin::Security::AESUtil::Encrypt(text, kKey, kIV) : text);
  }
  std::size_t answered = 0;
  double wall = 0;
  for (auto _ : state) {
    for (const std::string& frame : frames) server.Send(1, frame);
    if (!WaitFor([&] { return client->QueuedActionCount() >= kFrames; })) {
      state.SkipWithError("the frames did not arrive");
      break;
    }
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadSeconds();
    engine.Frame();
    const double cpu = ThreadSeconds() - cpuStart;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(cpu);
    answered += kFrames;
    if (!server.WaitReceived(answered, std::chrono::seconds(10))) {
      state.SkipWithError("the answers did not arrive");
      break;
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kFrames);
  if (state.iterations() > 0) state.counters["wall_ms"] = 1000.0 * wall / static_cast<double>(state.iterations());
}

void BM_DrainPlain(benchmark::State& state) { DrainThousandFrames(state, false); }
void BM_DrainAes(benchmark::State& state) { DrainThousandFrames(state, true); }

BENCHMARK(BM_DrainPlain)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrainAes)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
