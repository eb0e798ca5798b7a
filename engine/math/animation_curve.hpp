#pragma once
// Keyed response curves of one variable: cubic Hermite segments between keys, each key with
// its own in- and out-slope. Outside the keys the curve holds the first or last key's value.
// An infinite slope on either end of a segment makes that segment a step that holds the
// earlier key's value.

#include <initializer_list>
#include <vector>

#include "engine/math/vector.hpp"

namespace engine {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;   // slope arriving at the key
  float outTangent = 0.0f;  // slope leaving the key

  constexpr Keyframe() = default;
  // Flat slopes on both sides.
  constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
  constexpr Keyframe(float time_, float value_, float inTangent_, float outTangent_)
      : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}

  friend constexpr bool operator==(const Keyframe& a, const Keyframe& b) {
    return a.time == b.time && a.value == b.value && a.inTangent == b.inTangent &&
           a.outTangent == b.outTangent;
  }
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys are sorted by time; keys with a time that is not a finite number are dropped, and of
  // keys with equal times only the first is kept.
  AnimationCurve(std::initializer_list<Keyframe> keys);
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // The straight line from (time0, value0) to (time1, value1).
  static AnimationCurve Linear(float time0, float value0, float time1, float value1);
  static AnimationCurve Constant(float time0, float time1, float value);
  // Slow in and out between the two points (flat slopes at both keys).
  static AnimationCurve EaseInOut(float time0, float value0, float time1, float value1);
  // A smooth curve through the points: the first and last keys get flat slopes, every key in
  // between gets SmoothTangents(i, 0).
  static AnimationCurve SmoothThrough(std::initializer_list<Vector2> points);
  // The response curve used when nothing else is given: the identity on 0..1
  // (keys (0, 0, in 0, out 1) and (1, 1, in 1, out 0)).
  static AnimationCurve Default();

  // The value at `time`; 0 for a curve without keys, NaN for a NaN time.
  float Evaluate(float time) const;

  // Inserts a key in time order and returns its index; -1 (and no change) when a key already
  // has that time or the time is not a finite number.
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
  // Replaces key `index` (keeping the order by time) and returns its new index; -1 when the
  // index is out of range or another key has the new time.
  int MoveKey(int index, const Keyframe& key);
  // Removes key `index`; false when out of range.
  bool RemoveKey(int index);

  // Sets both slopes of key `index` from its neighbours: weight 0 takes the mean of the slopes
  // of the segments before and after it, 1 only the one before, -1 only the one after. An end
  // key uses the one segment it has. Out-of-range indices change nothing.
  void SmoothTangents(int index, float weight);

  int Length() const { return static_cast<int>(keys_.size()); }
  const std::vector<Keyframe>& Keys() const { return keys_; }
  const Keyframe& operator[](int index) const { return keys_.at(static_cast<std::size_t>(index)); }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
