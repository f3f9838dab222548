// AnchorUI: a UI element kept over a moving object of the 3D scene.

#include <gtest/gtest.h>

#include "foundation/AnchorUI.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"

using namespace zorvik;

namespace {

constexpr float kFrame = 1.0f / 64.0f;

// Moves its object by `velocity` each frame, in Update like the game's movers.
class Mover : public Behaviour {
    ZV_COMPONENT(Mover)
public:
    Vector3 velocity;

protected:
    void Update() override { transform().Translate(velocity * Time::deltaTime(), Space::World); }
};

struct Scene3D {
    Camera* camera = nullptr;
    Transform* target = nullptr;
    RectTransform* marker = nullptr;
    AnchorUI* anchor = nullptr;
};

Scene3D Make(Vector2 offset) {
    Scene3D s;
    World::Current().Build([&] {
        GameObject& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 2, -10});
        cam.transform().SetEulerAngles({10, 0, 0});
        s.camera = &cam.AddComponent<Camera>();

        Canvas& canvas = UIFactory::CreateCanvas("HUD");
        // A panel off the centre, so a marker placed by its parent's layout would be off.
        GameObject& panel = UIFactory::CreateUIObject("Panel", &canvas.transform());
        RectTransform::Of(panel)->SetAnchoredPosition({150, -300});
        GameObject& marker = UIFactory::CreateUIObject("Marker", &panel.transform());
        s.marker = RectTransform::Of(marker);
        // Made before the mover, so a marker that followed in Update would trail a frame behind.
        s.anchor = &marker.AddComponent<AnchorUI>();
        s.anchor->offset = offset;

        GameObject& deco = GameObject::Create("Deco");
        deco.transform().SetPosition({-3, 0, 5});
        deco.AddComponent<Mover>().velocity = {4, 1, 2};
        s.target = &deco.transform();
        s.anchor->objectToFollow = s.target;
    });
    return s;
}

TEST(AnchorUI, TheMarkerSitsOnTheFollowedObjectsScreenPointPlusTheOffsetEveryFrame) {
    Engine engine;
    const Vector2 offset{12, 40};
    Scene3D s = Make(offset);
    ASSERT_NE(Canvas::RootCanvasOf(s.marker->gameObject())->scaleFactor(), 1.0f);  // pixels are not reference units
    for (int frame = 0; frame < 90; ++frame) {
        engine.Frame(kFrame);
        Vector3 screen = s.camera->WorldToScreenPoint(s.target->position());
        Vector2 pivot = s.marker->worldPivot();
        EXPECT_NEAR(pivot.x, screen.x + offset.x, 0.01f) << "frame " << frame;
        EXPECT_NEAR(pivot.y, screen.y + offset.y, 0.01f) << "frame " << frame;
    }
    EXPECT_EQ(s.anchor->cam.Get(), s.camera);
    EXPECT_EQ(s.anchor->rectTransform.Get(), s.marker);
}

TEST(AnchorUI, WithTheObjectGoneTheMarkerStaysWhereItWas) {
    Engine engine;
    Scene3D s = Make({0, 0});
    engine.RunFrames(10, kFrame);
    Destroy(s.target->gameObject());
    engine.Frame(kFrame);  // it goes at the end of this frame
    ASSERT_FALSE(s.anchor->objectToFollow);
    const Vector2 last = s.marker->worldPivot();
    engine.RunFrames(10, kFrame);
    EXPECT_EQ(s.marker->worldPivot(), last);
}

}  // namespace
