/*
 * Drives numeric values over time: nodes read a start value through accessor functions, turn
 * elapsed time into an eased position and write the result back. TweenManager::Update walks the
 * root nodes and calls MoveTo, which handles delays already spent, loops and callbacks, then hands
 * over to Apply for a single tween or to MoveSequence for a sequence, which in turn calls MoveTo
 * on its children. Settings and sequence building are accepted until the first step. Ending a node
 * marks it inactive at once, while its release waits in a list until the outermost manager call
 * has unwound, because user callbacks may kill, complete or create tweens in mid-update.
 */
#include "engine/tween/tween.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/tween/tween_node.hpp"

namespace engine::detail {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Warns and answers false once the node or its sequence took a first step (the timeline is
// fixed then).
bool Open(const TweenNode* node, const char* what) {
  if (!node->stepped && (node->parent == nullptr || !node->parent->stepped)) return true;
  Log::Warning(std::string("Tween: ") + what + " is ignored once the tween has started");
  return false;
}

// Clamped because the result bounds loops over the fixed-size TweenFloats arrays.
int ComponentsOf(const TweenAccess& access) {
  return std::clamp(access.components, 1, kMaxTweenComponents);
}

// The manager is held weakly: the lambda registered with the engine in TweenManager::Current is
// what keeps it alive, so the slot does not prolong its life beyond that system's.
struct ManagerSlot {
  std::weak_ptr<TweenManager> manager;
  Engine* engine = nullptr;
};

ManagerSlot& Slot() {
  static ManagerSlot slot;
  return slot;
}

}  // namespace

// NaN, infinity and negative values all become 0 with a warning, so the durations, delays and
// insert times built from it stay finite and do not run backwards.
double CleanSeconds(float seconds, const char* what) {
  if (std::isfinite(seconds) && seconds >= 0) return seconds;
  Log::Warning(std::string("Tween: ") + what + " must be a finite number of seconds >= 0; 0 is used");
  return 0;
}

// ---------------------------------------------------------------- TweenNode

double TweenNode::Total() const {
  // An endless tween of zero length totals 0, not infinity, so its first step already counts as
  // the end and it completes instead of running on without progress.
  if (loops < 0) return duration > 0 ? kInfinity : 0;
  return duration * loops;
}

// Once a node is inactive, kOnKill is the one callback that still gets through, since KillTree
// clears active before firing it. Quiet nodes and nodes whose target is gone fire nothing.
void TweenNode::Fire(int which) {
  if (!active && which != kOnKill) return;
  if (quiet || TargetDestroyed()) return;
  // Copied: the callback may replace itself or release the node.
  TweenCallback f = callbacks[which];
  if (f && *f) (*f)();
}

// Start values are captured on the first step, not at creation, so a delayed or sequenced tween
// begins from what the target holds when its turn comes. The flag is set first, so Startup runs at
// most once.
void TweenNode::EnsureStartup() {
  if (startedUp) return;
  startedUp = true;
  if (!TargetDestroyed()) Startup();
}

// Jumps to an absolute time on the node's own clock, counted over all loops and without the delay.
// The target may lie before the current position, as when a yoyo sequence runs backwards. A silent
// move still writes values but skips the start, update and complete callbacks.
void TweenNode::MoveTo(double target, bool silent) {
  const double total = Total();
  target = std::clamp(target, 0.0, total);
  position = target;
  stepped = true;
  EnsureStartup();
  if (TargetDestroyed()) return;
  if (!started && !silent) {
    started = true;
    Fire(kOnStart);
    // A callback may have killed the node, so active is tested again after each one before more
    // values are written or callbacks fired.
    if (!active) return;
  }
  if (kind == Kind::Sequence) {
    MoveSequence(target, silent);
  } else {
    int loopIndex = 0;
    double t = 1;
    if (duration > 0) {
      const double loopsDone = std::floor(target / duration);
      // The exact end belongs to the last loop at t = 1, not to a further loop at t = 0. With
      // duration 2 and loops 3, time 5 gives loop 2 at t = 0.5, and time 6 gives loop 2 at t = 1
      // rather than loop 3 at t = 0.
      if (loops >= 0 && target >= total) {
        loopIndex = std::max(loops, 1) - 1;
        t = 1;
      } else {
        loopIndex = static_cast<int>(loopsDone);
        t = target / duration - loopsDone;
      }
    } else {
      // With no duration there is nothing to divide by: t stays 1 and the node lands directly on
      // its last loop.
      loopIndex = std::max(loops, 1) - 1;
    }
    // Odd loops run backwards, so a yoyo with two loops ends at t = 0, back on its start value.
    // The flip comes before the ease, so the way back retraces the same curve.
    if (loopType == LoopType::Yoyo && loopIndex % 2 == 1) t = 1 - t;
    Apply(EvaluateEase(ease, t), loopIndex);
  }
  if (!active) return;
  if (!silent) Fire(kOnUpdate);
  if (!active) return;
  atEnd = target >= total;
  if (!atEnd && parent != nullptr) complete = false;  // a sequence may play it again
  // The complete flag keeps kOnComplete from firing again when further steps arrive at the end.
  if (atEnd && !complete) {
    complete = true;
    if (!silent) Fire(kOnComplete);
  }
}

// Drops the callbacks and whatever they captured. The node itself may live on in a TweenHandle,
// and the released flag makes SetCallback refuse new ones from then on.
void TweenNode::Release() {
  if (released) return;
  released = true;
  for (auto& c : callbacks) c = nullptr;
}

// ---------------------------------------------------------------- ValueTween

TweenFloats ValueTween::Read() {
  TweenFloats v{};
  // Without a getter the value reads as zeros.
  if (access_.get) access_.get(v.data());
  return v;
}

void ValueTween::Write(const TweenFloats& v) {
  if (access_.set && !TargetDestroyed()) access_.set(v.data());
}

// The accessors go too, as their captures could otherwise be kept alive for as long as someone
// holds a handle.
void ValueTween::Release() {
  TweenNode::Release();
  access_ = TweenAccess{};
}

// Sets the start value and writes it to the target at once, without waiting for the first step or
// a delay. A null from swaps the ends: with the target at 2 and an end value of 5, it jumps to 5
// and plays back to 2; with fromRelative it jumps to 7 and plays back to 2.
void ValueTween::SetFrom(const float* from, bool fromRelative) {
  const int n = ComponentsOf(access_);
  const TweenFloats current = Read();
  hasFrom_ = true;
  fromRelative_ = fromRelative;
  fromSwap_ = from == nullptr;
  for (int i = 0; i < n; ++i) {
    if (fromSwap_) {
      // Play from the end value back to where the target is now.
      start_[i] = fromRelative ? current[i] + endValue[i] : endValue[i];
      from_[i] = current[i];
    } else {
      start_[i] = fromRelative ? current[i] + from[i] : from[i];
    }
  }
  Write(start_);
}

// Turns the end value into a change per component. With an explicit From of 1 and an end value of
// 5 the change is 4, or 5 if the tween is relative. The start set by SetFrom is kept and not read
// again.
void ValueTween::Startup() {
  const int n = ComponentsOf(access_);
  if (!hasFrom_) start_ = Read();
  for (int i = 0; i < n; ++i) {
    if (hasFrom_ && fromSwap_) {
      change_[i] = from_[i] - start_[i];
    } else {
      change_[i] = relative ? endValue[i] : endValue[i] - start_[i];
    }
  }
}

void ValueTween::Apply(double p, int loopIndex) {
  const int n = ComponentsOf(access_);
  // An incremental loop carries on from where the previous one ended: start 10, change 5, loop 2
  // at p = 0.5 gives 10 + 5 * 2.5 = 22.5. Other loop types start again from the same base.
  const double base = loopType == LoopType::Incremental ? loopIndex : 0;
  TweenFloats v{};
  for (int i = 0; i < n; ++i)
    v[i] = static_cast<float>(start_[i] + change_[i] * (base + p));
  Write(v);
}

// ---------------------------------------------------------------- ShakeTween

ShakeTween::ShakeTween(TweenAccess access, const TweenFloats& strength, int vibrato, float randomness,
                       bool snapping, bool fadeOut)
    : ValueTween(Kind::Shake, std::move(access)),
      strength_(strength),
      vibrato_(vibrato),
      randomness_(randomness),
      snapping_(snapping),
      fadeOut_(fadeOut) {
  // Linear spreads the shakes evenly over time; SetEase can still replace it afterwards.
  ease = Ease::Linear;
}

// Builds the whole shake in advance as a table of offsets from the current value, which Apply then
// interpolates. Loops therefore repeat the same shake.
void ShakeTween::Startup() {
  base_ = Read();
  const int n = ComponentsOf(access_);
  // The number of intervals between offsets. A vibrato of 10 over 0.5 seconds gives 5 intervals
  // and 6 offsets. At least 2 are used, so that even a very short shake has one offset between its
  // two ends.
  const int shakes = std::max(2, static_cast<int>(std::lround(vibrato_ * duration)));
  RandomStream& random = Random::Cosmetic();
  offsets_.assign(static_cast<std::size_t>(shakes) + 1, TweenFloats{});
  double angle = random.RangeDouble(0, 360);
  double tilt = random.RangeDouble(0, 360);
  // The first and last entries stay zero, so the shake leaves from the base value and returns to
  // it.
  for (int k = 1; k < shakes; ++k) {
    // With 5 intervals the fade runs 0.8, 0.6, 0.4, 0.2 for k = 1 to 4.
    const double fade = fadeOut_ ? 1.0 - static_cast<double>(k) / shakes : 1.0;
    // Turn about half way round, give or take the randomness, so the shakes go to and fro.
    angle += 180 + random.RangeDouble(-randomness_, randomness_);
    tilt += 180 + random.RangeDouble(-randomness_, randomness_);
    const double a = angle * std::numbers::pi / 180, b = tilt * std::numbers::pi / 180;
    TweenFloats& o = offsets_[static_cast<std::size_t>(k)];
    // A single component has just the cosine. With randomness 0 an angle of 30 degrees is followed
    // by 210, so the factor flips from about 0.87 to -0.87.
    if (n == 1) {
      o[0] = static_cast<float>(strength_[0] * std::cos(a) * fade);
    } else {
      o[0] = static_cast<float>(strength_[0] * std::cos(a) * fade);
      o[1] = static_cast<float>(strength_[1] * std::sin(a) * fade);
      // Adding i, in radians, gives each further component a different phase of the shared tilt
      // angle.
      for (int i = 2; i < n; ++i) o[i] = static_cast<float>(strength_[i] * std::sin(b + i) * fade);
    }
  }
}

void ShakeTween::Apply(double p, int /*loopIndex*/) {
  const int n = ComponentsOf(access_);
  // Eases can overshoot 0..1, which would index outside the table, so p is clamped here.
  const double x = std::clamp(p, 0.0, 1.0) * static_cast<double>(offsets_.size() - 1);
  // At p = 1 the index would be the last entry, with no neighbour after it. Capping it one lower
  // makes u = 1, which lands exactly on that last offset. Relies on Startup having stored at least
  // three entries.
  const auto k = std::min(static_cast<std::size_t>(x), offsets_.size() - 2);
  const double u = x - static_cast<double>(k);
  TweenFloats v{};
  for (int i = 0; i < n; ++i) {
    double value = base_[i] + offsets_[k][i] + (offsets_[k + 1][i] - offsets_[k][i]) * u;
    if (snapping_) value = std::round(value);
    v[i] = static_cast<float>(value);
  }
  Write(v);
}

// ---------------------------------------------------------------- Paths

PathCurve::PathCurve(std::vector<std::array<double, 3>> points, PathType type, int resolution)
    : points_(std::move(points)), type_(type), samples_(type == PathType::Linear ? 1 : std::max(1, resolution)) {
  cumulative_.push_back(0);
  if (points_.size() < 2) return;
  std::array<double, 3> last = points_[0];
  for (std::size_t s = 0; s + 1 < points_.size(); ++s) {
    for (int k = 1; k <= samples_; ++k) {
      const std::array<double, 3> p = Point(s, static_cast<double>(k) / samples_);
      const double d = std::hypot(p[0] - last[0], p[1] - last[1], p[2] - last[2]);
      cumulative_.push_back(cumulative_.back() + d);
      last = p;
    }
  }
}

// Needs segment + 1 to be a valid point index; u runs from 0 at that segment's first point to 1 at
// its second.
std::array<double, 3> PathCurve::Point(std::size_t segment, double u) const {
  const std::size_t n = points_.size();
  const auto& p1 = points_[segment];
  const auto& p2 = points_[segment + 1];
  std::array<double, 3> out{};
  if (type_ == PathType::Linear) {
    for (int i = 0; i < 3; ++i) out[i] = p1[i] + (p2[i] - p1[i]) * u;
    return out;
  }
  // The ends get mirrored control points, so the curve starts and ends along its first and
  // last segment.
  std::array<double, 3> p0{}, p3{};
  for (int i = 0; i < 3; ++i) {
    p0[i] = segment > 0 ? points_[segment - 1][i] : 2 * p1[i] - p2[i];
    p3[i] = segment + 2 < n ? points_[segment + 2][i] : 2 * p2[i] - p1[i];
  }
  const double u2 = u * u, u3 = u2 * u;
  for (int i = 0; i < 3; ++i) {
    // Uniform Catmull-Rom: it gives p1 at u = 0 and p2 at u = 1, so the curve passes through the
    // given points, with p0 and p3 shaping the tangents.
    out[i] = 0.5 * ((2 * p1[i]) + (-p0[i] + p2[i]) * u + (2 * p0[i] - 5 * p1[i] + 4 * p2[i] - p3[i]) * u2 +
                    (-p0[i] + 3 * p1[i] - 3 * p2[i] + p3[i]) * u3);
  }
  return out;
}

// Maps a fraction of the total length to a point, so motion keeps an even speed even when the
// points are unevenly spaced. Linear points at 0, 10 and 30 with f = 0.5 give distance 15, which
// lies 0.25 into the second segment, so the result is 15.
std::array<double, 3> PathCurve::Evaluate(double f) const {
  if (points_.empty()) return {};
  // With one point or no length there is no distance to divide by, so the result jumps from the
  // first point to the last when f reaches 1.
  if (points_.size() == 1 || length() <= 0) return f >= 1 ? points_.back() : points_.front();
  f = std::clamp(f, 0.0, 1.0);
  const double distance = f * length();
  // The sample interval that holds the distance, then linear within it.
  auto it = std::lower_bound(cumulative_.begin(), cumulative_.end(), distance);
  // Distance 0 finds entry 0, which has no interval before it; the lower bound of 1 selects the
  // first interval instead.
  std::size_t index = static_cast<std::size_t>(std::max<std::ptrdiff_t>(1, it - cumulative_.begin()));
  index = std::min(index, cumulative_.size() - 1);
  const double a = cumulative_[index - 1], b = cumulative_[index];
  // Coinciding samples make an interval of zero length; taking its end avoids dividing by zero.
  const double within = b > a ? (distance - a) / (b - a) : 1;
  const std::size_t sample = index - 1;  // 0-based sample interval
  const std::size_t segment = sample / static_cast<std::size_t>(samples_);
  const double u = (static_cast<double>(sample % static_cast<std::size_t>(samples_)) + within) / samples_;
  return Point(segment, u);
}

PathTween::PathTween(TweenAccess access, std::vector<std::array<float, 3>> points, PathType type, PathMode mode,
                     int resolution)
    : ValueTween(Kind::Path, std::move(access)),
      given_(std::move(points)),
      type_(type),
      mode_(mode),
      resolution_(resolution) {}

// The target's current position becomes the first point of the path, ahead of the given ones, so
// the curve can be built no earlier than the first step. In relative mode each given point is an
// offset from that start, not from the point before it.
void PathTween::Startup() {
  const TweenFloats now = Read();
  // A target with fewer than three components gets z = 0, so two-component values run through the
  // same three-dimensional curve.
  first_ = {now[0], now[1], ComponentsOf(access_) >= 3 ? now[2] : 0.0f};
  std::vector<std::array<double, 3>> pts;
  pts.push_back(first_);
  for (const auto& p : given_) {
    std::array<double, 3> q{p[0], p[1], p[2]};
    if (relative)
      for (int i = 0; i < 3; ++i) q[i] += first_[i];
    if (mode_ == PathMode::TopDown2D) q[2] = first_[2];
    pts.push_back(q);
  }
  // The move from start to last point; incremental loops add it once per loop so that the next one
  // begins where the previous one ended.
  for (int i = 0; i < 3; ++i) shift_[i] = pts.back()[i] - first_[i];
  curve_ = PathCurve(std::move(pts), type_, resolution_);
}

void PathTween::Apply(double p, int loopIndex) {
  // Without given points the target is left untouched, though the tween still runs for its
  // duration and fires callbacks.
  if (given_.empty()) return;
  std::array<double, 3> q = curve_.Evaluate(p);
  if (loopType == LoopType::Incremental)
    for (int i = 0; i < 3; ++i) q[i] += shift_[i] * loopIndex;
  if (mode_ == PathMode::TopDown2D) q[2] = first_[2];
  // Reading first keeps components beyond the third at their present value, as Write hands the
  // whole array to the setter.
  TweenFloats v = Read();
  const int n = ComponentsOf(access_);
  for (int i = 0; i < std::min(n, 3); ++i) v[i] = static_cast<float>(q[i]);
  Write(v);
}

// ---------------------------------------------------------------- Sequences

bool SequenceNode::CheckOpen(const char* what) const {
  // Stricter than Open: a nested sequence is closed even before it starts, because its parent has
  // already used its length to set its own.
  if (stepped || parent != nullptr) {
    Log::Warning(std::string("Sequence: ") + what + " is ignored once the sequence has started or is nested");
    return false;
  }
  return true;
}

// Places a node on the timeline and takes it over from the manager, which stops updating it as a
// root. Any refusal leaves the node and the sequence as they were and answers false.
bool SequenceNode::Add(double at, const std::shared_ptr<TweenNode>& node, const char* what) {
  if (!CheckOpen(what)) return false;
  if (!node) {
    Log::Warning(std::string("Sequence: ") + what + " of an empty tween is ignored");
    return false;
  }
  if (!node->active || node->stepped || node->parent != nullptr) {
    Log::Warning(std::string("Sequence: ") + what +
                 " needs a tween that has not started, ended or joined a sequence; ignored");
    return false;
  }
  for (const TweenNode* p = this; p != nullptr; p = p->parent) {
    if (p == node.get()) {
      Log::Warning(std::string("Sequence: ") + what + " of a sequence into itself is ignored");
      return false;
    }
  }
  // An endless child would give the sequence an infinite duration, and nothing after it could be
  // placed.
  if (node->loops < 0) {
    Log::Warning("Sequence: a tween that loops for ever plays one loop inside a sequence");
    node->loops = 1;
  }
  if (auto m = manager.lock()) m->Detach(node.get());  // the sequence plays it from now on
  node->active = true;
  node->parent = this;
  node->independent = independent;
  // The child's delay is folded into its place. A 2 second tween with a 0.5 second delay added at
  // 1 starts at 1.5 and stretches the sequence to at least 3.5. lastInsert takes the shifted time,
  // so a following Join lines up with 1.5.
  at += node->delay;
  node->delay = 0;
  node->delayDone = true;
  items.push_back(SequenceItem{at, node, nullptr});
  lastInsert = at;
  duration = std::max(duration, at + node->Total());
  ordered_ = false;
  return true;
}

void SequenceNode::AddCallback(double at, std::function<void()> callback, const char* what) {
  if (!CheckOpen(what)) return;
  items.push_back(SequenceItem{at, nullptr, std::move(callback)});
  duration = std::max(duration, at);
  ordered_ = false;
}

void SequenceNode::Release() {
  if (released) return;
  TweenNode::Release();
  // Moved out first, so the items are already gone from the sequence while children and callbacks
  // are being released.
  std::vector<SequenceItem> old = std::move(items);
  items.clear();
  for (auto& item : old)
    if (item.node) item.node->Release();
}

// Converts time within a loop to a place on the timeline, applying yoyo and then the sequence's
// own ease. With duration 4 and a linear ease, loop 1 of a yoyo at local time 1 maps to 3.
double SequenceNode::MapTime(int loopIndex, double local) const {
  if (duration <= 0) return 0;
  double t = local / duration;
  if (loopType == LoopType::Yoyo && loopIndex % 2 == 1) t = 1 - t;
  return EvaluateEase(ease, t) * duration;
}

void SequenceNode::Rewind(bool toEnd) {
  // Back to the start (Restart loops) or the end (Yoyo going backwards) of the timeline
  // without callbacks; children that never started are left alone.
  if (toEnd) {
    for (std::size_t i : order_) {
      TweenNode* n = items[i].node.get();
      if (n && n->startedUp) n->MoveTo(n->Total(), true);
    }
  } else {
    // Latest items first, so when several tweens drive the same value, the earliest one writes
    // last and its start value is what remains.
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
      TweenNode* n = items[*it].node.get();
      if (n && n->startedUp) {
        n->MoveTo(0, true);
        // A zero-length child is at its end even at time 0, so the silent MoveTo marks it complete
        // again; clearing the flag here lets it play in the next loop.
        n->complete = false;
        n->atEnd = false;
      }
    }
  }
}

// Plays the items touched when the timeline moves from a to b. Forward goes in start order and
// backward in reverse, so on shared values the last write comes from the item that is latest in
// the direction of travel. Child times outside their own range are clamped by MoveTo.
void SequenceNode::ApplyRange(double a, double b, bool silent) {
  const bool forward = b >= a;
  auto visit = [&](std::size_t i) {
    // An earlier item's callback may have killed this sequence; the remaining items are then
    // skipped.
    if (!active) return;
    SequenceItem& item = items[i];
    if (item.node) {
      TweenNode* n = item.node.get();
      if (!n->active) return;
      const double end = item.start + n->Total();
      if (forward) {
        if (b < item.start) return;                // not reached yet
        // A finished child is left alone, or it would overwrite the value on later steps. One that
        // ends within this range still gets its last step.
        if (n->complete && a >= end) return;        // passed earlier
      } else {
        if (!n->startedUp || a < item.start) return;  // never reached, or already at its start
      }
      n->MoveTo(b - item.start, silent);
    } else if (!silent && item.callback) {
      // The range leaves out a and includes b, so a callback at 1 fires on the step 0 to 1 but not
      // again on 1 to 2. fresh_ also lets in a itself, without which a callback at time 0 would be
      // skipped after a rewind.
      const bool crossed = forward ? (item.start > a || (fresh_ && item.start >= a)) && item.start <= b
                                   : item.start < a && item.start >= b;
      if (crossed) {
        // Copied so that the function outlives its item if the call makes the sequence drop its
        // items.
        std::function<void()> f = item.callback;
        f();
      }
    }
  };
  if (forward) {
    for (std::size_t i : order_) visit(i);
  } else {
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) visit(*it);
  }
  fresh_ = false;
}

void SequenceNode::MoveSequence(double target, bool silent) {
  if (!ordered_) {
    order_.resize(items.size());
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    // Stable, so items with the same start time run in the order they were added.
    std::stable_sort(order_.begin(), order_.end(),
                     [&](std::size_t x, std::size_t y) { return items[x].start < items[y].start; });
    ordered_ = true;
  }
  if (duration <= 0) {
    ApplyRange(seqTime_, 0, silent);
    return;
  }
  const double total = Total();
  // With duration 4 and three loops, time 9 gives loop 2 and local time 1, while time 12 gives
  // loop 2 and local time 4, its end, rather than the start of a loop that does not exist.
  int loop = loops >= 0 && target >= total ? std::max(loops, 1) - 1 : static_cast<int>(std::floor(target / duration));
  double local = target - loop * duration;
  if (loops >= 0 && target >= total) local = duration;
  // Pass every loop boundary in between, so each loop's items run.
  while (loop_ < loop) {
    // One long step can cross several loops. Going from 3 to 9 with duration 4 and Restart plays 3
    // to 4, rewinds, plays 0 to 4, rewinds, and leaves 0 to 1 for the call after the loop.
    ApplyRange(seqTime_, MapTime(loop_, duration), silent);
    if (!active) return;
    ++loop_;
    // For a sequence, Incremental behaves like Restart: the children go back to their start values
    // and nothing is carried over.
    if (loopType == LoopType::Restart || loopType == LoopType::Incremental) {
      Rewind(false);
      seqTime_ = 0;
      fresh_ = true;
    } else {
      seqTime_ = MapTime(loop_, 0);  // a yoyo turns round where it is
    }
  }
  const double to = MapTime(loop, local);
  ApplyRange(seqTime_, to, silent);
  seqTime_ = to;
  local_ = local;
}

// ---------------------------------------------------------------- Manager

std::shared_ptr<TweenManager> TweenManager::Current(const char* what) {
  Engine* engine = Engine::Current();
  if (engine == nullptr) {
    Log::Error(std::string("Tween: ") + what + " needs a running engine");
    return nullptr;
  }
  ManagerSlot& slot = Slot();
  auto manager = slot.manager.lock();
  if (manager && slot.engine == engine) return manager;
  manager = std::make_shared<TweenManager>();
  if (!engine->AddSystem(FramePhase::Tweens, "Tweens", [manager] { manager->Update(); })) {
    Log::Error("Tween: the engine refused the tween system");
    return nullptr;
  }
  slot.manager = manager;
  slot.engine = engine;
  return manager;
}

void TweenManager::Adopt(const std::shared_ptr<TweenNode>& node) {
  node->manager = weak_from_this();
  node->createdFrame = Time::frameCount();
  roots_.push_back(node);
}

// Steps each root once. depth_ stays raised throughout, so nodes ended by callbacks go to ended_
// but are not released until the closing Flush. Tweens created during the pass are missing from
// the copied list and get their first step in a later update.
void TweenManager::Update() {
  ++depth_;
  const std::int64_t frame = Time::frameCount();
  const float scaled = Time::deltaTime();
  const float unscaled = Time::unscaledDeltaTime();
  // A copy of the list (callbacks may add and end tweens), in storage kept between frames.
  std::vector<std::shared_ptr<TweenNode>> nested;
  // A callback could cause a second Update inside this one; it then uses its own list, as
  // snapshot_ is still being walked.
  std::vector<std::shared_ptr<TweenNode>>& roots = updating_ ? nested : snapshot_;
  const bool outer = !updating_;
  updating_ = true;
  roots.assign(roots_.begin(), roots_.end());
  for (const auto& holder : roots) {
    TweenNode* node = holder.get();
    // A callback earlier in this pass may have ended this node or put it into a sequence, which
    // plays it from then on.
    if (!node->active || node->parent != nullptr) continue;
    if (node->TargetDestroyed()) {
      EndQuietly(node);
      continue;
    }
    // A node made earlier in this same frame gets a zero step: it starts and writes its first
    // value, but the frame's time, which passed before it existed, is not charged to it.
    double dt = node->createdFrame == frame ? 0.0 : (node->independent ? unscaled : scaled);
    if (!node->delayDone) {
      node->elapsedDelay += dt;
      // Waiting counts as a step too, so Open and the sequence checks refuse changes from the
      // first frame of the delay onwards.
      node->stepped = true;
      if (node->elapsedDelay < node->delay) continue;
      // The surplus over the delay is played at once. With a delay of 0.5 and steps of 0.2, the
      // third step reaches 0.6 and moves the tween by 0.1, so the frame rate does not stretch the
      // wait.
      dt = node->elapsedDelay - node->delay;
      node->delayDone = true;
    }
    // While this is set, Complete called from one of the node's own callbacks is merely recorded,
    // which keeps MoveTo from being entered again halfway through; the request is honoured below.
    node->updating = true;
    node->MoveTo(node->position + dt, false);
    node->updating = false;
    if (!node->active) continue;
    if (node->TargetDestroyed()) {
      EndQuietly(node);
      continue;
    }
    if (node->completeRequested && !node->complete) {
      node->completeRequested = false;
      Complete(node);
      continue;
    }
    if (node->complete) Finish(node);
  }
  roots.clear();
  if (outer) updating_ = false;
  --depth_;
  Flush();
}

namespace {
// Children first: each tween of a sequence hears of the sequence's end.
void KillTree(TweenNode* node) {
  // Cleared before any callback runs, so a kill or complete issued from inside kOnKill finds the
  // node inactive and returns, and the callback cannot fire twice.
  node->active = false;
  if (node->kind == TweenNode::Kind::Sequence) {
    // The copy keeps the children alive and the loop valid whatever the kill callbacks do to the
    // sequence.
    const std::vector<SequenceItem> items = static_cast<SequenceNode*>(node)->items;
    for (const auto& item : items)
      if (item.node && item.node->active) KillTree(item.node.get());
  }
  node->Fire(TweenNode::kOnKill);
}
}  // namespace

void TweenManager::Finish(TweenNode* node) {
  if (!node->active) return;
  // Holding depth_ up makes the Flush inside ScheduleRelease do nothing, so the node's release
  // comes after the kill callbacks have returned.
  ++depth_;
  KillTree(node);
  ScheduleRelease(node);
  --depth_;
  Flush();
}


void TweenManager::KillNow(TweenNode* node) {
  if (!node->active) return;
  ++depth_;
  KillTree(node);
  ScheduleRelease(node);
  --depth_;
  Flush();
}

void TweenManager::Detach(TweenNode* node) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& p) { return p.get() == node; });
  if (it != roots_.end()) roots_.erase(it);
}

// Releases what is left without firing kill callbacks. Nodes still held by handles survive, but
// with their callbacks dropped.
TweenManager::~TweenManager() {
  for (const auto& node : roots_) node->Release();
  for (const auto& node : ended_) node->Release();
}

// A child cannot be killed alone, since its sequence owns its place on the timeline. Endless
// tweens have no end to jump to, so complete is ignored for them with a warning.
void TweenManager::Kill(TweenNode* node, bool complete) {
  if (!node || !node->active) return;
  if (node->parent != nullptr) {
    Log::Warning("Tween: a tween inside a sequence is killed through its sequence");
    return;
  }
  if (complete && node->loops >= 0) {
    Complete(node);
    if (node->active) KillNow(node);
    return;
  }
  if (complete) Log::Warning("Tween: a tween that loops for ever cannot be completed; it is killed where it stands");
  KillNow(node);
}

// Jumps to the end of the last loop and then ends the node, so callbacks come in the order start
// (if still due), update, complete, kill. A sequence passes its remaining items on the way, firing
// their callbacks too.
void TweenManager::Complete(TweenNode* node) {
  if (!node || !node->active) return;
  if (node->parent != nullptr) {
    Log::Warning("Tween: a tween inside a sequence is completed through its sequence");
    return;
  }
  if (node->loops < 0) {
    Log::Warning("Tween: a tween that loops for ever cannot be completed; it keeps playing");
    return;
  }
  if (node->updating) {
    node->completeRequested = true;  // done when its own step returns
    return;
  }
  if (node->TargetDestroyed()) {
    EndQuietly(node);
    return;
  }
  ++depth_;
  // Whatever remains of the delay is skipped.
  node->delayDone = true;
  node->updating = true;
  node->MoveTo(node->Total(), false);
  node->updating = false;
  if (node->active) Finish(node);
  --depth_;
  Flush();
}

namespace {
// Ends a node and, for a sequence, its tweens without a callback.
void QuietTree(TweenNode* node) {
  node->active = false;
  // Silences later Fire calls as well, including kOnKill, which would otherwise pass on an
  // inactive node.
  node->quiet = true;
  if (node->kind == TweenNode::Kind::Sequence)
    for (const auto& item : static_cast<SequenceNode*>(node)->items)
      if (item.node && item.node->active) QuietTree(item.node.get());
}
}  // namespace

void TweenManager::EndQuietly(TweenNode* node) {
  if (!node->active) return;
  QuietTree(node);
  ScheduleRelease(node);
}

// Matches are collected before the first kill, because killing removes entries from roots_ and
// runs callbacks that may add some. The result counts the matching roots; children of sequences
// are not tested.
int TweenManager::KillWhere(const std::function<bool(const TweenNode&)>& match, bool complete) {
  std::vector<std::shared_ptr<TweenNode>> found;
  for (const auto& node : roots_)
    if (node->active && node->parent == nullptr && match(*node)) found.push_back(node);
  ++depth_;
  for (const auto& node : found) Kill(node.get(), complete);
  --depth_;
  Flush();
  return static_cast<int>(found.size());
}

// Ends everything without callbacks and leaves values where they stand. If called during Update,
// the nodes still in its copied list are skipped because they are inactive.
void TweenManager::Clear() {
  std::vector<std::shared_ptr<TweenNode>> all = std::move(roots_);
  roots_.clear();
  for (const auto& node : all) {
    if (node->active) QuietTree(node.get());
    ended_.push_back(node);
  }
  Flush();
}

int TweenManager::ActiveCount() const {
  int n = 0;
  for (const auto& node : roots_)
    if (node->active && node->parent == nullptr) ++n;
  return n;
}

void TweenManager::ScheduleRelease(TweenNode* node) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& p) { return p.get() == node; });
  if (it != roots_.end()) {
    ended_.push_back(*it);
    roots_.erase(it);
  } else {
    // The node is not in the root list; taking a shared reference from the node itself keeps it
    // alive until it is released.
    ended_.push_back(node->shared_from_this());
  }
  Flush();
}

// Runs the postponed releases, but not until depth_ is back at 0, when no manager method is still
// working on a node.
void TweenManager::Flush() {
  if (depth_ > 0) return;
  // Releasing runs destructors of callbacks, which may touch tweens again: take the list first.
  // One list per nesting level, kept for reuse.
  if (flushDepth_ == flushScratch_.size()) flushScratch_.emplace_back();
  std::vector<std::shared_ptr<TweenNode>>& ended = flushScratch_[flushDepth_++];
  // Releasing can end further tweens, which land in ended_ again, so this repeats until nothing is
  // left. Swapping lets both lists keep their storage.
  while (!ended_.empty()) {
    ended.swap(ended_);
    for (const auto& node : ended) node->Release();
    ended.clear();
  }
  --flushDepth_;
}

// ---------------------------------------------------------------- Construction and settings

namespace {

// Hands a new node to the manager, or drops it and answers null when there is no manager to play
// it.
std::shared_ptr<TweenNode> Adopted(std::shared_ptr<TweenNode> node, const char* what) {
  auto manager = TweenManager::Current(what);
  if (!manager) return nullptr;
  manager->Adopt(node);
  return node;
}

}  // namespace

std::shared_ptr<TweenNode> NewValueTween(TweenAccess access, const float* end, float duration) {
  // Counted before access is moved into the node. The end array must hold at least this many
  // floats.
  const int n = ComponentsOf(access);
  // Nodes come from a free list: hit flashes and bullet turns make and end thousands.
  auto node = std::allocate_shared<ValueTween>(RecyclingAllocator<ValueTween>(), TweenNode::Kind::Value, std::move(access));
  node->duration = CleanSeconds(duration, "a duration");
  for (int i = 0; i < n; ++i) node->endValue[i] = end[i];
  return Adopted(std::move(node), "a tween");
}

std::shared_ptr<TweenNode> NewShakeTween(TweenAccess access, float duration, const float* strength, int vibrato,
                                         float randomness, bool snapping, bool fadeOut) {
  TweenFloats s{};
  for (int i = 0; i < std::clamp(access.components, 1, kMaxTweenComponents); ++i) s[i] = strength[i];
  if (vibrato < 1) {
    Log::Warning("Tween: a shake needs a vibrato of 1 or more; 1 is used");
    vibrato = 1;
  }
  if (!std::isfinite(randomness)) randomness = 0;
  randomness = std::clamp(randomness, 0.0f, 180.0f);
  auto node = std::make_shared<ShakeTween>(std::move(access), s, vibrato, randomness, snapping, fadeOut);
  node->duration = CleanSeconds(duration, "a duration");
  return Adopted(std::move(node), "a shake");
}

std::shared_ptr<TweenNode> NewPathTween(TweenAccess access, std::vector<std::array<float, 3>> points,
                                        float duration, PathType type, PathMode mode, int resolution) {
  if (points.empty()) Log::Warning("Tween: a path needs at least one point besides its start; the value stays");
  if (resolution < 1) {
    Log::Warning("Tween: a path resolution must be 1 or more; 1 is used");
    resolution = 1;
  }
  auto node = std::make_shared<PathTween>(std::move(access), std::move(points), type, mode, resolution);
  node->duration = CleanSeconds(duration, "a duration");
  return Adopted(std::move(node), "a path tween");
}

std::shared_ptr<TweenNode> NewSequence() {
  return Adopted(std::allocate_shared<SequenceNode>(RecyclingAllocator<SequenceNode>()), "a sequence");
}

void SetEase(TweenNode* node, Ease ease) {
  const int i = static_cast<int>(ease);
  // Guards against enum values made by casting an arbitrary integer.
  if (i < 0 || i >= kEaseCount) {
    Log::Warning("Tween: unknown ease; Linear is used");
    ease = Ease::Linear;
  }
  node->ease = ease;
}

void SetDelay(TweenNode* node, float seconds) {
  if (!Open(node, "SetDelay")) return;
  const double d = CleanSeconds(seconds, "a delay");
  if (node->parent == nullptr) {
    node->delay = d;
    node->delayDone = false;
    return;
  }
  // Inside a sequence the delay moves the tween's place on the timeline.
  auto* seq = static_cast<SequenceNode*>(node->parent);
  for (auto& item : seq->items) {
    if (item.node.get() != node) continue;
    // Later items keep their times, so a longer delay can make this tween overlap them; the
    // sequence grows only if the tween now ends after it.
    item.start += d;
    seq->duration = std::max(seq->duration, item.start + node->Total());
  }
}

void SetLoops(TweenNode* node, int loops, LoopType type) {
  if (!Open(node, "SetLoops")) return;
  // Zero loops means one, and any negative count is stored as -1, for endless.
  if (loops == 0) loops = 1;
  if (loops < -1) loops = -1;
  if (loops < 0 && node->parent != nullptr) {
    Log::Warning("Tween: a tween inside a sequence cannot loop for ever; it plays once");
    loops = 1;
  }
  node->loops = loops;
  node->loopType = type;
  if (node->parent != nullptr) {
    // Its place on the timeline is fixed; the sequence's length grows with it.
    auto* seq = static_cast<SequenceNode*>(node->parent);
    for (const auto& item : seq->items)
      if (item.node.get() == node) seq->duration = std::max(seq->duration, item.start + node->Total());
  }
}

void SetUpdate(TweenNode* node, bool independentUpdate) {
  if (!Open(node, "SetUpdate")) return;
  if (node->parent != nullptr) return;  // a nested tween runs on its sequence's clock
  node->independent = independentUpdate;
  if (node->kind == TweenNode::Kind::Sequence)
    for (auto& item : static_cast<SequenceNode*>(node)->items)
      if (item.node) item.node->independent = independentUpdate;
}

void SetId(TweenNode* node, std::string id) { node->id = std::move(id); }

// KillTarget matches on the pointer. A null target clears both the pointer and the life token.
void SetTarget(TweenNode* node, const Object* target) {
  node->targetPtr = target;
  node->targetLife = target ? target->LifeToken() : nullptr;
}

void SetRelative(TweenNode* node, bool relative) {
  if (!Open(node, "SetRelative")) return;
  node->relative = relative;
}

void SetFrom(TweenNode* node, const float* from, bool relative) {
  if (node->kind != TweenNode::Kind::Value) {
    Log::Warning("Tween: From applies to value tweens only");
    return;
  }
  if (!Open(node, "From")) return;
  static_cast<ValueTween*>(node)->SetFrom(from, relative);
}

void SetCallback(TweenNode* node, int which, TweenCallback callback) {
  if (which < 0 || which > 3) return;
  // A released node has already dropped its callbacks; storing a new one would keep its captures
  // alive with nothing left to clear them.
  if (node->released) return;
  node->callbacks[which] = std::move(callback);
}

}  // namespace engine::detail

namespace engine {

using detail::TweenManager;
using detail::TweenNode;

// ---------------------------------------------------------------- TweenHandle

bool TweenHandle::IsActive() const { return node_ && node_->active; }
bool TweenHandle::IsComplete() const { return node_ && node_->complete; }
bool TweenHandle::IsStarted() const { return node_ && node_->started; }
bool TweenHandle::IsNested() const { return node_ && node_->parent != nullptr; }

// An empty handle gives 0. A zero-length tween has no position to divide, so it reports either
// none or all of its loops, depending on whether it is complete.
int TweenHandle::CompletedLoops() const {
  if (!node_ || node_->duration <= 0) return node_ && node_->complete ? std::max(node_->loops, 1) : 0;
  // The small addition absorbs rounding, so a quotient of 2.9999999999 counts as 3 finished loops.
  const int done = static_cast<int>(std::floor(node_->position / node_->duration + 1e-9));
  return node_->loops >= 0 ? std::min(done, node_->loops) : done;
}

// The length of one loop, without the delay; -1 marks an empty handle, as 0 is a valid duration.
// Elapsed, by contrast, runs on over all loops.
float TweenHandle::Duration() const { return node_ ? static_cast<float>(node_->duration) : -1.0f; }
float TweenHandle::Elapsed() const { return node_ ? static_cast<float>(node_->position) : 0.0f; }

void TweenHandle::Kill(bool complete) {
  if (!node_ || !node_->active) return;
  if (auto m = node_->manager.lock()) m->Kill(node_.get(), complete);
}

void TweenHandle::Complete() {
  if (!node_ || !node_->active) return;
  if (auto m = node_->manager.lock()) m->Complete(node_.get());
}

// ---------------------------------------------------------------- Sequence

namespace {
// Answers null for an empty handle or another kind of node. The building methods then do nothing
// but still return the sequence, so call chains keep working.
detail::SequenceNode* AsSequence(const std::shared_ptr<TweenNode>& node) {
  return node && node->kind == TweenNode::Kind::Sequence ? static_cast<detail::SequenceNode*>(node.get()) : nullptr;
}
}  // namespace

Sequence& Sequence::Append(const TweenHandle& tween) {
  if (auto* s = AsSequence(node_)) s->Add(s->duration, tween.node(), "Append");
  return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
  // Starts together with the tween added last. Callbacks and appended intervals do not move
  // lastInsert, so a Join after them still lines up with that tween.
  if (auto* s = AsSequence(node_)) s->Add(s->lastInsert, tween.node(), "Join");
  return *this;
}

Sequence& Sequence::Insert(float seconds, const TweenHandle& tween) {
  if (auto* s = AsSequence(node_)) s->Add(detail::CleanSeconds(seconds, "a time in a sequence"), tween.node(), "Insert");
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (auto* s = AsSequence(node_))
    if (s->CheckOpen("AppendInterval")) s->duration += detail::CleanSeconds(seconds, "a time in a sequence");
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (auto* s = AsSequence(node_)) {
    if (!s->CheckOpen("PrependInterval")) return *this;
    const double d = detail::CleanSeconds(seconds, "a time in a sequence");
    // Shifts everything by the same amount, so the order and spacing of items stay as they were,
    // and lastInsert moves along to keep Join aligned.
    for (auto& item : s->items) item.start += d;
    s->duration += d;
    s->lastInsert += d;
  }
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (auto* s = AsSequence(node_)) s->AddCallback(s->duration, std::move(callback), "AppendCallback");
  return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> callback) {
  if (auto* s = AsSequence(node_))
    s->AddCallback(detail::CleanSeconds(seconds, "a time in a sequence"), std::move(callback), "InsertCallback");
  return *this;
}

// ---------------------------------------------------------------- Tweens

Sequence Tweens::NewSequence() { return Sequence(detail::NewSequence()); }

namespace {
// Tests for an engine first, because Current would log an error; killing or counting tweens with
// no engine running is simply a quiet no-op.
std::shared_ptr<TweenManager> Existing() {
  if (Engine::Current() == nullptr) return nullptr;
  return TweenManager::Current("the tween list");
}
}  // namespace

int Tweens::KillTarget(const Object* target, bool complete) {
  auto m = Existing();
  if (!m || target == nullptr) return 0;
  return m->KillWhere([target](const TweenNode& n) { return n.targetPtr == target; }, complete);
}

int Tweens::KillId(std::string_view id, bool complete) {
  auto m = Existing();
  if (!m) return 0;
  // Tweens without an id do not match, so an empty id kills nothing instead of every unnamed
  // tween.
  return m->KillWhere([id](const TweenNode& n) { return !n.id.empty() && n.id == id; }, complete);
}

int Tweens::KillAll(bool complete) {
  auto m = Existing();
  if (!m) return 0;
  return m->KillWhere([](const TweenNode&) { return true; }, complete);
}

void Tweens::Clear() {
  if (auto m = Existing()) m->Clear();
}

int Tweens::activeCount() {
  auto m = Existing();
  return m ? m->ActiveCount() : 0;
}

}  // namespace engine
