#pragma once
// In-place composition of 4x4 transform matrices: each call puts a new
// transform in front, matrix := M * matrix.

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace zorvik {

class MatrixUtil {
public:
    static void Translate(Matrix4x4& matrix, float x, float y, float z);
    static void Translate(Matrix4x4& matrix, Vector3 vector);
    // Euler angles in degrees, applied in the engine's z, x, y order.
    static void Rotate(Matrix4x4& matrix, float x, float y, float z);
    static void Rotate(Matrix4x4& matrix, Vector3 rotate);
    static void Rotate(Matrix4x4& matrix, Quaternion rotate);
    static void Scale(Matrix4x4& matrix, float x, float y, float z);
    static void Scale(Matrix4x4& matrix, Vector3 scale);
};

}  // namespace zorvik
