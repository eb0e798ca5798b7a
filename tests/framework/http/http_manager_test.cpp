/*
 * Drives HttpManager against a small HTTP server in the same process and checks which callbacks
 * run, in what order and how often. Two things are advanced separately: engine_.Frame() runs a
 * pass in which the manager looks at its queue, while DrainTransfers() polls only the shared web
 * requests, so a transfer can be finished before the manager has seen it. Time-outs are measured
 * on clock_, which moves only when a test adds to it. A request to /stall stays unanswered until
 * the stall_ gate is opened. Each Trace collects the callbacks of the requests it was handed to as
 * plain strings, so whole sequences can be compared.
 */
#include "framework/http/http_manager.hpp"

#include "engine/core/engine.hpp"
#include "tests/support/loopback_server.hpp"
#include "tests/support/run_until.hpp"
#include "tests/support/temp_folder.hpp"

#include <httplib.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace {

using namespace std::chrono_literals;
using VelPlugin::Http::HttpManager;
using ::testing::ElementsAre;
using testsupport::Gate;

// What one request's callbacks saw, in order: "done:<error or ok>" and "progress:<value>".
struct Trace {
  std::vector<std::string> events;
  engine::WebRequestPtr www;
  int doneCalls = 0;

  // The returned callback holds a pointer to this Trace, so the Trace must stay in place for as
  // long as the request may report. An empty error is written as "ok", and the tag goes in front
  // of the whole entry.
  VelPlugin::Http::OnHttpResponse Done(std::string tag = {}) {
    return [this, tag](const std::optional<std::string>& error, const engine::WebRequestPtr& request) {
      ++doneCalls;
      www = request;
      events.push_back(tag + "done:" + (error ? *error : "ok"));
    };
  }
  VelPlugin::Http::OnProgress Progress(std::string tag = {}) {
    // std::to_string writes six decimals, so 0 is recorded as "progress:0.000000" and 1 as
    // "progress:1.000000"; the expectations below depend on that form.
    return [this, tag](float progress) { events.push_back(tag + "progress:" + std::to_string(progress)); };
  }
};

class HttpManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_.SetClockMode(engine::ClockMode::WallClock);
    // Real time comes from clock_, so a slow machine or connection can't trigger a time-out by
    // itself.
    engine_.SetRealTimeSource([this] { return clock_; });
    httplib::Server& server = http_.server();
    server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello world", "text/plain");
    });
    server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("nothing here", "text/plain");
    });
    // The handler blocks its server thread on the gate, which keeps the transfer pending for as
    // long as a test needs it.
    server.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      stall_.Wait();
      res.set_content("late", "text/plain");
    });
    server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.body, "text/plain");
    });
    // The shared web-request set keeps connections open; one request per connection lets the
    // server stop at once.
    server.set_keep_alive_max_count(1);
    ASSERT_TRUE(http_.Start());
  }

  void TearDown() override {
    // The gate opens first: a /stall handler still blocked in Wait() could not return, and its
    // server thread would stay occupied when the server is stopped.
    stall_.Open();
    engine_.Shutdown();
    // Aborted and forgotten transfers complete in the shared set; leave it empty for the next test.
    DrainTransfers();
    http_.Stop();
  }

  std::string Url(const std::string& path) const { return http_.Url(path); }

  // Runs frames (with the injected clock standing still) until the condition holds.
  template <typename Condition>
  bool FramesUntil(Condition condition) {
    return testsupport::RunUntil(condition, [this] { engine_.Frame(); });
  }

  // Advances the transfers without a frame, so the manager has not yet looked at them.
  // Stops when no more than `left` transfers are still running.
  static bool DrainTransfers(std::size_t left = 0) {
    // The bound is inclusive: with two transfers running and left = 1, polling goes on until one
    // of them has ended.
    auto& requests = engine::WebRequests::Main();
    return testsupport::RunUntil([&] { return requests.PendingCount() <= left; }, [&] { requests.Poll(); });
  }

  double clock_ = 100.0;
  engine::Engine engine_;
  testsupport::LoopbackServer http_;
  Gate stall_;
};

TEST_F(HttpManagerTest, LivesOnOnePersistentObjectMadeOnFirstUse) {
  HttpManager* manager = HttpManager::ins();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->gameObject()->name(), "HttpManager(Auto)");
  EXPECT_EQ(manager->gameObject()->scene(), engine::SceneManager::PersistentScene());
  EXPECT_EQ(HttpManager::ins(), manager);

  engine::Ref<HttpManager> first(manager);
  engine::Destroy(manager->gameObject());
  // The handle is checked only after a frame, by which time the destruction must have taken
  // effect. The new manager is not compared with the old raw pointer, as a new object may get the
  // same address.
  engine_.Frame();
  EXPECT_FALSE(first) << "a handle to the destroyed manager reads none";
  HttpManager* second = HttpManager::ins();
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(engine::Ref<HttpManager>(second)) << "the next use makes a live manager";
  EXPECT_EQ(second->gameObject()->name(), "HttpManager(Auto)");
  EXPECT_EQ(HttpManager::ins(), second);
}

TEST_F(HttpManagerTest, SuccessGivesNoErrorThenProgressOfOne) {
  Trace trace;
  HttpManager::Get(Url("/hello"), trace.Done(), trace.Progress());
  ASSERT_TRUE(FramesUntil([&] { return trace.doneCalls > 0; }));
  // Every earlier frame reported progress 0; the finishing frame reports completion, then 1.
  ASSERT_GE(trace.events.size(), 2u);
  EXPECT_EQ(trace.events[trace.events.size() - 2], "done:ok");
  EXPECT_EQ(trace.events.back(), "progress:1.000000");
  // Writing i + 2 < size instead of subtracting from an unsigned size avoids wrap-around, and
  // leaves out the two final events. With four events only indexes 0 and 1 are checked.
  for (std::size_t i = 0; i + 2 < trace.events.size(); ++i) EXPECT_EQ(trace.events[i], "progress:0.000000");
  EXPECT_EQ(trace.www->Text(), "hello world");
  EXPECT_EQ(HttpManager::ins()->QueueLength(), 0u);

  const auto seen = trace.events.size();
  engine_.RunFrames(3);
  EXPECT_EQ(trace.events.size(), seen) << "a reported request has left the queue";
}

TEST_F(HttpManagerTest, FailedReadGivesItsErrorText) {
  Trace trace;
  HttpManager::Get(Url("/missing"), trace.Done());
  ASSERT_TRUE(FramesUntil([&] { return trace.doneCalls > 0; }));
  EXPECT_THAT(trace.events, ElementsAre("done:HTTP 404 Not Found"));
  // A 404 counts as a failure, yet the body the server sent with it can still be read from the
  // request.
  EXPECT_EQ(trace.www->Text(), "nothing here");
}

TEST_F(HttpManagerTest, AServerAddressMayNotReadALocalFile) {
  testsupport::TempFolder dir;
  const std::filesystem::path file = dir.path / "secret.txt";
  std::ofstream(file) << "private";
  engine::RecordingLogSink log;
  Trace trace;
  HttpManager::Get("file://" + file.string() + "?token=s3cr3t", trace.Done());
  ASSERT_TRUE(FramesUntil([&] { return trace.doneCalls > 0; }));
  // The refusal arrives through the ordinary done callback as an error text, so a caller needs no
  // separate path for it.
  EXPECT_THAT(trace.events, ElementsAre("done:an address from outside may not read a local file"));
  EXPECT_TRUE(trace.www->Bytes().empty());
  ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, file.string()));
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "s3cr3t")) << "the query stays out of the log";
}

TEST_F(HttpManagerTest, PostSendsTheFormFields) {
  engine::WebForm form;
  form.AddField("P", "{\"a\":1}");
  Trace trace;
  HttpManager::SimplePost(Url("/echo"), form, trace.Done());
  ASSERT_TRUE(FramesUntil([&] { return trace.doneCalls > 0; }));
  EXPECT_THAT(trace.events, ElementsAre("done:ok"));
  EXPECT_EQ(trace.www->Method(), "POST");
  // /echo returns the request body, so this is the form as it was sent: { becomes %7B, the quote
  // %22, the colon %3A and } %7D, while the field name and its = stay plain.
  EXPECT_EQ(trace.www->Text(), "P=%7B%22a%22%3A1%7D");
}

TEST_F(HttpManagerTest, FinishedRequestWinsOverItsTimeOutInTheSamePass) {
  Trace trace;
  HttpManager::SimpleGet(Url("/hello"), trace.Done(), trace.Progress());
  // The transfer ends here without a frame. After the clock jumps 25 seconds, the very first pass
  // meets a finished request and a long wait together, and completion must win.
  ASSERT_TRUE(DrainTransfers());
  clock_ += 25.0;
  engine_.Frame();
  EXPECT_THAT(trace.events, ElementsAre("done:ok", "progress:1.000000"));
}

TEST_F(HttpManagerTest, TimeOutIsGivenOnceInRealTimeAndCancelsTheTransfer) {
  engine::Time::SetTimeScale(0);  // a paused game still counts real time
  Trace trace;
  HttpManager::Get(Url("/stall"), trace.Done(), trace.Progress(), 20);
  engine_.Frame();
  clock_ += 19.9;
  engine_.Frame();
  EXPECT_EQ(trace.doneCalls, 0);
  clock_ += 0.1;
  engine_.Frame();
  // One progress entry each for the frames at 0 and 19.9 seconds, then the time-out once 20
  // seconds are reached. The frame that reports the time-out still gives a progress value after
  // it, and that value is 0, not the 1 of a success.
  EXPECT_THAT(trace.events,
              ElementsAre("progress:0.000000", "progress:0.000000", "done:TimeOut", "progress:0.000000"));

  // The transfer was stopped, not left running.
  ASSERT_TRUE(DrainTransfers());
  // The time-out callback also received the request, which is why its final state can be inspected
  // here.
  EXPECT_TRUE(trace.www->IsDone());
  EXPECT_EQ(trace.www->Error(), "Request aborted");
  clock_ += 30;
  engine_.RunFrames(3);
  EXPECT_EQ(trace.doneCalls, 1);
}

TEST_F(HttpManagerTest, NoTimeOutForZeroOrNegative) {
  Trace zero, negative;
  HttpManager::Get(Url("/stall"), zero.Done(), nullptr, 0);
  HttpManager::Get(Url("/stall"), negative.Done());
  // One request passes 0 and the other leaves the argument at its default. Neither expires after a
  // million seconds, and both remain queued until the gate opens and they finish normally.
  engine_.Frame();
  clock_ += 1e6;
  engine_.RunFrames(2);
  EXPECT_EQ(zero.doneCalls + negative.doneCalls, 0);
  EXPECT_EQ(HttpManager::ins()->QueueLength(), 2u);
  stall_.Open();
  ASSERT_TRUE(FramesUntil([&] { return zero.doneCalls > 0 && negative.doneCalls > 0; }));
  EXPECT_THAT(zero.events, ElementsAre("done:ok"));
}

TEST_F(HttpManagerTest, TimeOutCallbackThatRaisesRunsOnceAndEndsOnlyThatPass) {
  int timeOuts = 0;
  Trace later;
  // /stall is queued before /hello, so its time-out is reached first in the pass. The exception
  // must not escape from Frame(), and the request must not be reported again by the second frame,
  // which then gets to /hello.
  HttpManager::Get(Url("/stall"), [&](const std::optional<std::string>& error, const engine::WebRequestPtr&) {
    ++timeOuts;
    EXPECT_EQ(error, "TimeOut");
    throw std::runtime_error("callback failed");
  }, nullptr, 5);
  HttpManager::Get(Url("/hello"), later.Done());
  ASSERT_TRUE(DrainTransfers(1));  // /hello finishes; /stall is still held
  clock_ += 5;
  engine_.Frame();  // the raising callback ends this pass before /hello is looked at
  EXPECT_EQ(timeOuts, 1);
  EXPECT_EQ(later.doneCalls, 0);
  engine_.Frame();
  EXPECT_EQ(timeOuts, 1);
  EXPECT_THAT(later.events, ElementsAre("done:ok"));
}

TEST_F(HttpManagerTest, CallbacksRunInQueueOrderAndNewRequestsJoinTheSamePass) {
  std::vector<std::string> order;
  Trace inner;
  auto record = [&](std::string name) {
    return [&order, name](const std::optional<std::string>&, const engine::WebRequestPtr&) { order.push_back(name); };
  };
  HttpManager::Get(Url("/hello"), record("first"));
  HttpManager::Get(Url("/hello"), [&](const std::optional<std::string>& error, const engine::WebRequestPtr& www) {
    record("second")(error, www);
    // Queued from inside the pass: polled before the pass ends (progress 0, not finished).
    HttpManager::Get(Url("/hello"), inner.Done(), inner.Progress());
  });
  HttpManager::Get(Url("/hello"), record("third"));
  // All three transfers are complete before the single frame below, so their order shows the
  // manager's queue and not the speed of the server.
  ASSERT_TRUE(DrainTransfers());
  engine_.Frame();
  EXPECT_THAT(order, ElementsAre("first", "second", "third"));
  EXPECT_THAT(inner.events, ElementsAre("progress:0.000000"));
  // The inner request has to survive the pass it was added in and be completed by a later one.
  ASSERT_TRUE(FramesUntil([&] { return inner.doneCalls > 0; }));
}

TEST_F(HttpManagerTest, DestroyedManagerAbortsWhatItStillHolds) {
  Trace trace;
  HttpManager::Get(Url("/stall"), trace.Done());
  engine_.Frame();
  engine::Destroy(HttpManager::ins()->gameObject());
  engine_.Frame();
  // The gate is still closed, so /stall can't have answered; the pending count reaches zero only
  // because the transfer was aborted. The done callback stays silent, with not even an error
  // reported.
  ASSERT_TRUE(DrainTransfers());
  EXPECT_EQ(trace.doneCalls, 0);
}

}  // namespace
