// Once warm, a frame of a scene with renderers, lights, a camera and a particle
// system allocates nothing on the heap.

#include <gtest/gtest.h>

#include "content/GalleryScene.h"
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
