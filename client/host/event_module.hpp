#pragma once
// EventModule: the listener lists of every client event channel, in one map keyed by the
// channel's id. A trigger calls the listeners registered when it starts, in registration
// order, all with the same argument array; what listeners register or remove meanwhile takes
// effect from the next trigger. A listener that raises ends that trigger: the failure is
// logged as an exception entry and the caller of Trigger goes on normally. Triggers may nest.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "client/host/base_module.hpp"
#include "client/host/client_event.hpp"

namespace GameClient {

class EventModule : public BaseModule {
 public:
  // Appends a registration (a listener registered twice is called twice).
  void Register(const ClientEvent& evt, const EventListener& listener);
  // Removes the most recent registration of that listener on the channel, if any.
  void Remove(const ClientEvent& evt, const EventListener& listener);
  void RemoveAll(const ClientEvent& evt);
  void RemoveAll();
  void Trigger(ClientEvent& evt, const EventArgs& args);

  void Init(Done onDone) override { onDone(); }
  void Ready() override {}
  void Destroy() override {}

  // Registrations of a channel (empty when it has no entry), and the number of entries.
  std::size_t ListenerCount(const ClientEvent& evt) const;
  std::size_t EntryCount() const { return evtMap_.size(); }

 private:
  using Entry = std::vector<std::shared_ptr<const EventListener>>;
  std::unordered_map<std::int32_t, Entry> evtMap_;
};

}  // namespace GameClient
