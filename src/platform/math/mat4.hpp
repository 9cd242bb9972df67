/*
 * Builds, multiplies, applies and inverts the matrices that take points from local space to clip
 * space. The builders start from the identity a default Mat4 holds and write only the entries that
 * differ. Products read right to left: in a * b the matrix b acts first, so a projection goes on
 * the left of a view matrix. Points are divided by the resulting w, while directions ignore
 * translation.
 */
#pragma once
// 4x4 float matrices for cameras and the renderer. Column-major, as OpenGL reads them:
// element (row, col) is m[col * 4 + row], and a matrix applies to column vectors on its right.
#include <array>
#include <cmath>

#include "platform/math/quat.hpp"

namespace sd {

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr Vec4() = default;
  constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
};

struct Mat4 {
  // The default is the identity, which the builders below rely on; zeroing it would break each of
  // them.
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  // Row 0, column 3, the x translation, is m[12]. Indices are not range checked beyond what the
  // array itself does.
  constexpr float operator()(int row, int col) const { return m[static_cast<size_t>(col * 4 + row)]; }
  constexpr float& operator()(int row, int col) { return m[static_cast<size_t>(col * 4 + row)]; }
  // The pointer refers to this matrix's own storage, so it must not outlive the matrix.
  const float* data() const { return m.data(); }

  static constexpr Mat4 identity() { return {}; }
  static constexpr Mat4 translation(Vec3 t) {
    Mat4 r;
    r(0, 3) = t.x;
    r(1, 3) = t.y;
    r(2, 3) = t.z;
    return r;
  }
  static constexpr Mat4 scaling(Vec3 s) {
    Mat4 r;
    r(0, 0) = s.x;
    r(1, 1) = s.y;
    r(2, 2) = s.z;
    return r;
  }
  static constexpr Mat4 rotation(Quat q) {
    // The columns of a rotation matrix are the images of the three unit axes, so the quaternion
    // turns each axis once.
    const Vec3 cx = q * Vec3{1, 0, 0}, cy = q * Vec3{0, 1, 0}, cz = q * Vec3{0, 0, 1};
    Mat4 r;
    r(0, 0) = cx.x, r(1, 0) = cx.y, r(2, 0) = cx.z;
    r(0, 1) = cy.x, r(1, 1) = cy.y, r(2, 1) = cy.z;
    r(0, 2) = cz.x, r(1, 2) = cz.y, r(2, 2) = cz.z;
    return r;
  }
  // Translation * rotation * scale: the local-to-parent matrix of a transform.
  static constexpr Mat4 trs(Vec3 t, Quat q, Vec3 s) { return translation(t) * rotation(q) * scaling(s); }

  // OpenGL clip space (z from -1 at the near plane to 1 at the far plane) for a view space
  // that looks down -Z. Field of view is vertical, in degrees.
  static Mat4 perspective(float fovYDeg, float aspect, float near, float far) {
    // The cotangent of half the angle: 90 degrees gives 1, so a point as high as it is far away
    // lands on the top edge. Needs an angle strictly between 0 and 180, a non-zero aspect, and
    // near different from far.
    const float f = 1.0f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
    Mat4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // With near 1 and far 3 these two entries are -2 and -3. A point at z = -1 gets clip z -1 and
    // w 1, so depth -1; one at z = -3 gets clip z 3 and w 3, so depth 1.
    r(2, 2) = (far + near) / (near - far);
    r(2, 3) = 2 * far * near / (near - far);
    // Makes w the distance in front of the camera (-z), which gives the perspective divide.
    r(3, 2) = -1;
    // Clears the 1 left by the identity, which would otherwise be added to w.
    r(3, 3) = 0;
    return r;
  }
  // `halfHeight` world units above and below the view axis.
  static constexpr Mat4 orthographic(float halfHeight, float aspect, float near, float far) {
    Mat4 r;
    // With a half height of 5 and an aspect of 2, x = 10 lands on the right edge at 1. The last
    // row stays that of the identity, so w remains 1 and size does not change with depth.
    r(0, 0) = 1 / (halfHeight * aspect);
    r(1, 1) = 1 / halfHeight;
    // With near 1 and far 3 the entries are -1 and -2, so z = -1 maps to -1 and z = -3 to 1.
    r(2, 2) = -2 / (far - near);
    r(2, 3) = -(far + near) / (far - near);
    return r;
  }

  constexpr Mat4 operator*(const Mat4& b) const {
    // The result goes into a separate matrix, since each entry still needs the unchanged operands.
    Mat4 r;
    for (int c = 0; c < 4; ++c)
      for (int row = 0; row < 4; ++row) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += (*this)(row, k) * b(k, c);
        r(row, c) = s;
      }
    return r;
  }
  constexpr Vec4 operator*(Vec4 v) const {
    auto row = [&](int i) {
      return (*this)(i, 0) * v.x + (*this)(i, 1) * v.y + (*this)(i, 2) * v.z + (*this)(i, 3) * v.w;
    };
    return {row(0), row(1), row(2), row(3)};
  }
  // A point (w = 1), divided by the resulting w (projections).
  constexpr Vec3 transformPoint(Vec3 p) const {
    const Vec4 r = *this * Vec4{p.x, p.y, p.z, 1};
    // A w of nearly zero, as for a point in the camera's own plane under a perspective matrix, is
    // replaced by a tiny positive number, so the division is never by zero but the result can be
    // huge.
    const float w = (r.w > 1e-12f || r.w < -1e-12f) ? r.w : 1e-12f;
    return {r.x / w, r.y / w, r.z / w};
  }
  // A direction (w = 0): translation does not apply.
  constexpr Vec3 transformVector(Vec3 v) const {
    const Vec4 r = *this * Vec4{v.x, v.y, v.z, 0};
    return {r.x, r.y, r.z};
  }

  // General inverse by cofactors; a singular matrix gives the identity.
  Mat4 inverse() const {
    const auto& a = m;
    // Holds the transposed cofactors, not yet divided by the determinant.
    std::array<float, 16> inv{};
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // The first column of the matrix times the first row of the undivided inverse gives the
    // determinant, reusing cofactors already computed.
    const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // The limit is absolute, so scale matters: a uniform scale of 1e-7 has determinant 1e-21 and
    // counts as singular.
    if (std::abs(det) < 1e-20f) return {};
    Mat4 r;
    for (size_t i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
    return r;
  }
};

}  // namespace sd
