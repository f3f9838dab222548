/*
 * Builds two display scenes that link to each other through a button in the corner. The first sets
 * up sky, fog and lights, then places its primitives through the Shape helper, which returns the
 * renderer so each call can adjust scale, material or spin. The second holds only a camera and a
 * canvas filled by BuildWidgetGallery. Both reset the render settings first, so nothing set by the
 * previous page carries over.
 */
#include "content/GalleryScene.h"

#include <string>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Canvas.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/WidgetGallery.h"

namespace zorvik {

namespace {

// Turns its object slowly, so the gallery shows shading from all sides.
class GallerySpinner final : public Behaviour {
    ZV_COMPONENT(GallerySpinner)
public:
    // At 40 degrees per second about y, a full turn takes nine seconds.
    Vector3 degreesPerSecond{0, 40, 0};

protected:
    // Scaling by the frame's duration keeps the speed the same at any frame rate: at 60 frames per
    // second each step is about 0.67 degrees.
    void Update() override { transform().Rotate(degreesPerSecond * Time::deltaTime()); }
};

// The position is local, so with a parent it is an offset from that parent. Every call creates its
// own material, named like the object, so a caller can change one shape's shader or glow without
// recolouring others.
MeshRenderer& Shape(const char* name, PrimitiveType type, Vector3 position, Color color, Transform* parent = nullptr) {
    GameObject& go = GameObject::Create(name, parent);
    go.transform().SetLocalPosition(position);
    MeshRenderer& r = go.AddComponent<MeshRenderer>();
    r.mesh = type;
    r.SetSharedMaterial(Material::Create(color, ShaderKind::Lit, name));
    return r;
}

// A button at the bottom of the screen that turns to the other page of the gallery.
void PageButton(std::string_view label, const char* scene) {
    Canvas& canvas = UIFactory::CreateCanvas("PageCanvas", 10);
    Button& button = UIFactory::CreateButton(&canvas.transform(), "Page", label, {360, 130});
    RectTransform& rt = *button.GetComponent<RectTransform>();
    // Anchors and pivot both sit at the bottom right corner, so the offset moves the button's own
    // corner 40 units in from each edge. With its 360 by 130 size it spans 40 to 400 units from
    // the right and 40 to 170 from the bottom.
    rt.SetAnchors({1, 0}, {1, 0});
    rt.SetPivot({1, 0});
    rt.SetAnchoredPosition({-40, 40});
    // The listener keeps the bare pointer and runs long after this function returned, so scene
    // must outlive the button; the callers pass constants.
    button.onClick().AddListener([scene] { World::Current().LoadScene(scene); });
}

}  // namespace

void BuildGalleryScene() {
    RenderSettings::Reset();
    RenderSettings::SetSkybox(Material::CreateSky(Color::Hex(0x2E5FA8), Color::Hex(0xF2C9A0), "GallerySky"));
    // This edits the sky material installed on the line above, so it must follow SetSkybox.
    RenderSettings::skybox()->skyExponent = 0.45f;
    RenderSettings::SetAmbientLight(Color(0.38f, 0.40f, 0.46f));
    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor(Color::Hex(0xE8D2BC));
    // Seen from the camera at z = -9, the shapes at z = 0 are 9 units deep and stay clear of the
    // fog. The pillars run from 13 to 49 units deep, so the nearest pair is still clear and the
    // last ones are lost in it.
    RenderSettings::SetFogDistances(14, 45);

    GameObject& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 2.2f, -9});
    cam.transform().SetEulerAngles({10, 0, 0});
    Camera& camera = cam.AddComponent<Camera>();
    camera.fieldOfView = 60;
    camera.farClipPlane = 200;

    GameObject& sun = GameObject::Create("Sun");
    sun.transform().SetEulerAngles({50, -35, 0});
    Light& light = sun.AddComponent<Light>();
    light.color = Color(1, 0.96f, 0.9f);
    light.intensity = 0.9f;

    GameObject& lamp = GameObject::Create("Lamp");
    lamp.transform().SetPosition({0, 2.8f, -1.5f});
    Light& point = lamp.AddComponent<Light>();
    point.type = LightType::Point;
    point.color = Color(1, 0.85f, 0.6f);
    point.intensity = 0.6f;
    // A range of 5 covers the three rows of shapes, the farthest centre being about 4.1 away, but
    // ends before the first pillars at about 6.9.
    point.range = 5;

    // Top row: box, sphere, cylinder.
    Shape("Box", PrimitiveType::Box, {-1.8f, 3.2f, 0}, Color::Hex(0xD8433B)).gameObject().AddComponent<GallerySpinner>();
    Shape("Sphere", PrimitiveType::Sphere, {0, 3.2f, 0}, Color::Hex(0x3FAE4F));
    Shape("Cylinder", PrimitiveType::Cylinder, {1.8f, 3.2f, 0}, Color::Hex(0x3D6FD8)).transform().SetLocalScale({1, 0.6f, 1});
    // Middle row: cone, an unlit quad, and the mirrored pivot.
    Shape("Cone", PrimitiveType::Cone, {-1.8f, 1.3f, 0}, Color::Hex(0xE8C530)).transform().SetLocalScale({1.2f, 1.2f, 1.2f});
    MeshRenderer& quad = Shape("Quad", PrimitiveType::Quad, {0, 1.3f, 0}, Color::Hex(0xC04FD0));
    quad.material().shader = ShaderKind::Unlit;
    GameObject& pivot = GameObject::Create("MirroredPivot");
    pivot.transform().SetPosition({1.8f, 1.3f, 0});
    // A scale of -1 on one axis mirrors everything below the pivot and reverses the winding of its
    // triangles, which the renderer must allow for or the box shows its inside. The rotation on
    // the child makes the mirroring visible.
    pivot.transform().SetLocalScale({-1, 1, 1});
    MeshRenderer& mirrored = Shape("MirroredBox", PrimitiveType::Box, {0, 0, 0}, Color::Hex(0xF08A24), &pivot.transform());
    mirrored.transform().SetLocalEulerAngles({20, 35, 0});
    mirrored.transform().SetLocalScale({0.9f, 0.9f, 0.9f});
    // An emissive strip: its glow does not depend on the light.
    MeshRenderer& glow = Shape("Glow", PrimitiveType::Box, {0, -0.1f, 0}, Color::Hex(0x202020));
    glow.transform().SetLocalScale({4.6f, 0.15f, 0.15f});
    // The base colour is nearly black, so almost all the strip's colour comes from this emission.
    glow.material().emissionColor = Color(0.2f, 0.85f, 0.9f);

    // Bottom row: the flat-shaded low-poly solids, facets showing as they turn.
    const std::pair<const char*, PrimitiveType> solids[] = {
        {"Pyramid", PrimitiveType::Pyramid}, {"Octahedron", PrimitiveType::Octahedron},
        {"Icosahedron", PrimitiveType::Icosahedron}};
    for (int i = 0; i < 3; ++i) {
        // The solids stand at x = -1.8, 0 and 1.8, in line with the columns of the rows above.
        MeshRenderer& solid = Shape(solids[i].first, solids[i].second, {-1.8f + 1.8f * static_cast<float>(i), -0.6f, 0},
                                    Color::Hex(i == 0 ? 0xD98C3A : i == 1 ? 0x4FC1D9 : 0x8C6AD9));
        solid.transform().SetLocalScale({0.7f, 0.7f, 0.7f});
        solid.gameObject().AddComponent<GallerySpinner>();
    }

    // Ground and a double row of pillars fading into the fog.
    Shape("Ground", PrimitiveType::Box, {0, -1.2f, 25}, Color::Hex(0x8C9AA8)).transform().SetLocalScale({12, 0.5f, 70});
    // Ten pairs from z = 4 to z = 40, in alternating shades so that the steps in depth can be told
    // apart. They stay on the ground, which is centred at z = 25 and 70 long, reaching from -10 to
    // 60.
    for (int i = 0; i < 10; ++i) {
        float z = 4.0f + static_cast<float>(i) * 4.0f;
        Color c = (i % 2) ? Color::Hex(0x6E7F91) : Color::Hex(0x95A7B8);
        for (float x : {-3.5f, 3.5f}) {
            MeshRenderer& p = Shape("Pillar", PrimitiveType::Cylinder, {x, 0.6f, z}, c);
            p.transform().SetLocalScale({0.6f, 1.4f, 0.6f});
        }
    }

    // Sparks rising from the front of the ground.
    GameObject& sparks = GameObject::Create("Sparks");
    sparks.transform().SetPosition({0, -0.8f, -2.5f});
    sparks.transform().SetEulerAngles({-90, 0, 0});   // the cone emits along +z: point it up
    ParticleSystem& ps = sparks.AddComponent<ParticleSystem>();
    ps.startLifetime = {0.8f, 1.6f};
    ps.startSpeed = {1.5f, 3.0f};
    ps.startSize = {0.12f, 0.25f};
    ps.startColor = Color(1, 0.95f, 0.5f);
    ps.startColor2 = Color(1, 0.55f, 0.2f);
    ps.gravityModifier = 0.15f;
    ps.rateOverTime = 60;
    ps.shapeRadius = 0.6f;
    ps.shapeAngle = 20;
    // Leaves ample room: 60 sparks a second living at most 1.6 s make 96, and a burst of 40 brings
    // that to 136.
    ps.maxParticles = 300;
    ps.simulationSpace = ParticleSimulationSpace::World;
    ps.bursts.push_back({0.0f, 40});

    PageButton("Widgets >", kWidgetGallerySceneName);
}

void BuildWidgetGalleryScene() {
    RenderSettings::Reset();
    GameObject& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    // PageButton adds a canvas of its own below, so the link to the other page stays independent
    // of the widgets' layout.
    Canvas& canvas = UIFactory::CreateCanvas("GalleryCanvas", 0);
    BuildWidgetGallery(&canvas.transform());
    PageButton("< Primitives", kGallerySceneName);
}

}  // namespace zorvik
