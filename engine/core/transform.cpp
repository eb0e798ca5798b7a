// Transform: the hierarchy (parent, ordered children, sibling order, lookups by name and path).
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine_state.hpp"

namespace engine {

Transform::~Transform() = default;

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

// The refusals come before anything is changed, so a false result leaves the hierarchy as it was.
// Asking for the present parent returns true early, without moving the object to last place or
// calling OnParentChanged.
bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
  GameObject* go = gameObject();
  if (!IsAlive() || go->IsDestroying()) {
    Log::Error("SetParent: " + go->ToString() + " is destroyed or being destroyed");
    return false;
  }
  if (parent == parent_) return true;
  if (parent && (!parent->IsAlive() || parent->gameObject()->IsDestroying())) {
    Log::Error("SetParent: the new parent of " + go->ToString() + " is destroyed or being destroyed");
    return false;
  }
  // IsChildOf is true for the transform itself, so this also refuses making an object its own
  // parent.
  if (parent && parent->IsChildOf(this)) {
    Log::Error("SetParent: moving " + go->ToString() + " under " + parent->gameObject()->ToString() +
               " would make a cycle");
    return false;
  }
  Engine::State* s = detail::StateOrLog("SetParent");
  if (!s) return false;
  DispatchScope scope(*s);
  // The world pose is read while the old parent is still attached; after DetachFromParent these
  // getters would treat the object as a root and return its local values.
  const Vector3 worldPosition = position();
  const Quaternion worldRotation = rotation();
  const Vector3 worldScale = lossyScale();
  DetachFromParent();
  if (parent) {
    parent_ = parent;
    parent->children_.push_back(this);
    if (go->sceneId_ != parent->gameObject()->sceneId_) s->SetSceneRecursive(go, parent->gameObject()->sceneId_);
  } else {
    s->AddRoot(go);
  }
  // Either branch ends by marking the basis stale, because a new parent can change the world
  // rotation and scale of the whole subtree even when the local values stay.
  if (worldPositionStays)
    ApplyWorldPose(worldPosition, worldRotation, worldScale);
  else
    MarkBasisStale();
  s->RefreshActive(go);
  OnParentChanged(worldPositionStays);
  return true;
}

// Leaves the transform in neither a child list nor the scene's roots, so a caller that keeps the
// object must attach it again, as SetParent does.
void Transform::DetachFromParent() {
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
  } else if (Engine::Current()) {
    Engine::Current()->state().RemoveRoot(gameObject());
  }
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    Log::Error("GetChild: index " + std::to_string(index) + " out of range for " + gameObject()->ToString() +
               " with " + std::to_string(childCount()) + " children");
    return nullptr;
  }
  return children_[static_cast<std::size_t>(index)];
}

namespace {
// Null for a root, whose order is kept in its scene's list of roots instead; the callers then look
// there.
std::vector<Transform*>* SiblingList(const Transform* t) {
  if (t->parent()) return const_cast<std::vector<Transform*>*>(&t->parent()->children());
  return nullptr;
}
}  // namespace

int Transform::GetSiblingIndex() const {
  if (auto* list = SiblingList(this)) {
    auto it = std::find(list->begin(), list->end(), this);
    return static_cast<int>(it - list->begin());
  }
  if (Engine* e = Engine::Current()) {
    if (auto* scene = e->state().FindScene(gameObject()->sceneId_)) {
      auto it = std::find(scene->roots.begin(), scene->roots.end(), gameObject());
      return static_cast<int>(it - scene->roots.begin());
    }
  }
  return 0;
}

// The index counts places after the item has been taken out. Moving A to 2 in [A, B, C, D] leaves
// [B, C, D] and then gives [B, C, A, D]. Indices out of range are clamped to the ends, and an item
// missing from the list changes nothing.
void Transform::SetSiblingIndex(int index) {
  auto move = [&](auto& list, auto* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    list.erase(it);
    const auto clamped = std::clamp<std::ptrdiff_t>(index, 0, static_cast<std::ptrdiff_t>(list.size()));
    list.insert(list.begin() + clamped, item);
  };
  if (auto* list = SiblingList(this)) {
    move(*list, this);
  } else if (Engine* e = Engine::Current()) {
    if (auto* scene = e->state().FindScene(gameObject()->sceneId_)) move(scene->roots, gameObject());
  }
}

// The large index is clamped to the list's size after removal, which appends.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Takes one name at a time and follows the first living child that bears it, in sibling order. It
// does not go back to try a second child of the same name when the rest of the path fails under
// the first.
Transform* Transform::Find(std::string_view nameOrPath) const {
  const Transform* current = this;
  while (!nameOrPath.empty()) {
    const auto slash = nameOrPath.find('/');
    const std::string_view part = nameOrPath.substr(0, slash);
    nameOrPath = slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
    // Empty parts are skipped, so "a//b" and "/a/b/" find the same object as "a/b". A path with no
    // names at all never leaves this transform and gives nullptr.
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (Transform* child : current->children_)
      if (child->IsAlive() && child->gameObject()->name() == part) {
        next = child;
        break;
      }
    if (!next) return nullptr;
    current = next;
  }
  return current == this ? nullptr : const_cast<Transform*>(current);
}

std::string Transform::ToString() const { return name() + " (Transform)"; }

// ------------------------------------------------------------------ Transform (space)
namespace {

// Kept out of line so that building the message does not weigh on the setters' usual path.
[[gnu::cold, gnu::noinline]] void LogNotFinite(const Transform& t, const char* what) {
  Log::Error("Transform: " + std::string(what) + " of " + t.gameObject()->ToString() +
             " is not a number; ignored");
}

// True means refused, so a setter can return on it before it has stored anything.
inline bool RefuseIfNotFinite(bool finite, const Transform& t, const char* what) {
  if (finite) [[likely]]
    return false;
  LogNotFinite(t, what);
  return true;
}

bool IsFinite(Quaternion q) { return q.IsFinite(); }

// Divides without turning a zero scale of the parent into infinities.
float SafeDivide(float a, float b) { return b != 0.0f ? a / b : 0.0f; }

}  // namespace

// Going through Invalidate stops the walk at children that are stale already. Several moves in a
// row with no read of the matrix between them therefore walk the subtree once.
void Transform::MarkStale() {
  dirty_ = true;
  for (Transform* child : children_) child->Invalidate();
}

void Transform::MarkBasisStale() {
  // Both flags are needed to stop here: a transform that is stale only from a move has dirty_ set
  // while its descendants may still hold a basis believed good.
  if (basisDirty_ && dirty_) return;  // its descendants are marked already
  basisDirty_ = true;
  dirty_ = true;
  for (Transform* child : children_) child->MarkBasisStale();
}

// Asking the parent for its matrix rebuilds stale ancestors first, so the recursion runs up to the
// nearest one that is up to date. The inverse is merely flagged, and is worked out when
// worldToLocalMatrix is called.
void Transform::RebuildMatrix() const {
  if (!basisDirty_) {
    // Only moved, under ancestors that only moved: the rotation and scale columns and the
    // world rotation stand; the translation is the product's.
    localToWorld_.SetPosition(parent_ ? parent_->localToWorldMatrix().ProductTranslation(localPosition_)
                                      : localPosition_);
    dirty_ = false;
    inverseDirty_ = true;
    return;
  }
  Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  basisDirty_ = false;
  if (parent_) {
    localToWorld_ = parent_->localToWorldMatrix() * local;
    // Normalizing keeps rounding errors from building up along a deep chain of rotations.
    worldRotation_ = (parent_->rotation() * localRotation_).Normalized();
  } else {
    localToWorld_ = local;
    worldRotation_ = localRotation_;
  }
  dirty_ = false;
  inverseDirty_ = true;
}

const Matrix4x4& Transform::worldToLocalMatrix() const {
  // This call must come before the test of inverseDirty_, because a rebuild inside it is what sets
  // that flag.
  const Matrix4x4& m = localToWorldMatrix();
  if (inverseDirty_) {
    worldToLocal_ = m.Inverse();
    inverseDirty_ = false;
  }
  return worldToLocal_;
}

void Transform::SetLocalPosition(Vector3 position) {
  if (RefuseIfNotFinite(position.IsFinite(), *this, "the local position")) return;
  localPosition_ = position;
  // A move leaves rotation and scale alone, so the cheaper mark is enough and the rebuild can keep
  // the basis. The hook runs last and sees the new position.
  Invalidate();
  OnLocalPositionChanged();
}

void Transform::SetLocalRotation(Quaternion rotation) {
  if (RefuseIfNotFinite(IsFinite(rotation), *this, "the local rotation")) return;
  localRotation_ = rotation.Normalized();
  MarkBasisStale();
}

void Transform::SetLocalScale(Vector3 scale) {
  if (RefuseIfNotFinite(scale.IsFinite(), *this, "the local scale")) return;
  localScale_ = scale;
  MarkBasisStale();
}

void Transform::SetLocalEulerAngles(Vector3 degrees) {
  // Checked before the conversion so that the log line names the angles rather than the rotation
  // made from them.
  if (RefuseIfNotFinite(degrees.IsFinite(), *this, "the local Euler angles")) return;
  SetLocalRotation(Quaternion::Euler(degrees));
}

// A root's world pose is its local pose: the world getters and moves of a root skip the
// matrix, which is built only when asked for.
Vector3 Transform::position() const { return parent_ ? localToWorldMatrix().GetPosition() : localPosition_; }

void Transform::SetPosition(Vector3 position) {
  if (RefuseIfNotFinite(position.IsFinite(), *this, "the position")) return;
  if (parent_) {
    // The world point is turned into the parent's space; the local setter then stores it, marks
    // the cache and calls the hook.
    SetLocalPosition(parent_->InverseTransformPoint(position));
    return;
  }
  localPosition_ = position;
  Invalidate();
  OnLocalPositionChanged();
}

Quaternion Transform::rotation() const {
  if (!parent_) return localRotation_;
  // Called for its side effect: a rebuild refreshes worldRotation_ together with the matrix.
  localToWorldMatrix();
  return worldRotation_;
}

void Transform::SetRotation(Quaternion rotation) {
  if (RefuseIfNotFinite(IsFinite(rotation), *this, "the rotation")) return;
  if (parent_) {
    // Undoes the parent's rotation on the left, so that parent * local gives the requested world
    // rotation.
    SetLocalRotation(Quaternion::Inverse(parent_->rotation()) * rotation.Normalized());
  } else {
    SetLocalRotation(rotation);
  }
}

void Transform::SetEulerAngles(Vector3 degrees) {
  if (RefuseIfNotFinite(degrees.IsFinite(), *this, "the Euler angles")) return;
  SetRotation(Quaternion::Euler(degrees));
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

Vector3 Transform::lossyScale() const {
  if (!parent_) return localScale_;
  // The parent's world scale turned into this object's axes, as far as a scale can hold it.
  Matrix4x4 m = localToWorldMatrix();
  // Each local axis goes through the full matrix and is then turned back by the world rotation;
  // one component of each result is kept and any shear is dropped. Under a parent scaled (2, 1,
  // 1), a child turned 90 degrees about z with scale 1 gives (1, 2, 1).
  Quaternion inverse = Quaternion::Inverse(rotation());
  Vector3 x = inverse * m.MultiplyVector(Vector3::Right());
  Vector3 y = inverse * m.MultiplyVector(Vector3::Up());
  Vector3 z = inverse * m.MultiplyVector(Vector3::Forward());
  return {x.x, y.y, z.z};
}

void Transform::TranslateRoot(float vx, float vy, float vz, bool self) {
  // A root's world pose is its local pose. The operations of q * v (the math module's turn of
  // a vector) and of the vector sum, in their order, on single numbers.
  float dx = vx, dy = vy, dz = vz;
  // Turned 90 degrees about z, qz and qw are about 0.7071. Moving by (1, 0, 0) gives ty = 1.4142,
  // then dx = 1 - 1 = 0 and dy = 1, so the object moves up.
  if (self) {
    const float qx = localRotation_.x, qy = localRotation_.y, qz = localRotation_.z, qw = localRotation_.w;
    const float tx = (qy * vz - qz * vy) * 2.0f, ty = (qz * vx - qx * vz) * 2.0f, tz = (qx * vy - qy * vx) * 2.0f;
    dx = (vx + tx * qw) + (qy * tz - qz * ty);
    dy = (vy + ty * qw) + (qz * tx - qx * tz);
    dz = (vz + tz * qw) + (qx * ty - qy * tx);
  }
  const float x = localPosition_.x + dx, y = localPosition_.y + dy, z = localPosition_.z + dz;
  // A translation that is not a number leaves no finite sum (turned or not), so one test of
  // the sum (v - v is 0 for a finite v only) finds both refusals.
  if ((x - x) + (y - y) + (z - z) != 0.0f) [[unlikely]] {
    // A finite translation can still overflow the sum: 3e38 added to 3e38 exceeds a float, and the
    // message then names the position.
    LogNotFinite(*this, Vector3{vx, vy, vz}.IsFinite() ? "the position" : "the translation");
    return;
  }
  localPosition_.x = x;
  localPosition_.y = y;
  localPosition_.z = z;
  Invalidate();
  OnLocalPositionChanged();
}

void Transform::TranslateChild(Vector3 translation, Space relativeTo) {
  if (RefuseIfNotFinite(translation.IsFinite(), *this, "the translation")) return;
  // The translation is turned by the world rotation but not scaled, so its length is in world
  // units. Under an unrotated parent of scale 2, a step of 1 changes the local position by 0.5.
  if (relativeTo == Space::Self) translation = TransformDirection(translation);
  SetPosition(position() + translation);
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
  if (RefuseIfNotFinite(eulerDegrees.IsFinite(), *this, "the rotation step")) return;
  Quaternion turn = Quaternion::Euler(eulerDegrees);
  // The order of the product picks the axes: the turn on the right acts about the object's own
  // axes, on the left about the world's.
  if (relativeTo == Space::Self) {
    SetLocalRotation(localRotation_ * turn);
  } else {
    SetRotation(turn * rotation());
  }
}

Vector3 Transform::TransformPoint(Vector3 point) const {
  return localToWorldMatrix().MultiplyPoint(point);
}
Vector3 Transform::InverseTransformPoint(Vector3 point) const {
  return worldToLocalMatrix().MultiplyPoint(point);
}
Vector3 Transform::TransformDirection(Vector3 direction) const { return rotation() * direction; }
Vector3 Transform::InverseTransformDirection(Vector3 direction) const {
  return Quaternion::Inverse(rotation()) * direction;
}
Vector3 Transform::TransformVector(Vector3 vector) const {
  return localToWorldMatrix().MultiplyVector(vector);
}
Vector3 Transform::InverseTransformVector(Vector3 vector) const {
  return worldToLocalMatrix().MultiplyVector(vector);
}

// Writes the local fields directly and so skips the setters' checks for finite values; SetParent
// passes it the pose it has just read. The mark and the hook therefore follow once, after all
// three fields are set.
void Transform::ApplyWorldPose(Vector3 position, Quaternion rotation, Vector3 scale) {
  if (parent_) {
    localPosition_ = parent_->InverseTransformPoint(position);
    localRotation_ = (Quaternion::Inverse(parent_->rotation()) * rotation).Normalized();
    // A world scale of 6 under a parent scale of 2 becomes a local 3. Where the parent's scale is
    // 0 the local scale becomes 0, so the original scale on that axis is lost.
    Vector3 parentScale = parent_->lossyScale();
    localScale_ = {SafeDivide(scale.x, parentScale.x), SafeDivide(scale.y, parentScale.y),
                   SafeDivide(scale.z, parentScale.z)};
  } else {
    localPosition_ = position;
    localRotation_ = rotation;
    localScale_ = scale;
  }
  MarkBasisStale();
  OnLocalPositionChanged();
}

// Everything is copied or moved out of the old transform before its slot in components_ is
// overwritten, since that assignment destroys it. The replacement keeps the old one's place among
// the components and among its siblings.
Transform* Transform::ReplaceTransform(GameObject& object, std::unique_ptr<Transform> replacement) {
  Transform* old = object.transform_;
  Transform* fresh = replacement.get();
  fresh->gameObject_ = &object;
  fresh->localPosition_ = old->localPosition_;
  fresh->localRotation_ = old->localRotation_;
  fresh->localScale_ = old->localScale_;
  fresh->parent_ = old->parent_;
  fresh->children_ = std::move(old->children_);
  old->children_.clear();
  // The children still point to the old transform, which is about to be freed.
  for (Transform* child : fresh->children_) child->parent_ = fresh;
  if (fresh->parent_) {
    for (Transform*& sibling : fresh->parent_->children_) {
      if (sibling == old) sibling = fresh;
    }
  }
  old->parent_ = nullptr;
  ++object.componentsVersion_;
  for (auto& component : object.components_) {
    if (component.get() == old) {
      component = std::move(replacement);  // frees the old transform
      break;
    }
  }
  object.transform_ = fresh;
  // Its children's flags were kept for the old transform: mark them all from here.
  fresh->basisDirty_ = false;
  // A new transform starts with both flags set, and MarkBasisStale returns at once on that pair;
  // with basisDirty_ cleared, the walk reaches the children.
  fresh->MarkBasisStale();
  return fresh;
}

}  // namespace engine
