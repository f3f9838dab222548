/*
 * Builds transform matrices by left multiplication: the overloads taking separate numbers or Euler
 * angles only convert their input and forward, so each kind of transform has one multiplication.
 */
#include "foundation/MatrixUtil.h"

namespace zorvik {

void MatrixUtil::Translate(Matrix4x4& matrix, float x, float y, float z) { Translate(matrix, Vector3{x, y, z}); }
// The new factor must stay on the left; matrix products do not commute, so swapping them changes
// the result.
void MatrixUtil::Translate(Matrix4x4& matrix, Vector3 vector) { matrix = Matrix4x4::Translate(vector) * matrix; }

void MatrixUtil::Rotate(Matrix4x4& matrix, float x, float y, float z) { Rotate(matrix, Quaternion::Euler(x, y, z)); }
void MatrixUtil::Rotate(Matrix4x4& matrix, Vector3 rotate) { Rotate(matrix, Quaternion::Euler(rotate)); }
void MatrixUtil::Rotate(Matrix4x4& matrix, Quaternion rotate) { matrix = Matrix4x4::Rotate(rotate) * matrix; }

void MatrixUtil::Scale(Matrix4x4& matrix, float x, float y, float z) { Scale(matrix, Vector3{x, y, z}); }
void MatrixUtil::Scale(Matrix4x4& matrix, Vector3 scale) { matrix = Matrix4x4::Scale(scale) * matrix; }

}  // namespace zorvik
