/*
 * Supplies interpolation curves, tolerant comparisons, and integer, angle, vector and rectangle
 * helpers. They keep no state of their own; only SmoothDampVector2 depends on the frame time and
 * updates a variable of the caller. Several curves reshape `value` and hand it to Mathf::Lerp, and
 * NormalizeAngleHalf builds on NormalizeAngle.
 */
#include "foundation/MathUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "platform/core/Time.h"

namespace zorvik {

namespace {
constexpr float kPi = Mathf::PI;
}

// ---- Interpolation ------------------------------------------------------------

float MathUtil::Lerp(float start, float end, float value) { return start * (1 - value) + end * value; }

// Eases in and out: 0.25 is reshaped to 0.0625 * 2.5 = 0.156, while 0, 0.5 and 1 stay put.
float MathUtil::Hermite(float start, float end, float value) {
    return Mathf::Lerp(start, end, value * value * (3.0f - 2.0f * value));
}

// Starts fast and slows towards the end: halfway in, about 0.71 of the distance is covered.
float MathUtil::Sinerp(float start, float end, float value) {
    return Mathf::Lerp(start, end, std::sin(value * kPi * 0.5f));
}

// The reverse of Sinerp: slow at first, with about 0.29 covered halfway.
float MathUtil::Coserp(float start, float end, float value) {
    return Mathf::Lerp(start, end, 1.0f - std::cos(value * kPi * 0.5f));
}

float MathUtil::Berp(float start, float end, float value) {
    // The clamp is needed below: std::pow of a negative base with exponent 2.2 is NaN.
    float v = Mathf::Clamp01(value);
    // Overshoots and then settles: 0.5 gives about 1.05, past the end, while 0 and 1 give exactly
    // 0 and 1.
    v = (std::sin(v * kPi * (0.2f + 2.5f * v * v * v)) * std::pow(1.0f - v, 2.2f) + v) * (1.0f + 1.2f * (1.0f - v));
    return start + (end - start) * v;
}

// Takes the position first and returns a 0 to 1 weight, not a value between the bounds. `min` must
// be below `max`, as their difference is the divisor.
float MathUtil::SmoothStep(float x, float min, float max) {
    x = Mathf::Clamp(x, min, max);
    float u = (x - min) / (max - min);
    return 3 * u * u - 2 * u * u * u;
}

float MathUtil::Bounce(float x) {
    float t = 6.28f * (x + 1) * (x + 1);
    return std::abs(std::sin(t) * (1 - x));
}

// Goes the short way round the circle, for angles in 0 to 360 degrees. From 350 to 10 at 0.5, d is
// -340, so the result is 350 + 20 * 0.5 = 360; it is not wrapped back to 0.
float MathUtil::Clerp(float start, float end, float value) {
    float d = end - start;
    if (d < -180.0f) return start + (360.0f - start + end) * value;
    if (d > 180.0f) return start - (360.0f - end + start) * value;
    return start + d * value;
}

// ---- Comparison -----------------------------------------------------------------

bool MathUtil::Approx(float val, float about, float range) { return std::abs(val - about) < range; }

// Compares squares to avoid a square root.
bool MathUtil::Approx(Vector3 val, Vector3 about, float range) { return (val - about).SqrMagnitude() < range * range; }

bool MathUtil::Approximately(Vector3 a, Vector3 b) {
    return Mathf::Approximately(a.x, b.x) && Mathf::Approximately(a.y, b.y) && Mathf::Approximately(a.z, b.z);
}

bool MathUtil::Approximately(Vector4 a, Vector4 b) {
    return Mathf::Approximately(a.x, b.x) && Mathf::Approximately(a.y, b.y) && Mathf::Approximately(a.z, b.z) &&
           Mathf::Approximately(a.w, b.w);
}

// Compares components, so q and -q count as different although they describe the same rotation.
bool MathUtil::Approximately(Quaternion a, Quaternion b) {
    return Mathf::Approximately(a.x, b.x) && Mathf::Approximately(a.y, b.y) && Mathf::Approximately(a.z, b.z) &&
           Mathf::Approximately(a.w, b.w);
}

// ---- Integers and scalars -----------------------------------------------------------

int MathUtil::Modulo(int x, int m) {
    if (m == 0) throw std::invalid_argument("Modulo: m must not be 0");
    // 64-bit, so |INT_MIN| and the sum cannot overflow.
    const std::int64_t a = m < 0 ? -static_cast<std::int64_t>(m) : m;
    // The result lies in 0 to |m| - 1 even for negative x: for -7 and 3, the remainder -1 plus 3
    // gives 2.
    return static_cast<int>(((x % a) + a) % a);
}

// `min` is applied last, so it wins if the bounds are crossed.
int MathUtil::Clamp(int val, int min, int max) { return std::max(std::min(val, max), min); }
float MathUtil::UnitClamp(float val) { return Mathf::Clamp(val, 0.0f, 1.0f); }
float MathUtil::MirrorUnitClamp(float val) { return Mathf::Clamp(val, -1.0f, 1.0f); }
float MathUtil::SquareRoot(float val) { return std::sqrt(val); }
float MathUtil::Hypotenuse(float a, float b) { return std::sqrt(a * a + b * b); }

// ---- Angles ----------------------------------------------------------------------------

float MathUtil::NormalizeAngle(float angle) { return std::fmod(std::fmod(angle, 360.0f) + 360.0f, 360.0f); }

float MathUtil::NormalizeAngleHalf(float angle) {
    float a = NormalizeAngle(angle);
    // The result lies above -180 and up to 180: 270 becomes -90, while 180 stays.
    return a > 180.0f ? a - 360.0f : a;
}

float MathUtil::ClampAngle(float a, float min, float max) {
    // An infinite value would keep the loops below from ending.
    if (!std::isfinite(a) || !std::isfinite(min) || !std::isfinite(max)) return a;
    // Far-off values first drop whole turns, so the walks below take a step or two
    // (a float far from zero does not change when 360 is added to it).
    if (max < min - 720.0f) max = min - std::fmod(min - max, 360.0f);
    while (max < min) max += 360.0f;
    // Leaves the angle less than one turn above `max`: 3700 with a max of 90 becomes 90 + 10 =
    // 100.
    if (a > max + 720.0f) a = max + std::fmod(a - max, 360.0f);
    if (a < min - 720.0f) a = min - std::fmod(min - a, 360.0f);
    while (a > max) a -= 360.0f;
    while (a < min) a += 360.0f;
    // Still above `max` here means the angle lies in the gap outside the range, so the nearer end
    // is taken. For 0 to 90, 120 is 75 past the middle and gives 90; 300 is 255 past it and gives
    // 0.
    if (a > max) return a - (max + min) * 0.5f < 180.0f ? max : min;
    return a;
}

std::string MathUtil::ToRoman(int number) {
    static const char* const kUnits[] = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
    static const char* const kTens[] = {"", "X", "XX", "XXX", "XL", "L", "LX", "LXX", "LXXX", "XC"};
    static const char* const kHundreds[] = {"", "C", "CC", "CCC", "CD", "D", "DC", "DCC", "DCCC", "CM"};
    static const char* const kThousands[] = {"", "M", "MM", "MMM"};
    // kThousands ends at 3, so larger numbers would read past it. 0 is allowed and gives an empty
    // string.
    if (number < 0 || number > 3999) throw std::out_of_range("ToRoman: " + std::to_string(number) + " is outside 0..3999");
    // One table lookup per decimal digit: 1994 gives "M", "CM", "XC" and "IV".
    std::string out = kThousands[number / 1000];
    out += kHundreds[number / 100 % 10];
    out += kTens[number / 10 % 10];
    out += kUnits[number % 10];
    return out;
}

// ---- Vectors, rectangles, bounds --------------------------------------------------------

Vector2 MathUtil::SmoothDampVector2(Vector2 current, Vector2 target, Vector2& currentVelocity, float time) {
    // `currentVelocity` carries the motion between calls, so the caller must keep it and pass the
    // same variable every frame.
    const float dt = Time::deltaTime();
    return {Mathf::SmoothDamp(current.x, target.x, currentVelocity.x, time, dt),
            Mathf::SmoothDamp(current.y, target.y, currentVelocity.y, time, dt)};
}

Vector3 MathUtil::Round(Vector3 v) { return {Mathf::Round(v.x), Mathf::Round(v.y), Mathf::Round(v.z)}; }

// The angle is in radians, and y is negated, so a quarter turn points to negative y.
Vector2 MathUtil::Circle(float angle, float radius) { return {std::cos(angle) * radius, -std::sin(angle) * radius}; }

Vector3 MathUtil::NearestPoint(Vector3 lineStart, Vector3 lineEnd, Vector3 point) {
    Vector3 direction = (lineEnd - lineStart).Normalized();
    // Not limited to the two points: for a line from (0,0,0) to (10,0,0), the point (15,3,0) gives
    // (15,0,0).
    float along = Vector3::Dot(point - lineStart, direction);
    return lineStart + direction * along;
}

Vector3 MathUtil::NearestPointStrict(Vector3 lineStart, Vector3 lineEnd, Vector3 point) {
    Vector3 full = lineEnd - lineStart;
    Vector3 direction = full.Normalized();
    float along = Vector3::Dot(point - lineStart, direction);
    // The clamp keeps the result on the segment, so that same point gives (10,0,0).
    return lineStart + direction * Mathf::Clamp(along, 0.0f, full.Magnitude());
}

Vector2 MathUtil::ClosestPoint(Rect rect, Vector2 point) {
    return {Mathf::Clamp(point.x, rect.xMin(), rect.xMax()), Mathf::Clamp(point.y, rect.yMin(), rect.yMax())};
}

// Only x and y are used; the depth of the bounds is ignored.
Vector2 MathUtil::ClosestPoint(const Bounds& bounds, Vector2 point) {
    Vector3 mn = bounds.min(), mx = bounds.max();
    return {Mathf::Clamp(point.x, mn.x, mx.x), Mathf::Clamp(point.y, mn.y, mx.y)};
}

Rect MathUtil::Expand(Rect a, Rect b) {
    return Rect::MinMaxRect(std::min(a.xMin(), b.xMin()), std::min(a.yMin(), b.yMin()), std::max(a.xMax(), b.xMax()),
                            std::max(a.yMax(), b.yMax()));
}

Rect MathUtil::Translate(Rect r, Vector2 delta) { return {r.x + delta.x, r.y + delta.y, r.width, r.height}; }

// The position is scaled as well, so the rectangle moves relative to the origin unless it starts
// there.
Rect MathUtil::Scale(Rect r, Vector2 scale) { return {r.x * scale.x, r.y * scale.y, r.width * scale.x, r.height * scale.y}; }

bool MathUtil::Overlaps(Rect a, Rect b) {
    // Strict comparisons: rectangles that only share an edge do not overlap.
    return a.xMin() < b.xMax() && a.xMax() > b.xMin() && a.yMin() < b.yMax() && a.yMax() > b.yMin();
}

}  // namespace zorvik
