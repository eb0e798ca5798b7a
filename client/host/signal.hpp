#pragma once
// Signal<Args...>: an event that code subscribes to and that its owner raises. Every
// subscription is a Subscription object: destroying it (or calling Reset) removes the
// handler, so a subscriber that keeps its Subscription as a member can never be called after
// it is gone. A Subscription that outlives its Signal is harmless.
//
// Raise calls the handlers subscribed when it starts, in subscription order; a handler
// removed during the raise is skipped if its turn has not come, and one subscribed during
// the raise waits for the next. A handler's failure propagates to the caller of Raise.
// Main thread only.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace GameClient {

class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> remove) : remove_(std::move(remove)) {}
  Subscription(Subscription&& other) noexcept : remove_(std::exchange(other.remove_, nullptr)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      remove_ = std::exchange(other.remove_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  // Removes the handler (once; later calls do nothing).
  void Reset() {
    if (auto remove = std::exchange(remove_, nullptr)) remove();
  }
  // True until Reset or destruction.
  bool Active() const { return static_cast<bool>(remove_); }

 private:
  std::function<void()> remove_;
};

template <class... Args>
class Signal {
 public:
  using Handler = std::function<void(Args...)>;

  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  [[nodiscard]] Subscription Subscribe(Handler handler) {
    auto slot = std::make_shared<Slot>();
    slot->handler = std::move(handler);
    state_->slots.push_back(slot);
    std::weak_ptr<State> state = state_;
    std::weak_ptr<Slot> weakSlot = slot;
    return Subscription([state, weakSlot] {
      auto s = weakSlot.lock();
      if (!s) return;
      s->active = false;
      if (auto st = state.lock()) std::erase(st->slots, s);
    });
  }

  void Raise(Args... args) const {
    const auto snapshot = state_->slots;
    for (const auto& slot : snapshot)
      if (slot->active) slot->handler(args...);
  }

  std::size_t Count() const { return state_->slots.size(); }

 private:
  struct Slot {
    Handler handler;
    bool active = true;
  };
  struct State {
    std::vector<std::shared_ptr<Slot>> slots;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace GameClient
