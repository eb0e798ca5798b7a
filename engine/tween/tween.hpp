#pragma once
// Tweens: values moved over time. A tween reads a value through a getter when it starts,
// writes it through a setter every frame until it ends, and calls its callbacks on the way.
// Sequences put tweens, pauses and callbacks on one timeline.
//
//   Tween t = Tweens::To<float>([&] { return x; }, [&](float v) { x = v; }, 10.0f, 0.5f)
//                 .SetEase(Ease::OutBack).SetDelay(0.2f).OnComplete([] { ... });
//   Sequence s = Tweens::NewSequence();
//   s.Append(a).AppendInterval(0.8f).Append(b).Insert(0, c).OnKill([] { ... });
//
// Clock. Every tween is advanced once per frame by the core's FramePhase::Tweens system, by
// the frame's scaled delta, or by the unscaled delta after SetUpdate(true) (it then runs on
// while the time scale is 0). A tween made during a frame takes its first step in that frame's
// tween phase with a delta of 0: it starts there (after a delay of 0), reads its start value
// and writes it; its time counts from the next frame. A tween of duration d made in a frame
// at time T therefore ends in the first frame whose clock has reached T + d. A duration of 0
// ends in the frame it was made.
//
// Values. A value type T is anything TweenTraits<T> describes as up to four floats (float and
// std::array<float, N> here; the vector and colour types add their own). The tween moves each
// component from its start to its end: start + (end - start) × eased progress.
//   - SetRelative(): the given end is an offset from the start value.
//   - From(): play backwards: from the given end value to the value the target has now.
//   - From(v[, relative]): play from v (an offset from the current value when relative) to
//     the given end. Both From forms write the start value at once, before any delay.
//   - Tweens::Value(from, to, d, fn): no getter; fn receives every step's value.
// The start value is read when the tween starts: after its delay, or when its sequence
// reaches it; From reads it at once.
//
// Ease: kDefaultEase (OutQuad) for tweens, Linear for sequences and shakes (ease.hpp).
// Loops: SetLoops(n, type), n = -1 loops for ever. Restart jumps back to the start, Yoyo plays
// every second loop backwards (the ease mirrored in time), Incremental adds the whole change
// again on each loop. A value of 0 is taken as 1.
//
// Callbacks: OnStart once, when the tween starts (after its delay); OnUpdate after every step
// that wrote a value; OnComplete when its last loop ends; OnKill when it is killed or, having
// completed, removed. A tween inside a sequence calls OnComplete each time the sequence
// passes its end going forward, and OnKill when its sequence is killed or removed.
//
// Ending. A completed tween is removed (OnKill) at once. Kill() stops a tween where it stands
// (OnKill only); Kill(true) and Complete() first move it to its end, running every callback on
// the way. A tween that loops for ever cannot be completed: Complete() leaves it playing and
// Kill(true) kills it where it stands, each with a warning.
// Killing or completing a tween that has ended does nothing, so a handle may be kept and
// killed again safely. Tweens inside a sequence are controlled through their sequence.
//
// Targets. SetTarget(object) binds a tween to an object: KillTarget(object) finds it, and once
// the object is destroyed the tween ends quietly at its next step: no value is written and no
// callback runs (neither OnComplete nor OnKill), since they would touch a destroyed object.
// KillId(id) finds the tweens given that SetId. Only tweens at the top (not inside a sequence)
// are found by target or id. KillAll() kills every tween (OnKill runs); Clear() drops every
// tween without a callback, as a restart of the game needs.
//
// Settings that shape the timeline (delay, loops, update mode, relative, From) are taken
// before the tween's first step; later calls log a warning and change nothing. Callbacks and
// the ease may change at any time. Inside a sequence a tween's delay moves its place on the
// timeline, endless loops become one loop (a warning), and its update mode is the sequence's.
//
// Bad input is logged and replaced by a defined value: a negative or non-finite duration or
// delay becomes 0, an unknown ease Linear. Tweens need a running Engine; without one the calls
// log an error and return an empty handle on which every call does nothing.
//
// Main thread only. Callbacks may make, kill or complete any tween, their own included.

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/recycling_allocator.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector.hpp"
#include "engine/tween/ease.hpp"

namespace engine {

enum class LoopType { Restart, Yoyo, Incremental };

// Path shapes: straight segments between the points, or a Catmull-Rom curve through them.
enum class PathType { Linear, CatmullRom };
// Full3D follows the path on every axis; TopDown2D moves in the x-y plane (the screen) and
// keeps the z the value had when the path started.
enum class PathMode { Full3D, TopDown2D };

// How a value type maps onto floats: components (1..4), Write (value to floats) and Read
// (floats to value).
template <typename T, typename = void>
struct TweenTraits;

template <>
struct TweenTraits<float> {
  static constexpr int components = 1;
  static void Write(const float& v, float* out) { out[0] = v; }
  static float Read(const float* in) { return in[0]; }
};

template <std::size_t N>
struct TweenTraits<std::array<float, N>, std::enable_if_t<(N >= 1 && N <= 4)>> {
  static constexpr int components = static_cast<int>(N);
  static void Write(const std::array<float, N>& v, float* out) {
    for (std::size_t i = 0; i < N; ++i) out[i] = v[i];
  }
  static std::array<float, N> Read(const float* in) {
    std::array<float, N> v{};
    for (std::size_t i = 0; i < N; ++i) v[i] = in[i];
    return v;
  }
};

template <>
struct TweenTraits<Vector2> {
  static constexpr int components = 2;
  static void Write(const Vector2& v, float* out) { out[0] = v.x; out[1] = v.y; }
  static Vector2 Read(const float* in) { return {in[0], in[1]}; }
};

template <>
struct TweenTraits<Vector3> {
  static constexpr int components = 3;
  static void Write(const Vector3& v, float* out) { out[0] = v.x; out[1] = v.y; out[2] = v.z; }
  static Vector3 Read(const float* in) { return {in[0], in[1], in[2]}; }
};

template <>
struct TweenTraits<Color> {
  static constexpr int components = 4;
  static void Write(const Color& c, float* out) { out[0] = c.r; out[1] = c.g; out[2] = c.b; out[3] = c.a; }
  static Color Read(const float* in) { return {in[0], in[1], in[2], in[3]}; }
};

namespace detail {
inline constexpr int kMaxTweenComponents = 4;
class TweenNode;

// A value seen as floats: get fills `components` floats, set takes them.
// Both are held in place (no allocation for a getter and a setter of std::function size).
struct TweenAccess {
  int components = 1;
  InlineCall<void(float*)> get;
  InlineCall<void(const float*)> set;
};

template <typename T>
TweenAccess MakeAccess(std::function<T()> getter, std::function<void(const T&)> setter) {
  using Traits = TweenTraits<T>;
  static_assert(Traits::components >= 1 && Traits::components <= kMaxTweenComponents);
  TweenAccess access;
  access.components = Traits::components;
  if (getter) access.get = [g = std::move(getter)](float* out) { Traits::Write(g(), out); };
  if (setter) access.set = [s = std::move(setter)](const float* in) { s(Traits::Read(in)); };
  return access;
}

// The same from any getter and setter (callables); held in place when they are small.
template <typename T, typename G, typename S>
TweenAccess MakeAccessFrom(G&& getter, S&& setter) {
  using Traits = TweenTraits<T>;
  static_assert(Traits::components >= 1 && Traits::components <= kMaxTweenComponents);
  TweenAccess access;
  access.components = Traits::components;
  access.get = [g = std::forward<G>(getter)](float* out) { Traits::Write(g(), out); };
  access.set = [s = std::forward<S>(setter)](const float* in) { s(Traits::Read(in)); };
  return access;
}

std::shared_ptr<TweenNode> NewValueTween(TweenAccess access, const float* end, float duration);
std::shared_ptr<TweenNode> NewShakeTween(TweenAccess access, float duration, const float* strength,
                                         int vibrato, float randomness, bool snapping, bool fadeOut);
std::shared_ptr<TweenNode> NewPathTween(TweenAccess access, std::vector<std::array<float, 3>> points,
                                        float duration, PathType type, PathMode mode, int resolution);
std::shared_ptr<TweenNode> NewSequence();

void SetEase(TweenNode* node, Ease ease);
void SetDelay(TweenNode* node, float seconds);
void SetLoops(TweenNode* node, int loops, LoopType type);
void SetUpdate(TweenNode* node, bool independentUpdate);
void SetId(TweenNode* node, std::string id);
void SetTarget(TweenNode* node, const Object* target);
void SetRelative(TweenNode* node, bool relative);
void SetFrom(TweenNode* node, const float* from, bool relative);
// A tween's callback, shared so that one running may replace or release itself; the
// callable is held in place and the holder comes from a free list.
using TweenCallback = std::shared_ptr<InlineCall<void()>>;
template <typename F>
TweenCallback MakeTweenCallback(F&& f) {
  using D = std::decay_t<F>;
  if constexpr (std::is_same_v<D, std::nullptr_t>) {
    return nullptr;
  } else {
    if constexpr (std::is_constructible_v<bool, const D&>) {
      if (!static_cast<bool>(f)) return nullptr;  // an empty std::function or a null pointer
    }
    return std::allocate_shared<InlineCall<void()>>(RecyclingAllocator<InlineCall<void()>>(), std::forward<F>(f));
  }
}
void SetCallback(TweenNode* node, int which, TweenCallback callback);
}  // namespace detail

// A handle to a tween or sequence. Copies share the tween; an empty handle (default made)
// does nothing. Handles stay valid after the tween ends.
class TweenHandle {
 public:
  TweenHandle() = default;

  // Waiting out its delay or playing; false once it completed, was killed or ended.
  bool IsActive() const;
  // It reached the end of its last loop.
  bool IsComplete() const;
  // It has taken its first step after its delay.
  bool IsStarted() const;
  // It sits inside a sequence.
  bool IsNested() const;
  // Loops completed so far.
  int CompletedLoops() const;
  // Seconds of one loop (without the delay); -1 for an empty handle.
  float Duration() const;
  // Seconds played on its timeline (loops included, delay excluded).
  float Elapsed() const;
  bool empty() const { return node_ == nullptr; }

  // Stops the tween where it stands (OnKill); with complete, first moves it to its end.
  void Kill(bool complete = false);
  // Moves the tween to its end, running the callbacks on the way, and removes it.
  void Complete();

  // For the tween module itself.
  const std::shared_ptr<detail::TweenNode>& node() const { return node_; }

 protected:
  explicit TweenHandle(std::shared_ptr<detail::TweenNode> node) : node_(std::move(node)) {}
  std::shared_ptr<detail::TweenNode> node_;
};

// The chainable settings, shared by every kind of handle.
template <typename Self>
class TweenSettings : public TweenHandle {
 public:
  Self& SetEase(Ease ease) { return Do([&](auto* n) { detail::SetEase(n, ease); }); }
  Self& SetDelay(float seconds) { return Do([&](auto* n) { detail::SetDelay(n, seconds); }); }
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
    return Do([&](auto* n) { detail::SetLoops(n, loops, type); });
  }
  // true: advance by unscaled time (independent of the time scale).
  Self& SetUpdate(bool independentUpdate) {
    return Do([&](auto* n) { detail::SetUpdate(n, independentUpdate); });
  }
  Self& SetId(std::string id) { return Do([&](auto* n) { detail::SetId(n, std::move(id)); }); }
  Self& SetTarget(const Object* target) { return Do([&](auto* n) { detail::SetTarget(n, target); }); }
  Self& SetRelative(bool relative = true) {
    return Do([&](auto* n) { detail::SetRelative(n, relative); });
  }
  // Any callable of no arguments (a lambda, a std::function); an empty one clears the slot.
  template <typename F> Self& OnStart(F&& f) { return Callback(0, std::forward<F>(f)); }
  template <typename F> Self& OnUpdate(F&& f) { return Callback(1, std::forward<F>(f)); }
  template <typename F> Self& OnComplete(F&& f) { return Callback(2, std::forward<F>(f)); }
  template <typename F> Self& OnKill(F&& f) { return Callback(3, std::forward<F>(f)); }

 protected:
  using TweenHandle::TweenHandle;
  TweenSettings() = default;

  template <typename F>
  Self& Do(F&& f) {
    if (node_) f(node_.get());
    return static_cast<Self&>(*this);
  }
  template <typename F>
  Self& Callback(int which, F&& f) {
    return Do([&](auto* n) { detail::SetCallback(n, which, detail::MakeTweenCallback(std::forward<F>(f))); });
  }
};

// Any tween, without its value type.
class Tween final : public TweenSettings<Tween> {
 public:
  Tween() = default;
  Tween(const TweenHandle& other) : TweenSettings<Tween>(other.node()) {}  // NOLINT
};

// A tween of a value of type T (the From forms need the type).
template <typename T>
class TweenOf final : public TweenSettings<TweenOf<T>> {
 public:
  TweenOf() = default;
  explicit TweenOf(std::shared_ptr<detail::TweenNode> node)
      : TweenSettings<TweenOf<T>>(std::move(node)) {}

  // Play from the given end value (an offset from the current value when relative) back to
  // the current value. Writes the start value at once.
  TweenOf& From(bool relative = false) {
    return this->Do([&](auto* n) { detail::SetFrom(n, nullptr, relative); });
  }
  // Play from `from` (an offset from the current value when relative) to the given end.
  // Writes the start value at once.
  TweenOf& From(const T& from, bool relative = false) {
    float v[detail::kMaxTweenComponents] = {};
    TweenTraits<T>::Write(from, v);
    return this->Do([&](auto* n) { detail::SetFrom(n, v, relative); });
  }
};

// A timeline of tweens, pauses and callbacks. Its duration is the end of its last item. Items
// are added before its first step; a tween may be added once, before its own first step, to
// one sequence (not to itself or a sequence inside it). Errors are logged and change nothing.
class Sequence final : public TweenSettings<Sequence> {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<detail::TweenNode> node) : TweenSettings<Sequence>(std::move(node)) {}

  // At the end of the timeline (plus the tween's own delay).
  Sequence& Append(const TweenHandle& tween);
  // At the place of the last tween added by Append, Insert or Join.
  Sequence& Join(const TweenHandle& tween);
  // At `seconds` from the start of the timeline.
  Sequence& Insert(float seconds, const TweenHandle& tween);
  // A pause at the end of the timeline.
  Sequence& AppendInterval(float seconds);
  // A pause before everything: every item moves later by `seconds`.
  Sequence& PrependInterval(float seconds);
  // A callback at the end of the timeline, or at `seconds`.
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float seconds, std::function<void()> callback);
};

// The tween functions of the running engine.
class Tweens {
 public:
  template <typename T>
  using Getter = std::type_identity_t<std::function<T()>>;
  template <typename T>
  using Setter = std::type_identity_t<std::function<void(const T&)>>;

  // A tween of the value behind getter/setter to `endValue` over `duration` seconds.
  template <typename T>
  static TweenOf<T> To(Getter<T> getter, Setter<T> setter, const T& endValue, float duration) {
    float end[detail::kMaxTweenComponents] = {};
    TweenTraits<T>::Write(endValue, end);
    return TweenOf<T>(detail::NewValueTween(detail::MakeAccess<T>(std::move(getter), std::move(setter)),
                                            end, duration));
  }

  // A tween of a value that lives only in the tween: `onValue` gets every step's value.
  template <typename T>
  static TweenOf<T> Value(const T& from, const T& to, float duration, Setter<T> onValue) {
    return To<T>([from] { return from; }, std::move(onValue), to, duration);
  }

  // Shakes the value around the one it has when the shake starts and brings it back there
  // at the end. strength: the largest offset per component (0 keeps a component still);
  // vibrato: shakes per second; randomness: 0..180 degrees of change of direction between
  // shakes (0 shakes to and fro on one line); fadeOut: the offsets shrink to 0 over the
  // shake; snapping: the written values are rounded to whole numbers. The directions come
  // from the engine's cosmetic random stream.
  template <typename T>
  static Tween Shake(Getter<T> getter, Setter<T> setter, float duration, const T& strength,
                     int vibrato = 10, float randomness = 90, bool snapping = false, bool fadeOut = true) {
    float s[detail::kMaxTweenComponents] = {};
    TweenTraits<T>::Write(strength, s);
    return Tween(TweenOf<T>(detail::NewShakeTween(detail::MakeAccess<T>(std::move(getter), std::move(setter)),
                                                  duration, s, vibrato, randomness, snapping, fadeOut)));
  }

  // Moves a 2- or 3-component value from where it is when the tween starts through every
  // point, at an even speed along the path (the ease applies to the distance covered).
  // resolution: samples per segment when a curve's length is measured (1 or more).
  // An empty point list is logged; the tween then holds the value for its duration.
  template <typename T>
  static Tween Path(Getter<T> getter, Setter<T> setter, const std::vector<T>& points, float duration,
                         PathType type = PathType::Linear, PathMode mode = PathMode::Full3D,
                         int resolution = 10) {
    static_assert(TweenTraits<T>::components == 2 || TweenTraits<T>::components == 3,
                  "a path moves a 2- or 3-component value");
    std::vector<std::array<float, 3>> pts;
    pts.reserve(points.size());
    for (const T& p : points) {
      float v[detail::kMaxTweenComponents] = {};
      TweenTraits<T>::Write(p, v);
      pts.push_back({v[0], v[1], v[2]});
    }
    return Tween(TweenOf<T>(detail::NewPathTween(detail::MakeAccess<T>(std::move(getter), std::move(setter)),
                                           std::move(pts), duration, type, mode, resolution)));
  }

  // An empty sequence, playing.
  static Sequence NewSequence();

  // Kill every top-level tween bound to `target` / given `id`; returns how many.
  static int KillTarget(const Object* target, bool complete = false);
  static int KillId(std::string_view id, bool complete = false);
  // Kill every tween; returns how many.
  static int KillAll(bool complete = false);
  // Drops every tween without running a callback.
  static void Clear();

  // Top-level tweens that are active (sequences count once).
  static int activeCount();
};

}  // namespace engine
