/*
 * Checks the camera's mapping between screen and world points, and which camera counts as the main
 * one. The parameterised tests build one camera per case and compare the conversions with each
 * other, so they need no projection formula of their own. Since two conversions could agree and
 * both be mirrored, the plain tests pin down the centre, the distance and the directions with
 * known points. An Engine must exist before any object is created, and the screen size is set to
 * 540 by 960 so that the centre is at (270, 480).
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Engine.h"

using namespace zorvik;

namespace {

struct CameraCase {
    const char* name;
    bool orthographic;
    bool mirroredPivot;
    Vector3 position;
    Vector3 euler;
};

class CameraProjection : public ::testing::TestWithParam<CameraCase> {
protected:
    void SetUp() override { Screen::SetSize(540, 960); }
    Engine engine;
};

Camera& MakeCamera(const CameraCase& c) {
    Transform* parent = nullptr;
    if (c.mirroredPivot) {
        GameObject& pivot = GameObject::Create("Pivot");
        // A scale of -1 on one axis turns the camera's frame from one handedness to the other, a
        // case that position and rotation alone cannot produce.
        pivot.transform().SetLocalScale({-1, 1, 1});
        parent = &pivot.transform();
    }
    GameObject& go = GameObject::Create("Cam", parent);
    go.transform().SetLocalPosition(c.position);
    go.transform().SetLocalEulerAngles(c.euler);
    Camera& cam = go.AddComponent<Camera>();
    cam.orthographic = c.orthographic;
    return cam;
}

}  // namespace

TEST_P(CameraProjection, ScreenPointRoundTripsThroughTheWorld) {
    Camera& cam = MakeCamera(GetParam());
    // The points take in the centre, two opposite corners and depths from 0.5 to 120. The third
    // number is the distance from the camera, not a screen coordinate.
    const Vector3 screenPoints[] = {{270, 480, 5}, {0, 0, 1}, {540, 960, 20}, {100, 800, 0.5f}, {400, 50, 120}};
    for (Vector3 s : screenPoints) {
        Vector3 world = cam.ScreenToWorldPoint(s);
        Vector3 back = cam.WorldToScreenPoint(world);
        EXPECT_NEAR(back.x, s.x, 0.05f) << "screen " << s.x << "," << s.y << "," << s.z;
        EXPECT_NEAR(back.y, s.y, 0.05f);
        // The tolerance grows with the distance, as float error does: 0.001 up to a depth of 1,
        // and 0.12 at 120.
        EXPECT_NEAR(back.z, s.z, 1e-3f * std::max(1.0f, s.z));
    }
}

TEST_P(CameraProjection, RayFromAScreenPointPassesThroughItsWorldPoints) {
    Camera& cam = MakeCamera(GetParam());
    Vector3 s{130, 700, 0};
    Ray ray = cam.ScreenPointToRay(s);
    // The perpendicular part worked out below is right only for a direction of length 1.
    EXPECT_NEAR(ray.direction.Magnitude(), 1, 1e-4f);
    Vector3 far = cam.ScreenToWorldPoint({s.x, s.y, 30});
    Vector3 along = far - ray.origin;
    // Takes away the part of along that lies on the ray and leaves the sideways miss. With
    // direction (0, 0, 1) and along (3, 0, 4), the dot product is 4 and off is (3, 0, 0).
    Vector3 off = along - ray.direction * Vector3::Dot(along, ray.direction);
    EXPECT_LT(off.Magnitude(), 1e-3f * along.Magnitude());
    // A point straight behind the origin would also have no sideways miss, so the sign is checked
    // too.
    EXPECT_GT(Vector3::Dot(along, ray.direction), 0);
}

INSTANTIATE_TEST_SUITE_P(Cameras, CameraProjection,
                         ::testing::Values(CameraCase{"Perspective", false, false, {0, 0, 0}, {0, 0, 0}},
                                           CameraCase{"TiltedPerspective", false, false, {3, 5, -10}, {25, -40, 5}},
                                           CameraCase{"Orthographic", true, false, {1, 2, -3}, {0, 30, 0}},
                                           CameraCase{"MirroredPivot", false, true, {2, 4, -8}, {15, 10, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Camera, PointAheadLandsInTheCentreAtItsDistance) {
    Engine engine;
    Screen::SetSize(540, 960);
    GameObject& go = GameObject::Create("Cam");
    go.transform().SetPosition({1, 2, 3});
    Camera& cam = go.AddComponent<Camera>();
    // An unrotated camera looks along +z, so from z = 3 the point at z = 13 lies 10 ahead and in
    // the middle of the screen.
    Vector3 s = cam.WorldToScreenPoint({1, 2, 13});
    EXPECT_NEAR(s.x, 270, 1e-3f);
    EXPECT_NEAR(s.y, 480, 1e-3f);
    EXPECT_NEAR(s.z, 10, 1e-4f);
    // +x is to the right and +y up on screen; y counts from the bottom.
    EXPECT_GT(cam.WorldToScreenPoint({2, 2, 13}).x, 270);
    EXPECT_GT(cam.WorldToScreenPoint({1, 3, 13}).y, 480);
}

TEST(Camera, MirroredPivotSwapsLeftAndRight) {
    Engine engine;
    Screen::SetSize(540, 960);
    GameObject& pivot = GameObject::Create("Pivot");
    pivot.transform().SetLocalScale({-1, 1, 1});
    GameObject& go = GameObject::Create("Cam", &pivot.transform());
    Camera& cam = go.AddComponent<Camera>();
    // The pivot reverses the camera's right-hand axis, so a point at world +x appears left of the
    // centre at 270.
    EXPECT_LT(cam.WorldToScreenPoint({1, 0, 10}).x, 270);
}

TEST(Camera, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    Engine engine;
    GameObject& untagged = GameObject::Create("Other");
    untagged.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr);

    GameObject& first = GameObject::Create("First");
    first.SetTag("MainCamera");
    Camera& a = first.AddComponent<Camera>();
    GameObject& second = GameObject::Create("Second");
    second.SetTag("MainCamera");
    Camera& b = second.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), &a);

    // Disabling the component and deactivating its object are separate ways to drop out of the
    // choice, and each is tried on a different camera.
    a.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &b);
    second.SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // Enabled again so that the object's destruction is the only reason left for finding no main
    // camera; the second one is still inactive.
    a.SetEnabled(true);
    DestroyImmediate(first);
    EXPECT_EQ(Camera::main(), nullptr);
}
