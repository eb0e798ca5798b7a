#include "engine/physics/physics_world.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"

namespace engine {

// Lives inside the system registered with the engine; when the engine drops its systems
// (it is destroyed), the world learns that it has to install itself again in the next one.
struct PhysicsInstallGuard {
  ~PhysicsInstallGuard() {
    PhysicsWorld2D& w = PhysicsWorld2D::Get();
    w.installed_ = false;
    w.live_.clear();
    w.broad_.ResetWarnings();
  }
};

PhysicsWorld2D& PhysicsWorld2D::Get() {
  static PhysicsWorld2D world;
  return world;
}

void PhysicsWorld2D::EnsureInstalled() {
  if (installed_) return;
  Engine* engine = Engine::Current();
  if (!engine) return;
  auto guard = std::make_shared<PhysicsInstallGuard>();
  installed_ = engine->AddSystem(FramePhase::Physics, "Physics2D", [guard] {
    PhysicsWorld2D::Get().Step(Time::fixedDeltaTime());
  });
}

void PhysicsWorld2D::AddCollider(Collider2D* c) {
  EnsureInstalled();
  if (c->worldIndex_ >= 0) return;
  c->worldIndex_ = static_cast<int>(slots_.size());
  Slot slot;
  slot.collider = c;
  Hot hot;
  hot.object = c->gameObject();
  hot_.push_back(hot);
  slot.kind = c->circle_ ? Slot::Kind::Circle
              : dynamic_cast<BoxCollider2D*>(c) ? Slot::Kind::Box
                                                : Slot::Kind::Other;
  slots_.push_back(slot);
  // Shapes outlive their slots, so a box's part keeps its storage for the next collider.
  if (shapes_.size() < slots_.size()) shapes_.emplace_back();
}

void PhysicsWorld2D::ShapeChanged(Collider2D* c) {
  if (c->worldIndex_ < 0) return;
  slots_[static_cast<std::size_t>(c->worldIndex_)].fresh = true;
  hot_[static_cast<std::size_t>(c->worldIndex_)].fast = false;
}

void PhysicsWorld2D::Link(const Live& live, int delta) {
  if (Collider2D* a = live.a.Get()) a->liveContacts_ += delta;
  if (Collider2D* b = live.b.Get()) b->liveContacts_ += delta;
}

const PhysicsWorld2D::Live* PhysicsWorld2D::FindLive(const Key& key) const {
  auto it = live_.find(key);
  return it == live_.end() ? nullptr : &it->second;
}

void PhysicsWorld2D::HoldEvents() {
  held_ = true;
  std::vector<Event>& events = *running_;
  for (std::size_t i = cursor_; i < events.size(); ++i) {
    Event& e = events[i];
    if (e.phase == Phase::Exit) continue;
    e.heldA = Ref<Collider2D>(e.a);
    e.heldB = Ref<Collider2D>(e.b);
  }
}

void PhysicsWorld2D::RemoveCollider(Collider2D* c) {
  // Still alive here, as is every collider of the events not yet made.
  if (running_ && !held_) HoldEvents();
  if (c->worldIndex_ >= 0) {
    const auto i = static_cast<std::size_t>(c->worldIndex_);
    const std::size_t last = slots_.size() - 1;
    broad_.Remove(static_cast<int>(i));
    if (i != last) {
      slots_[i] = slots_[last];
      hot_[i] = hot_[last];
      std::swap(shapes_[i], shapes_[last]);
      slots_[i].collider->worldIndex_ = static_cast<int>(i);
      broad_.Rename(static_cast<int>(last), static_cast<int>(i));
    }
    slots_.pop_back();
    hot_.pop_back();
    c->worldIndex_ = -1;
  }
  if (c->liveContacts_ <= 0) return;
  // End its contacts now; the callbacks may add or remove colliders, so collect first.
  if (endedDepth_ == endedScratch_.size()) endedScratch_.emplace_back();
  std::vector<Live>& ended = endedScratch_[endedDepth_++];
  struct Release {
    PhysicsWorld2D& world;
    std::vector<Live>& list;
    ~Release() {
      list.clear();
      --world.endedDepth_;
    }
  } release{*this, ended};
  for (auto it = live_.begin(); it != live_.end();) {
    if (it->second.a.Get() == c || it->second.b.Get() == c) {
      Link(it->second, -1);
      ended.push_back(std::move(it->second));
      it = live_.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(ended.begin(), ended.end(), [](const Live& x, const Live& y) {
    auto kx = std::make_pair(x.a ? x.a->GetInstanceID() : 0, x.b ? x.b->GetInstanceID() : 0);
    auto ky = std::make_pair(y.a ? y.a->GetInstanceID() : 0, y.b ? y.b->GetInstanceID() : 0);
    return kx < ky;
  });
  for (const Live& l : ended) DeliverExit(l);
}

void PhysicsWorld2D::AddBody(Rigidbody2D* body) {
  EnsureInstalled();
  if (body->worldIndex_ >= 0) return;
  body->worldIndex_ = static_cast<int>(bodies_.size());
  bodies_.push_back(body);
  bodyOwners_.emplace(body->gameObject(), body);
}

Rigidbody2D* PhysicsWorld2D::BodyOf(const GameObject* object) const {
  if (bodyOwners_.empty()) return nullptr;
  for (const GameObject* go = object; go;) {
    auto it = bodyOwners_.find(go);
    if (it != bodyOwners_.end()) return it->second;
    const Transform* parent = go->transform()->parent();
    go = parent ? parent->gameObject() : nullptr;
  }
  return nullptr;
}

void PhysicsWorld2D::RemoveBody(Rigidbody2D* body) {
  if (body->worldIndex_ < 0) return;
  auto i = static_cast<std::size_t>(body->worldIndex_);
  bodies_[i] = bodies_.back();
  bodies_[i]->worldIndex_ = static_cast<int>(i);
  bodies_.pop_back();
  body->worldIndex_ = -1;
  auto it = bodyOwners_.find(body->gameObject());
  if (it != bodyOwners_.end() && it->second == body) {
    bodyOwners_.erase(it);
    // Another enabled body on the same object takes over.
    for (Rigidbody2D* other : bodies_) {
      if (other->gameObject() == body->gameObject()) {
        bodyOwners_.emplace(other->gameObject(), other);
        break;
      }
    }
  }
}

bool PhysicsWorld2D::Participates(const Collider2D* c) {
  return c != nullptr && c->IsAlive() && !c->IsDestroying() && c->enabled() &&
         c->gameObject() != nullptr && c->gameObject()->activeInHierarchy();
}

bool PhysicsWorld2D::CanReceive(const GameObject* go) {
  return go != nullptr && go->IsAlive() && !go->IsDestroying() && go->activeInHierarchy();
}

void PhysicsWorld2D::Tell(Phase phase, bool trigger, Collider2D* self, Collider2D* other) {
  GameObject* own = self->gameObject();
  // A callback on the collider's object may destroy the body or its object: held weakly.
  Ref<GameObject> bodyObject;
  Ref<Rigidbody2D> bodyRef;
  if (Rigidbody2D* body = bodies_.empty() ? nullptr : self->attachedRigidbody()) {
    if (body->gameObject() != own) {
      bodyObject = Ref<GameObject>(body->gameObject());
      bodyRef = Ref<Rigidbody2D>(body);
    }
  }
  // Made before the first callback: a callback may destroy either collider.
  Ref<Collider2D> selfRef;
  Ref<Collider2D> otherRef;
  bool held = false;
  for (int side = 0; side < 2; ++side) {
    GameObject* go = side == 0 ? own : bodyObject.Get();
    if (!CanReceive(go)) continue;
    Receivers* list = nullptr;
    // A body destroyed by the callbacks of the collider's object leaves its object a list
    // of the moment.
    void* scratch = nullptr;
    if (side == 0) {
      // Most colliders' objects (bullets) have no behaviour that takes contact callbacks: known
      // without any list while their components stay the same.
      const std::uint64_t version = go->componentsVersion();
      if (self->noReceiversAt_ == version) continue;
      auto* kept = static_cast<Receivers*>(self->receivers_);
      if (!kept || !StillCurrent(*kept, go)) {
        const bool any = go->FindComponent<Behaviour>([](Behaviour* b) {
          return !dynamic_cast<Collider2D*>(b) && b->overrides(Behaviour::kContactHooks);
        });
        if (!any) {
          self->noReceiversAt_ = version;
          continue;
        }
      }
      list = ReceiversOf(self->receivers_, go);
    } else {
      Rigidbody2D* body = bodyRef.Get();
      list = ReceiversOf(body ? body->receivers_ : scratch, go);
    }
    // Pinned for the loop: a callback may change the object's components, and the holder then
    // gets a new list instead of this one changing under the loop.
    ++list->pins;
    struct Pin {
      PhysicsWorld2D& world;
      Receivers* list;
      void*& scratch;
      ~Pin() {
        world.Unpin(list);
        world.ReleaseReceivers(scratch);
      }
    } pin{*this, list, scratch};
    for (std::size_t k = 0; k < list->count; ++k) {
      Behaviour* b = list->At(k);
      if (!held) {
        selfRef = Ref<Collider2D>(self);
        otherRef = Ref<Collider2D>(other);
        held = true;
      }
      Collider2D* o = otherRef.Get();
      if (!b || !o || !b->awoken() || !CanReceive(b->gameObject())) continue;
      if (trigger) {
        switch (phase) {
          case Phase::Enter: b->OnTriggerEnter2D(*o); break;
          case Phase::Stay: b->OnTriggerStay2D(*o); break;
          case Phase::Exit: b->OnTriggerExit2D(*o); break;
        }
      } else {
        Collider2D* s = selfRef.Get();
        if (!s) continue;
        Collision2D collision(o, s);
        switch (phase) {
          case Phase::Enter: b->OnCollisionEnter2D(collision); break;
          case Phase::Stay: b->OnCollisionStay2D(collision); break;
          case Phase::Exit: b->OnCollisionExit2D(collision); break;
        }
      }
    }
  }
}

void PhysicsWorld2D::Receivers::Add(Behaviour* b) {
  if (count < kInline) {
    first[count] = Ref<Behaviour>(b);
  } else {
    more.emplace_back(b);
  }
  ++count;
}

void PhysicsWorld2D::Receivers::Clear() {
  for (std::size_t k = 0; k < kInline && k < count; ++k) first[k].Reset();
  more.clear();
  count = 0;
}

bool PhysicsWorld2D::StillCurrent(const Receivers& r, const GameObject* go) {
  // The version changes whenever a component is added to the object or destroyed.
  return r.owner.Get() == go && go->componentsVersion() == r.version;
}

PhysicsWorld2D::Receivers* PhysicsWorld2D::TakeReceivers() {
  if (spareReceivers_.empty()) {
    // Made in bunches: objects met for the first time mostly find one ready.
    constexpr std::size_t kChunk = 64;
    receiverChunks_.push_back(std::make_unique<Receivers[]>(kChunk));
    spareReceivers_.reserve(spareReceivers_.size() + kChunk);
    for (std::size_t k = kChunk; k-- > 0;) spareReceivers_.push_back(&receiverChunks_.back()[k]);
  }
  Receivers* r = spareReceivers_.back();
  spareReceivers_.pop_back();
  return r;
}

void PhysicsWorld2D::Fill(Receivers& r, GameObject* go) {
  r.owner = Ref<GameObject>(go);
  r.version = go->componentsVersion();
  r.Clear();
  // Colliders take no callbacks; nor do behaviours that keep every contact hook's empty default.
  go->FindComponent<Behaviour>([&r](Behaviour* b) {
    if (!dynamic_cast<Collider2D*>(b) && b->overrides(Behaviour::kContactHooks)) r.Add(b);
    return false;
  });
}

void PhysicsWorld2D::Unpin(Receivers* r) {
  if (--r->pins > 0 || r->held) return;
  r->owner.Reset();
  r->Clear();
  spareReceivers_.push_back(r);
}

void PhysicsWorld2D::ReleaseReceivers(void*& holder) {
  auto* r = static_cast<Receivers*>(holder);
  holder = nullptr;
  if (!r) return;
  r->held = false;
  if (r->pins > 0) return;  // its loop gives it back
  r->owner.Reset();
  r->Clear();
  spareReceivers_.push_back(r);
}

PhysicsWorld2D::Receivers* PhysicsWorld2D::ReceiversOf(void*& holder, GameObject* go) {
  auto* r = static_cast<Receivers*>(holder);
  if (r && StillCurrent(*r, go)) return r;
  if (r && r->pins == 0) {
    Fill(*r, go);
    return r;
  }
  // Walked by a callback loop further up (or none yet): that loop keeps the old one.
  if (r) r->held = false;
  r = TakeReceivers();
  r->held = true;
  Fill(*r, go);
  holder = r;
  return r;
}

void PhysicsWorld2D::DeliverExit(const Live& live) {
  Collider2D* a = live.a.Get();
  Collider2D* b = live.b.Get();
  if (!a || !b) return;
  if (live.toldA) Tell(Phase::Exit, live.trigger, a, b);
  if (live.toldB && live.a.Get() && live.b.Get()) Tell(Phase::Exit, live.trigger, b, a);
}

namespace {

bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

bool SameBits(const Quaternion& a, const Quaternion& b) {
  return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z) && SameBits(a.w, b.w);
}

bool SameBits(const Vector3& a, const Vector3& b) {
  return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// All four values finite (x - x is 0 for them, not a number for the others).
[[gnu::always_inline]] inline bool Finite(const physics::Aabb& b) {
  return (b.min.x - b.min.x) + (b.min.y - b.min.y) + (b.max.x - b.max.x) + (b.max.y - b.max.y) == 0.0f;
}

// A circle's world box: its centre is the world offset plus the translation, as
// CircleCollider2D::BuildShape adds them.
[[gnu::always_inline]] inline physics::Aabb CircleBox(float wox, float woy, float r, float tx, float ty) {
  const float cx = wox + tx;
  const float cy = woy + ty;
  return {{cx - r, cy - r}, {cx + r, cy + r}};
}

}  // namespace

void PhysicsWorld2D::Capture(Slot& slot) const {
  Collider2D* c = slot.collider;
  slot.offset = c->offset();
  if (slot.kind == Slot::Kind::Circle) {
    slot.radius = static_cast<CircleCollider2D*>(c)->radius();
  } else if (slot.kind == Slot::Kind::Box) {
    // As BoxCollider2D::BuildShape lays them out.
    const Vector2 h = static_cast<BoxCollider2D*>(c)->size() * 0.5f;
    const Vector2 o = slot.offset;
    slot.corners[0] = {o.x - h.x, o.y - h.y};
    slot.corners[1] = {o.x + h.x, o.y - h.y};
    slot.corners[2] = {o.x + h.x, o.y + h.y};
    slot.corners[3] = {o.x - h.x, o.y + h.y};
  }
  slot.fresh = false;
}

// The world shape of a circle or box for the slot's pose, with the arithmetic (and so the very
// values) of the colliders' own BuildShape; anything not finite takes the colliders' general
// path, which says so in the log. A circle's shape stays in the slot (see ShapeOf).
const physics::WorldShape& PhysicsWorld2D::ShapeOf(std::size_t i, physics::WorldShape& scratch) const {
  if (!slots_[i].inlineCircle) return shapes_[i];
  const Hot& h = hot_[i];
  scratch.kind = physics::WorldShape::Kind::Circle;
  scratch.center = {h.wox + h.tx, h.woy + h.ty};
  scratch.radius = h.worldRadius;
  scratch.parts.clear();
  scratch.bounds = CircleBox(h.wox, h.woy, h.worldRadius, h.tx, h.ty);
  return scratch;
}

bool PhysicsWorld2D::BuildFromPose(Slot& s, Hot& h, physics::WorldShape& out, bool basisChanged, float tx,
                                   float ty, physics::Aabb& bounds) const {
  Collider2D* c = s.collider;
  s.inlineCircle = false;
  if (s.kind == Slot::Kind::Circle) {
    if (basisChanged) {
      const Vector2 o = s.offset;
      h.wox = s.m00 * o.x + s.m10 * o.y;
      h.woy = s.m01 * o.x + s.m11 * o.y;
      const float sx = s.m00 * s.m00 + s.m01 * s.m01;
      const float sy = s.m10 * s.m10 + s.m11 * s.m11;
      h.worldRadius = s.radius * std::sqrt(std::max(sx, sy));
    }
    const float r = h.worldRadius;
    const physics::Aabb box = CircleBox(h.wox, h.woy, r, tx, ty);
    if (!(r > 0.0f) || !std::isfinite(box.min.x) || !std::isfinite(box.min.y) || !std::isfinite(box.max.x) ||
        !std::isfinite(box.max.y)) {
      const bool valid = c->BuildWorldShape(out);  // scaled to nothing or not a number
      bounds = out.bounds;
      return valid;
    }
    s.inlineCircle = true;
    bounds = box;
    if (Collider2D::badPoses_ > 0) c->SetLoggedBadPose(false);
    return true;
  }
  // A box: the corners as Matrix4x4::MultiplyPoint carries them (z = 0, w = 1).
  physics::ConvexPart part;
  part.count = 4;
  for (int k = 0; k < 4; ++k) {
    const Vector2 l = s.corners[k];
    const float x = (s.m00 * l.x + s.m10 * l.y) + (s.m20 * 0.0f + tx);
    const float y = (s.m01 * l.x + s.m11 * l.y) + (s.m21 * 0.0f + ty);
    if (!std::isfinite(x) || !std::isfinite(y)) {
      const bool valid = c->BuildWorldShape(out);
      bounds = out.bounds;
      return valid;
    }
    part.v[k] = {x, y};
  }
  // As WorldShape::FinishParts: squashed flat it touches nothing; counter-clockwise always.
  float area = 0.0f;
  for (int k = 0; k < 4; ++k) area += Cross(part.v[k], part.v[(k + 1) % 4]);
  if (!(std::fabs(area) > 1e-12f)) {
    out.kind = physics::WorldShape::Kind::None;
    out.parts.clear();
    bounds = out.bounds;
    return false;
  }
  if (area < 0.0f) std::reverse(part.v, part.v + 4);
  constexpr float inf = std::numeric_limits<float>::infinity();
  physics::Aabb box{{inf, inf}, {-inf, -inf}};
  for (int k = 0; k < 4; ++k) {
    box.min = Vector2::Min(box.min, part.v[k]);
    box.max = Vector2::Max(box.max, part.v[k]);
  }
  out.kind = physics::WorldShape::Kind::Convex;
  out.parts.resize(1);
  out.parts[0] = part;
  out.bounds = box;
  bounds = box;
  if (Collider2D::badPoses_ > 0) c->SetLoggedBadPose(false);
  return true;
}

void PhysicsWorld2D::Refresh(std::size_t i) {
  Slot& s = slots_[i];
  Hot& h = hot_[i];
  GameObject* go = h.object;
  const Transform* t = go->transform();
  h.transform = t;
  const int layer = go->layer();
  physics::WorldShape& shape = shapes_[i];
  bool valid = s.built;
  physics::Aabb bounds;
  bool haveBounds = false;
  if (s.kind == Slot::Kind::Other) {
    valid = s.collider->BuildWorldShape(shape);  // polygons: built in full every step
    s.built = valid;
    bounds = shape.bounds;
    haveBounds = true;
  } else {
    bool basisChanged = s.fresh;
    if (s.fresh) Capture(s);
    bool moved = false;
    // The translation is carried in these (and stored), never read back from the slot just
    // after being stored there.
    float tx = h.tx;
    float ty = h.ty;
    if (!t->parent() && s.rootPose && !basisChanged) {
      // A root's world pose is its local one: while its rotation and scale stay, the basis
      // stays and only the translation needs reading.
      if (!SameBits(t->localRotation(), h.rotation) || !SameBits(t->localScale(), h.scale)) {
        basisChanged = true;
      } else {
        const Vector3 p = t->localPosition();
        if (!SameBits(p.x, tx) || !SameBits(p.y, ty)) {
          tx = p.x;
          ty = p.y;
          moved = true;
        }
      }
    } else if (!basisChanged) {
      const glm::mat4& g = t->localToWorldMatrix().Glm();
      if (!SameBits(g[0][0], s.m00) || !SameBits(g[0][1], s.m01) || !SameBits(g[1][0], s.m10) ||
          !SameBits(g[1][1], s.m11) || !SameBits(g[2][0], s.m20) || !SameBits(g[2][1], s.m21)) {
        basisChanged = true;
      } else {
        if (!SameBits(g[3][0], tx) || !SameBits(g[3][1], ty)) {
          tx = g[3][0];
          ty = g[3][1];
          moved = true;
        }
        if (!t->parent()) {  // a root now: its basis is its local rotation and scale's
          s.rootPose = true;
          h.rotation = t->localRotation();
          h.scale = t->localScale();
        }
      }
    }
    if (basisChanged) {
      const glm::mat4& g = t->localToWorldMatrix().Glm();
      s.m00 = g[0][0];
      s.m01 = g[0][1];
      s.m10 = g[1][0];
      s.m11 = g[1][1];
      s.m20 = g[2][0];
      s.m21 = g[2][1];
      tx = g[3][0];
      ty = g[3][1];
      s.rootPose = !t->parent();
      if (s.rootPose) {
        h.rotation = t->localRotation();
        h.scale = t->localScale();
      }
    }
    if (basisChanged || moved) {
      h.tx = tx;
      h.ty = ty;
      valid = BuildFromPose(s, h, shape, basisChanged, tx, ty, bounds);
      s.built = valid;
      haveBounds = true;
    } else if (h.layer == layer) {
      h.fast = s.inlineCircle && s.rootPose && !s.fresh;
      return;  // nothing changed: the shape and the proxy stand
    }
  }
  if (layer < 0 || layer >= physics::kLayerCount) {
    Collider2D* c = s.collider;
    if (!c->loggedBadLayer_) {
      Log::Error("Physics2D: " + c->ToString() + " is on layer " + std::to_string(layer) +
                 ", outside 0..31; it touches nothing");
      c->loggedBadLayer_ = true;
    }
    valid = false;
  }
  const int proxyLayer = valid ? layer : -1;
  if (!haveBounds) {
    bounds = s.inlineCircle ? CircleBox(h.wox, h.woy, h.worldRadius, h.tx, h.ty) : shape.bounds;
  }
  broad_.Set(static_cast<int>(i), bounds, proxyLayer);
  h.layer = proxyLayer;
  h.fast = s.inlineCircle && s.rootPose && !s.fresh;
}

void PhysicsWorld2D::Step(float dt) {
  if (stepping_) {
    Log::Error("Physics2D: a physics step was asked for inside a physics callback; refused");
    return;
  }
  stepping_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{stepping_};

  for (Rigidbody2D* body : bodies_) body->Integrate(dt, gravity);
  ++steps_;

  const bool noBadPoses = Collider2D::badPoses_ == 0;
  for (std::size_t i = 0; i < hot_.size(); ++i) {
    // The objects and transforms of the slots a little ahead are fetched meanwhile.
    constexpr std::size_t kAhead = 8;
    if (i + kAhead < hot_.size()) {
      // What is read of them (layer and transform; parent and local pose) lies in the
      // object's second and third lines and the transform's first three.
      const Hot& ahead = hot_[i + kAhead];
      const char* object = reinterpret_cast<const char*>(ahead.object);
      __builtin_prefetch(object + 64);
      __builtin_prefetch(object + 128);
      if (const char* transform = reinterpret_cast<const char*>(ahead.transform)) {
        __builtin_prefetch(transform);
        __builtin_prefetch(transform + 64);
        __builtin_prefetch(transform + 128);
      }
    }
    // The common case inline: a root circle (a bullet) that kept its rotation and scale, on the
    // layer of its proxy. Anything else, or anything out of the ordinary, takes Refresh.
    Hot& h = hot_[i];
    const GameObject* go = h.object;
    const Transform* t = go->transform();
    h.transform = t;
    if (h.fast && noBadPoses && h.layer == go->layer() && !t->parent()) {
      const Quaternion q = t->localRotation();
      const Vector3 scale = t->localScale();
      if (std::memcmp(&q, &h.rotation, sizeof q) == 0 && std::memcmp(&scale, &h.scale, sizeof scale) == 0) {
        const Vector3 p = t->localPosition();
        if (SameBits(p.x, h.tx) && SameBits(p.y, h.ty)) continue;  // not moved
        const physics::Aabb box = CircleBox(h.wox, h.woy, h.worldRadius, p.x, p.y);
        // Finite: its radius was a positive number when last built, with this basis.
        if (Finite(box)) {
          h.tx = p.x;
          h.ty = p.y;
          broad_.Set(static_cast<int>(i), box, h.layer);
          continue;
        }
      }
    }
    Refresh(i);
  }

  broad_.FindPairs(matrix, pairs_);
  found_.clear();
  for (const auto& [i, j] : pairs_) {
    const Slot& sa = slots_[static_cast<std::size_t>(i)];
    const Slot& sb = slots_[static_cast<std::size_t>(j)];
    if (hot_[static_cast<std::size_t>(i)].object == hot_[static_cast<std::size_t>(j)].object) continue;
    if (!physics::Overlap(ShapeOf(static_cast<std::size_t>(i), pairShapes_[0]),
                          ShapeOf(static_cast<std::size_t>(j), pairShapes_[1]))) {
      continue;
    }
    Collider2D* a = sa.collider;
    Collider2D* b = sb.collider;
    if (!bodies_.empty()) {
      Rigidbody2D* ba = a->attachedRigidbody();
      if (ba != nullptr && ba == b->attachedRigidbody()) continue;
    }
    if (a->GetInstanceID() > b->GetInstanceID()) std::swap(a, b);
    found_.push_back({{a->GetInstanceID(), b->GetInstanceID()}, a, b});
  }
  std::sort(found_.begin(), found_.end(), [](const Found& x, const Found& y) { return x.key < y.key; });

  // Enter and stay in pair order, then exit for the pairs that ended.
  events_.clear();
  for (const Found& f : found_) {
    auto it = live_.find(f.key);
    Phase phase = Phase::Enter;
    Live* live = nullptr;
    if (it != live_.end()) {
      it->second.seenInStep = steps_;
      phase = Phase::Stay;
      live = &it->second;
    }
    events_.push_back({phase, f.key, f.a, f.b, live, {}, {}});
  }
  std::vector<Key>& ended = ended_;
  ended.clear();
  for (const auto& [key, live] : live_) {
    if (live.seenInStep != steps_) ended.push_back(key);
  }
  std::sort(ended.begin(), ended.end());
  for (const Key& k : ended) events_.push_back({Phase::Exit, k, nullptr, nullptr, nullptr, {}, {}});

  // Callbacks may start or end colliders and contacts.
  std::vector<Event> events;
  events.swap(events_);
  running_ = &events;
  held_ = false;
  struct Done {
    PhysicsWorld2D& world;
    ~Done() {
      world.running_ = nullptr;
      world.held_ = false;
    }
  } done{*this};
  for (std::size_t index = 0; index < events.size(); ++index) {
    cursor_ = index;
    const Event& e = events[index];
    if (e.phase == Phase::Exit) {
      auto it = live_.find(e.key);
      if (it == live_.end()) continue;
      Live live = std::move(it->second);
      live_.erase(it);
      Link(live, -1);
      DeliverExit(live);
      continue;
    }
    Collider2D* a = SideA(e);
    Collider2D* b = SideB(e);
    if (!Participates(a) || !Participates(b)) continue;
    bool trigger = a->isTrigger() || b->isTrigger();
    if (e.phase == Phase::Enter) {
      Live& live = live_[e.key];
      live = {Ref<Collider2D>(a), Ref<Collider2D>(b), trigger, true, false, steps_};
      Link(live, +1);
      Tell(Phase::Enter, trigger, a, b);
      if (!Participates(SideA(e)) || !Participates(SideB(e))) continue;
      auto it = live_.find(e.key);
      if (it == live_.end()) continue;
      it->second.toldB = true;
      Tell(Phase::Enter, trigger, b, a);
    } else {
      // Contacts end only when a collider leaves the world (or in the exits below), so until
      // one has, the contact found when the events were made is still there.
      const Live* live = held_ ? FindLive(e.key) : e.live;
      if (!live) continue;
      const bool stayTrigger = live->trigger;
      Tell(Phase::Stay, stayTrigger, a, b);
      if (!Participates(SideA(e)) || !Participates(SideB(e))) continue;
      if (held_ && !FindLive(e.key)) continue;
      Tell(Phase::Stay, stayTrigger, b, a);
    }
  }
  running_ = nullptr;
  events.clear();
  events_.swap(events);
}

Collider2D* PhysicsWorld2D::OverlapPoint(Vector2 point, int layerMask) {
  Collider2D* best = nullptr;
  physics::WorldShape shape;
  for (const Slot& slot : slots_) {
    Collider2D* c = slot.collider;
    int layer = c->gameObject()->layer();
    if (layer < 0 || layer >= physics::kLayerCount || !(layerMask & (1 << layer))) continue;
    if (!c->BuildWorldShape(shape) || !physics::OverlapPoint(shape, point)) continue;
    if (!best || c->GetInstanceID() < best->GetInstanceID()) best = c;
  }
  return best;
}

}  // namespace engine
