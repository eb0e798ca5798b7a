#include "engine/physics/physics_world.hpp"

#include <algorithm>
#include <cmath>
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
    w.receivers_.clear();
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
  c->worldIndex_ = static_cast<int>(colliders_.size());
  colliders_.push_back(c);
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
    auto i = static_cast<std::size_t>(c->worldIndex_);
    colliders_[i] = colliders_.back();
    colliders_[i]->worldIndex_ = static_cast<int>(i);
    colliders_.pop_back();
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
  // A callback on the collider's object may destroy the body's object: held weakly.
  Ref<GameObject> bodyObject;
  if (Rigidbody2D* body = bodies_.empty() ? nullptr : self->attachedRigidbody()) {
    if (body->gameObject() != own) bodyObject = Ref<GameObject>(body->gameObject());
  }
  // Made before the first callback: a callback may destroy either collider.
  Ref<Collider2D> selfRef;
  Ref<Collider2D> otherRef;
  bool held = false;
  for (int side = 0; side < 2; ++side) {
    GameObject* go = side == 0 ? own : bodyObject.Get();
    if (!CanReceive(go)) continue;
    // Most colliders' objects (bullets) have no behaviour that takes contact callbacks: known
    // without any list while their components stay the same.
    if (side == 0) {
      const std::uint64_t version = go->componentsVersion();
      if (self->noReceiversAt_ == version) continue;
      const bool any = go->FindComponent<Behaviour>([](Behaviour* b) {
        return !dynamic_cast<Collider2D*>(b) && b->overrides(Behaviour::kContactHooks);
      });
      if (!any) {
        self->noReceiversAt_ = version;
        continue;
      }
    }
    // Held for the loop: a callback may change the object's components and so the cache.
    std::shared_ptr<const Receivers> list;
    // The collider keeps the list of its own object, which saves looking it up.
    const auto* r = side == 0 ? static_cast<const Receivers*>(self->receivers_.get()) : nullptr;
    if (r && StillCurrent(*r, go)) {
      if (r->behaviours.empty()) continue;
      list = std::static_pointer_cast<const Receivers>(self->receivers_);
    } else {
      const std::shared_ptr<const Receivers>& fresh = ReceiversOf(go);
      // Only a list the check can vouch for is kept (see ReceiversOf).
      if (side == 0 && fresh->all.size() == fresh->count) self->receivers_ = fresh;
      if (fresh->behaviours.empty()) continue;
      list = fresh;
    }
    for (const Ref<Behaviour>& ref : list->behaviours) {
      Behaviour* b = ref.Get();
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

bool PhysicsWorld2D::StillCurrent(const Receivers& r, const GameObject* go) {
  // Components only come and go: with the same count and none of the listed ones destroyed,
  // the object has the same components as when the list was made.
  return r.owner.Get() == go && go->componentCount() == r.count &&
         std::all_of(r.all.begin(), r.all.end(), [](const Ref<Component>& c) { return c.Get() != nullptr; });
}

const std::shared_ptr<const PhysicsWorld2D::Receivers>& PhysicsWorld2D::ReceiversOf(GameObject* go) {
  auto it = receivers_.find(go);
  if (it != receivers_.end() && StillCurrent(*it->second, go)) return it->second;
  auto fresh = std::make_shared<Receivers>();
  fresh->owner = Ref<GameObject>(go);
  fresh->count = go->componentCount();
  for (Component* c : go->GetComponents<Component>()) {
    fresh->all.emplace_back(c);
    auto* b = dynamic_cast<Behaviour*>(c);
    // Colliders take no callbacks; nor do behaviours that keep every contact hook's empty default.
    if (b && !dynamic_cast<Collider2D*>(b) && b->overrides(Behaviour::kContactHooks)) fresh->behaviours.emplace_back(b);
  }
  // With destroyed components still listed the count cannot tell later changes: no caching.
  if (fresh->all.size() != fresh->count) {
    if (it != receivers_.end()) receivers_.erase(it);
    uncached_ = std::move(fresh);
    return uncached_;
  }
  std::shared_ptr<const Receivers>& slot = receivers_[go];
  slot = std::move(fresh);
  return slot;
}

void PhysicsWorld2D::DeliverExit(const Live& live) {
  Collider2D* a = live.a.Get();
  Collider2D* b = live.b.Get();
  if (!a || !b) return;
  if (live.toldA) Tell(Phase::Exit, live.trigger, a, b);
  if (live.toldB && live.a.Get() && live.b.Get()) Tell(Phase::Exit, live.trigger, b, a);
}

bool PhysicsWorld2D::BuildCircle(CircleCollider2D& c, GameObject& go, physics::WorldShape& out) {
  // As CircleCollider2D::BuildShape, without the calls: most colliders are bullets' circles.
  const glm::mat4& g = go.transform()->localToWorldMatrix().Glm();
  const Vector2 o = c.offset();
  const float m00 = g[0][0], m01 = g[0][1], m10 = g[1][0], m11 = g[1][1];
  const float cx = m00 * o.x + m10 * o.y + g[3][0];
  const float cy = m01 * o.x + m11 * o.y + g[3][1];
  const float sx = m00 * m00 + m01 * m01;
  const float sy = m10 * m10 + m11 * m11;
  const float r = c.radius() * std::sqrt(std::max(sx, sy));
  const physics::Aabb box{{cx - r, cy - r}, {cx + r, cy + r}};
  if (!(r > 0.0f) || !std::isfinite(box.min.x) || !std::isfinite(box.min.y) ||
      !std::isfinite(box.max.x) || !std::isfinite(box.max.y)) {
    return c.BuildWorldShape(out);  // scaled to nothing or not a number: the general path says so
  }
  out.kind = physics::WorldShape::Kind::Circle;
  out.center = {cx, cy};
  out.radius = r;
  out.parts.clear();
  out.bounds = box;
  c.loggedBadPose_ = false;
  return true;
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
  if (++steps_ % 256 == 0) {
    std::erase_if(receivers_, [](const auto& entry) { return !entry.second->owner; });
  }

  const std::size_t n = colliders_.size();
  proxies_.resize(n);
  shapes_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    Collider2D* c = colliders_[i];
    GameObject* go = c->gameObject();
    int layer = go->layer();
    bool valid = c->circle_ ? BuildCircle(*static_cast<CircleCollider2D*>(c), *go, shapes_[i])
                            : c->BuildWorldShape(shapes_[i]);
    if (layer < 0 || layer >= physics::kLayerCount) {
      if (!c->loggedBadLayer_) {
        Log::Error("Physics2D: " + c->ToString() + " is on layer " + std::to_string(layer) +
                   ", outside 0..31; it touches nothing");
        c->loggedBadLayer_ = true;
      }
      valid = false;
    }
    proxies_[i] = {shapes_[i].bounds, valid ? layer : -1};
  }

  broad_.FindPairs(proxies_, matrix, pairs_);
  found_.clear();
  for (const auto& [i, j] : pairs_) {
    Collider2D* a = colliders_[static_cast<std::size_t>(i)];
    Collider2D* b = colliders_[static_cast<std::size_t>(j)];
    if (a->gameObject() == b->gameObject()) continue;
    if (!physics::Overlap(shapes_[static_cast<std::size_t>(i)], shapes_[static_cast<std::size_t>(j)])) {
      continue;
    }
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
  for (Collider2D* c : colliders_) {
    int layer = c->gameObject()->layer();
    if (layer < 0 || layer >= physics::kLayerCount || !(layerMask & (1 << layer))) continue;
    if (!c->BuildWorldShape(shape) || !physics::OverlapPoint(shape, point)) continue;
    if (!best || c->GetInstanceID() < best->GetInstanceID()) best = c;
  }
  return best;
}

}  // namespace engine
