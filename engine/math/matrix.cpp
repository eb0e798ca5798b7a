/*
 * Builds, inverts and applies affine transforms. glm stores columns, so m[3] is the translation
 * and m[0] to m[2] are the turned and scaled axes. Rotate and TRS normalise their quaternion
 * first, so one of zero length counts as no rotation.
 */
#include "engine/math/matrix.hpp"

#include <cmath>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

namespace engine {
namespace {

// This glm constructor takes w first, while Quaternion lists it last.
glm::quat ToGlm(Quaternion q) { return glm::quat(q.w, q.x, q.y, q.z); }

}  // namespace

Matrix4x4 Matrix4x4::Translate(Vector3 p) {
  return Matrix4x4(glm::translate(glm::mat4(1.0f), glm::vec3(p.x, p.y, p.z)));
}

Matrix4x4 Matrix4x4::Rotate(Quaternion rotation) {
  return Matrix4x4(glm::mat4_cast(ToGlm(rotation.Normalized())));
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
  return Matrix4x4(glm::scale(glm::mat4(1.0f), glm::vec3(s.x, s.y, s.z)));
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
  Quaternion q = rotation.Normalized();
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  glm::mat4 m;
  // Each rotation column is multiplied by its own scale factor, which equals Translate * Rotate *
  // Scale without the two matrix products. With no rotation, scale (2, 3, 4) simply lands on the
  // diagonal.
  m[0] = glm::vec4((1.0f - 2.0f * (yy + zz)) * scale.x, 2.0f * (xy + wz) * scale.x, 2.0f * (xz - wy) * scale.x, 0.0f);
  m[1] = glm::vec4(2.0f * (xy - wz) * scale.y, (1.0f - 2.0f * (xx + zz)) * scale.y, 2.0f * (yz + wx) * scale.y, 0.0f);
  m[2] = glm::vec4(2.0f * (xz + wy) * scale.z, 2.0f * (yz - wx) * scale.z, (1.0f - 2.0f * (xx + yy)) * scale.z, 0.0f);
  m[3] = glm::vec4(position.x, position.y, position.z, 1.0f);
  return Matrix4x4(m);
}

bool Matrix4x4::IsInvertible() const {
  float d = glm::determinant(m_);
  // The determinant grows with the cube of a uniform scale, so a scale of 1e-11 (about 1e-33)
  // already counts as singular.
  return std::isfinite(d) && std::fabs(d) > 1e-30f;
}

Matrix4x4 Matrix4x4::Inverse() const {
  if (!IsInvertible()) return Identity();
  return Matrix4x4(glm::inverse(m_));
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  // w = 1 lets the translation column in; the resulting w is dropped without a perspective divide.
  glm::vec4 r = m_ * glm::vec4(p.x, p.y, p.z, 1.0f);
  return {r.x, r.y, r.z};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  glm::vec4 r = m_ * glm::vec4(v.x, v.y, v.z, 0.0f);
  return {r.x, r.y, r.z};
}

}  // namespace engine
