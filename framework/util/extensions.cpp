/*
 * Offers shorthand for changing transforms, finding them by name and varying numbers at random,
 * and keeps no state between calls. The setters of a single axis all end in SetAxis, with a
 * Quantity telling it which property to read and write. TransformExtensionMethods forwards
 * positions and scales to PluginExtension but calls SetAxis itself for Euler angles. Both searches
 * by name share one depth-first walk and differ only in the test they pass to it.
 */
#include "framework/util/extensions.hpp"

#include <cmath>
#include <string>

#include "engine/camera/camera.hpp"
#include "engine/platform/device.hpp"

namespace {

using engine::Transform;
using engine::Vector3;

// One vector quantity of a transform, read and written whole.
struct Quantity {
  // Member pointers let one SetAxis and one MoveBy serve every property below. The getter returns
  // a copy, so a change takes effect only through the setter.
  Vector3 (Transform::*get)() const;
  void (Transform::*set)(Vector3);
};
constexpr Quantity kPosition{&Transform::position, &Transform::SetPosition};
constexpr Quantity kLocalPosition{&Transform::localPosition, &Transform::SetLocalPosition};
constexpr Quantity kLocalScale{&Transform::localScale, &Transform::SetLocalScale};
constexpr Quantity kEulerAngles{&Transform::eulerAngles, &Transform::SetEulerAngles};
constexpr Quantity kLocalEulerAngles{&Transform::localEulerAngles, &Transform::SetLocalEulerAngles};

// The axis is 0 for x, 1 for y and 2 for z. Setting axis 1 of (1, 2, 3) to 9 writes back (1, 9,
// 3).
void SetAxis(Transform& t, Quantity q, int axis, float value) {
  // The inner parentheses are required, since a call binds tighter than the member-pointer
  // operator.
  Vector3 v = (t.*q.get)();
  v[axis] = value;
  (t.*q.set)(v);
}

void MoveBy(Transform& t, Quantity q, Vector3 delta) { (t.*q.set)((t.*q.get)() + delta); }

// Depth first over the transform itself and its active descendants.
template <typename Match>
Transform* FindDepthFirst(Transform& t, const Match& match, bool self) {
  // Returning here cuts off the whole subtree of an inactive object. The starting transform is
  // exempt, so a search may begin at an inactive one, though its descendants, inactive in the
  // hierarchy as well, are then passed over.
  if (!self && !t.gameObject()->activeInHierarchy()) return nullptr;
  // Tested before the children, so a parent wins over its descendants and the starting transform
  // can be the result itself.
  if (match(t.gameObject()->name())) return &t;
  // A child's whole subtree is searched before its next sibling: with children A and X, where A
  // has its own child X, the X under A is found first.
  for (Transform* child : t.children())
    if (Transform* found = FindDepthFirst(*child, match, false)) return found;
  return nullptr;
}

}  // namespace

// ------------------------------------------------------------------ PluginExtension

void PluginExtension::SetX(Transform& t, float x) { SetAxis(t, kPosition, 0, x); }
void PluginExtension::SetY(Transform& t, float y) { SetAxis(t, kPosition, 1, y); }
void PluginExtension::SetZ(Transform& t, float z) { SetAxis(t, kPosition, 2, z); }
void PluginExtension::SetLocalX(Transform& t, float x) { SetAxis(t, kLocalPosition, 0, x); }
void PluginExtension::SetLocalY(Transform& t, float y) { SetAxis(t, kLocalPosition, 1, y); }
void PluginExtension::SetLocalZ(Transform& t, float z) { SetAxis(t, kLocalPosition, 2, z); }
void PluginExtension::SetLocalScaleX(Transform& t, float x) { SetAxis(t, kLocalScale, 0, x); }
void PluginExtension::SetLocalScaleY(Transform& t, float y) { SetAxis(t, kLocalScale, 1, y); }
void PluginExtension::SetLocalScaleZ(Transform& t, float z) { SetAxis(t, kLocalScale, 2, z); }
void PluginExtension::MoveLocalX(Transform& t, float d) { MoveBy(t, kLocalPosition, {d, 0, 0}); }
void PluginExtension::MoveLocalY(Transform& t, float d) { MoveBy(t, kLocalPosition, {0, d, 0}); }
void PluginExtension::MoveLocalZ(Transform& t, float d) { MoveBy(t, kLocalPosition, {0, 0, d}); }
void PluginExtension::MoveLocalXYZ(Transform& t, float dx, float dy, float dz) {
  MoveBy(t, kLocalPosition, {dx, dy, dz});
}
// Keeps the current world z, so the depth of the object does not change.
void PluginExtension::SetPosition2D(Transform& t, engine::Vector2 target) {
  t.SetPosition({target.x, target.y, t.position().z});
}

void PluginExtension::LookAt2D(Transform& t, Vector3 target, float angle) {
  const Vector3 d = target - t.position();
  // The factor turns radians into degrees, and taking off 90 makes the local y axis, not x, point
  // at the target: one straight above gives 90 - 90 = 0, one to the right gives -90. `angle` is
  // added on top in degrees. When both share x and y, atan2(0, 0) is 0 and the result is angle -
  // 90.
  const float degrees = std::atan2(d.y, d.x) * 57.29578f + angle - 90.0f;
  // Replaces the whole rotation, so turns about x and y are lost.
  t.SetRotation(engine::Quaternion::Euler(0, 0, degrees));
}

void PluginExtension::LookAt2D(Transform& t, const Transform& target, float angle) {
  LookAt2D(t, target.position(), angle);
}

float PluginExtension::DeltaPercent(float number, float percent) {
  // `percent` is a fraction, not a number out of a hundred: 200 with 0.1 gives a span of 20 and a
  // result from 180 to 220.
  const float span = number * percent;
  return number + engine::Random::Range(-span, span);
}

// Here the spread is absolute: 200 with 5 stays within 195 to 205.
float PluginExtension::Delta(float number, float delta) { return number + engine::Random::Range(-delta, delta); }

// ------------------------------------------------------------------ TransformExtensionMethods

void TransformExtensionMethods::SetPositionX(Transform& t, float x) { PluginExtension::SetX(t, x); }
void TransformExtensionMethods::SetPositionY(Transform& t, float y) { PluginExtension::SetY(t, y); }
void TransformExtensionMethods::SetPositionZ(Transform& t, float z) { PluginExtension::SetZ(t, z); }
void TransformExtensionMethods::SetLocalPositionX(Transform& t, float x) { PluginExtension::SetLocalX(t, x); }
void TransformExtensionMethods::SetLocalPositionY(Transform& t, float y) { PluginExtension::SetLocalY(t, y); }
void TransformExtensionMethods::SetLocalPositionZ(Transform& t, float z) { PluginExtension::SetLocalZ(t, z); }
void TransformExtensionMethods::SetLocalScaleX(Transform& t, float x) { PluginExtension::SetLocalScaleX(t, x); }
void TransformExtensionMethods::SetLocalScaleY(Transform& t, float y) { PluginExtension::SetLocalScaleY(t, y); }
void TransformExtensionMethods::SetLocalScaleZ(Transform& t, float z) { PluginExtension::SetLocalScaleZ(t, z); }
void TransformExtensionMethods::SetEulerAngleX(Transform& t, float x) { SetAxis(t, kEulerAngles, 0, x); }
void TransformExtensionMethods::SetEulerAngleY(Transform& t, float y) { SetAxis(t, kEulerAngles, 1, y); }
void TransformExtensionMethods::SetEulerAngleZ(Transform& t, float z) { SetAxis(t, kEulerAngles, 2, z); }
void TransformExtensionMethods::SetLocalEulerAngleX(Transform& t, float x) {
  SetAxis(t, kLocalEulerAngles, 0, x);
}
void TransformExtensionMethods::SetLocalEulerAngleY(Transform& t, float y) {
  SetAxis(t, kLocalEulerAngles, 1, y);
}
void TransformExtensionMethods::SetLocalEulerAngleZ(Transform& t, float z) {
  SetAxis(t, kLocalEulerAngles, 2, z);
}

// Places the transform exactly on its parent, with no offset, turn or scaling of its own.
void TransformExtensionMethods::ResetLocal(Transform& t) {
  t.SetLocalPosition(Vector3::Zero());
  t.SetLocalRotation(engine::Quaternion::Identity());
  t.SetLocalScale(Vector3::One());
}

void TransformExtensionMethods::SetUniformLocalScale(Transform& t, float s) { t.SetLocalScale({s, s, s}); }

// Walks up to the root, dividing by the local scale of each ancestor; the scale of `t` itself is
// never read. Under a parent of scale 2 whose own parent has scale 4, one becomes 0.5 and then
// 0.125, and 0.125 x 2 x 4 is 1 again.
Vector3 TransformExtensionMethods::CounteractLocalScaleRecursion(const Transform& t, Vector3 scale) {
  const Transform* parent = t.parent();
  if (!parent) return scale;
  const Vector3 p = parent->localScale();
  return CounteractLocalScaleRecursion(*parent, {scale.x / p.x, scale.y / p.y, scale.z / p.z});
}

Vector3 TransformExtensionMethods::CounteractLocalScale(Transform& t) {
  // Starting from one discards the former local scale, so a second call gives the same result
  // while the ancestors keep theirs.
  const Vector3 s = CounteractLocalScaleRecursion(t, Vector3::One());
  t.SetLocalScale(s);
  return s;
}

engine::Vector2 TransformExtensionMethods::ScreenPos(const Transform& t) {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) {
    engine::Log::Error("ScreenPos: no main camera to project " + t.gameObject()->ToString());
    // The same value as a point projected to (0, 0), so only the log tells the two apart;
    // ScreenPosRate then gives (0, 0) too.
    return engine::Vector2::Zero();
  }
  return camera->WorldToScreenPoint(t.position());
}

engine::Vector2 TransformExtensionMethods::ScreenPosRate(const Transform& t) {
  const engine::Vector2 p = ScreenPos(t);
  // An x of 960 on a screen 1920 wide gives 0.5. Nothing is clamped, so points outside the screen
  // give values below 0 or above 1.
  return {p.x / static_cast<float>(engine::Device::ScreenWidth()), p.y / static_cast<float>(engine::Device::ScreenHeight())};
}

Transform* TransformExtensionMethods::FindInAllChild(Transform& t, std::string_view name) {
  return FindDepthFirst(t, [name](const std::string& n) { return n == name; }, true);
}

// Matches any name that contains `name`, letter case included: "Bar" finds "HpBar" but not
// "hpbar". An empty `name` is contained in every name and so returns `t` itself.
Transform* TransformExtensionMethods::FindInAllChildFuzzy(Transform& t, std::string_view name) {
  return FindDepthFirst(t, [name](const std::string& n) { return n.find(name) != std::string::npos; }, true);
}

Transform* TransformExtensionMethods::FindOrCreate(Transform& t, std::string_view name) {
  if (Transform* found = t.Find(name)) return found;
  engine::GameObject* made = engine::GameObject::Create(std::string(name), &t);
  if (!made) return nullptr;
  // Only a newly made object is reset; one that was found keeps its placement.
  ResetLocal(*made->transform());
  return made->transform();
}

// The transform itself stays. Children already awaiting destruction are passed over, so they are
// not handed to Destroy a second time.
void TransformExtensionMethods::DestroyAllChildren(Transform& t) {
  const std::vector<Transform*> children = t.children();  // the hooks of a Destroy may re-parent
  for (Transform* child : children)
    if (!child->gameObject()->IsDestroyPending()) engine::Destroy(child->gameObject());
}
