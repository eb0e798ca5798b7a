#include "engine/camera/visibility.hpp"

#include <memory>
#include <string>

#include "engine/camera/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/collider_2d.hpp"

namespace engine {
namespace {

struct State {
  std::vector<VisibilityTarget*> targets;
  // Targets switched off while seen, to be told they left the view.
  std::vector<Ref<VisibilityTarget>> leaving;
  bool installed = false;
  bool updating = false;
};

State& S() {
  static State state;
  return state;
}

struct InstallGuard {
  ~InstallGuard() {
    S().installed = false;
    S().leaving.clear();
  }
};

void EnsureInstalled() {
  State& s = S();
  if (s.installed) return;
  Engine* engine = Engine::Current();
  if (!engine) return;
  auto guard = std::make_shared<InstallGuard>();
  s.installed = engine->AddSystem(FramePhase::Render, "Visibility", [guard] { VisibilitySystem::Update(); });
}

void Tell(VisibilityTarget* target, bool visible) {
  GameObject* go = target->gameObject();
  if (!go) return;
  std::vector<Ref<Behaviour>> receivers;
  for (Behaviour* b : go->GetComponents<Behaviour>()) receivers.emplace_back(b);
  for (const Ref<Behaviour>& ref : receivers) {
    Behaviour* b = ref.Get();
    if (!b || !b->awoken()) continue;
    if (visible) {
      b->OnBecameVisible();
    } else {
      b->OnBecameInvisible();
    }
  }
}

}  // namespace

VisibilityTarget::~VisibilityTarget() = default;

void VisibilityTarget::OnEnable() {
  EnsureInstalled();
  State& s = S();
  if (index_ >= 0) return;
  index_ = static_cast<int>(s.targets.size());
  s.targets.push_back(this);
}

void VisibilityTarget::OnDisable() {
  State& s = S();
  if (index_ >= 0) {
    auto i = static_cast<std::size_t>(index_);
    s.targets[i] = s.targets.back();
    s.targets[i]->index_ = index_;
    s.targets.pop_back();
    index_ = -1;
  }
  if (visible_) {
    visible_ = false;
    s.leaving.emplace_back(this);
  }
}

void VisibilityBounds::SetLocalBox(Vector2 center, Vector2 size) {
  if (!center.IsFinite() || !size.IsFinite() || !(size.x > 0.0f) || !(size.y > 0.0f)) {
    Log::Error("VisibilityBounds: box " + center.ToString() + " size " + size.ToString() + " of " +
               ToString() + " is refused");
    return;
  }
  hasBox_ = true;
  center_ = center;
  size_ = size;
}

bool VisibilityBounds::WorldBounds(Bounds& out) const {
  if (hasBox_) {
    const Transform* t = transform();
    Vector2 h = size_ * 0.5f;
    bool first = true;
    for (int i = 0; i < 4; ++i) {
      Vector3 p = t->TransformPoint(Vector3{center_.x + ((i & 1) ? h.x : -h.x), center_.y + ((i & 2) ? h.y : -h.y), 0});
      if (!p.IsFinite()) return false;
      if (first) {
        out = Bounds(p, Vector3::Zero());
        first = false;
      } else {
        out.Encapsulate(p);
      }
    }
    return true;
  }
  bool any = false;
  for (Collider2D* c : GetComponents<Collider2D>()) {
    if (!c->enabled()) continue;
    Bounds b = c->bounds();
    if (b.Size() == Vector3::Zero() && b.center == Vector3::Zero()) continue;  // no shape
    if (!any) {
      out = b;
      any = true;
    } else {
      out.Encapsulate(b);
    }
  }
  return any;
}

void VisibilitySystem::Update() {
  State& s = S();
  if (s.updating) return;
  s.updating = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{s.updating};
  std::vector<Ref<VisibilityTarget>> leaving;
  leaving.swap(s.leaving);
  for (const Ref<VisibilityTarget>& ref : leaving) {
    if (VisibilityTarget* t = ref.Get()) Tell(t, false);
  }

  std::vector<Camera*> cameras = Camera::allCameras();
  std::vector<std::pair<Ref<VisibilityTarget>, bool>> changes;
  for (VisibilityTarget* t : s.targets) {
    bool seen = false;
    Bounds bounds;
    if (t->WorldBounds(bounds)) {
      int layer = t->gameObject()->layer();
      int bit = layer >= 0 && layer < 32 ? (1 << layer) : 0;
      for (const Camera* cam : cameras) {
        if ((cam->cullingMask() & bit) && cam->Sees(bounds)) {
          seen = true;
          break;
        }
      }
    }
    if (seen != t->visible_) {
      t->visible_ = seen;
      changes.emplace_back(Ref<VisibilityTarget>(t), seen);
    }
  }
  // Hooks may add, switch off or destroy targets: they run after the pass.
  for (const auto& [ref, visible] : changes) {
    VisibilityTarget* t = ref.Get();
    // A target switched off by an earlier hook reports leaving in the next pass instead.
    if (t && (!visible || t->index_ >= 0)) Tell(t, visible);
  }
}

std::size_t VisibilitySystem::targetCount() { return S().targets.size(); }

}  // namespace engine
