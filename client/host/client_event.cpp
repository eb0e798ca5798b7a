#include "client/host/client_event.hpp"

#include "client/host/client.hpp"
#include "client/host/event_module.hpp"

namespace GameClient {

EventListener EventListener::Of(Function function) {
  EventListener l;
  l.key_.type = typeid(Function);
  std::memcpy(l.key_.bytes.data(), &function, sizeof(Function));
  l.call_ = function;
  return l;
}

bool EventListener::SameAs(const EventListener& other) const {
  return key_.owner == other.key_.owner && key_.type == other.key_.type && key_.bytes == other.key_.bytes;
}

ClientEvent::ClientEvent() : id_(++evtId_) {}

std::int32_t ClientEvent::EvtID() { return evtId_; }

namespace {
EventModule* LiveEventModule() {
  Client* client = Client::Ins();
  return client ? client->Event : nullptr;
}
}  // namespace

void ClientEvent::Register(const EventListener& listener) {
  if (EventModule* module = LiveEventModule()) module->Register(*this, listener);
}

void ClientEvent::Remove(const EventListener& listener) {
  if (EventModule* module = LiveEventModule()) module->Remove(*this, listener);
}

void ClientEvent::RemoveAll() {
  if (EventModule* module = LiveEventModule()) module->RemoveAll(*this);
}

namespace {
// Argument lists of the triggers running now (triggers nest) and spare ones with their room.
constexpr std::size_t kSpareArgs = 16;
std::vector<std::unique_ptr<EventArgs>>& SpareArgs() {
  static std::vector<std::unique_ptr<EventArgs>> spare = [] {
    std::vector<std::unique_ptr<EventArgs>> list;
    list.reserve(kSpareArgs);  // giving a list back never allocates
    return list;
  }();
  return spare;
}
EventArgs& BorrowArgs() {
  auto& spare = SpareArgs();
  if (spare.empty()) return *new EventArgs;
  EventArgs* args = spare.back().release();
  spare.pop_back();
  return *args;
}
}  // namespace

ClientEvent::ArgsLease::ArgsLease() : args(BorrowArgs()) {}

ClientEvent::ArgsLease::~ArgsLease() {
  args.clear();
  auto& spare = SpareArgs();
  if (spare.size() < kSpareArgs) {
    spare.emplace_back(&args);
  } else {
    delete &args;
  }
}

void ClientEvent::Trigger(const EventArgs& args) {
  if (EventModule* module = LiveEventModule()) module->Trigger(*this, args);
}

}  // namespace GameClient
