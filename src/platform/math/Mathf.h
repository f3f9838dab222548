/*
 * Scalar helpers for clamping, interpolating, wrapping, comparing and rounding floats. They build
 * on one another, with Clamp at the bottom, and hold no state. SmoothDamp alone needs something
 * kept between calls: the caller must pass the same velocity variable each time.
 */
#pragma once
// Scalar helpers in the engine's conventions.

#include <algorithm>
#include <cmath>
#include <limits>

namespace zorvik::Mathf {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest positive float, not the rounding step at 1.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends give 0 instead of dividing by zero; reversed ends work, so (10, 0, 4) gives 0.6.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
inline float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }
inline float MoveTowards(float cur, float target, float maxDelta) {
    return std::abs(target - cur) <= maxDelta ? target : cur + Sign(target - cur) * maxDelta;
}
// Equal within the engine's relative tolerance.
inline bool Approximately(float a, float b) {
    // The Epsilon term lets two zeros pass the strict comparison.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), Epsilon * 8);
}
// floor wraps negatives upward: Repeat(-1, 3) gives 2. The clamp absorbs rounding at the ends.
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2);
    // PingPong(5, 3) gives 3 - |5 - 3| = 1, on the way back down.
    return length - std::abs(t - length);
}
// Rounds halves to the even neighbour.
inline float Round(float v) { return std::nearbyint(v); }
// Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
// Critically damped spring towards target.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float deltaTime,
                 float maxSpeed = Infinity);

}  // namespace zorvik::Mathf
