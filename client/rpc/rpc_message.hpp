#pragma once
// The messages of the request/response protocol over WebSocket (see ws_client.hpp for the
// frames): a request or push (RPCReq) and the response to a request (RPCResp).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/json/json.hpp"

namespace VelPlugin::RPC {

class RPCReq;
class RPCResp;
using RPCReqPtr = std::shared_ptr<RPCReq>;
// The callback of a request sent: called once with its response or a local error.
using OnRPCResp = std::function<void(const RPCResp&)>;
// A handler of requests and pushes received from the server.
using OnRPCReq = std::function<void(const RPCReqPtr&)>;

class RPCReq : public Data::Json::IToJson, public std::enable_shared_from_this<RPCReq> {
 public:
  RPCReq(std::int32_t id, std::string action, Data::Json::JObjectPtr param, OnRPCResp onResp);
  // A request or push received: "ID" (an integer) and "A" (a text) are required and raise
  // JInvalidTypeException when missing or of another kind; "P" is the parameter object (an
  // empty one when missing or not an object).
  static RPCReqPtr FromJson(const Data::Json::JObject& frame);

  std::int32_t ID;
  std::string Action;          // "Module.Method"
  Data::Json::JObjectPtr Param;  // may be null
  OnRPCResp OnResp;            // null for a push
  float StartTime = 0;         // real seconds since start when it was sent

  bool NeedResp() const { return static_cast<bool>(OnResp); }

  // Answer a received request: a response with no error (or with `error`), the result and no
  // extra data, handed to the request's responder. A push, or a request made here, has none:
  // nothing happens.
  void RetSuccess(Data::Json::JTokenPtr ret = nullptr);
  void RetError(std::string error, Data::Json::JTokenPtr ret = nullptr);

  // {"T": "Req" when OnResp is set, else "Push"; "ID"; "A"; "P" when Param is set}.
  Data::Json::JObjectPtr ToJson() const override;

 private:
  friend class WsClient;
  std::function<void(const RPCResp&)> responder_;
  std::int64_t connection_ = 0;  // the connection it was sent on
};

class RPCResp : public Data::Json::IToJson {
 public:
  RPCResp(RPCReqPtr req, std::optional<std::string> error, Data::Json::JTokenPtr ret, Data::Json::JObjectPtr extra,
          bool isNetErr = false);
  // A response received for `req`: "E" the error (a text; any other value but null is taken
  // as its JSON text, so an error never reads as a success), "P" the result (any value, also
  // null), "EX" the extra object (nothing when not an object).
  static RPCResp FromJson(RPCReqPtr req, const Data::Json::JObject& frame);

  RPCReqPtr Req;
  std::optional<std::string> Error;
  Data::Json::JTokenPtr Ret;      // may be null
  Data::Json::JObjectPtr Extra;   // may be null
  bool IsNetErr = false;          // the error arose here (offline, time-out), not at the server

  bool Success() const { return !Error.has_value(); }

  // {"T": "Resp"; "ID" of the request when there is one; "E", "P", "EX" when set}.
  Data::Json::JObjectPtr ToJson() const override;
};

}  // namespace VelPlugin::RPC
