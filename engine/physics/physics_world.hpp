#pragma once
// Private to engine/physics: the world behind Physics2D, shared by the colliders and bodies.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/recycling_allocator.hpp"
#include "engine/physics/broad_phase.hpp"
#include "engine/physics/shapes.hpp"

namespace engine {

class Behaviour;
class Component;
class CircleCollider2D;
class Collider2D;
class GameObject;
class Rigidbody2D;

class PhysicsWorld2D {
 public:
  static PhysicsWorld2D& Get();

  void AddCollider(Collider2D* collider);
  // Ends the collider's contacts (telling both sides) and forgets it.
  void RemoveCollider(Collider2D* collider);
  void AddBody(Rigidbody2D* body);
  void RemoveBody(Rigidbody2D* body);

  void Step(float dt);
  Rigidbody2D* BodyOf(const GameObject* object) const;
  Collider2D* OverlapPoint(Vector2 point, int layerMask);

  Vector2 gravity{0.0f, -9.81f};
  physics::LayerMatrix matrix;

  std::size_t colliderCount() const { return colliders_.size(); }
  std::size_t contactCount() const { return live_.size(); }

 private:
  struct Key {
    std::int64_t a;
    std::int64_t b;
    bool operator==(const Key&) const = default;
    bool operator<(const Key& o) const { return a != o.a ? a < o.a : b < o.b; }
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return std::hash<std::int64_t>()(k.a * 1000003 ^ k.b);
    }
  };
  struct Live {
    Ref<Collider2D> a;
    Ref<Collider2D> b;
    bool trigger = false;
    bool toldA = false;
    bool toldB = false;
    std::uint64_t seenInStep = 0;  // the last step whose pairs held it
  };
  struct Found {
    Key key;
    Collider2D* a;
    Collider2D* b;
  };
  enum class Phase { Enter, Stay, Exit };
  // The colliders of an enter or stay event are plain pointers while no collider has left the
  // world in the step (each one found is then still in it, so alive); the first to leave has
  // the events not yet made take weak handles (see HoldEvents).
  struct Event {
    Phase phase;
    Key key;
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    Live* live = nullptr;  // a stay's contact, good on the same terms as a and b
    Ref<Collider2D> heldA;
    Ref<Collider2D> heldB;
  };
  void HoldEvents();
  const Live* FindLive(const Key& key) const;
  Collider2D* SideA(const Event& e) const { return held_ ? e.heldA.Get() : e.a; }
  Collider2D* SideB(const Event& e) const { return held_ ? e.heldB.Get() : e.b; }

  void EnsureInstalled();
  bool BuildCircle(CircleCollider2D& c, GameObject& go, physics::WorldShape& out);
  static void Link(const Live& live, int delta);
  void Tell(Phase phase, bool trigger, Collider2D* self, Collider2D* other);
  void DeliverExit(const Live& live);
  static bool Participates(const Collider2D* c);
  static bool CanReceive(const GameObject* go);

  std::vector<Collider2D*> colliders_;
  std::vector<Rigidbody2D*> bodies_;
  std::unordered_map<const GameObject*, Rigidbody2D*> bodyOwners_;
  // The behaviours that hear an object's contacts, kept between steps while the object's
  // components stay the same (same count, none destroyed).
  struct Receivers {
    Ref<GameObject> owner;
    std::size_t count = 0;
    std::vector<Ref<Component>> all;
    std::vector<Ref<Behaviour>> behaviours;
  };
  // The object's receivers; the reference lasts until the next call or callback.
  const std::shared_ptr<const Receivers>& ReceiversOf(GameObject* go);
  std::shared_ptr<const Receivers> uncached_;
  static bool StillCurrent(const Receivers& r, const GameObject* go);
  std::unordered_map<const GameObject*, std::shared_ptr<const Receivers>> receivers_;
  std::uint64_t steps_ = 0;
  std::vector<physics::Proxy> proxies_;
  std::vector<physics::WorldShape> shapes_;
  physics::BroadPhase::Pairs pairs_;
  std::vector<Found> found_;
  std::vector<Key> ended_;
  std::vector<Event> events_;
  std::vector<Event>* running_ = nullptr;  // the events whose callbacks are being made
  std::size_t cursor_ = 0;                 // the one being made
  bool held_ = false;
  std::unordered_map<Key, Live, KeyHash, std::equal_to<Key>,
                     RecyclingAllocator<std::pair<const Key, Live>>>
      live_;
  // Contacts ended by a collider leaving, one list per nesting level (exit callbacks may
  // remove more colliders).
  std::deque<std::vector<Live>> endedScratch_;
  std::size_t endedDepth_ = 0;
  physics::BroadPhase broad_;
  bool installed_ = false;
  bool stepping_ = false;
  friend struct PhysicsInstallGuard;
};

}  // namespace engine
