#include "client/host/event_module.hpp"

#include <deque>

#include <exception>
#include <string>

#include "engine/core/log.hpp"

namespace GameClient {

void EventModule::Register(const ClientEvent& evt, const EventListener& listener) {
  evtMap_[evt.ID()].push_back(std::make_shared<const EventListener>(listener));
}

void EventModule::Remove(const ClientEvent& evt, const EventListener& listener) {
  auto found = evtMap_.find(evt.ID());
  if (found == evtMap_.end()) return;
  Entry& list = found->second;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if ((*it)->SameAs(listener)) {
      list.erase(std::next(it).base());
      return;
    }
  }
}

void EventModule::RemoveAll(const ClientEvent& evt) { evtMap_.erase(evt.ID()); }

void EventModule::RemoveAll() { evtMap_.clear(); }

std::size_t EventModule::ListenerCount(const ClientEvent& evt) const {
  auto found = evtMap_.find(evt.ID());
  return found == evtMap_.end() ? 0 : found->second.size();
}

void EventModule::Trigger(ClientEvent& evt, const EventArgs& args) {
  auto found = evtMap_.find(evt.ID());
  if (found == evtMap_.end()) return;
  // Registrations whose owner is gone can never be called or removed again.
  std::erase_if(found->second, [](const auto& l) { return !l->OwnerAlive(); });
  if (found->second.empty()) return;
  // Only the snapshot is used from here on: a listener may change the map, or end the host.
  // Snapshots live outside the module (one per nesting level, kept for reuse).
  static std::deque<Entry> snapshots;
  static std::size_t depth = 0;
  if (depth == snapshots.size()) snapshots.emplace_back();
  Entry& snapshot = snapshots[depth++];
  struct Release {
    Entry& list;
    ~Release() {
      list.clear();
      --depth;
    }
  } release{snapshot};
  snapshot.assign(found->second.begin(), found->second.end());
  for (const auto& listener : snapshot) {
    if (!listener->OwnerAlive()) continue;
    try {
      (*listener)(evt, args);
    } catch (const std::exception& e) {
      engine::Log::Exception(e);
      return;
    } catch (...) {
      engine::Log::Exception("client event " + std::to_string(evt.ID()) + ": a listener failed");
      return;
    }
  }
}

}  // namespace GameClient
