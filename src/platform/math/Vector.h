/*
 * Small vectors passed and returned by value; only the compound assignments, the writable index
 * and direct field access change one in place. Widening from two to three or from three to four
 * components is implicit, while dropping z must be asked for. Comparison with == is tolerant in
 * all three types. Bounds, Quaternion and Matrix4x4 build on these types and on the axis
 * directions fixed here.
 */
#pragma once
// Value types for 2-, 3- and 4-component vectors, with the operations the game uses.

#include <cmath>

namespace zorvik {

struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }

    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Saves the square root; compare it with a squared distance, so a range of 5 is tested against
    // 25.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    Vector2 Normalized() const;
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return Vector2{a.x - b.x, a.y - b.y}.Magnitude(); }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        // Held to 0 to 1, so the result stays between the two ends.
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // Does not check for zero; Normalized tests the length before it divides.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Equality within 1e-5 of distance, the usual engine convention.
    bool operator==(Vector2 o) const { return (*this - o).SqrMagnitude() < 1e-10f; }
};
// Allows the number on the left, as in 2 * v.
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit on purpose of use: a Vector2 can go wherever a Vector3 is expected, landing on the
    // z = 0 plane.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    // Explicit because z is lost.
    constexpr explicit operator Vector2() const { return {x, y}; }

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    // Forward is +z, with x to the right and y up. Cross(up(), forward()) equals right(), which
    // LookRotation depends on when it builds its axes.
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const;
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters: swapping the arguments flips the result's sign. Parallel inputs give zero.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // Multiplies axis by axis; for a single number use operator*.
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return LerpUnclamped(a, b, t);
    }
    // Values of t outside 0 to 1 continue along the line: from 0 to 10, t = 1.5 gives 15.
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);
    // Chosen per axis, so the result can be neither input: (1, 5, 0) and (3, 2, 0) give (1, 2, 0).
    // Together with Max this yields the corners of a box around both points, as
    // Bounds::Encapsulate needs.
    static constexpr Vector3 Min(Vector3 a, Vector3 b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static constexpr Vector3 Max(Vector3 a, Vector3 b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    // There is no range check: an index other than 0 or 1 reads z.
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    // Returns a reference, so v[1] = 2 writes y.
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    // Being tolerant, this does not chain: x values 0, 0.000008 and 0.000016 match their
    // neighbours, but the first and last differ.
    bool operator==(Vector3 o) const { return (*this - o).SqrMagnitude() < 1e-10f; }
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // w decides how a matrix treats the vector: 1 picks up its translation, as MultiplyPoint
    // needs, and the default 0 leaves it out.
    constexpr Vector4(Vector3 v, float w_ = 0) : x(v.x), y(v.y), z(v.z), w(w_) {}

    constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    // Includes w, so == on two Vector4 compares w as well.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    bool operator==(Vector4 o) const { return (*this - o).SqrMagnitude() < 1e-10f; }
};

}  // namespace zorvik
