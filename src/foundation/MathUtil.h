#pragma once
// Scalar, interpolation, angle, vector, rectangle and bounds helpers. All are
// pure functions of their arguments except SmoothDampVector2, which reads the
// frame time and updates the velocity it is given.

#include <string>

#include "platform/math/Geometry.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace zorvik {

class MathUtil {
public:
    static constexpr Vector3 InfinityVector3{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};

    // ---- Interpolation (the eased forms clamp their parameter to [0, 1]) ----
    static float Lerp(float start, float end, float value);  // not clamped
    static float Hermite(float start, float end, float value);
    static float Sinerp(float start, float end, float value);
    static float Coserp(float start, float end, float value);
    static float Berp(float start, float end, float value);  // overshoots, then settles
    static float SmoothStep(float x, float min, float max);
    static float Bounce(float x);
    static float Clerp(float start, float end, float value);  // degrees, the short way round

    // ---- Comparison ----
    static bool Approx(float val, float about, float range);
    static bool Approx(Vector3 val, Vector3 about, float range);
    static bool Approximately(Vector3 a, Vector3 b);
    static bool Approximately(Vector4 a, Vector4 b);
    static bool Approximately(Quaternion a, Quaternion b);

    // ---- Integers and scalars ----
    // Non-negative remainder; throws std::invalid_argument when m is 0.
    static int Modulo(int x, int m);
    static int Clamp(int val, int min, int max);
    static float UnitClamp(float val);
    static float MirrorUnitClamp(float val);
    static float Square(float val) { return val * val; }
    static float Cube(float val) { return val * val * val; }
    static float SquareSign(float val) { return val * val * (val >= 0 ? 1.0f : -1.0f); }
    static float SquareRoot(float val);
    static float Hypotenuse(float a, float b);
    static float HypotenuseSquared(float a, float b) { return a * a + b * b; }

    // ---- Units ----
    static float MPSToMPH(float metersPerSecond) { return metersPerSecond * 2.2369363f; }
    static float MPHToMPS(float milesPerHour) { return milesPerHour * 0.44704f; }
    static float KMHToMPH(float kilometersPerHour) { return kilometersPerHour / 1.609f; }
    static float RPMToAV(float rpm) { return rpm * 0.10471976f; }
    static float AVToRPM(float angularVelocity) { return angularVelocity * 9.549296f; }

    // ---- Angles in degrees ----
    static float NormalizeAngle(float angle);      // [0, 360)
    static float NormalizeAngleHalf(float angle);  // (-180, 180]
    static float ClampAngle(float angle, float min, float max);

    // 1..3999 as a Roman numeral, 0 as the empty text; throws std::out_of_range otherwise.
    static std::string ToRoman(int number);

    // ---- Vectors, rectangles, bounds ----
    static Vector2 SmoothDampVector2(Vector2 current, Vector2 target, Vector2& currentVelocity, float time);
    static Vector3 Round(Vector3 v);  // halves to the even neighbour
    static Vector2 Circle(float angle, float radius);  // radians
    static Vector3 NearestPoint(Vector3 lineStart, Vector3 lineEnd, Vector3 point);
    static Vector3 NearestPointStrict(Vector3 lineStart, Vector3 lineEnd, Vector3 point);
    static Vector2 ClosestPoint(Rect rect, Vector2 point);
    static Vector2 ClosestPoint(const Bounds& bounds, Vector2 point);
    static Rect Expand(Rect a, Rect b);
    static Rect Translate(Rect r, Vector2 delta);
    static Rect Scale(Rect r, Vector2 scale);
    static bool Overlaps(Rect a, Rect b);  // touching edges do not overlap
};

}  // namespace zorvik
