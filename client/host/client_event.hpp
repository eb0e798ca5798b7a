#pragma once
// ClientEvent: an in-process event channel with a numeric id. A channel keeps no listeners
// itself: every operation goes to the event module of the live client host, which keeps the
// listener lists of all channels. Without a live client host every operation does nothing
// (a registration made then is lost).
//
// A listener is a handler bound to its owner: an owner object and one of its methods, or a
// plain function. Two listeners are the same when owner and handler are the same; Remove
// compares that. When the owner is an engine object (a component or game object), a
// listener whose owner has been destroyed is skipped and dropped instead of being called.
//
//   struct Hud : engine::Behaviour {
//     void OnScore(ClientEvent& sender, const EventArgs& args);
//     void OnEnable() override { EventManager::Score().Register(this, &Hud::OnScore); }
//     void OnDisable() override { EventManager::Score().Remove(this, &Hud::OnScore); }
//   };
//   EventManager::Score().Trigger(120);   // listeners get {std::any(120)}

#include <any>
#include <array>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/object.hpp"

namespace GameClient {

class ClientEvent;

// The arguments of one trigger; every listener of that trigger receives the same array.
using EventArgs = std::vector<std::any>;

class EventListener {
 public:
  using Function = void (*)(ClientEvent&, const EventArgs&);

  // A method of an owner object.
  template <class Owner>
  static EventListener Of(Owner* owner, void (Owner::*method)(ClientEvent&, const EventArgs&)) {
    using Method = decltype(method);
    static_assert(sizeof(Method) <= sizeof(Key::bytes), "member function pointer larger than expected");
    EventListener l;
    l.key_.owner = owner;
    l.key_.type = typeid(Method);
    std::memcpy(l.key_.bytes.data(), &method, sizeof(Method));
    if constexpr (std::is_base_of_v<engine::Object, Owner>) {
      if (owner) l.life_ = static_cast<const engine::Object*>(owner)->LifeToken();
    }
    l.call_ = [owner, method](ClientEvent& sender, const EventArgs& args) { (owner->*method)(sender, args); };
    return l;
  }
  // A plain function (a handler without an owner).
  static EventListener Of(Function function);

  bool SameAs(const EventListener& other) const;
  // False once an engine-object owner has been destroyed.
  bool OwnerAlive() const { return !life_ || life_->alive; }
  void operator()(ClientEvent& sender, const EventArgs& args) const { call_(sender, args); }

 private:
  struct Key {
    const void* owner = nullptr;
    std::type_index type = typeid(void);
    std::array<unsigned char, 2 * sizeof(void*)> bytes{};
  };
  EventListener() = default;

  Key key_;
  std::shared_ptr<engine::detail::LifeToken> life_;
  std::function<void(ClientEvent&, const EventArgs&)> call_;
};

class ClientEvent {
 public:
  // Takes the next id: the first channel of a run has id 1.
  ClientEvent();
  ClientEvent(const ClientEvent&) = delete;
  ClientEvent& operator=(const ClientEvent&) = delete;

  // The number of channels created so far in this run.
  static std::int32_t EvtID();
  std::int32_t ID() const { return id_; }

  void Register(const EventListener& listener);
  void Remove(const EventListener& listener);
  void RemoveAll();
  void Trigger(const EventArgs& args);
  // Trigger with the given values as the arguments (texts are passed as std::string).
  // The list is a recycled one: values that std::any holds in place (numbers, pointers)
  // make a trigger that allocates nothing once warm.
  template <class... A>
    requires(!(sizeof...(A) == 1 && (std::is_same_v<std::remove_cvref_t<A>, EventArgs> && ...)))
  void Trigger(A&&... args) {
    ArgsLease lease;
    (lease.args.push_back(ToArg(std::forward<A>(args))), ...);
    Trigger(lease.args);
  }

  template <class Owner>
  void Register(Owner* owner, void (Owner::*method)(ClientEvent&, const EventArgs&)) {
    Register(EventListener::Of(owner, method));
  }
  template <class Owner>
  void Remove(Owner* owner, void (Owner::*method)(ClientEvent&, const EventArgs&)) {
    Remove(EventListener::Of(owner, method));
  }
  void Register(EventListener::Function function) { Register(EventListener::Of(function)); }
  void Remove(EventListener::Function function) { Remove(EventListener::Of(function)); }

 private:
  template <class T>
  static std::any ToArg(T&& value) {
    if constexpr (std::is_convertible_v<T, std::string_view> && !std::is_same_v<std::remove_cvref_t<T>, std::string>)
      return std::any(std::string(std::string_view(value)));
    else
      return std::any(std::forward<T>(value));
  }

  // Borrows an argument list from a free list and gives it back emptied.
  struct ArgsLease {
    ArgsLease();
    ~ArgsLease();
    ArgsLease(const ArgsLease&) = delete;
    ArgsLease& operator=(const ArgsLease&) = delete;
    EventArgs& args;
  };

  static inline std::int32_t evtId_ = 0;
  std::int32_t id_;
};

}  // namespace GameClient
