/*
 * Implements the vector operations that need square roots, trigonometry or text. Vector2 and
 * Vector3 forward to shared templates, so a change to one template changes both types. Each
 * template handles degenerate input before it divides by a length.
 */
#include "engine/math/vector.hpp"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

// Below this magnitude a vector has no usable direction.
constexpr float kNormalizeEpsilon = 1e-5f;

std::string Format(std::initializer_list<float> values) {
  std::string text = "(";
  char buffer[64];
  bool first = true;
  for (float v : values) {
    // The largest float prints as 39 digits, so with sign, point and two decimals it still fits
    // the buffer.
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(v));
    if (!first) text += ", ";
    text += buffer;
    first = false;
  }
  text += ")";
  return text;
}

// Vector2 and Vector3 share these forms.
template <typename V>
V NormalizedOf(const V& v) {
  float m = v.Magnitude();
  return m > kNormalizeEpsilon ? v / m : V{};
}

template <typename V>
V MoveTowardsOf(V current, V target, float maxDistanceDelta) {
  V delta = target - current;
  float sqr = delta.SqrMagnitude();
  // The zero test also prevents a division by zero below. A negative step skips the second test
  // and moves current away from target.
  if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta)) {
    return target;
  }
  // From (0,0) to (3,4) with a step of 2, sqr is 25 and the result is (1.2, 1.6).
  return current + delta / std::sqrt(sqr) * maxDistanceDelta;
}

template <typename V>
float AngleOf(V from, V to) {
  float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
  if (denominator < 1e-15f) return 0.0f;
  // Rounding can push the quotient slightly past 1 or -1, where acos returns NaN.
  float cosine = Mathf::Clamp(V::Dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(cosine) * Mathf::Rad2Deg;
}

template <typename V>
V ClampMagnitudeOf(V v, float maxLength) {
  float sqr = v.SqrMagnitude();
  if (sqr > maxLength * maxLength) return v / std::sqrt(sqr) * maxLength;
  return v;
}

}  // namespace

Vector2 Vector2::Normalized() const { return NormalizedOf(*this); }
Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
  return MoveTowardsOf(current, target, maxDistanceDelta);
}
float Vector2::Angle(Vector2 from, Vector2 to) { return AngleOf(from, to); }

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
  float unsignedAngle = Angle(from, to);
  // This is the z part of the cross product. Right to up gives 1, so +90; exactly opposite vectors
  // give 0 and count as +180.
  float sign = from.x * to.y - from.y * to.x >= 0.0f ? 1.0f : -1.0f;
  return unsignedAngle * sign;
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) { return ClampMagnitudeOf(v, maxLength); }
std::string Vector2::ToString() const { return Format({x, y}); }

Vector3 Vector3::Normalized() const { return NormalizedOf(*this); }
Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
  return MoveTowardsOf(current, target, maxDistanceDelta);
}
float Vector3::Angle(Vector3 from, Vector3 to) { return AngleOf(from, to); }
Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) { return ClampMagnitudeOf(v, maxLength); }

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
  float sqr = onNormal.SqrMagnitude();
  if (sqr < Mathf::Epsilon) return Zero();
  // Dividing by the squared length means onNormal need not be a unit vector: (3,4,0) onto (2,0,0)
  // is 2 * 6/4, giving (3,0,0).
  return onNormal * (Dot(v, onNormal) / sqr);
}

std::string Vector3::ToString() const { return Format({x, y, z}); }
std::string Vector4::ToString() const { return Format({x, y, z, w}); }

}  // namespace engine
