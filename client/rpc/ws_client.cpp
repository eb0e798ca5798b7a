/*
 * Runs the request and response protocol over one WebSocket at a time. Socket callbacks put
 * actions into a locked inbox, and Update takes them out and runs them in order. A request with a
 * callback stays in sendingReq_ until Deliver removes it, whether for a response, a time-out or a
 * lost connection. Queued requests go out when that map is empty, so Deliver also restarts the
 * queue. Connection ids tie actions, requests and answers to the socket they belong to.
 */
#include "client/rpc/ws_client.hpp"

#include <algorithm>
#include <atomic>
#include <exception>
#include <limits>
#include <utility>

#include "framework/security/aes_util.hpp"
#include "framework/util/timer.hpp"

namespace VelPlugin::RPC {

using namespace Data::Json;
using engine::Log;

namespace {

// A received text for the log, cut (at a character boundary) to the limit.
std::string Bounded(std::string_view text) {
  if (text.size() <= WsClient::LOG_FRAME_LIMIT) return std::string(text);
  // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut steps back to the
  // character's first byte.
  std::size_t cut = WsClient::LOG_FRAME_LIMIT;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "...(" + std::to_string(text.size()) + " bytes)";
}

std::string TextOf(const JTokenPtr& token) { return token ? token->ToString() : std::string(); }

std::string TrafficLine(const char* direction, const RPCReq& req, const RPCResp& resp) {
  return std::string("[WS] ") + direction + " " + req.Action + " P:" + TextOf(req.Param) +
         " -> E:" + resp.Error.value_or("") + " R:" + TextOf(resp.Ret);
}

// Rethrowing recovers the exception's type, so callers can catch everything in one place and still
// log the details.
void LogFailure(const char* line, const std::exception_ptr& failure) {
  Log::Error(line);
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    Log::Exception(e);
  } catch (...) {
    Log::Exception("unknown failure");
  }
}

// Runs a handler of this component's events; a failure is logged and goes no further.
template <class F>
void Guarded(F&& raise) {
  try {
    raise();
  } catch (const std::exception& e) {
    Log::Exception(e);
  } catch (...) {
    Log::Exception("unknown failure");
  }
}

}  // namespace

void WsClient::Inbox::Add(Action action) {
  std::lock_guard lock(mutex);
  actions.push_back(std::move(action));
}

WsClient* WsClient::Create() {
  engine::GameObject* object = engine::GameObject::Create("WsClient");
  if (!object) return nullptr;
  engine::DontDestroyOnLoad(object);
  return object->AddComponent<WsClient>();
}

float WsClient::Now() { return static_cast<float>(engine::Time::realtimeSinceStartup()); }

// `opened` is set when Update runs the Opened action, so a socket that is already open does not
// count until then.
bool WsClient::IsConnected() const { return socket_ && socket_->opened && socket_->socket->IsOpen(); }

std::size_t WsClient::QueuedActionCount() const {
  std::lock_guard lock(inbox_->mutex);
  // Includes actions that Update has swapped out but not yet started.
  return inbox_->actions.size() + (batch_.size() - batchPos_);
}

// ------------------------------------------------------------------ connecting and closing

void WsClient::Connect() {
  // An existing connection blocks a new one even while it is still opening.
  if (socket_ || shuttingDown_ || destroyed_ || IsDestroying()) return;
  CancelReconnect();
  if (!engine::ParseWsUrl(URL)) {
    Log::Error("[WS] URL错误:" + URL);
    SetEnabled(false);
    return;
  }
  // Counts attempts since the last opening or shutdown; ScheduleReconnect picks its delay by it.
  ++connTry_;
  if (!enabled()) SetEnabled(true);

  Connection connection;
  connection.id = ++lastConnection_;
  // The socket handlers share this flag; clearing it stops them from queuing more actions for a
  // connection given up. They capture the inbox, the flag and the id, not the component.
  connection.subscribed = std::make_shared<std::atomic<bool>>(true);
  const std::int64_t id = connection.id;
  // The handlers run on the socket's I/O thread: they only queue actions.
  engine::WebSocketHandlers handlers{
      [inbox = inbox_, on = connection.subscribed, id] {
        if (*on) inbox->Add(Action(Action::Kind::Opened, id));
      },
      [inbox = inbox_, on = connection.subscribed, id](std::string text, bool binary) {
        if (*on) inbox->Add(Action(Action::Kind::Message, id, std::move(text), binary));
      },
      [inbox = inbox_, on = connection.subscribed, id](std::string error) {
        if (*on) inbox->Add(Action(Action::Kind::SocketClosed, id, std::move(error)));
      },
  };
  connection.socket = std::make_shared<engine::WebSocket>(URL, std::move(handlers), SocketOptions);
  // Zero in lastRecv_ means no frame has come yet, which keeps the heartbeat time-out off until
  // the first one.
  lastPing_ = 0;
  lastRecv_ = 0;
  socket_ = std::move(connection);
  socket_->socket->Open();
}

void WsClient::Close() {
  if (!socket_) return;
  // Moved out before the socket is closed, so the client counts as disconnected from here on and
  // Connect may open another.
  Connection connection = std::move(*socket_);
  socket_.reset();
  *connection.subscribed = false;
  connection.socket->Close();
  // Queued instead of run here, so request callbacks and OnClosed do not run inside the caller.
  // gotFrame travels along because the connection is gone by then.
  inbox_->Add(Action(Action::Kind::CloseHandling, connection.id, {}, false, connection.gotFrame));
}

void WsClient::CloseHandling(std::int64_t connection, bool gotFrame, bool wasOpen, const std::string& error) {
  const bool current = socket_ && socket_->id == connection;
  if (WriteLog) Log::Info(gotFrame ? "[WS] 连接已断开" : "[WS] 连接失败");
  if (wasOpen && !error.empty()) Log::Error("[WS] 连接异常断开：" + error);
  // After Close and a new Connect, socket_ may already be the next connection, whose times must
  // not be reset.
  if (current || !socket_) {
    lastPing_ = 0;
    lastRecv_ = 0;
  }
  if (current) socket_.reset();

  // Collected first because answering erases from the map and callbacks may add to it. The check
  // before each answer skips a request that an earlier callback has already settled, or whose
  // number now belongs to another.
  std::vector<RPCReqPtr> sentOnIt;
  for (const auto& [id, req] : sendingReq_)
    if (req->connection_ == connection) sentOnIt.push_back(req);
  for (const RPCReqPtr& req : sentOnIt)
    if (auto it = sendingReq_.find(req->ID); it != sendingReq_.end() && it->second == req)
      AnswerLocally(req, ERR_OFFLINE);

  Guarded([&] { OnClosed.Raise(); });
  // A callback above may have connected again; then no reconnect is needed.
  if (AutoReconnect && !socket_ && isActiveAndEnabled() && !shuttingDown_) ScheduleReconnect();
}

void WsClient::ScheduleReconnect() {
  CancelReconnect();
  // Attempts below RECON_TRY wait RECON_INTERVAL; from that count on the wait is RECON_INTERVAL2.
  const float delay = connTry_ < RECON_TRY ? RECON_INTERVAL : RECON_INTERVAL2;
  reconnect_ = Timer::Schedule(this, delay, [this] {
    // Cleared before Connect, whose CancelReconnect would otherwise stop the routine that is
    // running this very function.
    reconnect_ = {};
    Connect();
  });
}

void WsClient::CancelReconnect() {
  if (reconnect_.IsRunning()) StopRoutine(reconnect_);
  reconnect_ = {};
}

void WsClient::ShutDown() {
  if (shuttingDown_) return;
  // Keeps Connect from opening a socket while offline answers run, and turns a nested ShutDown
  // into a no-op.
  shuttingDown_ = true;
  CancelReconnect();
  connTry_ = 0;

  // Every connection that ends here: the open one and those whose close handling is queued.
  std::vector<bool> ended;  // whether a frame was received on each
  if (socket_) {
    ended.push_back(socket_->gotFrame);
    *socket_->subscribed = false;
    socket_->socket->Close();
    socket_.reset();
  }
  std::vector<Action> pending;
  {
    std::lock_guard lock(inbox_->mutex);
    pending.swap(inbox_->actions);
  }
  // When an action run by Update leads here, the rest of its batch is still waiting. Clearing the
  // batch below also ends Update's loop.
  for (std::size_t i = batchPos_; i < batch_.size(); ++i) pending.push_back(std::move(batch_[i]));
  batch_.clear();
  batchPos_ = 0;
  // Queued openings and messages are dropped; a queued close still gets its log line and its
  // OnClosed.
  for (const Action& action : pending)
    if (action.kind == Action::Kind::CloseHandling) ended.push_back(action.gotFrame);

  lastPing_ = 0;
  lastRecv_ = 0;
  if (WriteLog)
    for (bool gotFrame : ended) Log::Info(gotFrame ? "[WS] 连接已断开" : "[WS] 连接失败");

  // Answer everything, also what the callbacks queue meanwhile (answered at once, offline).
  while (!sendingReq_.empty() || !reqQueue_.empty()) {
    std::vector<RPCReqPtr> waiting;
    for (const auto& [id, req] : sendingReq_) waiting.push_back(req);
    for (const RPCReqPtr& req : waiting)
      if (auto it = sendingReq_.find(req->ID); it != sendingReq_.end() && it->second == req)
        AnswerLocally(req, ERR_OFFLINE);
    std::deque<RPCReqPtr> queued;
    // Swapped out so that callbacks can add to reqQueue_ during the walk; the outer loop takes up
    // what they add.
    queued.swap(reqQueue_);
    for (const RPCReqPtr& req : queued) AnswerLocally(req, ERR_OFFLINE);
  }
  // Raised once for each ended connection, after the requests have been answered.
  for (std::size_t i = 0; i < ended.size(); ++i) Guarded([&] { OnClosed.Raise(); });
  // Stays set after destruction, otherwise the component can connect again.
  shuttingDown_ = destroyed_;
}

void WsClient::OnDisable() { ShutDown(); }

void WsClient::OnDestroy() {
  destroyed_ = true;
  // Lifts the guard so the shutdown runs even when a callback inside a running ShutDown destroys
  // the component.
  shuttingDown_ = false;
  ShutDown();
}

// ------------------------------------------------------------------ the frame step

void WsClient::Update() {
  {
    // The lock covers just the swap. Actions run without it, since Close adds to the inbox and
    // would lock the same mutex again; what they add waits for the next Update.
    std::lock_guard lock(inbox_->mutex);
    batch_.swap(inbox_->actions);
  }
  batchPos_ = 0;
  while (batchPos_ < batch_.size()) {
    // Moved out and counted as taken before it runs, because a ShutDown inside the action clears
    // the batch.
    Action action = std::move(batch_[batchPos_++]);
    Guarded([&] { RunAction(action); });
  }
  batch_.clear();
  batchPos_ = 0;

  if (!IsConnected()) return;
  const float now = Now();
  // Any received frame counts as a sign of life, not just a Pong.
  if (lastRecv_ > 0 && now - lastRecv_ >= PING_TIMEOUT) {
    Log::Error("[WS] 心跳超时，连接断开");
    Close();
    return;
  }
  if (AutoPing && now - lastPing_ >= PING_INTERVAL) {
    lastPing_ = now;
    JObject ping;
    ping.Set("T", "Ping");
    // The time goes out in milliseconds, 12.5 s as 12500, and is subtracted again when the Pong
    // returns it.
    ping.Set("P", static_cast<long long>(static_cast<double>(now) * 1000.0));
    SendFrame(ping);
  }
  // Pushes are not in sendingReq_ and so do not time out. A response that arrives after the
  // time-out finds no entry and is logged as unknown.
  std::vector<RPCReqPtr> late;
  for (const auto& [id, req] : sendingReq_)
    if (now - req->StartTime >= REQ_TIMEOUT) late.push_back(req);
  for (const RPCReqPtr& req : late)
    if (auto it = sendingReq_.find(req->ID); it != sendingReq_.end() && it->second == req)
      AnswerLocally(req, ERR_TIMEOUT);
}

void WsClient::RunAction(const Action& action) {
  const bool current = socket_ && socket_->id == action.connection;
  switch (action.kind) {
    case Action::Kind::Opened:
      if (!current) return;
      socket_->opened = true;
      if (WriteLog) Log::Info("[WS] 已连接到服务器");
      connTry_ = 0;
      OnConnected.Raise();
      break;
    case Action::Kind::Message:
      if (current) OnMessage(action.text, action.binary);
      break;
    case Action::Kind::SocketClosed:
      if (current) CloseHandling(action.connection, socket_->gotFrame, socket_->opened, action.text);
      break;
    case Action::Kind::CloseHandling:
      // Not compared with the current connection: Close has already let go of this one, and its
      // requests still need their answers.
      CloseHandling(action.connection, action.gotFrame, false, {});
      break;
  }
}

// ------------------------------------------------------------------ receiving

void WsClient::OnMessage(const std::string& text, bool binary) {
  // Noted before decoding, so a malformed frame also holds off the heartbeat time-out.
  lastRecv_ = Now();
  socket_->gotFrame = true;
  if (binary) {
    Log::Error("[WS] 收到数据格式异常：(binary, " + std::to_string(text.size()) + " bytes)");
    return;
  }
  // Names the text to log on failure: the received one until decryption succeeds, then the plain
  // one.
  const std::string* shown = &text;
  std::string plain;
  try {
    if (Encrypted()) {
      plain = Security::AESUtil::Decrypt(text, EncryptKey, EncryptIV);
      shown = &plain;
    }
    const JObjectPtr frame = JObject::Parse(*shown);
    if (!frame) throw JsonException("not a JSON object");
    // A missing or mistyped field throws in here, for example a "Resp" without an integer "ID";
    // the frame is logged and the connection stays.
    Dispatch(*frame);
  } catch (...) {
    LogFailure(("[WS] 收到数据格式异常：" + Bounded(*shown)).c_str(), std::current_exception());
  }
}

void WsClient::Dispatch(const JObject& frame) {
  const JTokenPtr type = frame["T"];
  const std::string t = type->IsString() ? type->AsString() : std::string();
  if (t == "Ping") {
    JObject pong;
    pong.Set("T", "Pong");
    if (const JTokenPtr p = frame["P"]; !p->IsNone()) pong.Set("P", p);
    SendFrame(pong);
  } else if (t == "Pong") {
    const std::int64_t sent = frame["P"]->AsLong();
    const std::int64_t now = static_cast<std::int64_t>(static_cast<double>(Now()) * 1000.0);
    const std::int64_t ms = now - sent;
    // A Pong with 12500 that arrives at 12540 gives 40 ms; the result is clamped to the 32-bit
    // range.
    ping_ = static_cast<std::int32_t>(std::clamp<std::int64_t>(ms, std::numeric_limits<std::int32_t>::min(),
                                                               std::numeric_limits<std::int32_t>::max()));
  } else if (t == "Kill") {
    const std::optional<std::string> reason = frame["R"]->GetString();
    if (WriteLog) Log::Info("服务器要求断开连接：" + reason.value_or(""));
    // Guarded so that a throwing listener does not prevent the Close below.
    Guarded([&] { OnServerKill.Raise(reason); });
    Close();
  } else if (t == "Resp") {
    const std::int32_t id = frame["ID"]->AsInt();
    auto it = sendingReq_.find(id);
    if (it == sendingReq_.end()) {
      Log::Error("收到未知请求ID " + std::to_string(id) + " 的回复");
      return;
    }
    // The response holds its own pointer to the request, which keeps it alive when Deliver erases
    // the map entry.
    Deliver(RPCResp::FromJson(it->second, frame));
  } else if (t == "Req" || t == "Push") {
    OnRequest(RPCReq::FromJson(frame), t == "Req");
  }
}

void WsClient::OnRequest(const RPCReqPtr& req, bool needResp) {
  if (needResp) {
    // A handler may keep the request and answer later, so the component and the connection are
    // both checked again at that time.
    req->responder_ = [self = engine::Ref<WsClient>(this), connection = socket_->id](const RPCResp& resp) {
      WsClient* client = self.Get();
      if (!client) return;
      if (client->WriteLog) {
        const std::string line = TrafficLine("<<", *resp.Req, resp);
        if (resp.Error) Log::Error(line);
        else Log::Info(line);
      }
      // An answer belongs to the connection the request came on.
      if (client->socket_ && client->socket_->id == connection) client->SendFrame(*resp.ToJson());
    };
  } else if (WriteLog) {
    Log::Info("[WS] << " + req->Action + " P:" + TextOf(req->Param));
  }
  const OnRPCReq handler = Router.Get(req->Action);
  if (!handler) {
    // An unsupported push is dropped without an answer.
    if (needResp) req->RetError("RPC请求不支持");
    return;
  }
  try {
    handler(req);
  } catch (...) {
    LogFailure("RPC处理发生异常", std::current_exception());
  }
}

// ------------------------------------------------------------------ sending

RPCReqPtr WsClient::MakeReq(std::string action, JObjectPtr param, OnRPCResp cb) {
  // Pushes use up numbers too; after the largest 32-bit value counting restarts at 1.
  nowReqID_ = nowReqID_ == std::numeric_limits<std::int32_t>::max() ? 1 : nowReqID_ + 1;
  return std::make_shared<RPCReq>(nowReqID_, std::move(action), std::move(param), std::move(cb));
}

void WsClient::Req(std::string action, JObjectPtr param, OnRPCResp cb) {
  reqQueue_.push_back(MakeReq(std::move(action), std::move(param), std::move(cb)));
  TrySend();
}

void WsClient::Push(std::string action, JObjectPtr param) {
  reqQueue_.push_back(MakeReq(std::move(action), std::move(param), nullptr));
  TrySend();
}

void WsClient::ReqNow(std::string action, JObjectPtr param, OnRPCResp cb) {
  // Skips the queue and goes out even while other requests wait for their responses.
  SendReq(MakeReq(std::move(action), std::move(param), std::move(cb)));
}

void WsClient::PushNow(std::string action, JObjectPtr param) {
  SendReq(MakeReq(std::move(action), std::move(param), nullptr));
}

void WsClient::TrySend() {
  // A send that answers locally calls back in here; the loop below picks up what it queued.
  if (inTrySend_) return;
  inTrySend_ = true;
  try {
    // With a push, request A and request B queued, the push and A go out at once, and B waits
    // until A is answered. Requests sent by ReqNow hold the queue back as well.
    while (sendingReq_.empty() && !reqQueue_.empty()) {
      RPCReqPtr req = std::move(reqQueue_.front());
      reqQueue_.pop_front();
      SendReq(req);
    }
  } catch (...) {
    // Without this reset, the guard above would block all later queue sends.
    inTrySend_ = false;
    throw;
  }
  inTrySend_ = false;
}

void WsClient::SendReq(const RPCReqPtr& req) {
  if (req->NeedResp()) {
    req->StartTime = Now();
    // Entered before the connection check, so an offline answer is removed by Deliver in the same
    // way as a real one.
    sendingReq_[req->ID] = req;
  }
  if (IsConnected()) {
    req->connection_ = socket_->id;
    if (!req->NeedResp() && WriteLog) Log::Info("[WS] >> " + req->Action + " P:" + TextOf(req->Param));
    SendFrame(*req->ToJson());
    return;
  }
  // The request is answered, not kept for later; the connection attempt serves those that follow.
  // A push has no callback and is simply lost.
  AnswerLocally(req, ERR_OFFLINE);
  Connect();
}

void WsClient::SendFrame(const JObject& frame) {
  if (!IsConnected()) return;
  std::string text = frame.ToString();
  if (Encrypted()) {
    try {
      text = Security::AESUtil::Encrypt(text, EncryptKey, EncryptIV);
    } catch (const std::exception& e) {
      Log::Error(std::string("[WS] 发送失败：") + e.what());
      // Nothing was sent, so a request that expects a response stays in sendingReq_ until its
      // time-out or the end of the connection.
      return;
    }
  }
  socket_->socket->Send(std::move(text));
}

void WsClient::AnswerLocally(const RPCReqPtr& req, const char* error) {
  Deliver(RPCResp(req, std::string(error), nullptr, nullptr, true));
}

void WsClient::Deliver(const RPCResp& resp) {
  const RPCReqPtr& req = resp.Req;
  // Compares the pointer too, since numbers can repeat after the wrap. Erasing before the callback
  // means a request made inside it no longer counts this one as in flight.
  if (auto it = sendingReq_.find(req->ID); it != sendingReq_.end() && it->second == req) sendingReq_.erase(it);
  if (!req->OnResp) return;
  if (WriteLog) {
    const std::string line = TrafficLine(">>", *req, resp);
    if (resp.Error) Log::Error(line);
    else Log::Info(line);
  }
  try {
    req->OnResp(resp);
  } catch (...) {
    // A throwing callback ends here, so the queue still moves on below.
    LogFailure("RPC回调发生异常", std::current_exception());
  }
  TrySend();
}

}  // namespace VelPlugin::RPC
