#pragma once
// 4x4 float matrices for affine transforms (column vectors: M * p). The arithmetic is glm's.

#include <glm/mat4x4.hpp>

#include "engine/math/quaternion.hpp"
#include "engine/math/vector.hpp"

namespace engine {

class Matrix4x4 {
 public:
  Matrix4x4() : m_(1.0f) {}
  explicit Matrix4x4(const glm::mat4& m) : m_(m) {}

  static Matrix4x4 Identity() { return {}; }
  // Scale first, then rotation, then translation.
  static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
  static Matrix4x4 Translate(Vector3 position);
  static Matrix4x4 Rotate(Quaternion rotation);
  static Matrix4x4 Scale(Vector3 scale);

  // The inverse; a singular matrix (a zero scale somewhere) gives the identity.
  Matrix4x4 Inverse() const;
  bool IsInvertible() const;

  // A point: translation applies.
  Vector3 MultiplyPoint(Vector3 p) const;
  // A direction with scale: translation does not apply.
  Vector3 MultiplyVector(Vector3 v) const;
  Vector3 GetPosition() const { return {m_[3][0], m_[3][1], m_[3][2]}; }
  // Replaces the translation column.
  void SetPosition(Vector3 p) {
    m_[3][0] = p.x;
    m_[3][1] = p.y;
    m_[3][2] = p.z;
  }
  // Column c, row r.
  float Get(int row, int column) const { return m_[column][row]; }

  friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    return Matrix4x4(a.m_ * b.m_);
  }
  const glm::mat4& Glm() const { return m_; }

 private:
  glm::mat4 m_;
};

}  // namespace engine
