#include "engine/camera/visibility.hpp"

#include <memory>
#include <string>

#include "engine/camera/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/collider_2d.hpp"

namespace engine {
namespace {

// Four numbers worked on at once (x, y, z and a spare lane that always passes).
using Lanes = float __attribute__((vector_size(16)));
using LaneMask = int __attribute__((vector_size(16)));

// A camera as one pass tests against it: an unrotated orthographic camera as its world box.
struct CameraView {
  const Camera* camera;
  int mask;
  bool box;  // the fast test applies
  Lanes position;
  // A box is seen when its greatest corner less the position reaches `least` and its least
  // corner less the position stays within `most`, on every axis.
  Lanes least, most;
};

struct State {
  std::vector<VisibilityTarget*> targets;
  // Targets switched off while seen, to be told they left the view.
  std::vector<Ref<VisibilityTarget>> leaving;
  // Kept between passes.
  std::vector<Ref<VisibilityTarget>> leavingNow;
  std::vector<Camera*> cameras;
  std::vector<CameraView> views;
  std::vector<std::pair<Ref<VisibilityTarget>, bool>> changes;
  // Each target's box and layer bit (0: nothing to test) in this pass.
  std::vector<Bounds> boxes;
  std::vector<int> bits;
  bool installed = false;
  bool updating = false;
};

CameraView ViewOf(const Camera* cam) {
  CameraView v{cam, cam->cullingMask(), false, {}, {}, {}};
  if (!cam->orthographic()) return v;
  const Transform* t = cam->transform();
  const Quaternion r = t->rotation();
  if (!(r.x == 0.0f && r.y == 0.0f && r.z == 0.0f && r.w == 1.0f)) return v;
  const Vector3 p = t->position();
  if (!p.IsFinite()) return v;
  v.box = true;
  const float halfH = cam->orthographicSize(), halfW = halfH * cam->aspect();
  v.position = Lanes{p.x, p.y, p.z, 0.0f};
  v.least = Lanes{-halfW, -halfH, cam->nearClipPlane(), -Mathf::Infinity};
  v.most = Lanes{halfW, halfH, cam->farClipPlane(), Mathf::Infinity};
  return v;
}

// The camera's own test, with the camera-space corners of an unrotated camera worked out
// directly: each is the corner less the camera's position, so the extremes are those of the
// box. The corners are the box's Min() and Max(), lane by lane.
bool ViewSees(const CameraView& v, const Bounds& bounds) {
  if (!v.box) return v.camera->Sees(bounds);
  const Lanes c{bounds.center.x, bounds.center.y, bounds.center.z, 0.0f};
  const Lanes e{bounds.extents.x, bounds.extents.y, bounds.extents.z, 0.0f};
  const Lanes lo = c - e, hi = c + e;
  // v - v is 0 for a finite v only.
  const LaneMask finite = ((lo - lo) + (hi - hi)) == Lanes{};
  if (!(finite[0] & finite[1] & finite[2])) [[unlikely]]
    return v.camera->Sees(bounds);
  // Finite numbers throughout, so each test is the negation of the camera's own (near and
  // far on z); all of them at once.
  const LaneMask in = ((hi - v.position) >= v.least) & ((lo - v.position) <= v.most);
  return (in[0] & in[1] & in[2]) != 0;
}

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
  // Lists kept between calls (the pass never nests).
  static std::vector<Behaviour*> found;
  static std::vector<Ref<Behaviour>> receivers;
  go->GetComponents(found);
  receivers.clear();
  for (Behaviour* b : found) receivers.emplace_back(b);
  for (const Ref<Behaviour>& ref : receivers) {
    Behaviour* b = ref.Get();
    if (!b || !b->awoken()) continue;
    if (visible) {
      b->OnBecameVisible();
    } else {
      b->OnBecameInvisible();
    }
  }
  receivers.clear();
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
    // The box around the four moved corners, worked out from the extremes.
    const Matrix4x4& m = transform()->localToWorldMatrix();
    const Vector2 h = size_ * 0.5f;
    Vector3 lo, hi;
    if (!m.CornerBounds(center_.x - h.x, center_.x + h.x, center_.y - h.y, center_.y + h.y, lo, hi)) return false;
    out.SetMinMax(lo, hi);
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
  s.leavingNow.clear();
  s.leavingNow.swap(s.leaving);
  for (const Ref<VisibilityTarget>& ref : s.leavingNow) {
    if (VisibilityTarget* t = ref.Get()) Tell(t, false);
  }
  s.leavingNow.clear();

  // Cameras are read once per pass; the hooks run after it.
  s.cameras.clear();
  Camera::AppendEnabledCameras(s.cameras);
  s.views.clear();
  int anyMask = 0;
  for (const Camera* cam : s.cameras) {
    s.views.push_back(ViewOf(cam));
    anyMask |= cam->cullingMask();
  }
  auto& changes = s.changes;
  changes.clear();
  // First every target's box (the calls into the targets), then the tests against the
  // cameras: two short loops keep more of the work in flight than one long one.
  const std::size_t count = s.targets.size();
  s.boxes.resize(count);
  s.bits.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    // Each target's box is three pointers away (target, object, transform): what a target
    // a few places on will need is asked for in steps, each once the step before has come.
    if (i + 12 < count) {
      const VisibilityTarget* ahead = s.targets[i + 12];
      __builtin_prefetch(ahead);
      __builtin_prefetch(reinterpret_cast<const char*>(ahead) + sizeof(VisibilityTarget));
    }
    if (i + 8 < count) __builtin_prefetch(s.targets[i + 8]->gameObject());
    if (i + 4 < count) s.targets[i + 4]->gameObject()->transform()->PrefetchWorldPose();
    const VisibilityTarget* t = s.targets[i];
    const int layer = t->gameObject()->layer();
    const int bit = layer >= 0 && layer < 32 ? (1 << layer) : 0;
    s.bits[i] = (anyMask & bit) && t->WorldBounds(s.boxes[i]) ? bit : 0;
  }
  for (std::size_t i = 0; i < count; ++i) {
    const int bit = s.bits[i];
    bool seen = false;
    if (bit) {
      for (const CameraView& view : s.views) {
        if ((view.mask & bit) && ViewSees(view, s.boxes[i])) {
          seen = true;
          break;
        }
      }
    }
    VisibilityTarget* t = s.targets[i];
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
  changes.clear();
}

std::size_t VisibilitySystem::targetCount() { return S().targets.size(); }

}  // namespace engine
