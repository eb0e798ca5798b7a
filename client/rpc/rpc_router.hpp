#pragma once
// RPCRouter: the handlers of requests and pushes from the server, by "Module.Method".
//
// Register(module, obj) registers the handlers an object offers: the object's class lists them
// in a member function RPCInvokeMethods() giving (name, member function) marks, and each is
// registered under its name, bound to `obj` (which must outlive its registration). Nothing
// beyond that list is ever looked up by name.
//
//   class ChatHandlers {
//    public:
//     std::vector<RPCInvokeAttribute<ChatHandlers>> RPCInvokeMethods() {
//       return {{"Say", &ChatHandlers::Say}};
//     }
//    private:
//     void Say(const RPCReqPtr& req);
//   };

#include <concepts>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "client/rpc/rpc_message.hpp"

namespace VelPlugin::RPC {

// The mark of a member function to register as a handler: its name and the member.
template <class T>
struct RPCInvokeAttribute {
  std::string name;
  void (T::*method)(const RPCReqPtr&);
};

template <class T>
concept RPCInvokable = requires(T& object) {
  { *object.RPCInvokeMethods().begin() } -> std::convertible_to<RPCInvokeAttribute<T>>;
};

class RPCRouter {
 public:
  using MethodMap = std::map<std::string, OnRPCReq, std::less<>>;

  // `action` is "Module.Method"; a name that does not split at "." into exactly two parts
  // raises std::invalid_argument "RPC action should be Module.Method".
  void Register(std::string_view action, OnRPCReq cb);
  // Makes the module's map when missing; replaces a handler already there.
  void Register(const std::string& module, const std::string& method, OnRPCReq cb);
  template <RPCInvokable T>
  void Register(const std::string& module, T& obj) {
    for (const RPCInvokeAttribute<T>& mark : obj.RPCInvokeMethods()) {
      auto method = mark.method;
      T* target = &obj;
      Register(module, mark.name, [target, method](const RPCReqPtr& req) { (target->*method)(req); });
    }
  }

  void Remove(std::string_view module);
  void Remove(std::string_view module, std::string_view method);
  void RemoveAll();
  // The handler of "Module.Method", or an empty function (also for a name without exactly one
  // ".").
  OnRPCReq Get(std::string_view action) const;

  const std::map<std::string, MethodMap, std::less<>>& rpcMap() const { return rpcMap_; }

 private:
  std::map<std::string, MethodMap, std::less<>> rpcMap_;
};

}  // namespace VelPlugin::RPC
