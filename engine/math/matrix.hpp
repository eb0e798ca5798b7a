#pragma once
// 4x4 float matrices for affine transforms (column vectors: M * p). The arithmetic is glm's.

#include <cmath>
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
  // The translation column of this * TRS(position, r, s) for any r and s, worked out as the
  // product works it out (the same value to the bit): a child that only moved takes its new
  // translation from its parent's matrix without the rest of the product.
  Vector3 ProductTranslation(Vector3 position) const {
    const glm::vec4 c = m_[0] * position.x + m_[1] * position.y + m_[2] * position.z + m_[3] * 1.0f;
    return {c.x, c.y, c.z};
  }
  // The box around the corners (x0 or x1, y0 or y1, 0) moved by MultiplyPoint: the same
  // least and greatest coordinates, to the bit, as moving the four corners one by one (each
  // coordinate is (a x + b y) + k with rounding that never reverses an order, so its extremes
  // come from the extremes of a x and b y). False, with lo and hi left unset, when a moved
  // corner would not be a finite number.
  bool CornerBounds(float x0, float x1, float y0, float y1, Vector3& lo, Vector3& hi) const {
    // Four rows at once (the fourth is ignored); the same operations, lane by lane, as the
    // matrix times each corner: (x column * x + y column * y) + (z column * 0 + w column).
    using Lanes = float __attribute__((vector_size(16)));
    auto column = [this](int c) {
      Lanes v;
      __builtin_memcpy(&v, &m_[c][0], sizeof v);
      return v;
    };
    auto all = [](float f) { return Lanes{f, f, f, f}; };
    const Lanes cx = column(0), cy = column(1);
    const Lanes ax0 = cx * all(x0), ax1 = cx * all(x1), by0 = cy * all(y0), by1 = cy * all(y1);
    const Lanes k = column(2) * all(0.0f) + column(3) * all(1.0f);
    const Lanes aLeast = ax0 < ax1 ? ax0 : ax1, aMost = ax0 < ax1 ? ax1 : ax0;
    const Lanes bLeast = by0 < by1 ? by0 : by1, bMost = by0 < by1 ? by1 : by0;
    const Lanes least = (aLeast + bLeast) + k, most = (aMost + bMost) + k;
    // v - v is 0 for a finite v and not a number otherwise. A part that is not finite reaches
    // an extreme (a greatest infinity, or a NaN that the selections above pass on), and every
    // corner's sum lies between the extremes: finite extremes mean finite corners.
    const Lanes check = (least - least) + (most - most);
    if (!(check[0] == 0.0f && check[1] == 0.0f && check[2] == 0.0f)) return false;
    lo = {least[0], least[1], least[2]};
    hi = {most[0], most[1], most[2]};
    return true;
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
