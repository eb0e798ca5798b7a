/*
 * Keeps callbacks under numbers and event handlers under names, and routes incoming answer texts
 * to them after one parse. A numbered callback leaves its map before it runs, through the defer
 * hook when there is one; event handlers stay registered and run directly.
 */
#include "client/native/native_delegate.hpp"

#include <exception>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/log.hpp"


namespace GameClient {

using VelPlugin::Data::Json::JObject;

NativeDelegate::NativeDelegate(Defer defer, std::int32_t lastId) : defer_(std::move(defer)), cbID_(lastId) {}

int NativeDelegate::WrapCallback(Callback cb) {
  if (!cb) return -1;
  // Wraps from the largest 32-bit value to 1, which avoids signed overflow and keeps numbers clear
  // of -1.
  cbID_ = cbID_ == std::numeric_limits<std::int32_t>::max() ? 1 : cbID_ + 1;
  cbList_[cbID_] = std::move(cb);
  return cbID_;
}

NativeDelegate::JObjectPtr NativeDelegate::ParseContent(std::string_view content) {
  try {
    return JObject::Parse(content);
  } catch (const std::exception&) {
    return nullptr;
  }
}

void NativeDelegate::OnCallback(int id, const std::string& content) {
  auto it = cbList_.find(id);
  if (it == cbList_.end()) {
    if (id != -1) engine::Log::Warning("NativeDelegate: no callback " + std::to_string(id) + " is pending; answer dropped");
    return;
  }
  // Taken out first, so a second answer with the same number finds nothing, even while the task is
  // still waiting.
  Callback cb = std::move(it->second);
  cbList_.erase(it);
  JObjectPtr answer = ParseContent(content);
  // The task owns the callback and the parsed answer and does not refer to the delegate.
  auto run = [cb = std::move(cb), answer = std::move(answer)] { cb(answer); };
  if (defer_)
    defer_(std::move(run));
  else
    run();
}

NativeDelegate::HandlerId NativeDelegate::RegisterEvent(const std::string& evt, Callback cb) {
  // One counter serves all event names, starting at 1.
  const HandlerId id = ++nextHandler_;
  evtList_[evt].push_back(Handler{id, std::move(cb)});
  return id;
}

bool NativeDelegate::RemoveEvent(const std::string& evt, HandlerId handler) {
  auto it = evtList_.find(evt);
  if (it == evtList_.end()) return false;
  std::vector<Handler>& handlers = it->second;
  for (auto h = handlers.rbegin(); h != handlers.rend(); ++h) {
    if (h->id == handler) {
      // For a reverse iterator, next(h).base() is the forward iterator to the same element.
      handlers.erase(std::next(h).base());
      return true;
    }
  }
  return false;
}

void NativeDelegate::OnEvent(const std::string& evt, const std::string& content) {
  auto it = evtList_.find(evt);
  // RemoveEvent can leave an empty list under a name; the text is then not parsed.
  if (it == evtList_.end() || it->second.empty()) return;
  // A copy: a handler may register or remove handlers while the event runs.
  const std::vector<Handler> handlers = it->second;
  const JObjectPtr answer = ParseContent(content);
  // A handler removed during this loop still gets the current event, and one added waits for the
  // next.
  for (const Handler& handler : handlers) {
    if (handler.cb) handler.cb(answer);
  }
}

std::size_t NativeDelegate::HandlerCount(const std::string& evt) const {
  auto it = evtList_.find(evt);
  return it == evtList_.end() ? 0 : it->second.size();
}

}  // namespace GameClient
