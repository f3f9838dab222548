#pragma once
// The recorded clip: while it records, the last few seconds of what the window
// shows are kept as small pictures (kFramesPerSecond a second, the window's
// shape, kLongSide pixels on its long side). Each picture is scaled down on the
// GPU and read back at the next capture, so a frame never waits for its own
// pixels. The window runtime installs it; headless there is none, and so no clip.
//
// The clip keeps game time: a paused run adds no frames, and frames already
// taken stay until the next fresh recording, the memory with them.

#include <cstdint>
#include <vector>

#include "platform/render/FrameRing.h"
#include "platform/runtime/EngineModule.h"

namespace zorvik {

class RenderBackend;

struct ClipSize {
    int width = 0, height = 0;
    bool operator==(const ClipSize&) const = default;
};

class ClipRecorder final : public EngineModule {
public:
    static constexpr int kFramesPerSecond = 12;
    static constexpr int kSeconds = 4;
    static constexpr int kLongSide = 320;

    explicit ClipRecorder(RenderBackend& backend) : backend_(backend) {}
    // The running engine's recorder, or null (headless, or no engine).
    static ClipRecorder* Current();

    // Begins keeping frames. `fresh` forgets the last recording's (a new run);
    // otherwise the clip goes on from them (a run continued after its end).
    void Record(bool fresh);
    // Stops, with the picture under way added: the clip ends with the frame drawn last.
    void Stop();
    bool recording() const { return recording_; }
    // The clip, oldest frame first.
    const FrameRing& frames() const { return ring_; }

    // The size a clip of a screen of this many pixels is kept at: the same shape,
    // kLongSide on the long side (or the screen's own, when smaller), even sides.
    static ClipSize SizeFor(int screenWidth, int screenHeight);

    void EndFrame() override;

private:
    // Adds the picture under way to the ring.
    void Collect();
    void Shape(ClipSize size);

    RenderBackend& backend_;
    FrameRing ring_;
    // The picture read back, before the ring packs it.
    std::vector<std::uint8_t> picture_;
    bool recording_ = false;
    bool copyUnderway_ = false;
    float sinceCapture_ = 0;
};

}  // namespace zorvik
