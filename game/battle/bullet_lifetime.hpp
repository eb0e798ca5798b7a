#pragma once
// The bullets' timed end: one updater checks every bullet's end stamp once a frame, so a
// bullet that ends by time costs no timed invocation of its own and a reused pool copy never
// carries an old end.
//
//   class MyBullet : public engine::Behaviour, public Game::LifetimeEnd {
//     void OnEnable() override { lifetime_.Start(*this, 10.0); }
//     void OnLifetimeEnd() override { DestroySelf(); }
//     void DestroySelf() { lifetime_.Cancel(); ... }
//     Game::BulletLifetime lifetime_;
//   };
//
// A stamp is the scaled game time at which the bullet ends. The updater runs in the frame's
// update step and ends a bullet in the first frame whose scaled time has reached its stamp
// (never in the frame it was stamped; nothing ends at a time scale of 0). Starting a stamp
// again replaces the old one; Cancel resets it, so an ended or handed-back copy is never
// struck by a stamp from an earlier life. Bullets that were destroyed are dropped unseen.
//
// The updater is one hidden object per scene, made at the first stamp; it never allocates
// once its list has grown to the largest number of live stamps.

#include <cstdint>
#include <vector>

#include "engine/core/engine.hpp"

namespace Game {

// What a bullet does when its stamp is reached.
class LifetimeEnd {
 public:
  virtual ~LifetimeEnd() = default;
  virtual void OnLifetimeEnd() = 0;
};

class BulletLifetimeUpdater;

// A bullet's end stamp; a member of the bullet.
class BulletLifetime {
 public:
  // Stamps `owner` (the bullet behaviour, also the LifetimeEnd) to end `seconds` of scaled
  // game time from now, replacing any earlier stamp.
  void Start(engine::Behaviour& owner, LifetimeEnd& target, double seconds);
  template <typename T> void Start(T& bullet, double seconds) { Start(bullet, bullet, seconds); }
  // Resets the stamp: nothing ends this bullet by time until the next Start.
  void Cancel() { ticket_ = 0; }
  bool pending() const { return ticket_ != 0; }
  // The scaled game time of the end (meaningful while pending).
  double end() const { return end_; }

 private:
  friend class BulletLifetimeUpdater;
  std::uint64_t ticket_ = 0;
  double end_ = 0.0;
};

class BulletLifetimeUpdater : public engine::Behaviour {
 public:
  // The scene's updater, made on first use.
  static BulletLifetimeUpdater& Ins();
  // The live stamps it holds (stale entries of cancelled stamps included until next check).
  std::size_t entryCount() const { return entries_.size(); }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  friend class BulletLifetime;
  struct Entry {
    engine::Ref<engine::Behaviour> owner;
    BulletLifetime* stamp;
    LifetimeEnd* target;
    std::uint64_t ticket;
  };
  void Add(engine::Behaviour& owner, BulletLifetime& stamp, LifetimeEnd& target);

  std::vector<Entry> entries_;
  std::vector<Entry> due_;
  std::uint64_t nextTicket_ = 1;
};

}  // namespace Game
