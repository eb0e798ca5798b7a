#pragma once
// NativeDelegate: the pending one-shot callbacks and the named-event handlers of one client
// host's native module. Main thread only.
//
// WrapCallback numbers a callback, counting on from the `lastId` the delegate was made with
// (1, 2, ... from 0; no callback is -1), so a delegate that follows another one never reuses
// the numbers the other gave out.
// OnCallback takes the numbered callback out (so it runs at most once) and hands it, with its
// answer, to the delegate's `defer` hook; an answer for a number that is not pending (a late
// answer for an earlier delegate's callback) is dropped with a warning, which the native module points at a routine of the
// client host that waits one frame. Named events run their handlers at once, in registration
// order. Answers that are not a JSON object reach callbacks and handlers as nothing.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/json/json.hpp"

namespace GameClient {

class NativeDelegate {
 public:
  using JObjectPtr = VelPlugin::Data::Json::JObjectPtr;
  using Callback = std::function<void(const JObjectPtr&)>;
  // Runs a task later (the native module: one frame later, unless the host goes first).
  using Defer = std::function<void(std::function<void()>)>;
  // A registration of a named-event handler, for RemoveEvent.
  using HandlerId = std::uint64_t;

  explicit NativeDelegate(Defer defer, std::int32_t lastId = 0);

  int WrapCallback(Callback cb);
  // The last number given out (the `lastId` made with before the first).
  std::int32_t LastId() const { return cbID_; }
  // An id that is not pending is ignored (-1, "no callback", silently).
  void OnCallback(int id, const std::string& content);
  bool IsPending(int id) const { return cbList_.count(id) != 0; }
  std::size_t PendingCount() const { return cbList_.size(); }

  HandlerId RegisterEvent(const std::string& evt, Callback cb);
  // Removes that registration; false when it is not (or no longer) registered.
  bool RemoveEvent(const std::string& evt, HandlerId handler);
  // Calls the handlers of `evt`, those registered when the event arrived, in order; an event
  // without handlers is ignored.
  void OnEvent(const std::string& evt, const std::string& content);
  std::size_t HandlerCount(const std::string& evt) const;

  // The answer text as a JSON object, or nothing when it is not one.
  static JObjectPtr ParseContent(std::string_view content);

 private:
  struct Handler {
    HandlerId id;
    Callback cb;
  };
  Defer defer_;
  std::map<std::string, std::vector<Handler>> evtList_;
  std::map<std::int32_t, Callback> cbList_;
  std::int32_t cbID_ = 0;
  HandlerId nextHandler_ = 0;
};

}  // namespace GameClient
