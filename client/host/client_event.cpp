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

void ClientEvent::Trigger(const EventArgs& args) {
  if (EventModule* module = LiveEventModule()) module->Trigger(*this, args);
}

}  // namespace GameClient
