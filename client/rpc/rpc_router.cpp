/*
 * Stores handlers in a map of modules, each with a map of methods, and finds them by splitting the
 * action name at its dot. Registering and looking up share the same split, so both accept the same
 * names.
 */
#include "client/rpc/rpc_router.hpp"

#include <optional>
#include <utility>

namespace VelPlugin::RPC {

namespace {

// The two parts of "Module.Method", or nothing when the name does not split into exactly two.
std::optional<std::pair<std::string_view, std::string_view>> Split(std::string_view action) {
  const std::size_t dot = action.find('.');
  // "Chat.Say" gives "Chat" and "Say"; "Chat" and "A.B.C" give nothing. Empty parts are accepted,
  // so "Chat." has an empty method.
  if (dot == std::string_view::npos || action.find('.', dot + 1) != std::string_view::npos) return std::nullopt;
  return std::make_pair(action.substr(0, dot), action.substr(dot + 1));
}

}  // namespace

void RPCRouter::Register(std::string_view action, OnRPCReq cb) {
  const auto parts = Split(action);
  if (!parts) throw std::invalid_argument("RPC action should be Module.Method");
  Register(std::string(parts->first), std::string(parts->second), std::move(cb));
}

void RPCRouter::Register(const std::string& module, const std::string& method, OnRPCReq cb) {
  rpcMap_[module].insert_or_assign(method, std::move(cb));
}

void RPCRouter::Remove(std::string_view module) {
  if (auto it = rpcMap_.find(module); it != rpcMap_.end()) rpcMap_.erase(it);
}

void RPCRouter::Remove(std::string_view module, std::string_view method) {
  auto it = rpcMap_.find(module);
  if (it == rpcMap_.end()) return;
  // The module's map stays, even when this was its last method.
  if (auto m = it->second.find(method); m != it->second.end()) it->second.erase(m);
}

void RPCRouter::RemoveAll() { rpcMap_.clear(); }

OnRPCReq RPCRouter::Get(std::string_view action) const {
  const auto parts = Split(action);
  // A malformed name counts as not found here, where Register throws.
  if (!parts) return {};
  auto it = rpcMap_.find(parts->first);
  if (it == rpcMap_.end()) return {};
  auto m = it->second.find(parts->second);
  // Returns a copy, so a handler that removes or replaces itself while running does not destroy
  // the function being called.
  return m == it->second.end() ? OnRPCReq() : m->second;
}

}  // namespace VelPlugin::RPC
