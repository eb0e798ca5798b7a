#include "game/battle/bullet_lifetime.hpp"

#include <algorithm>

namespace Game {

namespace {
// The same slack the engine's timed waits allow, so an end stamp of d seconds resumes in the
// frame a wait of d seconds would.
constexpr double kTimeSlack = 1e-9;
engine::Ref<BulletLifetimeUpdater> current;
}  // namespace

void BulletLifetime::Start(engine::Behaviour& owner, LifetimeEnd& target, double seconds) {
  end_ = engine::Time::time() + seconds;
  BulletLifetimeUpdater::Ins().Add(owner, *this, target);
}

BulletLifetimeUpdater& BulletLifetimeUpdater::Ins() {
  if (BulletLifetimeUpdater* live = current.Get(); live && !live->IsDestroyPending()) return *live;
  engine::GameObject* go = engine::GameObject::Create("BulletLifetime");
  return *go->AddComponent<BulletLifetimeUpdater>();
}

void BulletLifetimeUpdater::Awake() { current = this; }

void BulletLifetimeUpdater::OnDestroy() {
  if (current.Get() == this) current.Reset();
  entries_.clear();
}

void BulletLifetimeUpdater::Add(engine::Behaviour& owner, BulletLifetime& stamp, LifetimeEnd& target) {
  stamp.ticket_ = nextTicket_++;
  entries_.push_back(Entry{engine::Ref<engine::Behaviour>(&owner), &stamp, &target, stamp.ticket_});
}

void BulletLifetimeUpdater::Update() {
  const double now = engine::Time::time();
  due_.clear();
  // Keep the live stamps in order; take out the stale ones and those that are due.
  auto keep = entries_.begin();
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (!it->owner || it->stamp->ticket_ != it->ticket) continue;
    if (now + kTimeSlack >= it->stamp->end_) {
      due_.push_back(std::move(*it));
      continue;
    }
    if (keep != it) *keep = std::move(*it);
    ++keep;
  }
  entries_.erase(keep, entries_.end());
  // Ending one bullet may end, stamp or hand out others: each due entry is checked again.
  for (Entry& e : due_) {
    if (!e.owner || e.stamp->ticket_ != e.ticket) continue;
    e.stamp->ticket_ = 0;
    e.target->OnLifetimeEnd();
  }
  due_.clear();
}

}  // namespace Game
