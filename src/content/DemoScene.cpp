/*
 * Builds the demo scene and plays one scripted sequence in it as nested coroutines. BuildDemoScene
 * sets up the camera, light, floor, trigger beam and a director object that also carries the music
 * source. The director's Start launches CRShowShapes, which awaits each of the other routines in
 * turn, so no stage overlaps the next. The crate's contacts come back through DemoContactReporter,
 * and everything ends up as text lines in the director's event list.
 */
#include "content/DemoScene.h"

#include <fmt/format.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

namespace zorvik {

void DemoDirector::Start() {
    Record("demo scene started");
    if (auto* music = GetComponent<AudioSource>(); music && music->clip) Record("looping music track set to play");
    StartCoroutine(CRShowShapes(), "CRShowShapes");
}

// The widths pad the numbers so that the lines align: 0.5 s at frame 30 gives "[t= 0.50s frame
// 30]".
void DemoDirector::Record(const std::string& what) {
    events_.push_back(fmt::format("[t={:5.2f}s frame {:4}] {}", Time::time(), Time::frameCount(), what));
}

Routine DemoDirector::CRShowShapes() {
    co_await WaitForSeconds(spawnInterval);
    for (int i = 0; i < shapesToSpawn; ++i) {
        // Awaiting the spawn lets the shape finish growing before the pause starts, so shapes
        // begin ten frames plus spawnInterval apart.
        co_await CRSpawnOne(i);
        co_await WaitForSeconds(spawnInterval);
    }
    Record("all shapes placed; blending the sky towards dusk over 2 s");
    co_await CRSkyFade(2.0f);
    Record("sky blend finished; dropping a crate onto the floor");
    co_await CRDropCrate();
}

Routine DemoDirector::CRDropCrate() {
    GameObject& crate = GameObject::Create("Crate");
    crate.transform().SetPosition({0, 4, 0});
    crate.transform().SetLocalScale({0.8f, 0.8f, 0.8f});
    crate.AddComponent<MeshRenderer>().color = Color::Hex(0xC8893A);
    crate.AddComponent<BoxCollider>();
    crate.AddComponent<Rigidbody>();
    // The reporter ignores contacts while its director is null, so it is set here, before the
    // routine first yields.
    crate.AddComponent<DemoContactReporter>().director = this;
    // The wait is a fixed two seconds of falling and settling; the height recorded next is simply
    // where the crate is by then.
    co_await WaitForSeconds(2);
    Record(fmt::format("the crate rests at y = {:.2f}", crate.transform().position().y));
}

void DemoContactReporter::OnTriggerEnter(Collider& other) {
    if (director) director->Record("the crate passed through the light beam (" + other.gameObject().name() + ")");
}

// Flipping the sign turns a downward relative velocity of -9.0 into a landing speed of 9.0 in the
// text.
void DemoContactReporter::OnCollisionEnter(const Collision& collision) {
    if (director && collision.gameObject)
        director->Record(fmt::format("the crate landed on the {} at {:.1f} units per second", collision.gameObject->name(),
                                     -collision.relativeVelocity.y));
}

Routine DemoDirector::CRSpawnOne(int index) {
    static constexpr PrimitiveType kTypes[] = {PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Cylinder,
                                               PrimitiveType::Cone};
    static constexpr std::uint32_t kColours[] = {0xE0533D, 0x48B05A, 0x4477DD, 0xE8C530, 0xB05CC8, 0xF08A24};
    GameObject& go = GameObject::Create(fmt::format("Shape{}", index));
    // Shapes fill rows of three from the top left: index 4 is column 1, row 1, so x = -2 + 2 = 0
    // and y = 2.2 - 2 = 0.2.
    float x = -2.0f + static_cast<float>(index % 3) * 2.0f;
    float y = 2.2f - static_cast<float>(index / 3) * 2.0f;
    go.transform().SetPosition({x, y, 0});
    MeshRenderer& r = go.AddComponent<MeshRenderer>();
    // Types repeat after four and colours after six, so index 4 is a box again but in the fifth
    // colour.
    r.mesh = kTypes[index % 4];
    r.SetSharedMaterial(Material::Create(Color::Hex(kColours[index % 6])));
    if (r.mesh == PrimitiveType::Cylinder) go.transform().SetLocalScale({1, 0.5f, 1});
    // Grow in over a few frames.
    for (int step = 1; step <= 10; ++step) {
        // The scale rises by a tenth per frame, so growth takes ten frames at whatever frame rate.
        // A cylinder keeps half height throughout: step 5 gives {0.5, 0.25, 0.5}.
        float s = static_cast<float>(step) / 10.0f;
        go.transform().SetLocalScale(r.mesh == PrimitiveType::Cylinder ? Vector3{s, s * 0.5f, s} : Vector3{s, s, s});
        co_await NextFrame();
    }
    if (auto* sound = GetComponent<AudioSource>()) sound->PlayOneShot(SoundLibrary::Get(index % 2 ? "coin" : "jump"));
    Record(fmt::format("placed shape {} ({})", index, go.name()));
}

// The end test comes after the blend, so the last call gets a t of 1 or slightly more instead of
// stopping short of dusk: 2.01 s elapsed of 2 s gives 1.005.
Routine DemoDirector::CRSkyFade(float duration) {
    if (!dusk_) dusk_ = Material::CreateSky(Color::Hex(0x2B1E4F), Color::Hex(0xF08A5D), "Dusk");
    float elapsed = 0;
    for (;;) {
        elapsed += Time::deltaTime();
        co_await NextFrame();
        float t = elapsed / duration;
        RenderSettings::BlendSkyTowards(*dusk_, t);
        if (t >= 1) break;
    }
}

void BuildDemoScene() {
    RenderSettings::Reset();
    RenderSettings::SetSkybox(Material::CreateSky(Color::Hex(0x3A78C9), Color::Hex(0xD6EAF5), "Day"));

    GameObject& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 1, -9});
    cam.AddComponent<Camera>();

    GameObject& sun = GameObject::Create("Sun");
    sun.transform().SetEulerAngles({50, -30, 0});
    sun.AddComponent<Light>();

    // The floor the crate lands on, and a beam of light it falls through.
    GameObject& floor = GameObject::Create("Floor");
    floor.transform().SetPosition({0, -2.5f, 0});
    floor.transform().SetLocalScale({8, 0.3f, 3});
    floor.AddComponent<MeshRenderer>().color = Color::Hex(0x5A6B7A);
    floor.AddComponent<BoxCollider>();
    // The beam has a collider but no renderer. As a trigger it reports the crate without stopping
    // it, and it lies between the crate's start at y = 4 and the floor at y = -2.5.
    GameObject& beam = GameObject::Create("Beam");
    beam.transform().SetPosition({0, 1.0f, 0});
    beam.transform().SetLocalScale({3, 0.2f, 3});
    beam.AddComponent<BoxCollider>().SetIsTrigger(true);

    GameObject& director = GameObject::Create("DemoDirector");
    director.AddComponent<DemoDirector>();
    // The director looks this source up on its own object, both to report the music in Start and
    // to play the spawn sounds, so it must sit here and have its clip before Start runs.
    AudioSource& music = director.AddComponent<AudioSource>();
    music.clip = SoundLibrary::Get("music");
    music.loop = true;
    music.volume = 0.6f;
    music.playOnAwake = true;
}

}  // namespace zorvik
