/*
 * Checks the maths helpers against values worked out by hand, from angles, modulo and rounding to
 * rectangles, nearest points, interpolation and matrix building. The table-driven tests stream the
 * input into the failure message, which tells the failing row apart. Nearly everything is a plain
 * call with no set-up; the damping test is different, because its step length comes from the
 * engine's last frame. The matrix tests apply calls in sequence to one matrix, so there the order
 * of the calls is what is being tested.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "foundation/MathUtil.h"
#include "foundation/MatrixUtil.h"
#include "platform/runtime/Engine.h"

using namespace zorvik;

// The full form lies in [0, 360) and the half form in (-180, 180]. The half turn itself stays
// positive: -540 plus two turns is 180 in both forms, while 181 becomes -179.
TEST(MathUtil, NormalizeAngle) {
    struct Case { float in, full, half; };
    const Case cases[] = {
        {0, 0, 0}, {-90, 270, -90}, {540, 180, 180}, {180, 180, 180}, {181, 181, -179},
        {360, 0, 0}, {725, 5, 5}, {-360, 0, 0}, {-540, 180, 180},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(MathUtil::NormalizeAngle(c.in), c.full) << c.in;
        EXPECT_FLOAT_EQ(MathUtil::NormalizeAngleHalf(c.in), c.half) << c.in;
    }
}

// The result lies in [0, |m|), so the sign of the divisor does not matter: -7 mod -5 is -7 + 10 =
// 3. The INT_MIN rows matter because its magnitude does not fit in an int, so a plain negation or
// abs would overflow.
TEST(MathUtil, ModuloIsNeverNegative) {
    struct Case { int x, m, expected; };
    const Case cases[] = {
        {-1, 5, 4}, {7, -5, 2}, {7, 5, 2}, {-7, -5, 3}, {0, 3, 0}, {-5, 5, 0},
        {INT_MIN, 3, 1}, {5, INT_MIN, 5}, {INT_MIN, INT_MIN, 0}, {INT_MAX, -2, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(MathUtil::Modulo(c.x, c.m), c.expected) << c.x << " mod " << c.m;
    EXPECT_THROW(MathUtil::Modulo(3, 0), std::invalid_argument);
}

TEST(MathUtil, RoundSendsHalvesToTheEvenNeighbour) {
    EXPECT_TRUE(MathUtil::Round({0.5f, 1.5f, -0.5f}) == Vector3(0, 2, 0));
    EXPECT_TRUE(MathUtil::Round({2.5f, 3.5f, -2.5f}) == Vector3(2, 4, -2));
    EXPECT_TRUE(MathUtil::Round({2.4f, 2.6f, -2.6f}) == Vector3(2, 3, -3));
}

// Zero is valid and gives an empty string, and 3999 is the largest accepted number. 1994 covers
// three subtractive pairs at once: M, CM, XC, IV.
TEST(MathUtil, ToRoman) {
    struct Case { int n; const char* roman; };
    const Case cases[] = {{0, ""}, {1, "I"}, {4, "IV"}, {9, "IX"}, {14, "XIV"}, {40, "XL"}, {90, "XC"},
                          {400, "CD"}, {1994, "MCMXCIV"}, {2026, "MMXXVI"}, {3999, "MMMCMXCIX"}};
    for (const Case& c : cases) EXPECT_EQ(MathUtil::ToRoman(c.n), c.roman) << c.n;
    EXPECT_THROW(MathUtil::ToRoman(4000), std::out_of_range);
    EXPECT_THROW(MathUtil::ToRoman(-1), std::out_of_range);
}

TEST(MathUtil, RectanglesThatShareOnlyAnEdgeDoNotOverlap) {
    const Rect a(0, 0, 1, 1);
    EXPECT_FALSE(MathUtil::Overlaps(a, Rect(1, 0, 1, 1)));   // shared right edge
    EXPECT_FALSE(MathUtil::Overlaps(a, Rect(0, 1, 1, 1)));   // shared top edge
    EXPECT_FALSE(MathUtil::Overlaps(a, Rect(1, 1, 1, 1)));   // shared corner
    EXPECT_TRUE(MathUtil::Overlaps(a, Rect(0.99f, 0.5f, 1, 1)));
    EXPECT_TRUE(MathUtil::Overlaps(a, Rect(0.25f, 0.25f, 0.5f, 0.5f)));  // inside
}

// Expand gives the smallest rectangle around both: x runs from 2 to 4 and y from 0 to 6, hence a
// size of 2 by 6. Scale multiplies the position as well as the size, so the rectangle also moves
// relative to the origin.
TEST(MathUtil, ExpandTranslateScale) {
    EXPECT_EQ(MathUtil::Expand({2, 5, 1, 1}, {3, 0, 1, 1}), Rect(2, 0, 2, 6));
    EXPECT_EQ(MathUtil::Translate({2, 5, 1, 3}, {1, -2}), Rect(3, 3, 1, 3));
    EXPECT_EQ(MathUtil::Scale({2, 5, 1, 3}, {2, 0.5f}), Rect(4, 2.5f, 2, 1.5f));
}

TEST(MathUtil, ClosestPoint) {
    const Rect r(0, 0, 2, 1);
    EXPECT_TRUE(MathUtil::ClosestPoint(r, {1, 0.5f}) == Vector2(1, 0.5f));
    EXPECT_TRUE(MathUtil::ClosestPoint(r, {3, -1}) == Vector2(2, 0));
    // Bounds takes a centre and a full size, so x spans -1 to 1 and -4 is clamped to -1. The z
    // centre of 5 has no influence on the 2D answer.
    EXPECT_TRUE(MathUtil::ClosestPoint(Bounds({0, 0, 5}, {2, 2, 2}), {-4, 0.5f}) == Vector2(-1, 0.5f));
}

// The plain version projects onto the endless line through a and b, so x = 5 is kept; the strict
// one stops at the end points.
TEST(MathUtil, NearestPointOnLineAndSegment) {
    const Vector3 a(0, 0, 0), b(2, 0, 0);
    EXPECT_TRUE(MathUtil::NearestPoint(a, b, {5, 3, 0}) == Vector3(5, 0, 0));
    EXPECT_TRUE(MathUtil::NearestPointStrict(a, b, {5, 3, 0}) == Vector3(2, 0, 0));
    EXPECT_TRUE(MathUtil::NearestPointStrict(a, b, {-5, 3, 0}) == Vector3(0, 0, 0));
    EXPECT_TRUE(MathUtil::NearestPointStrict(a, b, {1, 3, 0}) == Vector3(1, 0, 0));
}

// From 350 to 10 the short way is +20, and half of it gives 360. The result is not wrapped back
// into one turn, so callers can get 360 or more, or a negative angle.
TEST(MathUtil, ClerpTakesTheShortWayRound) {
    EXPECT_FLOAT_EQ(MathUtil::Clerp(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(MathUtil::Clerp(10, 350, 0.5f), 0);
    EXPECT_FLOAT_EQ(MathUtil::Clerp(10, 90, 0.5f), 50);
}

// An angle outside the range goes to whichever limit is nearer round the circle: 300 is 210 past
// 90 but only 60 short of 360, so it becomes 0. 1e9 is 280 after removing whole turns, which is 80
// short of 360 and also ends at 0.
TEST(MathUtil, ClampAngle) {
    struct Case { float a, min, max, expected; };
    const Case cases[] = {
        {45, 0, 90, 45}, {370, 0, 90, 10}, {-350, 0, 90, 10},
        {200, 0, 90, 90},   // past max, nearer to it
        {300, 0, 90, 0},    // past max, nearer to min going round
        {100, 90, 0, 100},  // max below min is raised a turn
        {10, 90, 0, 360},   // ... and a below min comes round past the raised max
        {1e9f, 0, 90, 0},   // far-off values end too
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(MathUtil::ClampAngle(c.a, c.min, c.max), c.expected) << c.a;
}

TEST(MathUtil, Interpolations) {
    EXPECT_FLOAT_EQ(MathUtil::Lerp(0, 10, 1.5f), 15);  // not clamped
    EXPECT_FLOAT_EQ(MathUtil::Hermite(0, 10, 0.5f), 5);
    EXPECT_FLOAT_EQ(MathUtil::Hermite(0, 10, 2), 0);   // t = 4 * (3 - 4) = -4, clamped to 0
    EXPECT_FLOAT_EQ(MathUtil::Sinerp(0, 10, 1), 10);
    EXPECT_NEAR(MathUtil::Coserp(0, 10, 1), 10, 1e-5);
    EXPECT_FLOAT_EQ(MathUtil::Berp(0, 10, 0), 0);
    EXPECT_FLOAT_EQ(MathUtil::Berp(0, 10, 1), 10);
    EXPECT_FLOAT_EQ(MathUtil::SmoothStep(5, 0, 10), 0.5f);
    EXPECT_FLOAT_EQ(MathUtil::SmoothStep(-5, 0, 10), 0);
    EXPECT_NEAR(MathUtil::Bounce(1), 0, 1e-6);
}

TEST(MathUtil, Scalars) {
    EXPECT_FLOAT_EQ(MathUtil::SquareSign(0), 0);
    // The square keeps the sign of its input, unlike x * x.
    EXPECT_FLOAT_EQ(MathUtil::SquareSign(-2), -4);
    EXPECT_FLOAT_EQ(MathUtil::Cube(-2), -8);
    EXPECT_FLOAT_EQ(MathUtil::Hypotenuse(3, 4), 5);
    EXPECT_FLOAT_EQ(MathUtil::HypotenuseSquared(3, 4), 25);
    EXPECT_EQ(MathUtil::Clamp(7, 0, 5), 5);
    EXPECT_EQ(MathUtil::Clamp(-7, 0, 5), 0);
    EXPECT_FLOAT_EQ(MathUtil::MirrorUnitClamp(-3), -1);
    EXPECT_FLOAT_EQ(MathUtil::UnitClamp(-3), 0);
    // The round trips check that each pair of conversions undoes the other, within float rounding.
    EXPECT_NEAR(MathUtil::AVToRPM(MathUtil::RPMToAV(60)), 60, 1e-3);
    EXPECT_NEAR(MathUtil::MPHToMPS(MathUtil::MPSToMPH(10)), 10, 1e-4);
    EXPECT_TRUE(MathUtil::Approx(1.0f, 1.05f, 0.1f));
    EXPECT_FALSE(MathUtil::Approx(Vector3(0, 0, 0), Vector3(0, 0, 0.2f), 0.1f));
    EXPECT_TRUE(std::isinf(MathUtil::InfinityVector3.x));
}

// The tolerance grows with the values: 0.5 in a million is a relative difference of 5e-7 and
// passes, while 0.001 in 1 is far larger in proportion and fails.
TEST(MathUtil, ApproximatelyIsRelative) {
    EXPECT_TRUE(MathUtil::Approximately(Vector3(1e6f, 0, 0), Vector3(1e6f + 0.5f, 0, 0)));
    EXPECT_FALSE(MathUtil::Approximately(Vector3(1, 0, 0), Vector3(1.001f, 0, 0)));
    EXPECT_TRUE(MathUtil::Approximately(Quaternion::identity(), Quaternion(0, 0, 0, 1)));
    EXPECT_FALSE(MathUtil::Approximately(Vector4(0, 0, 0, 1), Vector4(0, 0, 0, 1.01f)));
}

TEST(MathUtil, CircleIsClockwiseFromPlusX) {
    EXPECT_TRUE(MathUtil::Circle(0, 2) == Vector2(2, 0));
    EXPECT_TRUE(MathUtil::Circle(Mathf::PI / 2, 1) == Vector2(0, -1));
}

TEST(MathUtil, SmoothDampVector2MovesEachAxisTowardsTheTarget) {
    Engine engine;
    // The helper takes no time step, so a frame of 0.1 s must run first; the reference calls below
    // pass that same 0.1 explicitly.
    engine.Frame(0.1f);
    Vector2 velocity;
    Vector2 next = MathUtil::SmoothDampVector2({0, 10}, {10, 0}, velocity, 0.5f);
    float vx = 0, vy = 0;
    EXPECT_FLOAT_EQ(next.x, Mathf::SmoothDamp(0, 10, vx, 0.5f, 0.1f));
    EXPECT_FLOAT_EQ(next.y, Mathf::SmoothDamp(10, 0, vy, 0.5f, 0.1f));
    // The velocity is written back through the reference, positive on the rising axis and negative
    // on the falling one.
    EXPECT_GT(velocity.x, 0);
    EXPECT_LT(velocity.y, 0);
}

// A new transform multiplies from the left, so it acts on the result of the earlier ones. Were it
// put behind instead, the origin would end at (1, 0, 0) rather than (2, 0, 0).
TEST(MatrixUtil, EachCallPutsItsTransformInFront) {
    Matrix4x4 m;
    MatrixUtil::Translate(m, 1, 0, 0);
    MatrixUtil::Scale(m, 2, 2, 2);
    // Scale after translate: the point moves, then the result is scaled.
    EXPECT_TRUE(m.MultiplyPoint3x4({0, 0, 0}) == Vector3(2, 0, 0));

    Matrix4x4 r;
    MatrixUtil::Translate(r, Vector3(1, 0, 0));
    MatrixUtil::Rotate(r, 0, 90, 0);
    EXPECT_TRUE(r.MultiplyPoint3x4({0, 0, 0}) == Quaternion::Euler(0, 90, 0) * Vector3(1, 0, 0));

    // The quaternion and Euler overloads must give the same rotation, and a scale of one must
    // leave it alone. Comparing transformed vectors avoids comparing matrix elements.
    Matrix4x4 q;
    MatrixUtil::Rotate(q, Quaternion::Euler(10, 20, 30));
    Matrix4x4 e;
    MatrixUtil::Rotate(e, Vector3(10, 20, 30));
    EXPECT_TRUE(q.MultiplyVector({1, 2, 3}) == e.MultiplyVector({1, 2, 3}));
    MatrixUtil::Scale(q, Vector3(1, 1, 1));
    EXPECT_TRUE(q.MultiplyVector({1, 2, 3}) == e.MultiplyVector({1, 2, 3}));
}
