/*
 * Exercises the RPC client over real WebSocket connections to a server inside the test process. A
 * request goes from the client to the server's recorded texts. What the server sends back waits in
 * the client as queued socket events until an engine frame handles them, so the tests choose the
 * frame, and the amount of engine time, in which a reply takes effect. Server handlers are
 * installed before Start, and the client gets its URL from a started server. Results are read from
 * the collected answers, the recorded log and the client's counters.
 */
#include "client/rpc/ws_client.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "framework/security/aes_util.hpp"
#include "tests/client/rpc/ws_test_support.hpp"
#include "tests/support/ws_server.hpp"

namespace {

using namespace rpctest;
using VelPlugin::Data::Json::JObject;
using VelPlugin::Data::Json::JToken;
using VelPlugin::RPC::RPCReq;
using testsupport::WsServer;
using json = nlohmann::json;

// Comparing parsed values instead of raw text makes key order and spacing irrelevant. Malformed
// text throws, which fails the test.
json Frame(const std::string& text) { return json::parse(text); }

// A server that answers every "Req" whose action does not start with "Slow." with
// {"T":"Resp","ID":id,"P":{"A":action}}.
void Answering(WsServer& server) {
  server.OnMessage([](WsServer& s, int session, const std::string& text, bool binary) {
    if (binary) return;
    // With exceptions turned off, unparsable text gives a discarded value. That value is not an
    // object, so the next check drops it before value(), which throws on anything but an object.
    const json frame = json::parse(text, nullptr, false);
    if (!frame.is_object() || frame.value("T", "") != "Req") return;
    const std::string action = frame.value("A", "");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // Leaving these requests unanswered keeps them in the client's waiting slot, which the timeout
    // and shutdown tests rely on.
    if (action.rfind("Slow.", 0) == 0) return;
    // The ID is echoed unchanged because the client pairs an answer with its request by that
    // number.
    s.Send(session, json{{"T", "Resp"}, {"ID", frame["ID"]}, {"P", {{"A", action}}}}.dump());
  });
}

using WsClientTest = WsTest;

// Pushes and requests share one ID counter, and an unanswered request holds back whatever was
// queued after it. The three calls take IDs 1, 2 and 3, yet just the first frame leaves until its
// answer has been handled.
TEST_F(WsClientTest, NumbersRequestsAndSendsTheQueueOneWaitingRequestAtATime) {
  WsServer server;
  ASSERT_TRUE(server.Start());
  WsClient* c = MakeClient(server.Url());
  c->WriteLog = true;
  ASSERT_TRUE(Open(c));
  EXPECT_EQ(c->connTry(), 0);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Info, "[WS] 已连接到服务器"));

  Answers& first = NewAnswers();
  Answers& third = NewAnswers();
  c->Req("M.a", JObject::Parse(R"({"x":1})"), first.Callback());
  c->Push("M.p", JObject::Parse("{}"));
  // A null parameter leaves P out of the frame altogether, while the empty object pushed above is
  // sent as "P":{}. The frame comparisons below tell the two apart.
  c->Req("M.b", nullptr, third.Callback());
  ASSERT_TRUE(server.WaitReceived(1));
  EXPECT_EQ(Frame(server.Texts(1)[0]), Frame(R"({"T":"Req","ID":1,"A":"M.a","P":{"x":1}})"));
  // M.a is the one waiting for an answer. The push and M.b make up the two queued entries, so a
  // push does not overtake a waiting request.
  EXPECT_EQ(c->WaitingRequestCount(), 1u);
  EXPECT_EQ(c->QueuedRequestCount(), 2u);

  server.Send(1, R"({"T":"Resp","ID":1,"P":5,"EX":{"k":2}})");
  ASSERT_TRUE(Drain(c));
  ASSERT_EQ(first.got.size(), 1u);
  EXPECT_TRUE(first.got[0].Success());
  EXPECT_EQ(first.got[0].Ret->AsInt(), 5);
  EXPECT_EQ(first.got[0].Extra->ToString(), R"({"k":2})");
  EXPECT_EQ(first.got[0].Req->ID, 1);
  // The push and the next request leave once the first has its answer.
  ASSERT_TRUE(server.WaitReceived(3));
  const auto texts = server.Texts(1);
  EXPECT_EQ(Frame(texts[1]), Frame(R"({"T":"Push","ID":2,"A":"M.p","P":{}})"));
  EXPECT_EQ(Frame(texts[2]), Frame(R"({"T":"Req","ID":3,"A":"M.b"})"));

  // An E field turns the answer into a failure, but IsNetErr stays false: the server replied, so
  // this is a refusal and not a lost connection.
  server.Send(1, R"({"T":"Resp","ID":3,"E":"refused"})");
  ASSERT_TRUE(Drain(c));
  ASSERT_EQ(third.got.size(), 1u);
  EXPECT_EQ(third.got[0].Error, "refused");
  EXPECT_FALSE(third.got[0].IsNetErr);
  EXPECT_EQ(c->WaitingRequestCount(), 0u);

  // A finished request is logged as one line with its parameter and its result. Success goes to
  // Info with an empty E, while a refusal goes to Error.
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Info, R"([WS] >> M.a P:{"x":1} -> E: R:5)"));
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Info, "[WS] >> M.p P:{}"));
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "[WS] >> M.b P: -> E:refused R:"));
}

TEST_F(WsClientTest, ARequestWhileDisconnectedFailsAtOnceAndConnects) {
  WsServer server;
  ASSERT_TRUE(server.Start());
  WsClient* c = MakeClient(server.Url());
  Answers& a = NewAnswers();
  c->Req("M.a", nullptr, a.Callback());
  // No frame has run since Req, so the failure callback was called from inside Req itself. The
  // request is not kept for the connection that Req starts.
  EXPECT_TRUE(a.OneNetError(WsClient::ERR_OFFLINE));
  EXPECT_EQ(c->connTry(), 1);
  ASSERT_TRUE(server.WaitOpened(1));
  ASSERT_TRUE(Drain(c));
  EXPECT_TRUE(c->IsConnected());
  // A successful opening resets the attempt counter, which stood at 1 while connecting.
  EXPECT_EQ(c->connTry(), 0);
}

TEST_F(WsClientTest, AnswersRequestsFromTheServerThroughTheRouter) {
  WsServer server;
  ASSERT_TRUE(server.Start());
  WsClient* c = MakeClient(server.Url());
  c->WriteLog = true;
  // Keeps the request alive after its handler has returned, so that it can be answered outside the
  // router call.
  RPCReqPtr later;
  std::vector<std::string> pushes;
  c->Router.Register("Calc.Add", [](const RPCReqPtr& req) {
    req->RetSuccess(JToken::Create(req->Param->Get("a")->AsInt() + req->Param->Get("b")->AsInt()));
  });
  c->Router.Register("Calc.Later", [&](const RPCReqPtr& req) { later = req; });
  c->Router.Register("Calc.Boom", [](const RPCReqPtr&) { throw std::runtime_error("kaput"); });
  c->Router.Register("Feed.Note", [&](const RPCReqPtr& req) { pushes.push_back(req->Param->ToString()); });
  ASSERT_TRUE(Open(c));

  // The six frames cover an unknown action as push and as request, a handler that throws, a direct
  // answer, a push with a handler and a request answered later. The odd one out is ID 3, a request
  // that ends without a reply.
  server.Send(1, R"({"T":"Push","ID":1,"A":"No.Such"})");
  server.Send(1, R"({"T":"Req","ID":2,"A":"No.Such"})");
  server.Send(1, R"({"T":"Req","ID":3,"A":"Calc.Boom"})");
  server.Send(1, R"({"T":"Req","ID":4,"A":"Calc.Add","P":{"a":2,"b":3}})");
  server.Send(1, R"({"T":"Push","ID":5,"A":"Feed.Note","P":{"n":1}})");
  server.Send(1, R"({"T":"Req","ID":6,"A":"Calc.Later"})");
  // Waiting for six queued events first means that a single frame handles the whole batch, in the
  // order sent.
  ASSERT_TRUE(Drain(c, 6));
  ASSERT_TRUE(later);
  // An error can carry a value too: both E and P appear in the frame for ID 6.
  later->RetError("later", JToken::Create(std::string("x")));

  // The unsupported push and the failing handler get no answer; the connection stays.
  ASSERT_TRUE(server.WaitReceived(3));
  const auto texts = server.Texts(1);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(Frame(texts[0]), Frame(R"({"T":"Resp","ID":2,"E":"RPC请求不支持"})"));
  EXPECT_EQ(Frame(texts[1]), Frame(R"({"T":"Resp","ID":4,"P":5})"));
  EXPECT_EQ(Frame(texts[2]), Frame(R"({"T":"Resp","ID":6,"E":"later","P":"x"})"));
  EXPECT_EQ(pushes, std::vector<std::string>{R"({"n":1})"});
  EXPECT_TRUE(c->IsConnected());
  // The order follows the incoming frames: ID 2 is refused, ID 3 throws, and ID 6 is answered last
  // by hand. The unsupported push adds no error and is logged at Info. A frame that came without P
  // is logged as P:{}.
  EXPECT_EQ(log_.Messages(engine::LogLevel::Error),
            (std::vector<std::string>{"[WS] << No.Such P:{} -> E:RPC请求不支持 R:", "RPC处理发生异常",
                                      "[WS] << Calc.Later P:{} -> E:later R:x"}));
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Exception, "kaput"));
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Info, "[WS] << No.Such P:{}"));
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Info, "[WS] << Calc.Add P:{\"a\":2,\"b\":3} -> E: R:5"));
}

TEST_F(WsClientTest, ACallbackThatRaisesIsLoggedAndTheQueueGoesOn) {
  WsServer server;
  Answering(server);
  ASSERT_TRUE(server.Start());
  WsClient* c = MakeClient(server.Url());
  ASSERT_TRUE(Open(c));
  Answers& second = NewAnswers();
  // The exception is thrown while the answer to M.a is being handled. M.b can leave only if the
  // waiting slot is freed all the same, so its answer shows that the queue was not stuck.
  c->Req("M.a", nullptr, [](const RPCResp&) { throw std::runtime_error("callback broke"); });
  c->Req("M.b", nullptr, second.Callback());
  ASSERT_TRUE(FramesUntil([&] { return !second.got.empty(); }));
  EXPECT_TRUE(second.got[0].Success());
  EXPECT_EQ(second.got[0].Ret->ToString(), R"({"A":"M.b"})");
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "RPC回调发生异常"));
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Exception, "callback broke"));
}

TEST_F(WsClientTest, ReqNowAndPushNowBypassTheQueue) {
  WsServer server;
  ASSERT_TRUE(server.Start());
  WsClient* c = MakeClient(server.Url());
  ASSERT_TRUE(Open(c));
  Answers& waiting = NewAnswers();
  Answers& now = NewAnswers();
  c->Req("Slow.a", nullptr, waiting.Callback());
  c->Push("Q.p", nullptr);
  c->PushNow("N.p", nullptr);
  c->ReqNow("N.r", nullptr, now.Callback());
  ASSERT_TRUE(server.WaitReceived(3));
  const auto texts = server.Texts(1);
  EXPECT_EQ(Frame(texts[1]), Frame(R"({"T":"Push","ID":3,"A":"N.p"})"));
  EXPECT_EQ(Frame(texts[2]), Frame(R"({"T":"Req","ID":4,"A":"N.r"})"));
  EXPECT_EQ(c->QueuedRequestCount(), 1u);
  // The answers come back in the opposite order to the requests, so they have to be matched by ID.
  // The answer to ID 1 is the one that lets Q.p go.
  server.Send(1, R"({"T":"Resp","ID":4})");
  server.Send(1, R"({"T":"Resp","ID":1})");
  ASSERT_TRUE(Drain(c, 2));
  EXPECT_EQ(now.got.size(), 1u);
  EXPECT_EQ(waiting.got.size(), 1u);
  ASSERT_TRUE(server.WaitReceived(4));
  EXPECT_EQ(Frame(server.Texts(1)[3]), Frame(R"({"T":"Push","ID":2,"A":"Q.p"})"));
}

TEST_F(WsClientTest, LogsBadFramesAndKeepsTheConnection) {
  WsServer server;
  Answering(server);
  ASSERT_TRUE(server.Start());
  WsClient* c = MakeClient(server.Url());
  ASSERT_TRUE(Open(c));
  // Longer than LOG_FRAME_LIMIT, so the log must cut it and add the full length.
  const std::string longText(5000, 'z');
  const std::vector<std::string> bad = {
      "not json", "[1,2]", R"({"T":"Req","A":"X.y"})", R"({"T":"Req","ID":"1","A":"X.y"})",
      R"({"T":"Resp","ID":"x"})", R"({"T":"Push","ID":1})", R"({"T":"Pong"})", longText,
  };
  // Frames whose T is unknown, missing or not a string are skipped without a log entry, unlike the
  // known types with broken fields above.
  const std::vector<std::string> ignored = {R"({"T":"Nope","ID":1})", R"({"ID":1,"A":"X.y"})", R"({"T":5})"};
  for (const auto& text : bad) server.Send(1, text);
  for (const auto& text : ignored) server.Send(1, text);
  server.Send(1, std::string("\x01\x02", 2), true);
  // A well-formed answer to an ID the client did not send. It gets its own message and not the
  // bad-format one.
  server.Send(1, R"({"T":"Resp","ID":99})");
  // Eight bad texts, three ignored ones, the binary frame and the unknown answer make 13 events,
  // handled in one frame.
  ASSERT_TRUE(Drain(c, bad.size() + ignored.size() + 2));

  const auto errors = log_.Messages(engine::LogLevel::Error);
  const std::string prefix = "[WS] 收到数据格式异常：";
  // Ten errors are expected: eight bad texts at indexes 0 to 7, then the binary frame at 8 and the
  // unknown ID at 9. The loop stops before index 7 because the long text is logged in shortened
  // form.
  ASSERT_EQ(errors.size(), bad.size() + 2);
  for (std::size_t i = 0; i + 1 < bad.size(); ++i) EXPECT_EQ(errors[i], prefix + bad[i]);
  EXPECT_EQ(errors[bad.size() - 1], prefix + std::string(WsClient::LOG_FRAME_LIMIT, 'z') + "...(5000 bytes)");
  EXPECT_EQ(errors[bad.size()], prefix + "(binary, 2 bytes)");
  EXPECT_EQ(errors[bad.size() + 1], "收到未知请求ID 99 的回复");
  // Bad texts log an exception beside the error, while the binary frame and the unknown ID do not:
  // 8 entries against 10 errors.
  EXPECT_EQ(log_.Count(engine::LogLevel::Exception), bad.size());

  Answers& a = NewAnswers();
  c->Req("Still.There", nullptr, a.Callback());
  ASSERT_TRUE(FramesUntil([&] { return !a.got.empty(); }));
  EXPECT_TRUE(a.got[0].Success());
}

TEST_F(WsClientTest, WithAKeyAFrameThatIsNotCipherTextIsABadFrame) {
  WsServer server;
  ASSERT_TRUE(server.Start());
  WsClient* c = MakeClient(server.Url());
  c->EncryptKey = "0123456789abcdef";
  c->EncryptIV = "fedcba9876543210";
  ASSERT_TRUE(Open(c));
  // Plain JSON sent to a client that expects cipher text. It fails to decrypt, and the log shows
  // the frame as it arrived.
  server.Send(1, R"({"T":"Ping","P":1})");
  ASSERT_TRUE(Drain(c));
  EXPECT_EQ(log_.Messages(engine::LogLevel::Error),
            std::vector<std::string>{R"([WS] 收到数据格式异常：{"T":"Ping","P":1})"});
  EXPECT_TRUE(c->IsConnected());

  // A key AES cannot use: nothing goes out, and the failure is logged.
  log_.Clear();
  // AES takes keys of 16, 24 or 32 bytes, and this one has 5. The setting is changed on an open
  // connection, so the key is read for the next frame sent and not fixed at connect time.
  c->EncryptKey = "short";
  c->Push("M.p", nullptr);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "[WS] 发送失败："));
  c->EncryptKey = "0123456789abcdef";
  c->Push("M.q", nullptr);
  ASSERT_TRUE(server.WaitReceived(1));
  const auto received = server.Received();
  ASSERT_EQ(received.size(), 1u);
  // The failed push had already used up ID 1, so the first frame on the wire carries ID 2.
  EXPECT_EQ(VelPlugin::Security::AESUtil::Decrypt(received[0].text, c->EncryptKey, c->EncryptIV),
            R"({"T":"Push","ID":2,"A":"M.q"})");
}

// No server is needed, since the URL is refused before a socket is opened. The list covers a TLS
// scheme, a different scheme, an empty text, a missing colon and a missing host.
TEST_F(WsClientTest, RefusesUrlsThatAreNotWsAndDisablesItself) {
  for (const char* url : {"wss://127.0.0.1/", "http://127.0.0.1/", "", "ws//x", "ws://"}) {
    SCOPED_TRACE(url);
    log_.Clear();
    WsClient* c = MakeClient(url);
    Answers& a = NewAnswers();
    c->Req("M.a", nullptr, a.Callback());
    EXPECT_TRUE(a.OneNetError(WsClient::ERR_OFFLINE));
    EXPECT_EQ(log_.Messages(engine::LogLevel::Error), std::vector<std::string>{std::string("[WS] URL错误:") + url});
    EXPECT_FALSE(c->enabled());
    // A refused URL does not count as an attempt. With a usable URL, the same Req while offline
    // leaves the counter at 1.
    EXPECT_EQ(c->connTry(), 0);
    EXPECT_FALSE(c->IsConnected());
    engine::Destroy(c->gameObject());
  }
}

TEST_F(WsClientTest, AKillRaisesOnServerKillThenCloses) {
  struct Case {
    const char* frame;
    // Tells a frame without R (no value) from one with a reason. In the log, a missing reason
    // leaves the text after the colon empty.
    std::optional<std::string> reason;
    const char* line;
  };
  const Case cases[] = {
      {R"({"T":"Kill","R":"maintenance"})", "maintenance", "服务器要求断开连接：maintenance"},
      {R"({"T":"Kill"})", std::nullopt, "服务器要求断开连接："},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.frame);
    WsServer server;
    ASSERT_TRUE(server.Start());
    WsClient* c = MakeClient(server.Url());
    c->WriteLog = true;
    std::vector<std::string> events;
    auto killed = c->OnServerKill.Subscribe([&](const std::optional<std::string>& reason) {
      events.push_back("kill:" + reason.value_or("(none)"));
      EXPECT_EQ(reason, k.reason);
    });
    auto closed = c->OnClosed.Subscribe([&] { events.push_back("closed"); });
    ASSERT_TRUE(Open(c));
    server.Send(1, k.frame);
    ASSERT_TRUE(Drain(c));
    EXPECT_FALSE(c->IsConnected());
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Info, k.line));
    // The connection already counts as closed in the frame that handled the kill. The event list
    // is compared after one further frame, and there the kill must come before the close.
    Step(kWaitStep);
    EXPECT_EQ(events, (std::vector<std::string>{"kill:" + k.reason.value_or("(none)"), "closed"}));
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Info, "[WS] 连接已断开"));
    EXPECT_TRUE(server.WaitEnded(1));
    // The client goes while the list and the case its subscribers refer to are still in scope.
    engine::DestroyImmediate(c->gameObject());
  }
}

TEST_F(WsClientTest, EndsTheConnectionOnAFrameOverTheLimit) {
  WsServer server;
  ASSERT_TRUE(server.Start());
  WsClient* c = MakeClient(server.Url());
  // Set before connecting, like the handshake timeout in the next test.
  c->SocketOptions.maxMessageBytes = 1024;
  int closed = 0;
  auto subscription = c->OnClosed.Subscribe([&] { ++closed; });
  ASSERT_TRUE(Open(c));
  // The frame is valid JSON of a little over 2000 bytes, so its size is the sole reason to refuse
  // it.
  server.Send(1, R"({"T":"Push","ID":1,"A":"Big.Frame","P":{"s":")" + std::string(2000, 'x') + "\"}}");
  ASSERT_TRUE(Drain(c));
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(c->IsConnected());
  EXPECT_EQ(log_.Messages(engine::LogLevel::Error),
            std::vector<std::string>{"[WS] 连接异常断开：message larger than 1024 bytes"});
}

TEST_F(WsClientTest, GivesUpOnAServerThatNeverCompletesTheHandshake) {
  WsServer server;
  server.SetHandshake(false);
  ASSERT_TRUE(server.Start());
  WsClient* c = MakeClient(server.Url());
  c->WriteLog = true;
  // This limit runs in real time: Drain runs no frame while it waits, so the engine clock stands
  // still until the failure has been queued.
  c->SocketOptions.handshakeTimeout = std::chrono::milliseconds(100);
  int closed = 0;
  auto subscription = c->OnClosed.Subscribe([&] { ++closed; });
  c->Connect();
  ASSERT_TRUE(server.WaitAccepted(1));
  ASSERT_TRUE(Drain(c));
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(c->IsConnected());
  // The failed attempt still counts, because the reset to 0 comes with a successful opening.
  EXPECT_EQ(c->connTry(), 1);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Info, "[WS] 连接失败"));
}

// ---------------------------------------------------------------- the clocks

TEST_F(WsClientTest, ARequestTimesOutAtThirtySecondsAndTheNextOneLeaves) {
  WsServer server;
  Answering(server);
  ASSERT_TRUE(server.Start());
  WsClient* c = MakeClient(server.Url());
  ASSERT_TRUE(Open(c));
  // With scaled time stopped, the timeout can only come from a clock that ignores the time scale.
  engine::Time::SetTimeScale(0);
  Answers& slow = NewAnswers();
  Answers& next = NewAnswers();
  c->Req("Slow.Call", nullptr, slow.Callback());
  c->Req("Next.Call", nullptr, next.Callback());
  ASSERT_TRUE(server.WaitReceived(1));
  Steps(239, 1.0 / 8);  // 29.875 s
  EXPECT_TRUE(slow.got.empty());
  Step(1.0 / 8);  // 30 s
  EXPECT_TRUE(slow.OneNetError(WsClient::ERR_TIMEOUT));
  EXPECT_TRUE(c->IsConnected());
  // Next.Call was queued behind the slow request, so an answer to it shows that the timeout freed
  // the slot and kept the connection usable.
  ASSERT_TRUE(FramesUntil([&] { return !next.got.empty(); }));
  EXPECT_TRUE(next.got[0].Success());
}

TEST_F(WsClientTest, SilenceAfterAFirstFrameClosesAtThirtySeconds) {
  WsServer server;
  ASSERT_TRUE(server.Start());
  WsClient* c = MakeClient(server.Url());
  ASSERT_TRUE(Open(c));
  // This frame starts the silence clock. An unsupported push suits the purpose, as it calls for no
  // reply and logs no error.
  server.Send(1, R"({"T":"Push","ID":1,"A":"No.Such"})");
  ASSERT_TRUE(Drain(c));
  Steps(239, 1.0 / 8);
  EXPECT_TRUE(c->IsConnected());
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
  // Frame 240 of an eighth of a second completes the 30 seconds. One frame earlier the connection
  // was still up.
  Step(1.0 / 8);
  EXPECT_FALSE(c->IsConnected());
  EXPECT_EQ(log_.Messages(engine::LogLevel::Error), std::vector<std::string>{"[WS] 心跳超时，连接断开"});
  EXPECT_TRUE(server.WaitEnded(1));
}

TEST_F(WsClientTest, AutoPingAgainstASilentServerKeepsTheConnection) {
  WsServer server;
  ASSERT_TRUE(server.Start());
  WsClient* c = MakeClient(server.Url());
  c->AutoPing = true;
  ASSERT_TRUE(Open(c));
  // The client sends a ping per second, giving 60 in this minute. The server sends nothing at all,
  // so the silence rule, which counts from a first received frame, does not end the connection.
  Steps(240, 1.0 / 4);  // a minute
  EXPECT_TRUE(c->IsConnected());
  ASSERT_TRUE(server.WaitReceived(60));
  const auto texts = server.Texts(1);
  for (std::size_t i = 1; i < texts.size(); ++i) {
    const json a = Frame(texts[i - 1]), b = Frame(texts[i]);
    EXPECT_EQ(b["T"], "Ping");
    // P holds the send time in milliseconds, so neighbouring pings, four frames of a quarter
    // second apart, differ by exactly 1000.
    EXPECT_EQ(b["P"].get<long long>() - a["P"].get<long long>(), 1000);
  }
}

TEST_F(WsClientTest, APongSetsPingFromTheEchoedTime) {
  WsServer server;
  server.OnMessage([](WsServer& s, int session, const std::string& text, bool) {
    const json frame = json::parse(text);
    if (frame["T"] == "Ping") s.Send(session, json{{"T", "Pong"}, {"P", frame["P"]}}.dump());
  });
  ASSERT_TRUE(server.Start());
  WsClient* c = MakeClient(server.Url());
  ASSERT_TRUE(Open(c));
  c->AutoPing = true;
  Step(1);  // the ping leaves
  // The pong may take any real time to arrive, since the engine clock is frozen while Drain waits.
  // It then moves by 0.25 s, and the current time minus the echoed time gives 250 ms whatever the
  // network did.
  ASSERT_TRUE(Drain(c, 1, 1.0 / 4));  // its pong is handled a quarter of a second later
  EXPECT_EQ(c->Ping(), 250);
}

TEST_F(WsClientTest, ReconnectsEverySecondForTwentyNineTriesThenEveryThirtySecondsAtTimeScaleZero) {
  WsServer refusing;
  refusing.SetDropOnAccept(true);
  ASSERT_TRUE(refusing.Start());
  WsClient* c = MakeClient(refusing.Url());
  c->AutoReconnect = true;
  int closed = 0;
  auto subscription = c->OnClosed.Subscribe([&] { ++closed; });
  engine::Time::SetTimeScale(0);
  c->Connect();
  for (int attempt = 1; attempt <= 31; ++attempt) {
    SCOPED_TRACE(attempt);
    ASSERT_EQ(c->connTry(), attempt);
    // Runs tiny frames until the dropped connection has been handled and the retry is scheduled,
    // so the count below starts from there.
    ASSERT_TRUE(FramesUntil([&] { return c->IsReconnectPending(); }));
    ASSERT_EQ(closed, attempt);
    // Four quarter-second frames make the one-second delay and 120 make thirty seconds. The longer
    // delay begins with attempt number RECON_TRY.
    const int wantFrames = attempt < WsClient::RECON_TRY ? 4 : 120;  // at a quarter second a frame
    int frames = 0;
    // Allowing one frame beyond the expected count ends the loop when a retry is late, and the
    // comparison below then fails instead of hanging.
    while (c->connTry() == attempt && frames <= wantFrames) {
      Step(1.0 / 4);
      ++frames;
    }
    ASSERT_EQ(frames, wantFrames);
  }
}

// ---------------------------------------------------------------- threads and the mended faults

TEST_F(WsClientTest, AThousandPushesReachTheMainThreadInOrderWhileItSends) {
  WsServer server;
  server.OnMessage([](WsServer& s, int session, const std::string& text, bool) {
    // The Main.Tick pushes also arrive here, and just the start signal sets off the burst.
    if (json::parse(text)["A"] != "Feed.Start") return;
    for (int i = 0; i < 1000; ++i)
      s.Send(session, json{{"T", "Push"}, {"ID", i + 1}, {"A", "Feed.Item"}, {"P", {{"i", i}}}}.dump());
  });
  ASSERT_TRUE(server.Start());
  WsClient* c = MakeClient(server.Url());
  std::vector<int> seen;
  bool allOnMain = true;
  const auto mainThread = std::this_thread::get_id();
  c->Router.Register("Feed.Item", [&](const RPCReqPtr& req) {
    // Remembers a single call on a wrong thread, which a check of the last call alone would miss.
    allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
    seen.push_back(req->Param->Get("i")->AsInt());
  });
  ASSERT_TRUE(Open(c));
  c->Push("Feed.Start", nullptr);
  int sent = 0;
  // The condition is evaluated between frames, and each evaluation pushes one more numbered tick.
  // Sending and receiving therefore overlap, and `sent` ends up as the number of ticks.
  ASSERT_TRUE(FramesUntil([&] {
    auto p = std::make_shared<JObject>();
    p->Set("n", sent++);
    c->Push("Main.Tick", p);
    return seen.size() >= 1000;
  }));
  EXPECT_TRUE(allOnMain);
  ASSERT_EQ(seen.size(), 1000u);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(seen[i], i);
  ASSERT_TRUE(server.WaitReceived(static_cast<std::size_t>(sent) + 1));
  const auto texts = server.Texts(1);
  // Text 0 is Feed.Start, so tick i is found at i + 1. With three ticks there are four texts, and
  // n runs 0, 1, 2 in texts 1 to 3.
  for (int i = 0; i < sent; ++i) ASSERT_EQ(Frame(texts[i + 1])["P"]["n"], i);
}

TEST_F(WsClientTest, CloseThenConnectInOneFrameKeepsTheNewConnection) {
  WsServer server;
  Answering(server);
  ASSERT_TRUE(server.Start());
  WsClient* c = MakeClient(server.Url());
  int closed = 0;
  auto subscription = c->OnClosed.Subscribe([&] { ++closed; });
  RPCReqPtr held;
  c->Router.Register("Hold.It", [&](const RPCReqPtr& req) { held = req; });
  ASSERT_TRUE(Open(c));
  server.Send(1, R"({"T":"Req","ID":1,"A":"Hold.It"})");
  ASSERT_TRUE(Drain(c));
  ASSERT_TRUE(held);
  Answers& onFirst = NewAnswers();
  c->Req("Slow.First", nullptr, onFirst.Callback());
  ASSERT_TRUE(server.WaitReceived(1));

  // No frame runs between the two calls, so the first connection's close handling is still pending
  // while the second one opens. It must fail the old request without touching the new connection.
  c->Close();
  c->Connect();
  ASSERT_TRUE(server.WaitOpened(2));
  // The first connection's close handling and the second's opening, handled in one frame.
  ASSERT_TRUE(Drain(c, 2));
  EXPECT_TRUE(onFirst.OneNetError(WsClient::ERR_OFFLINE));
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(c->IsConnected());

  // An answer to a request of the first connection does not go out on the second.
  held->RetSuccess();
  Answers& onSecond = NewAnswers();
  c->Req("On.Second", nullptr, onSecond.Callback());
  ASSERT_TRUE(FramesUntil([&] { return !onSecond.got.empty(); }));
  EXPECT_TRUE(onSecond.got[0].Success());
  // On.Second is the one text here. Had the late answer to the held request gone out, it would
  // have been counted as well.
  EXPECT_EQ(server.Texts(2).size(), 1u);
  EXPECT_TRUE(c->IsConnected());
}

TEST_F(WsClientTest, DisablingOrDestroyingAnswersEveryWaitingAndQueuedRequestOnce) {
  WsServer server;
  ASSERT_TRUE(server.Start());
  WsClient* c = MakeClient(server.Url());
  c->AutoReconnect = true;
  int closed = 0;
  auto subscription = c->OnClosed.Subscribe([&] { ++closed; });
  ASSERT_TRUE(Open(c));
  Answers& waiting = NewAnswers();
  Answers& queued = NewAnswers();
  Answers& fromCallback = NewAnswers();
  c->Req("Slow.Waiting", nullptr, waiting.Callback());
  c->Req("Slow.Queued", nullptr, [&](const RPCResp& resp) {
    queued.got.push_back(resp);
    // Sends a request from inside the callback that reports the shutdown. It has to fail at once,
    // and neither stay in the queue nor start a new connection.
    c->Req("From.Callback", nullptr, fromCallback.Callback());
  });
  c->Req("Slow.Queued2", nullptr, queued.Callback());
  ASSERT_TRUE(server.WaitReceived(1));

  c->SetEnabled(false);
  EXPECT_TRUE(waiting.OneNetError(WsClient::ERR_OFFLINE));
  // Both queued requests report here: the first through the lambda above, the second through the
  // plain callback.
  ASSERT_EQ(queued.got.size(), 2u);
  EXPECT_TRUE(queued.got[0].IsNetErr && queued.got[1].IsNetErr);
  EXPECT_EQ(queued.got[1].Req->Action, "Slow.Queued2");
  EXPECT_TRUE(fromCallback.OneNetError(WsClient::ERR_OFFLINE));
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(c->enabled());
  EXPECT_FALSE(c->IsConnected());
  EXPECT_FALSE(c->IsReconnectPending());
  EXPECT_EQ(c->connTry(), 0);
  EXPECT_EQ(c->WaitingRequestCount() + c->QueuedRequestCount(), 0u);
  ASSERT_TRUE(server.WaitEnded(1));
  // Two seconds, twice the first reconnect delay. The accept count of 1 shows that AutoReconnect
  // does not bring a disabled client back.
  Steps(8, 1.0 / 4);
  EXPECT_EQ(server.Accepted(), 1);
  EXPECT_EQ(waiting.got.size(), 1u);

  // Destroying does the same.
  ASSERT_TRUE(Open(c));
  // Connect, called through Open, has enabled the client again.
  EXPECT_TRUE(c->enabled());
  Answers& last = NewAnswers();
  c->Req("Slow.Last", nullptr, last.Callback());
  c->Req("Slow.Queued3", nullptr, last.Callback());
  engine::Destroy(c->gameObject());
  // Destroy is followed by a frame before the answers are checked.
  Step(kWaitStep);
  ASSERT_EQ(last.got.size(), 2u);
  EXPECT_TRUE(last.got[0].IsNetErr && last.got[1].IsNetErr);
  EXPECT_EQ(closed, 2);
  ASSERT_TRUE(server.WaitEnded(2));
  EXPECT_EQ(server.Accepted(), 2);
}

}  // namespace
