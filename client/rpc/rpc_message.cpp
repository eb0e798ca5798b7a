/*
 * Converts requests, pushes and responses between objects and JSON frames. A received request is
 * answered through its responder, which gets a response holding the request itself, so that the
 * response frame can carry the request's ID.
 */
#include "client/rpc/rpc_message.hpp"

#include <utility>

namespace VelPlugin::RPC {

using namespace Data::Json;

RPCReq::RPCReq(std::int32_t id, std::string action, JObjectPtr param, OnRPCResp onResp)
    : ID(id), Action(std::move(action)), Param(std::move(param)), OnResp(std::move(onResp)) {}

RPCReqPtr RPCReq::FromJson(const JObject& frame) {
  const std::int32_t id = frame["ID"]->AsInt();
  std::string action = frame["A"]->AsString();
  // OnResp is null for everything received, so NeedResp() is false here even for a "Req" frame;
  // whether an answer goes out depends on the responder set afterwards.
  return std::make_shared<RPCReq>(id, std::move(action), frame["P"]->OptObject(), nullptr);
}

void RPCReq::RetSuccess(JTokenPtr ret) {
  // lock() gives a null request instead of throwing when no shared pointer owns this object.
  if (responder_) responder_(RPCResp(weak_from_this().lock(), std::nullopt, std::move(ret), nullptr));
}

void RPCReq::RetError(std::string error, JTokenPtr ret) {
  if (responder_) responder_(RPCResp(weak_from_this().lock(), std::move(error), std::move(ret), nullptr));
}

JObjectPtr RPCReq::ToJson() const {
  auto frame = std::make_shared<JObject>();
  frame->Set("T", NeedResp() ? "Req" : "Push");
  frame->Set("ID", ID);
  frame->Set("A", Action);
  if (Param) frame->Set("P", Param);
  return frame;
}

RPCResp::RPCResp(RPCReqPtr req, std::optional<std::string> error, JTokenPtr ret, JObjectPtr extra, bool isNetErr)
    : Req(std::move(req)), Error(std::move(error)), Ret(std::move(ret)), Extra(std::move(extra)), IsNetErr(isNetErr) {}

RPCResp RPCResp::FromJson(RPCReqPtr req, const JObject& frame) {
  std::optional<std::string> error;
  const JTokenPtr e = frame["E"];
  if (e->IsString()) error = e->AsString();
  else if (e->IsValid()) error = e->ToString();
  const JTokenPtr p = frame["P"];
  // A missing "P" becomes a null pointer, while any value present stays a token.
  return RPCResp(std::move(req), std::move(error), p->IsNone() ? nullptr : p, frame["EX"]->GetObject());
}

JObjectPtr RPCResp::ToJson() const {
  auto frame = std::make_shared<JObject>();
  frame->Set("T", "Resp");
  if (Req) frame->Set("ID", Req->ID);
  // An empty error text is still an error and is written, since the optional is tested and not the
  // text.
  if (Error) frame->Set("E", *Error);
  if (Ret) frame->Set("P", Ret);
  if (Extra) frame->Set("EX", Extra);
  return frame;
}

}  // namespace VelPlugin::RPC
