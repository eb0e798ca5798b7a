#pragma once
// Ready-made tweens of the engine's components. Each one is bound to its component with
// SetTarget (so Tweens::KillTarget(component) finds it and the tween ends quietly once the
// component is destroyed) and writes through a weak handle, so no write ever reaches a
// destroyed object. All the settings of tween.hpp apply (ease, delay, loops, From, ...).
//
//   tweens::LocalMoveY(plane->transform(), 3.0f, 0.5f).SetEase(Ease::OutBack);
//   tweens::Fade(canvasGroup, 0.0f, 0.3f).SetUpdate(true);
//   tweens::ShakePosition(camera->transform(), 0.05f, Vector3{0.03f, 0.03f, 0}, 3);
//
// Rotations are Euler angles in degrees. RotateMode::Fast takes the shortest way to the end
// rotation on each axis (a rotation of 720 from 180 is a half turn); FastBeyond360 turns by
// the whole difference of the angles (720 from 180 is one and a half turns), and with
// SetRelative adds the angle to the current one: SetLoops(-1, LoopType::Incremental) then spins
// for ever.
//
// Colours and fades work on every component that has `Color color()` and `SetColor(Color)`
// (sprites, images, texts); Fade on one with `float alpha()` and `SetAlpha(float)` moves that
// alpha (canvas groups); FillAmount needs `fillAmount()` and `SetFillAmount(float)`.

#include <concepts>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/color.hpp"
#include "engine/math/mathf.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector.hpp"
#include "engine/tween/tween.hpp"

namespace engine {

enum class RotateMode { Fast, FastBeyond360 };

template <typename T>
concept HasColor = requires(T& t, Color c) {
  { t.color() } -> std::convertible_to<Color>;
  t.SetColor(c);
};

template <typename T>
concept HasAlpha = requires(T& t, float a) {
  { t.alpha() } -> std::convertible_to<float>;
  t.SetAlpha(a);
};

template <typename T>
concept HasFillAmount = requires(T& t, float f) {
  { t.fillAmount() } -> std::convertible_to<float>;
  t.SetFillAmount(f);
};

namespace tweens {
namespace detail {

// A tween of a value of `target` read by `get` and written by `set`, both taking the live
// target; nothing is read or written once the target is gone.
template <typename V, typename C, typename Get, typename Set>
TweenOf<V> Bound(C* target, Get get, Set set, const V& end, float duration) {
  Ref<C> ref(target);
  V fallback{};
  if (target) fallback = get(*target);
  // The accessors are held in the tween itself (no std::function, no allocation).
  float endFloats[::engine::detail::kMaxTweenComponents] = {};
  TweenTraits<V>::Write(end, endFloats);
  TweenOf<V> t(::engine::detail::NewValueTween(::engine::detail::MakeAccessFrom<V>(
                                                   [ref, get, fallback]() -> V {
                                                     C* c = ref.Get();
                                                     return c ? get(*c) : fallback;
                                                   },
                                                   [ref, set](const V& v) {
                                                     if (C* c = ref.Get()) set(*c, v);
                                                   }),
                                               endFloats, duration));
  t.SetTarget(target);
  return t;
}

// Euler angles that describe `current` as near to `end` as possible, per axis.
inline Vector3 NearestAngles(Vector3 current, Vector3 end) {
  return {end.x - Mathf::DeltaAngle(current.x, end.x), end.y - Mathf::DeltaAngle(current.y, end.y),
          end.z - Mathf::DeltaAngle(current.z, end.z)};
}

template <typename Read>
TweenOf<Vector3> Rotation(Transform* t, Vector3 end, float duration, RotateMode mode, Read read, bool local) {
  return Bound<Vector3>(
      t,
      [end, mode, read](Transform& x) {
        const Vector3 now = read(x);
        return mode == RotateMode::Fast ? NearestAngles(now, end) : now;
      },
      [local](Transform& x, const Vector3& v) {
        if (local) {
          x.SetLocalRotation(Quaternion::Euler(v));
        } else {
          x.SetRotation(Quaternion::Euler(v));
        }
      },
      end, duration);
}

}  // namespace detail

// ---- Position (world, local, per axis) ----
inline TweenOf<Vector3> Move(Transform* t, Vector3 to, float duration) {
  return detail::Bound<Vector3>(
      t, [](Transform& x) { return x.position(); }, [](Transform& x, const Vector3& v) { x.SetPosition(v); }, to,
      duration);
}
inline TweenOf<Vector3> LocalMove(Transform* t, Vector3 to, float duration) {
  return detail::Bound<Vector3>(
      t, [](Transform& x) { return x.localPosition(); },
      [](Transform& x, const Vector3& v) { x.SetLocalPosition(v); }, to, duration);
}

namespace detail {
template <int Axis>
TweenOf<float> AxisMove(Transform* t, float to, float duration, bool local) {
  return Bound<float>(
      t, [local](Transform& x) { return (local ? x.localPosition() : x.position())[Axis]; },
      [local](Transform& x, const float& v) {
        Vector3 p = local ? x.localPosition() : x.position();
        p[Axis] = v;
        if (local) {
          x.SetLocalPosition(p);
        } else {
          x.SetPosition(p);
        }
      },
      to, duration);
}
}  // namespace detail

inline TweenOf<float> MoveX(Transform* t, float to, float d) { return detail::AxisMove<0>(t, to, d, false); }
inline TweenOf<float> MoveY(Transform* t, float to, float d) { return detail::AxisMove<1>(t, to, d, false); }
inline TweenOf<float> MoveZ(Transform* t, float to, float d) { return detail::AxisMove<2>(t, to, d, false); }
inline TweenOf<float> LocalMoveX(Transform* t, float to, float d) { return detail::AxisMove<0>(t, to, d, true); }
inline TweenOf<float> LocalMoveY(Transform* t, float to, float d) { return detail::AxisMove<1>(t, to, d, true); }
inline TweenOf<float> LocalMoveZ(Transform* t, float to, float d) { return detail::AxisMove<2>(t, to, d, true); }

// Moves `distance` world units along the object's own up axis as it is when the tween starts.
inline TweenOf<float> MoveAlongUp(Transform* t, float distance, float duration) {
  struct Base {
    Vector3 origin, up;
    bool set = false;
  };
  auto base = std::make_shared<Base>();
  TweenOf<float> tween = detail::Bound<float>(
      t,
      [base](Transform& x) {
        base->origin = x.position();
        base->up = x.up();
        base->set = true;
        return 0.0f;
      },
      [base](Transform& x, const float& v) {
        if (base->set) x.SetPosition(base->origin + base->up * v);
      },
      distance, duration);
  return tween;
}

// ---- Rotation ----
inline TweenOf<Vector3> Rotate(Transform* t, Vector3 to, float duration, RotateMode mode = RotateMode::Fast) {
  return detail::Rotation(t, to, duration, mode, [](Transform& x) { return x.eulerAngles(); }, false);
}
inline TweenOf<Vector3> LocalRotate(Transform* t, Vector3 to, float duration, RotateMode mode = RotateMode::Fast) {
  return detail::Rotation(t, to, duration, mode, [](Transform& x) { return x.localEulerAngles(); }, true);
}
// The z rotation (the screen plane) alone; x and y stay as they are when each step writes.
inline TweenOf<float> LocalRotateZ(Transform* t, float to, float duration, RotateMode mode = RotateMode::Fast) {
  return detail::Bound<float>(
      t,
      [to, mode](Transform& x) {
        const float now = x.localEulerAngles().z;
        return mode == RotateMode::Fast ? to - Mathf::DeltaAngle(now, to) : now;
      },
      [](Transform& x, const float& z) {
        Vector3 e = x.localEulerAngles();
        e.z = z;
        x.SetLocalRotation(Quaternion::Euler(e));
      },
      to, duration);
}
// Turns about z by `degrees` per loop, for ever, at an even speed.
inline TweenOf<float> SpinZ(Transform* t, float degrees, float secondsPerTurn) {
  TweenOf<float> tween = LocalRotateZ(t, degrees, secondsPerTurn, RotateMode::FastBeyond360);
  tween.SetRelative().SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
  return tween;
}

// ---- Scale ----
inline TweenOf<Vector3> Scale(Transform* t, Vector3 to, float duration) {
  return detail::Bound<Vector3>(
      t, [](Transform& x) { return x.localScale(); }, [](Transform& x, const Vector3& v) { x.SetLocalScale(v); },
      to, duration);
}
inline TweenOf<Vector3> Scale(Transform* t, float to, float duration) {
  return Scale(t, Vector3{to, to, to}, duration);
}

// ---- Rect transforms ----
inline TweenOf<Vector2> SizeDelta(RectTransform* t, Vector2 to, float duration) {
  return detail::Bound<Vector2>(
      t, [](RectTransform& x) { return x.sizeDelta(); },
      [](RectTransform& x, const Vector2& v) { x.SetSizeDelta(v); }, to, duration);
}
inline TweenOf<Vector2> AnchorPos(RectTransform* t, Vector2 to, float duration) {
  return detail::Bound<Vector2>(
      t, [](RectTransform& x) { return x.anchoredPosition(); },
      [](RectTransform& x, const Vector2& v) { x.SetAnchoredPosition(v); }, to, duration);
}

// ---- Colour, alpha, fill ----
template <HasColor G>
TweenOf<Color> ColorTo(G* graphic, Color to, float duration) {
  return detail::Bound<Color>(
      graphic, [](G& g) { return Color(g.color()); }, [](G& g, const Color& c) { g.SetColor(c); }, to, duration);
}
// The alpha of the colour (sprites, images, texts) or the alpha itself (canvas groups).
template <typename G>
  requires HasColor<G> || HasAlpha<G>
TweenOf<float> Fade(G* graphic, float to, float duration) {
  if constexpr (HasAlpha<G>) {
    return detail::Bound<float>(
        graphic, [](G& g) { return static_cast<float>(g.alpha()); }, [](G& g, const float& a) { g.SetAlpha(a); },
        to, duration);
  } else {
    return detail::Bound<float>(
        graphic, [](G& g) { return Color(g.color()).a; },
        [](G& g, const float& a) {
          Color c = g.color();
          c.a = a;
          g.SetColor(c);
        },
        to, duration);
  }
}
template <HasFillAmount G>
TweenOf<float> FillAmount(G* image, float to, float duration) {
  return detail::Bound<float>(
      image, [](G& g) { return static_cast<float>(g.fillAmount()); },
      [](G& g, const float& f) { g.SetFillAmount(f); }, to, duration);
}

// ---- Shakes ----
// Around the local position / local Euler angles the object has when the shake starts.
inline Tween ShakePosition(Transform* t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                           bool snapping = false, bool fadeOut = true) {
  Ref<Transform> ref(t);
  Tween tween = Tweens::Shake<Vector3>(
      [ref] { return ref ? ref->localPosition() : Vector3{}; },
      [ref](const Vector3& v) {
        if (ref) ref->SetLocalPosition(v);
      },
      duration, strength, vibrato, randomness, snapping, fadeOut);
  tween.SetTarget(t);
  return tween;
}
// One strength for both axes of the screen plane (z stays still).
inline Tween ShakePosition(Transform* t, float duration, float strength, int vibrato = 10, float randomness = 90,
                           bool snapping = false, bool fadeOut = true) {
  return ShakePosition(t, duration, Vector3{strength, strength, 0}, vibrato, randomness, snapping, fadeOut);
}
inline Tween ShakeRotation(Transform* t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                           bool fadeOut = true) {
  Ref<Transform> ref(t);
  Tween tween = Tweens::Shake<Vector3>(
      [ref] { return ref ? ref->localEulerAngles() : Vector3{}; },
      [ref](const Vector3& v) {
        if (ref) ref->SetLocalRotation(Quaternion::Euler(v));
      },
      duration, strength, vibrato, randomness, false, fadeOut);
  tween.SetTarget(t);
  return tween;
}

// ---- Paths ----
// Through `points` (world or local positions), from where the object is when the tween starts.
inline Tween PathMove(Transform* t, const std::vector<Vector3>& points, float duration,
                      PathType type = PathType::Linear, PathMode mode = PathMode::Full3D, int resolution = 10,
                      bool local = false) {
  Ref<Transform> ref(t);
  Tween tween = Tweens::Path<Vector3>(
      [ref, local] { return ref ? (local ? ref->localPosition() : ref->position()) : Vector3{}; },
      [ref, local](const Vector3& v) {
        if (!ref) return;
        if (local) {
          ref->SetLocalPosition(v);
        } else {
          ref->SetPosition(v);
        }
      },
      points, duration, type, mode, resolution);
  tween.SetTarget(t);
  return tween;
}

}  // namespace tweens
}  // namespace engine
