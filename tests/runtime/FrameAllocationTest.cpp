// Once warm, a frame of a scene with renderers, lights, a camera and a particle
// system allocates nothing on the heap.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "content/GalleryScene.h"
#include "platform/render/RenderModule.h"
#include "platform/runtime/Engine.h"

namespace {
std::atomic<long> gAllocations{0};
}

void* operator new(std::size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// The library asks for temporary buffers without exceptions; those count too.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return operator new(size, std::nothrow); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

using namespace zorvik;

TEST(FrameAllocation, WarmGalleryFramesAllocateNothing) {
    Engine engine;
    engine.world().RegisterScene(kGallerySceneName, BuildGalleryScene);
    engine.world().LoadSceneImmediate(kGallerySceneName);
    engine.RunFrames(120);   // warm: pools, lists and particle bursts have reached their size
    long before = gAllocations.load();
    engine.RunFrames(120);
    EXPECT_EQ(gAllocations.load() - before, 0);
    EXPECT_GT(engine.GetModule<RenderModule>()->stats().particles, 0) << "the particle system is part of the frame";
}
