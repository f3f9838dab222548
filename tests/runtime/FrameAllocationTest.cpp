// Once warm, a frame of a scene with renderers, lights, a camera and a particle
// system allocates nothing on the heap.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "content/GalleryScene.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderModule.h"
#include "platform/runtime/Engine.h"
#include "support/AllocationCounter.h"

using namespace zorvik;

TEST(FrameAllocation, WarmGalleryFramesAllocateNothing) {
    Engine engine;
    engine.world().RegisterScene(kGallerySceneName, BuildGalleryScene);
    engine.world().LoadSceneImmediate(kGallerySceneName);
    // The lists are part of a drawn frame; headless they are gathered only on request.
    engine.GetModule<RenderModule>()->SetGatherHeadless(true);
    engine.RunFrames(120);   // warm: pools, lists and particle bursts have reached their size
    long before = alloc::allocations.load();
    engine.RunFrames(120);
    EXPECT_EQ(alloc::allocations.load() - before, 0);
    EXPECT_GT(engine.GetModule<RenderModule>()->stats().particles, 0) << "the particle system is part of the frame";
}

// Animators in play: a target that is made after its animator bound (a character model
// made for a run), and copies that woke one by one and are now all taken back at once.
TEST(FrameAllocation, AnimatorsFindingTargetsAndCopiesComingBackAllocateNothing) {
    Engine engine;
    auto clip = std::make_shared<AnimationClip>("Bob", 1.0f, true);
    clip->AddKey("Body", AnimProperty::LocalPosition, 0, Vector3{0, 0, 0})
        .AddKey("Body", AnimProperty::LocalPosition, 1, Vector3{0, 1, 0});
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Main", clip);
    GameObject* player = nullptr;
    std::vector<GameObject*> copies;
    engine.world().Build([&] {
        player = &GameObject::Create("Player");
        player->AddComponent<Animator>().SetController(controller);
    });
    for (int i = 0; i < 40; ++i) {
        engine.world().Build([&] {
            GameObject& copy = GameObject::Create("Copy");
            GameObject::Create("Body", &copy.transform());
            copy.AddComponent<Animator>().SetController(controller);
            copies.push_back(&copy);
        });
        engine.RunFrames(1);
        copies.back()->SetActive(false);
    }
    engine.RunFrames(10);
    GameObject& body = GameObject::Create("Body", &player->transform());

    const long long before = alloc::threadAllocations;
    for (GameObject* copy : copies) copy->SetActive(true);
    engine.RunFrames(5);  // the looping clip is not back at its start
    const long long allocated = alloc::threadAllocations - before;
    EXPECT_EQ(allocated, 0);
    EXPECT_NE(body.transform().localPosition(), Vector3(0, 0, 0)) << "the late target is animated";
    EXPECT_EQ(engine.GetModule<AnimationSystem>()->animatorCount(), 41u);
}
