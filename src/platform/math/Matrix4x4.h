#pragma once
// Column-major 4x4 matrix (m[column][row]), as GL expects it.

#include "platform/math/Float4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace zorvik {

struct Matrix4x4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 Translate(Vector3 t);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 s);
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    static Matrix4x4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    float operator()(int row, int col) const { return m[col][row]; }
    float& operator()(int row, int col) { return m[col][row]; }

    Matrix4x4 operator*(const Matrix4x4& o) const;
    // The product of two affine matrices (last row 0 0 0 1), skipping the terms that
    // are known zeros; the same sums in the same order as operator*.
    static Matrix4x4 MultiplyAffine(const Matrix4x4& a, const Matrix4x4& b);
    // The same, also giving the product's translation before its last sum (a's linear
    // part applied to b's translation): while neither changes, the product of b with any
    // a' that differs from a only in translation is this offset plus a's translation,
    // to the bit.
    static Matrix4x4 MultiplyAffine(const Matrix4x4& a, const Matrix4x4& b, Float4& offset);
    Vector4 operator*(Vector4 v) const;
    Vector3 MultiplyPoint(Vector3 p) const;       // with perspective divide
    Vector3 MultiplyPoint3x4(Vector3 p) const;    // affine only
    Vector3 MultiplyVector(Vector3 v) const;
    Matrix4x4 Inverse() const;
    float Determinant() const;
    const float* Data() const { return &m[0][0]; }
};

}  // namespace zorvik
