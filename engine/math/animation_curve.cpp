/*
 * Builds, edits and samples keyed curves held in one vector, keys_. The constructors, AddKey and
 * MoveKey keep its times finite, distinct and ascending, and Evaluate needs that for its binary
 * search and for dividing by the distance between keys. The factories go through the same
 * constructor, so they may end up with fewer keys than they were given. Slopes are stored as they
 * come; Evaluate decides what one that is not finite means.
 */
#include "engine/math/animation_curve.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

bool EarlierTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

// The slope of the straight segment between two keys.
float SegmentSlope(const Keyframe& a, const Keyframe& b) {
  float dt = b.time - a.time;
  return dt != 0.0f ? (b.value - a.value) / dt : 0.0f;
}

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys)
    : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
  // This must run before the sort: a NaN time compares false with everything and would break the
  // ordering that std::stable_sort requires.
  std::erase_if(keys, [](const Keyframe& k) { return !std::isfinite(k.time); });
  // Stable, so that among equal times the key given first stays in front, which is the one
  // std::unique keeps.
  std::stable_sort(keys.begin(), keys.end(), EarlierTime);
  keys.erase(std::unique(keys.begin(), keys.end(),
                         [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
             keys.end());
  keys_ = std::move(keys);
}

AnimationCurve AnimationCurve::Linear(float time0, float value0, float time1, float value1) {
  // The straight line's slope goes on the two sides that face each other; Evaluate never reads the
  // outer ones. Linear(0, 1, 2, 5) has slope 2 and gives 3 at time 1.
  float slope = time1 != time0 ? (value1 - value0) / (time1 - time0) : 0.0f;
  return AnimationCurve{Keyframe(time0, value0, 0.0f, slope), Keyframe(time1, value1, slope, 0.0f)};
}

AnimationCurve AnimationCurve::Constant(float time0, float time1, float value) {
  return AnimationCurve{Keyframe(time0, value), Keyframe(time1, value)};
}

AnimationCurve AnimationCurve::EaseInOut(float time0, float value0, float time1, float value1) {
  return AnimationCurve{Keyframe(time0, value0), Keyframe(time1, value1)};
}

AnimationCurve AnimationCurve::SmoothThrough(std::initializer_list<Vector2> points) {
  std::vector<Keyframe> keys;
  keys.reserve(points.size());
  for (Vector2 p : points) keys.emplace_back(p.x, p.y);
  AnimationCurve curve(std::move(keys));
  // The count comes from the curve, not from points, since the constructor may have dropped some.
  for (int i = 1; i + 1 < curve.Length(); ++i) curve.SmoothTangents(i, 0.0f);
  return curve;
}

AnimationCurve AnimationCurve::Default() {
  return AnimationCurve{Keyframe(0.0f, 0.0f, 0.0f, 1.0f), Keyframe(1.0f, 1.0f, 1.0f, 0.0f)};
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  // A NaN passes both range checks below, and the search would then return end(), which must not
  // be dereferenced.
  if (std::isnan(time)) return std::numeric_limits<float>::quiet_NaN();
  // These two exits also serve a curve with one key, and leave a time strictly between two keys
  // for the search.
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;

  // The first key strictly later than `time`; keys have distinct times, so dt > 0.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k1 = *next;
  const Keyframe& k0 = *(next - 1);
  float m0 = k0.outTangent;
  float m1 = k1.inTangent;
  if (!std::isfinite(m0) || !std::isfinite(m1)) return k0.value;

  float dt = k1.time - k0.time;
  // s runs from 0 to 1 while slopes are per unit of time, hence the factor dt on both slope terms.
  // With flat keys (0, 0) and (2, 10), time 0.5 gives s = 0.25, h01 = 0.15625 and the value
  // 1.5625.
  float s = (time - k0.time) / dt;
  float s2 = s * s;
  float s3 = s2 * s;
  float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  float h10 = s3 - 2.0f * s2 + s;
  float h01 = -2.0f * s3 + 3.0f * s2;
  float h11 = s3 - s2;
  return h00 * k0.value + h10 * dt * m0 + h01 * k1.value + h11 * dt * m1;
}

int AnimationCurve::AddKey(const Keyframe& key) {
  if (!std::isfinite(key.time)) return -1;
  auto at = std::lower_bound(keys_.begin(), keys_.end(), key, EarlierTime);
  if (at != keys_.end() && at->time == key.time) return -1;
  at = keys_.insert(at, key);
  return static_cast<int>(at - keys_.begin());
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
  if (index < 0 || index >= Length() || !std::isfinite(key.time)) return -1;
  // Every refusal has to come before the erase, or a failed AddKey would lose the key. Skipping
  // `index` itself lets a key keep its time and change only its value or slopes.
  for (int i = 0; i < Length(); ++i) {
    if (i != index && keys_[static_cast<std::size_t>(i)].time == key.time) return -1;
  }
  keys_.erase(keys_.begin() + index);
  return AddKey(key);
}

bool AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= Length()) return false;
  keys_.erase(keys_.begin() + index);
  return true;
}

void AnimationCurve::SmoothTangents(int index, float weight) {
  if (index < 0 || index >= Length() || Length() < 2) return;
  auto i = static_cast<std::size_t>(index);
  float slope;
  if (i == 0) {
    slope = SegmentSlope(keys_[0], keys_[1]);
  } else if (i + 1 == keys_.size()) {
    slope = SegmentSlope(keys_[i - 1], keys_[i]);
  } else {
    float before = SegmentSlope(keys_[i - 1], keys_[i]);
    float after = SegmentSlope(keys_[i], keys_[i + 1]);
    // The two factors add up to 1: with weight 0.5, slopes 2 before and 4 after give 0.75 * 2 +
    // 0.25 * 4 = 2.5.
    slope = (1.0f + weight) * 0.5f * before + (1.0f - weight) * 0.5f * after;
  }
  keys_[i].inTangent = slope;
  keys_[i].outTangent = slope;
}

}  // namespace engine
