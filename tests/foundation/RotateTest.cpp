// Rotate: the angle reached after n frames, about a world axis.

#include <gtest/gtest.h>

#include <ostream>

#include "foundation/Rotate.h"
#include "platform/core/World.h"
#include "platform/math/Quaternion.h"
#include "platform/runtime/Engine.h"

using namespace zorvik;

namespace {

// A power of two is exact in binary, so 64 frames add up to exactly one second.
constexpr float kFrame = 1.0f / 64.0f;

struct RotateCase {
    const char* name;
    Vector3 axis;
    float speed;
    Vector3 startEuler;       // the object's own rotation before it spins
    Vector3 parentEuler;      // its parent's rotation
    int frames;
    float expectedDegrees;    // about `axis` in world space, applied before the start rotation
};

// GoogleTest finds this overload by argument lookup and prints the case name instead of the
// struct's raw bytes.
void PrintTo(const RotateCase& c, std::ostream* os) { *os << c.name; }

class RotateCases : public ::testing::TestWithParam<RotateCase> {};

TEST_P(RotateCases, AfterFramesTheObjectHasTurnedSpeedTimesTimeAboutTheWorldAxis) {
    const RotateCase& c = GetParam();
    Engine engine;
    Transform* spinning = nullptr;
    // Build holds wake-ups back until it ends, so the component starts with its axis, speed and
    // parent already set.
    World::Current().Build([&] {
        GameObject& parent = GameObject::Create("Stand");
        parent.transform().SetEulerAngles(c.parentEuler);
        GameObject& go = GameObject::Create("Coin", &parent.transform());
        go.transform().SetEulerAngles(c.startEuler);
        Rotate& r = go.AddComponent<Rotate>();
        r.direction = c.axis;
        r.rotateSpeed = c.speed;
        spinning = &go.transform();
    });
    // This is the world rotation, parent included, and has to be read before the first frame turns
    // the object.
    const Quaternion start = spinning->rotation();
    engine.RunFrames(c.frames, kFrame);
    // Multiplying on the left turns about the world axis; on the right it would turn about the
    // object's own axis.
    const Quaternion expected = Quaternion::AngleAxis(c.expectedDegrees, c.axis) * start;
    // The tolerance of 0.05 degrees leaves room for rounding that builds up over as many as 96
    // small turns.
    EXPECT_LT(Quaternion::Angle(spinning->rotation(), expected), 0.05f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RotateCases,
    ::testing::Values(RotateCase{"default: a quarter turn a second", {0, 1, 0}, 90, {}, {}, 64, 90},
                      RotateCase{"half a second backwards about x", {1, 0, 0}, -45, {}, {}, 32, -22.5f},
                      RotateCase{"an unnormalised axis", {0, 0, 3}, 60, {}, {}, 96, 90},
                      RotateCase{"tilted object: the axis stays in the world", {0, 1, 0}, 90, {90, 0, 0}, {}, 64, 90},
                      RotateCase{"turned parent: still world axes", {0, 1, 0}, 90, {0, 0, 30}, {0, 0, 90}, 64, 90},
                      RotateCase{"no speed", {0, 1, 0}, 0, {10, 20, 30}, {}, 64, 0}));

}  // namespace
