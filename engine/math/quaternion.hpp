#pragma once
// Unit quaternions for rotations.
//
// Euler angles are degrees in one fixed convention: Euler(x, y, z) turns about z first, then
// about x, then about y, all about the fixed world axes (rotation = Y * X * Z). A turn about z
// by a positive angle is counter-clockwise as seen on the screen (x right, y up). Angles read
// back with EulerAngles() lie in [0, 360); x is chosen in [0, 90] or [270, 360).

#include <cmath>
#include <string>

#include "engine/math/vector.hpp"

namespace engine {

struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

  static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
  static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  // A turn of `degrees` about `axis` (normalised here; a zero axis gives the identity).
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  // The rotation that turns direction `from` onto direction `to`.
  static Quaternion FromToRotation(Vector3 from, Vector3 to);

  // Euler angles of this rotation in the convention above, each in [0, 360).
  Vector3 EulerAngles() const;

  // This rotation at unit length; one of length 1 comes back as it is (dividing by 1 changes
  // nothing), one too small or not a number gives the identity.
  Quaternion Normalized() const {
    const float d = Dot(*this, *this);
    if (d == 1.0f) return *this;
    const float m = std::sqrt(d);
    if (m < 1e-12f || !std::isfinite(m)) return Identity();
    return {x / m, y / m, z / m, w / m};
  }
  // The conjugate of the normalised quaternion: the opposite rotation.
  static Quaternion Inverse(Quaternion q);
  static constexpr float Dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // The angle in degrees between two rotations (0 when they are the same rotation).
  static float Angle(Quaternion a, Quaternion b);

  // Spherical interpolation along the shorter arc; t is limited to 0..1.
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  // Normalised linear interpolation along the shorter arc; t is limited to 0..1.
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  // from turned toward to by at most maxDegreesDelta.
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

  // The composed rotation: first b, then a.
  friend Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }
  // v turned by q.
  friend Vector3 operator*(Quaternion q, Vector3 v) {
    // v + 2w (u x v) + 2 u x (u x v), with u the vector part.
    const Vector3 u{q.x, q.y, q.z};
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(u, t);
  }
  // Exact component equality; use SameRotation for rotations that went through arithmetic.
  friend constexpr bool operator==(Quaternion a, Quaternion b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
  }
  // True when both describe the same rotation within `degrees`.
  static bool SameRotation(Quaternion a, Quaternion b, float degrees = 1e-3f);

  bool IsFinite() const;
  std::string ToString() const;
};

}  // namespace engine
