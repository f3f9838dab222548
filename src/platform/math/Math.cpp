/*
 * Carries out the larger vector, quaternion and matrix operations and the damped spring.
 * Rotations, projections, inverses and determinants are handed to glm, with values converted on
 * the way in and out; matrix products, TRS and point transforms are written out on the engine's
 * own types. Both sides index matrices by column and then row, so converting one is a plain copy.
 * No state is kept here: what must survive a call, such as the spring's velocity, lives with the
 * caller.
 */
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/math/Float4.h"
#include "platform/math/Geometry.h"
#include "platform/math/Mathf.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace zorvik {
namespace {

// This glm constructor takes w first, while Quaternion keeps it last.
glm::quat ToGlm(Quaternion q) { return glm::quat(q.w, q.x, q.y, q.z); }
Quaternion FromGlm(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
glm::mat4 ToGlm(const Matrix4x4& m) {
    glm::mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int rr = 0; rr < 4; ++rr) r[c][rr] = m.m[c][rr];
    return r;
}
Matrix4x4 FromGlm(const glm::mat4& g) {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int rr = 0; rr < 4; ++rr) r.m[c][rr] = g[c][rr];
    return r;
}
float Wrap360(float deg) {
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 below. A tiny
    // negative such as -1e-9 rounds to exactly 360 when 360 is added, which the last test turns
    // into 0.
    float d = std::fmod(deg, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

}  // namespace

Vector2 Vector2::Normalized() const {
    float m = Magnitude();
    return m > 1e-5f ? *this / m : zero();
}

// A vector no longer than 1e-5 gives zero instead of a division by almost nothing; AngleAxis and
// LookRotation test for that zero.
Vector3 Vector3::Normalized() const {
    float m = Magnitude();
    return m > 1e-5f ? *this / m : zero();
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float dist = d.Magnitude();
    // Returning the target itself prevents overshoot, and the zero test keeps the division below
    // valid even for a negative maxDelta.
    if (dist <= maxDelta || dist == 0) return target;
    return current + d / dist * maxDelta;
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // Rotation about z first, then x, then y: q = qy * qx * qz.
    glm::quat qx = glm::angleAxis(glm::radians(xDeg), glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(glm::radians(yDeg), glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(glm::radians(zDeg), glm::vec3(0, 0, 1));
    // The rightmost factor acts on a vector first, so changing this order changes what every set
    // of angles means; EulerAngles relies on it too.
    return FromGlm(qy * qx * qz);
}

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
    Vector3 n = axis.Normalized();
    if (n.SqrMagnitude() == 0) return identity();
    return FromGlm(glm::angleAxis(glm::radians(deg), glm::vec3(n.x, n.y, n.z)));
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0) return identity();
    Vector3 r = Vector3::Cross(up, f).Normalized();
    // With up parallel to forward the cross product vanishes, so the x axis stands in. Looking
    // along (0, 1, 0) with the default up gives r = (1, 0, 0) and u = (0, 0, -1).
    if (r.SqrMagnitude() == 0) r = Vector3::right();
    Vector3 u = Vector3::Cross(f, r);
    // The columns are where the x, y and z axes end up, so local forward maps onto f.
    glm::mat3 m(glm::vec3(r.x, r.y, r.z), glm::vec3(u.x, u.y, u.z), glm::vec3(f.x, f.y, f.z));
    return FromGlm(glm::quat_cast(m));
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return FromGlm(glm::slerp(ToGlm(a), ToGlm(b), Mathf::Clamp01(t)));
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // q and -q are the same rotation, hence the absolute value; the cap keeps rounding from
    // pushing acos out of its domain. Angles below about 0.16 degrees are reported as 0.
    float d = std::min(std::abs(Dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): R = Ry * Rx * Rz.
    glm::mat3 m = glm::mat3_cast(ToGlm(*this));
    // m[col][row]; element (row 1, col 2) = -sin(x).
    float sx = -m[2][1];
    // Rounding can carry the sine just past 1, where asin would return NaN.
    sx = Mathf::Clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Within about 0.8 degrees of x = 90 or -90, y and z turn about nearly the same axis and
    // cannot be told apart. The other branch puts the whole turn in y: Euler(90, 30, 10) reads
    // back as about (90, 20, 0).
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    // asin confines x to -90 to 90 before wrapping, so the angles may differ from those given to
    // Euler while the rotation is the same: (100, 0, 0) reads back as about (80, 180, 180).
    return {Wrap360(x * Mathf::Rad2Deg), Wrap360(y * Mathf::Rad2Deg), Wrap360(z * Mathf::Rad2Deg)};
}

Quaternion Quaternion::Normalized() const {
    float m = std::sqrt(Dot(*this, *this));
    return m > 0 ? Quaternion{x / m, y / m, z / m, w / m} : identity();
}

Quaternion Quaternion::operator*(Quaternion o) const { return FromGlm(ToGlm(*this) * ToGlm(o)); }

Vector3 Quaternion::operator*(Vector3 v) const {
    glm::vec3 r = ToGlm(*this) * glm::vec3(v.x, v.y, v.z);
    return {r.x, r.y, r.z};
}

// The dot product keeps its sign here, so q and -q compare unequal although Angle gives 0 between
// them. The threshold assumes unit quaternions.
bool Quaternion::operator==(Quaternion o) const { return Dot(*this, o) > 1.0f - 1e-6f; }

Matrix4x4 Matrix4x4::Translate(Vector3 t) { return FromGlm(glm::translate(glm::mat4(1), glm::vec3(t.x, t.y, t.z))); }
Matrix4x4 Matrix4x4::Rotate(Quaternion q) { return FromGlm(glm::mat4_cast(ToGlm(q))); }
Matrix4x4 Matrix4x4::Scale(Vector3 s) { return FromGlm(glm::scale(glm::mat4(1), glm::vec3(s.x, s.y, s.z))); }

// Equals Translate * Rotate * Scale without the two products: scaling on the right only multiplies
// each rotation column by its own factor.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion r, Vector3 s) {
    glm::mat3 rot = glm::mat3_cast(ToGlm(r));
    Matrix4x4 out;
    for (int c = 0; c < 3; ++c) {
        float sc = c == 0 ? s.x : (c == 1 ? s.y : s.z);
        for (int rr = 0; rr < 3; ++rr) out.m[c][rr] = rot[c][rr] * sc;
        out.m[c][3] = 0;
    }
    out.m[3][0] = t.x;
    out.m[3][1] = t.y;
    out.m[3][2] = t.z;
    out.m[3][3] = 1;
    return out;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
    return FromGlm(glm::perspective(glm::radians(fovYDeg), aspect, zNear, zFar));
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    return FromGlm(glm::ortho(left, right, bottom, top, zNear, zFar));
}

// The product applies o first and this matrix second.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int rr = 0; rr < 4; ++rr) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += m[k][rr] * o.m[c][k];
            r.m[c][rr] = s;
        }
    return r;
}

Matrix4x4 Matrix4x4::MultiplyAffine(const Matrix4x4& a, const Matrix4x4& b) {
    Float4 offset;
    return MultiplyAffine(a, b, offset);
}

Matrix4x4 Matrix4x4::MultiplyAffine(const Matrix4x4& a, const Matrix4x4& b, Float4& offset) {
    // One column at a time, four rows side by side: every world matrix of the scene
    // is made here, the physics step asks for hundreds a frame.
    const Float4 a0 = LoadFloat4(a.m[0]), a1 = LoadFloat4(a.m[1]), a2 = LoadFloat4(a.m[2]), a3 = LoadFloat4(a.m[3]);
    Matrix4x4 out;
    for (int c = 0; c < 4; ++c) {
        // b's last row is taken as 0 0 0 1, so a's translation counts only in column 3. It is
        // added last, which lets the offset be captured just before.
        Float4 r = a0 * b.m[c][0] + a1 * b.m[c][1] + a2 * b.m[c][2];
        if (c == 3) {
            offset = r;
            r += a3;
        }
        StoreFloat4(out.m[c], r);
        // Must follow the store, which writes all four lanes.
        out.m[c][3] = c == 3 ? 1.0f : 0.0f;  // the last row is 0 0 0 1 whatever a's holds
    }
    return out;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z + m[3][0] * v.w,
            m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z + m[3][1] * v.w,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z + m[3][2] * v.w,
            m[0][3] * v.x + m[1][3] * v.y + m[2][3] * v.z + m[3][3] * v.w};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector4 r = *this * Vector4(p, 1);
    // A w of 0 has no finite point; dividing by 1 returns the coordinates as they are.
    float w = r.w != 0 ? r.w : 1;
    return {r.x / w, r.y / w, r.z / w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

// Leaves out the translation column, as suits directions and offsets.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Matrix4x4 Matrix4x4::Inverse() const { return FromGlm(glm::inverse(ToGlm(*this))); }
float Matrix4x4::Determinant() const { return glm::determinant(ToGlm(*this)); }

namespace Mathf {
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the distance limits the speed; the target is then moved to match, and the real one
    // stays in originalTo for the overshoot test.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (currentVelocity + omega * change) * deltaTime;
    // From 0 to 10 at rest, with smoothTime 1 and deltaTime 0.5: omega = 2, change = -10, temp =
    // -10, so the velocity becomes about 7.37 and the output about 2.63.
    currentVelocity = (currentVelocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True once the output has passed the real target from either side. It then lands exactly
    // there, and with a deltaTime above zero the velocity becomes 0, so it does not swing back.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        currentVelocity = (output - originalTo) / deltaTime;
    }
    return output;
}
}  // namespace Mathf

}  // namespace zorvik
