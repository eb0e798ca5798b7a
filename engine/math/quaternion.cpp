/*
 * Converts rotations to and from Euler angles, axis turns and direction pairs, and measures and
 * blends them. Euler and EulerAngles are built on the same turning order and must change together.
 * Since q and -q are the same rotation, Angle ignores the sign of the dot product and the blends
 * flip one input when it is negative. Slerp and RotateTowards only choose t; SlerpUnclamped does
 * their work.
 */
#include "engine/math/quaternion.hpp"

#include <cmath>
#include <cstdio>

namespace engine {
namespace {

// An angle in degrees brought into [0, 360); values that round to 360 read as 0.
float WrapDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  // fmod keeps the sign, so -90 arrives here as -90 and becomes 270. A tiny negative angle can
  // round up to exactly 360 in this addition, which the next line catches.
  if (wrapped < 0.0f) wrapped += 360.0f;
  if (wrapped >= 360.0f || wrapped == 0.0f) wrapped = 0.0f;  // also turns -0 into 0
  return wrapped;
}

}  // namespace

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
  // A quaternion holds half angles, so the factor is pi / 360: 90 degrees becomes pi / 4. The work
  // is done in double and rounded to float once, at the end.
  double hx = static_cast<double>(xDegrees) * (M_PI / 360.0);
  double hy = static_cast<double>(yDegrees) * (M_PI / 360.0);
  double hz = static_cast<double>(zDegrees) * (M_PI / 360.0);
  double sx = std::sin(hx), cx = std::cos(hx);
  double sy = std::sin(hy), cy = std::cos(hy);
  double sz = std::sin(hz), cz = std::cos(hz);
  // qy * qx * qz expanded.
  double qx = cy * sx * cz + sy * cx * sz;
  double qy = sy * cx * cz - cy * sx * sz;
  double qz = cy * cx * sz - sy * sx * cz;
  double qw = cy * cx * cz + sy * sx * sz;
  return {static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz),
          static_cast<float>(qw)};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 n = axis.Normalized();
  if (n.SqrMagnitude() == 0.0f) return Identity();
  double half = static_cast<double>(degrees) * (M_PI / 360.0);
  float s = static_cast<float>(std::sin(half));
  return {n.x * s, n.y * s, n.z * s, static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.Normalized();
  Vector3 b = to.Normalized();
  if (a.SqrMagnitude() == 0.0f || b.SqrMagnitude() == 0.0f) return Identity();
  float d = Vector3::Dot(a, b);
  // Near opposite directions both the cross product and 1 + d approach zero, leaving the formula
  // at the end nothing reliable to normalise.
  if (d < -0.999999f) {
    // Opposite directions: half a turn about any axis perpendicular to a.
    Vector3 axis = Vector3::Cross(Vector3::Right(), a);
    // When a lies along Right() that cross product vanishes, so Up() supplies the perpendicular
    // instead.
    if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::Cross(a, b);
  // The cross product has length sin(angle) and w is 1 + cos(angle); their ratio is the tangent of
  // half the angle, so normalising gives the half-angle quaternion without any trigonometry. At 90
  // degrees both are 1 and become 0.7071.
  return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Vector3 Quaternion::EulerAngles() const {
  Quaternion q = Normalized();
  double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
  // Entries of the rotation matrix R = Ry * Rx * Rz that the angles are read from.
  double r00 = 1.0 - 2.0 * (qy * qy + qz * qz);
  double r01 = 2.0 * (qx * qy - qw * qz);
  double r02 = 2.0 * (qx * qz + qw * qy);
  double r10 = 2.0 * (qx * qy + qw * qz);
  double r11 = 1.0 - 2.0 * (qx * qx + qz * qz);
  double r12 = 2.0 * (qy * qz - qw * qx);
  double r22 = 1.0 - 2.0 * (qx * qx + qy * qy);

  double sinX = -r12;
  double ax, ay, az;
  // Near 1 the cosine of x is almost zero, and so are all four entries used below; atan2 would
  // return noise.
  if (std::fabs(sinX) < 0.9999995) {
    ax = std::asin(sinX);
    ay = std::atan2(r02, r22);
    az = std::atan2(r10, r11);
  } else {
    // Looking straight up or down: y and z turn about the same axis; all of it goes to y.
    ax = sinX > 0.0 ? M_PI / 2.0 : -M_PI / 2.0;
    az = 0.0;
    // Looking up, r01 and r00 are the sine and cosine of y - z; looking down, -r01 and r00 are
    // those of y + z. Euler(90, 30, 10) thus reads back as about (90, 20, 0).
    ay = sinX > 0.0 ? std::atan2(r01, r00) : std::atan2(-r01, r00);
  }
  constexpr double kToDegrees = 180.0 / M_PI;
  return {WrapDegrees(static_cast<float>(ax * kToDegrees)),
          WrapDegrees(static_cast<float>(ay * kToDegrees)),
          WrapDegrees(static_cast<float>(az * kToDegrees))};
}

Quaternion Quaternion::Inverse(Quaternion q) {
  Quaternion n = q.Normalized();
  return {-n.x, -n.y, -n.z, n.w};
}

// The cut-off at 0.999999 corresponds to about 0.16 degrees, so smaller differences read as
// exactly 0. SameRotation and RotateTowards both build on this result.
float Quaternion::Angle(Quaternion a, Quaternion b) {
  float d = std::fabs(Dot(a.Normalized(), b.Normalized()));
  // Rounding can push the dot product slightly past 1, where acos returns NaN.
  if (d > 1.0f) d = 1.0f;
  // Within float rounding of the same rotation.
  if (d > 0.999999f) return 0.0f;
  return 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

bool Quaternion::SameRotation(Quaternion a, Quaternion b, float degrees) {
  return Angle(a, b) <= degrees;
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  a = a.Normalized();
  b = b.Normalized();
  float d = Dot(a, b);
  if (d < 0.0f) {  // take the shorter arc
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // For rotations less than about 3.6 degrees apart sinTheta gets close to zero, so a straight
  // blend replaces the division by it.
  if (d > 0.9995f) {
    Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                 a.w + (b.w - a.w) * t};
    return r.Normalized();
  }
  double theta = std::acos(static_cast<double>(d));
  double sinTheta = std::sin(theta);
  // The weights are 1 and 0 at t = 0, and 0 and 1 at t = 1; between them the angle grows evenly
  // with t.
  float wa = static_cast<float>(std::sin((1.0 - t) * theta) / sinTheta);
  float wb = static_cast<float>(std::sin(t * theta) / sinTheta);
  return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                    a.w * wa + b.w * wb}
      .Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  // The inputs are not normalised here, so a longer quaternion pulls the result toward itself.
  if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
  Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
               a.w + (b.w - a.w) * t};
  return r.Normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
  float angle = Angle(from, to);
  // Returning here also avoids dividing by zero below.
  if (angle == 0.0f) return to;
  // The fraction of the arc to cover: 90 degrees apart with a limit of 30 gives t = 1/3. The cap
  // at 1 prevents overshooting, and a negative limit turns away from `to`.
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

bool Quaternion::IsFinite() const {
  return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w);
}

std::string Quaternion::ToString() const {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "(%.5f, %.5f, %.5f, %.5f)", static_cast<double>(x),
                static_cast<double>(y), static_cast<double>(z), static_cast<double>(w));
  return buffer;
}

}  // namespace engine
