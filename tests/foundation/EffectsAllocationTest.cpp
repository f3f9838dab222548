// Once warm, frames of a screen full of effect behaviours allocate nothing, even
// while popups hide themselves and are shown again.

#include <gtest/gtest.h>

#include <vector>

#include "foundation/AnchorUI.h"
#include "foundation/AutoHide.h"
#include "foundation/LightingFlicker.h"
#include "foundation/ParticleBlink.h"
#include "foundation/Rotate.h"
#include "foundation/TextBlink.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "support/AllocationCounter.h"

using namespace zorvik;

TEST(EffectsAllocation, WarmFramesOfBlinkingSpinningAndHidingObjectsAllocateNothing) {
    // A fixed seed makes the random draws, and so the allocation pattern, the same on each run.
    Engine engine(EngineConfig{.seed = 5});
    std::vector<GameObject*> popups;
    World::Current().Build([&] {
        GameObject& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 0, -10});
        cam.AddComponent<Camera>();
        Canvas& canvas = UIFactory::CreateCanvas("HUD");
        for (int i = 0; i < 20; ++i) {
            GameObject& deco = GameObject::Create("Deco");
            // Lays the objects out in four rows of five: x runs from -2 to 2 and y from 0 to 3, so
            // i = 7 lands at (0, 1).
            deco.transform().SetPosition({static_cast<float>(i % 5) - 2, static_cast<float>(i / 5), 5});
            deco.AddComponent<Rotate>();
            ParticleSystem& ps = deco.AddComponent<ParticleSystem>();
            ps.maxParticles = 50;
            ParticleBlink& pb = deco.AddComponent<ParticleBlink>();
            pb.AutoPlay = true;
            pb.interval = 0.1f;

            Text& label = UIFactory::CreateText(&canvas.transform(), "Label", "+1", 30);
            TextBlink& tb = label.gameObject().AddComponent<TextBlink>();
            tb.text = &label;
            // Even labels ping-pong and odd ones do not, so both modes of the blink are measured.
            tb.pingpong = i % 2 == 0;
            AnchorUI& anchor = label.gameObject().AddComponent<AnchorUI>();
            anchor.objectToFollow = &deco.transform();

            Image& icon = UIFactory::CreateImage(&canvas.transform(), "Icon", Color::white(), {40, 40});
            icon.gameObject().AddComponent<ImageBlink>().image = &icon;
            // Delays cycle through 0.05, 0.1, 0.15 and 0.2 s, about 3 to 12 frames, so the icons
            // hide at different times and each hides many times within a run.
            icon.gameObject().AddComponent<AutoHide>().Delay = 0.05f * static_cast<float>(1 + i % 4);
            popups.push_back(&icon.gameObject());
        }
        GameObject& storm = GameObject::Create("Storm");
        storm.AddComponent<Light>();
        storm.AddComponent<AudioSource>();
        LightingFlicker& flicker = storm.AddComponent<LightingFlicker>();
        // Equal ends fix this random time at 0.1 s.
        flicker.StartRandom = flicker.EndRandom = 0.1f;
    });
    // Runs the frames and, after each one, reactivates the icons that hid themselves during it, so
    // hiding and showing go on for the whole measurement. The popups are held as raw pointers,
    // which relies on the icons being deactivated and not destroyed.
    auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            engine.Frame(1.0f / 60.0f);
            for (GameObject* p : popups)
                if (!p->activeSelf()) p->SetActive(true);
        }
    };
    step(600);  // warm: routine frames, tick lists and particle pools have reached their size
    // Read only after the warm-up, so that building the scene and the first growth of the
    // containers are not counted. The check below compares the difference, since the counter is
    // not reset.
    const long long before = alloc::allocations.load();
    step(600);
    EXPECT_EQ(alloc::allocations.load() - before, 0);
}
