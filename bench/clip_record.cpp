// The run's clip, under a real or virtual display (xvfb-run -a): what keeping
// it costs a frame, and what writing it costs the share button.
//   - frame time of the gallery plus 400 boxes at 540x960 (vsync off, each
//     frame finished on the GPU) with the recorder idle and recording;
//   - one capture's parts: the scaled copy started, and its pixels taken a few
//     frames later; next to them, a full-size synchronous read of the frame;
//   - heap allocations of the recording frames;
//   - encoding a full clip as an animated PNG: time and file size.
// It prints figures; it never fails on a timing.

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "GalleryBoxes.h"
#include "content/GalleryScene.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/AnimatedPng.h"
#include "platform/render/ClipRecorder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameWindow.h"
#include "support/AllocationCounter.h"

using namespace zorvik;
using zorvik::bench::AddBoxes;
using Clock = std::chrono::steady_clock;

namespace {

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

struct Figures {
    double median, p90, worst;
};

Figures Summarise(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[v.size() * 9 / 10], v.back()};
}

}  // namespace

int main() {
    Engine engine;
    GameWindow window;
    WindowOptions o;
    o.vsync = false;
    std::string why;
    if (!window.Open(o, &why)) {
        std::printf("clip_record: no display (%s); run it under xvfb-run -a\n", why.c_str());
        return 0;
    }
    engine.GetModule<RenderModule>()->SetBackend(&window.renderer());
    auto& recorder = static_cast<ClipRecorder&>(engine.AddModule(std::make_unique<ClipRecorder>(window.renderer())));
    engine.world().RegisterScene(kGallerySceneName, BuildGalleryScene);
    engine.world().LoadSceneImmediate(kGallerySceneName);
    AddBoxes(400);
    std::printf("GL: %s / %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                reinterpret_cast<const char*>(glGetString(GL_VERSION)));

    auto frame = [&] {
        window.PumpEvents(engine);
        engine.Frame(1.0f / 60.0f);
        window.Present();
        glFinish();
    };
    auto measure = [&](int frames, std::vector<double>& captureFrames, std::vector<double>& otherFrames) {
        for (int i = 0; i < frames; ++i) {
            const int before = recorder.frames().count();
            const std::uint8_t* newest = before ? recorder.frames().Packed(before - 1).data() : nullptr;
            const auto a = Clock::now();
            frame();
            const double ms = Ms(a, Clock::now());
            const int after = recorder.frames().count();
            const bool captured = after != before || (after && recorder.frames().Packed(after - 1).data() != newest);
            (captured ? captureFrames : otherFrames).push_back(ms);
        }
    };
    for (int i = 0; i < 30; ++i) frame();

    std::vector<double> idle, unused, capturing, between;
    // Reserved, so the figures' own lists add no allocations to the count.
    for (std::vector<double>* v : {&idle, &unused, &capturing, &between}) v->reserve(400);
    const long long idleBefore = zorvik::alloc::threadAllocations;
    measure(360, unused, idle);
    const long long idleAllocations = zorvik::alloc::threadAllocations - idleBefore;
    recorder.Record(true);
    for (int i = 0; i < 60; ++i) frame();  // the ring fills and the copy's buffers exist
    const long long allocationsBefore = zorvik::alloc::threadAllocations;
    measure(360, capturing, between);
    const long long allocations = zorvik::alloc::threadAllocations - allocationsBefore;
    std::vector<double> all = capturing;
    all.insert(all.end(), between.begin(), between.end());

    const Figures i = Summarise(idle), r = Summarise(all), c = Summarise(capturing), b = Summarise(between);
    std::printf("frame at %dx%d, recorder idle:      median %.2f ms, 90th percentile %.2f ms\n", Screen::width(),
                Screen::height(), i.median, i.p90);
    std::printf("frame while recording (%d fps):     median %.2f ms, 90th percentile %.2f ms, worst %.2f ms\n",
                ClipRecorder::kFramesPerSecond, r.median, r.p90, r.worst);
    std::printf("  frames that capture (%zu):         median %.2f ms (+%.2f ms over the frames between, median %.2f ms)\n",
                capturing.size(), c.median, c.median - b.median, b.median);
    std::printf("heap allocations in %zu frames: %lld recording, %lld with the recorder idle\n", all.size(), allocations,
                idleAllocations);

    recorder.Stop();
    // One capture's parts, each finished on the GPU before the clock stops.
    RenderBackend& gl = window.renderer();
    const ClipSize size = ClipRecorder::SizeFor(Screen::width(), Screen::height());
    std::vector<std::uint8_t> small(static_cast<std::size_t>(size.width) * size.height * 4), full;
    std::vector<double> start, finish, fullRead;
    for (int k = 0; k < 60; ++k) {
        frame();
        auto a = Clock::now();
        gl.StartFrameCopy(size.width, size.height);
        glFinish();
        start.push_back(Ms(a, Clock::now()));
        a = Clock::now();
        gl.FinishFrameCopy(small);
        finish.push_back(Ms(a, Clock::now()));
        int w = 0, h = 0;
        a = Clock::now();
        gl.ReadPixels(full, w, h);
        fullRead.push_back(Ms(a, Clock::now()));
    }
    std::printf("one capture at %dx%d: scaled copy started %.3f ms, pixels taken %.3f ms (medians); "
                "a full-size read of the frame for comparison %.3f ms\n",
                size.width, size.height, Summarise(start).median, Summarise(finish).median, Summarise(fullRead).median);

    const FrameRing& clip = recorder.frames();
    std::vector<std::span<const std::uint8_t>> packed;
    std::size_t packedBytes = 0;
    for (int f = 0; f < clip.count(); ++f) {
        packed.push_back(clip.Packed(f));
        packedBytes += packed.back().size();
    }
    // One frame packed as the ring packs each capture, and unpacked as the preview shows it.
    std::vector<std::uint8_t> picture(clip.frameBytes());
    FrameRing scratch;
    scratch.Shape(clip.width(), clip.height(), 1);
    std::vector<double> pack, unpack;
    for (int k = 0; k < 20 && clip.count() > 0; ++k) {
        clip.Unpack(k % clip.count(), picture);
        auto a = Clock::now();
        scratch.Push(picture);
        pack.push_back(Ms(a, Clock::now()));
        a = Clock::now();
        scratch.Unpack(0, picture);
        unpack.push_back(Ms(a, Clock::now()));
    }
    std::vector<double> encode;
    std::size_t bytes = 0;
    for (int k = 0; k < 5; ++k) {
        const auto a = Clock::now();
        bytes = EncodePackedAnimatedPng(clip.width(), clip.height(), packed, ClipRecorder::kFramesPerSecond).size();
        encode.push_back(Ms(a, Clock::now()));
    }
    const double mib = 1024.0 * 1024.0;
    std::printf("clip of %d frames at %dx%d: ring memory %.2f MiB held (%.2f MiB of packed frames; %.1f MiB as pictures);"
                " a frame packed in %.2f ms, unpacked in %.2f ms (medians)\n",
                clip.count(), clip.width(), clip.height(), static_cast<double>(clip.heldBytes()) / mib,
                static_cast<double>(packedBytes) / mib,
                static_cast<double>(clip.frameBytes() * static_cast<std::size_t>(clip.capacity())) / mib,
                pack.empty() ? 0.0 : Summarise(pack).median, unpack.empty() ? 0.0 : Summarise(unpack).median);
    std::printf("animated PNG written from the ring in %.1f ms (median of 5), %.1f KiB\n", Summarise(encode).median,
                static_cast<double>(bytes) / 1024.0);

    engine.RemoveModule(&recorder);
    engine.GetModule<RenderModule>()->SetBackend(nullptr);
    window.Close();
    return 0;
}
