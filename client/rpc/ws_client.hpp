#pragma once
// WsClient: a request/response client over one WebSocket connection, a component on its own
// object "WsClient" that is kept across scene loads.
//
// Frames are JSON objects sent as text, the whole text AES-encrypted (AESUtil, Base64) when
// both EncryptKey and EncryptIV are set:
//   {"T":"Req",  "ID":n, "A":"Module.Method", "P":{...}}   a request that expects a "Resp"
//   {"T":"Push", "ID":n, "A":"Module.Method", "P":{...}}   a request without response
//   {"T":"Resp", "ID":n, "E":"error", "P":result, "EX":{...}}  the response to request n
//   {"T":"Ping", "P":ms}  answered with {"T":"Pong", "P":ms} (the same "P")
//   {"T":"Kill", "R":"reason"}  the server ends the connection
// "P", "E", "EX" and "R" are optional.
//
// Sending: Req and Push queue their request; queued requests leave in order, and at most one of
// them waits for its response at a time (pushes behind it wait too). ReqNow and PushNow send at
// once. A request sent while the connection is not open is answered at once with IsNetErr and
// ERR_OFFLINE, and a connection is started. A request without response for REQ_TIMEOUT seconds
// is answered with IsNetErr and ERR_TIMEOUT.
//
// Threads: the socket's events arrive on its I/O thread and only enter a lock-protected queue
// of actions, which Update drains first, on the main thread; every callback and event of this
// component runs there. Each queued action belongs to the connection that raised it: the
// actions of a connection that was closed or replaced are dropped, except its own close
// handling, which answers only the requests sent on it and forgets only it.
//
// Times are real seconds since start (Time::realtimeSinceStartup), never the scaled clock:
// a time scale of 0 stops neither time-outs, pings nor reconnections.
//
// Disabling or destroying the component closes the connection and answers at once, with
// IsNetErr and ERR_OFFLINE, every request still waiting or queued; answering them starts no
// connection and does not enable the component again.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/host/signal.hpp"
#include "client/rpc/rpc_message.hpp"
#include "client/rpc/rpc_router.hpp"
#include "engine/core/engine.hpp"
#include "engine/net/websocket.hpp"

namespace VelPlugin::RPC {

class WsClient : public engine::Behaviour {
 public:
  static constexpr const char* ERR_OFFLINE = "与服务器的连接已断开";
  static constexpr const char* ERR_TIMEOUT = "请求超时";
  static constexpr float PING_INTERVAL = 1;
  static constexpr float PING_TIMEOUT = 30;
  static constexpr float REQ_TIMEOUT = 30;
  static constexpr float RECON_INTERVAL = 1;
  static constexpr std::int32_t RECON_TRY = 30;
  static constexpr float RECON_INTERVAL2 = 30;
  // The longest part of a received frame quoted in the log.
  static constexpr std::size_t LOG_FRAME_LIMIT = 256;

  // A new object "WsClient", kept across scene loads, with the component.
  static WsClient* Create();

  std::string URL;  // "ws://..."
  std::string EncryptKey;
  std::string EncryptIV;
  bool AutoReconnect = false;
  bool AutoPing = false;
  bool WriteLog = false;
  RPCRouter Router;
  // Time-outs and the message size limit of the connections made from now on.
  engine::WebSocketOptions SocketOptions;

  GameClient::Signal<> OnConnected;
  GameClient::Signal<> OnClosed;
  // The reason of a "Kill" (nothing when it had none).
  GameClient::Signal<const std::optional<std::string>&> OnServerKill;

  void Connect();
  void Close();
  bool IsConnected() const;

  void Req(std::string action, Data::Json::JObjectPtr param, OnRPCResp cb);
  void Push(std::string action, Data::Json::JObjectPtr param);
  void ReqNow(std::string action, Data::Json::JObjectPtr param, OnRPCResp cb);
  void PushNow(std::string action, Data::Json::JObjectPtr param);

  // Milliseconds from the last ping to its pong.
  std::int32_t Ping() const { return ping_; }
  // Connection attempts since the last successful open.
  std::int32_t connTry() const { return connTry_; }
  // Socket events waiting for the next Update (for tests and diagnostics).
  std::size_t QueuedActionCount() const;
  // Requests waiting to be sent, and sent requests waiting for their response.
  std::size_t QueuedRequestCount() const { return reqQueue_.size(); }
  std::size_t WaitingRequestCount() const { return sendingReq_.size(); }
  bool IsReconnectPending() const { return reconnect_.IsRunning(); }

 protected:
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Action {
    enum class Kind { Opened, Message, SocketClosed, CloseHandling };
    Action(Kind kind, std::int64_t connection, std::string text = {}, bool binary = false, bool gotFrame = false)
        : kind(kind), connection(connection), text(std::move(text)), binary(binary), gotFrame(gotFrame) {}
    Kind kind;
    std::int64_t connection;
    std::string text;  // the message, or the socket's error
    bool binary;
    bool gotFrame;  // CloseHandling: a frame was received on that connection
  };
  // Shared with the socket's I/O thread.
  struct Inbox {
    mutable std::mutex mutex;
    std::vector<Action> actions;
    void Add(Action action);
  };
  struct Connection {
    std::int64_t id = 0;
    std::shared_ptr<engine::WebSocket> socket;
    std::shared_ptr<std::atomic<bool>> subscribed;  // false once closed here: its events stop
    bool opened = false;    // its opened event was handled
    bool gotFrame = false;  // a frame was received on it
  };

  bool Encrypted() const { return !EncryptKey.empty() && !EncryptIV.empty(); }
  static float Now();

  void RunAction(const Action& action);
  void OnOpened();
  void OnMessage(const std::string& text, bool binary);
  void Dispatch(const Data::Json::JObject& frame);
  void OnRequest(const RPCReqPtr& req, bool needResp);
  void CloseHandling(std::int64_t connection, bool gotFrame, bool wasOpen, const std::string& error);
  void ScheduleReconnect();
  void CancelReconnect();
  // Closes and answers everything at once (disable, destroy).
  void ShutDown();

  std::shared_ptr<RPCReq> MakeReq(std::string action, Data::Json::JObjectPtr param, OnRPCResp cb);
  void TrySend();
  void SendReq(const RPCReqPtr& req);
  void SendFrame(const Data::Json::JObject& frame);
  void Deliver(const RPCResp& resp);
  void AnswerLocally(const RPCReqPtr& req, const char* error);

  std::shared_ptr<Inbox> inbox_ = std::make_shared<Inbox>();
  std::vector<Action> batch_;  // the actions Update is running
  std::size_t batchPos_ = 0;
  std::optional<Connection> socket_;
  std::int64_t lastConnection_ = 0;
  std::deque<RPCReqPtr> reqQueue_;
  std::map<std::int32_t, RPCReqPtr> sendingReq_;
  std::int32_t nowReqID_ = 0;
  std::int32_t connTry_ = 0;
  std::int32_t ping_ = 0;
  float lastPing_ = 0;
  float lastRecv_ = 0;
  engine::RoutineHandle reconnect_;
  bool inTrySend_ = false;
  bool shuttingDown_ = false;  // the close handling of disable or destroy is running
  bool destroyed_ = false;
};

}  // namespace VelPlugin::RPC
