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
#include "engine/math/quaternion.hpp"
#include "engine/math/vector.hpp"
#include "engine/physics/broad_phase.hpp"
#include "engine/physics/shapes.hpp"

namespace engine {

class Behaviour;
class Component;
class CircleCollider2D;
class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

class PhysicsWorld2D {
 public:
  static PhysicsWorld2D& Get();

  void AddCollider(Collider2D* collider);
  // Ends the collider's contacts (telling both sides) and forgets it.
  void RemoveCollider(Collider2D* collider);
  // The collider's shape (size, radius, offset, points) changed: built anew in the next step.
  void ShapeChanged(Collider2D* collider);
  void AddBody(Rigidbody2D* body);
  void RemoveBody(Rigidbody2D* body);

  void Step(float dt);
  Rigidbody2D* BodyOf(const GameObject* object) const;
  Collider2D* OverlapPoint(Vector2 point, int layerMask);

  Vector2 gravity{0.0f, -9.81f};
  physics::LayerMatrix matrix;

  std::size_t colliderCount() const { return slots_.size(); }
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
  static void Link(const Live& live, int delta);
  void Tell(Phase phase, bool trigger, Collider2D* self, Collider2D* other);
  void DeliverExit(const Live& live);
  static bool Participates(const Collider2D* c);
  static bool CanReceive(const GameObject* go);

  // One collider of the world, with what its world shape was built from. The shape is built
  // again only when the pose it came from changed (compared by value: nothing needs to tell
  // the world of a move) or the collider's own shape did (the collider says so).
  struct Slot {
    enum class Kind : std::uint8_t { Circle, Box, Other };
    Collider2D* collider = nullptr;
    Kind kind = Kind::Other;
    bool fresh = true;      // no shape built yet, or the collider's shape changed since
    bool rootPose = false;  // the rotation and scale kept (Hot) are the root's local ones the basis came from
    bool built = false;     // the last build gave a shape that can touch
    // A circle whose world shape is the slot's own numbers (worked out when asked), not shapes_'.
    bool inlineCircle = false;
    // The basis of the last build: the matrix's x and y rows (the z column included for the
    // corners of boxes).
    float m00 = 0, m01 = 0, m10 = 0, m11 = 0, m20 = 0, m21 = 0;
    // Circles: the local offset and radius; boxes: the local corners.
    Vector2 offset;
    float radius = 0.0f;
    Vector2 corners[4];
  };
  // What every step reads of a slot, packed apart from the rest so the walk over thousands of
  // them reads little.
  struct Hot {
    GameObject* object = nullptr;
    const Transform* transform = nullptr;  // the object's, as last seen (only fetched ahead, never read)
    int layer = -1;     // the proxy's layer (-1: in no bucket)
    bool fast = false;  // an inline circle of a root's pose: the step's short path applies
    float tx = 0, ty = 0;  // the translation of the last build
    Quaternion rotation;
    Vector3 scale;
    // Circles: the offset carried to world space without the translation, and the radius there.
    float wox = 0, woy = 0, worldRadius = 0;
  };
  // Brings slot i's shape and proxy up to date with its collider and pose.
  void Refresh(std::size_t i);
  // tx and ty: the slot's translation, handed over as values just read (not read back).
  bool BuildFromPose(Slot& slot, Hot& hot, physics::WorldShape& out, bool basisChanged, float tx, float ty,
                     physics::Aabb& bounds) const;
  // Slot i's world shape, made in `scratch` for an inline circle.
  const physics::WorldShape& ShapeOf(std::size_t i, physics::WorldShape& scratch) const;
  void Capture(Slot& slot) const;

  std::vector<Slot> slots_;
  std::vector<Hot> hot_;  // by slot
  std::vector<physics::WorldShape> shapes_;
  std::vector<Rigidbody2D*> bodies_;
  std::unordered_map<const GameObject*, Rigidbody2D*, std::hash<const GameObject*>, std::equal_to<const GameObject*>,
                     RecyclingAllocator<std::pair<const GameObject* const, Rigidbody2D*>>>
      bodyOwners_;  // pooled objects with bodies come and go without allocating
  // The behaviours that hear an object's contacts, kept between steps while the object's
  // components stay the same (its components version). A collider holds the list of its own
  // object, a body that of its object; a list goes back to the spares when its holder goes.
  // One being walked by a callback loop is pinned: a change seen meanwhile gives the holder a
  // new list and leaves the old one to that loop.
  struct Receivers {
    static constexpr std::size_t kInline = 3;
    Ref<GameObject> owner;
    std::uint64_t version = 0;
    std::size_t count = 0;
    Ref<Behaviour> first[kInline];      // most objects have one or two receivers
    std::vector<Ref<Behaviour>> more;  // the rest
    int pins = 0;
    bool held = false;  // a collider or body holds it
    Behaviour* At(std::size_t k) const { return (k < kInline ? first[k] : more[k - kInline]).Get(); }
    void Add(Behaviour* b);
    void Clear();
  };
 public:
  // The holder of a list (a collider or body) goes: its list is recycled.
  void ReleaseReceivers(void*& holder);

 private:
  // The current list of `go`, kept in `holder`.
  Receivers* ReceiversOf(void*& holder, GameObject* go);
  Receivers* TakeReceivers();
  static void Fill(Receivers& r, GameObject* go);
  void Unpin(Receivers* r);
  static bool StillCurrent(const Receivers& r, const GameObject* go);
  std::vector<std::unique_ptr<Receivers[]>> receiverChunks_;  // every list made, made 64 at a time
  std::vector<Receivers*> spareReceivers_;
  std::uint64_t steps_ = 0;
  physics::BroadPhase::Pairs pairs_;
  std::vector<Found> found_;
  physics::WorldShape pairShapes_[2];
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
