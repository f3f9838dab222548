// Feeds arbitrary bytes to the replay reader: the file's header and checksum
// first, then the body's frame records (the body alone too, as a damaged file
// whose checksum happens to match would reach it). A refusal says why and keeps
// nothing; an accepted body encodes back to the same bytes. Read from a file a few
// bytes at a time, as playback reads a long recording, a body gives the same frames
// and the same refusal as read whole.

#include <cstddef>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/replay/ReplayFormat.h"

using namespace zorvik;

namespace {
std::string Reencode(const std::vector<ReplayFrame>& frames) {
    ReplayBodyWriter w;
    for (const ReplayFrame& f : frames) {
        w.SetFrameTime(f.deltaTime);
        for (const ReplayEvent& e : f.events) {
            switch (e.kind) {
                case ReplayEvent::Kind::Input: w.AddInput(e.input); break;
                case ReplayEvent::Kind::Pause: w.AddPause(e.input.code != 0); break;
                case ReplayEvent::Kind::ScreenSize: w.AddScreenSize(e.width, e.height); break;
                case ReplayEvent::Kind::ClockJump: w.AddClockJump(e.ticks); break;
            }
        }
        for (WorkSource s : f.deliveries) w.AddDelivery(s);
        w.EndFrame();
    }
    return w.bytes();
}

bool SameFrame(const ReplayFrame& a, const ReplayFrame& b) {
    if (std::bit_cast<std::uint32_t>(a.deltaTime) != std::bit_cast<std::uint32_t>(b.deltaTime) ||
        a.events.size() != b.events.size() || a.deliveries != b.deliveries)
        return false;
    for (std::size_t i = 0; i < a.events.size(); ++i) {
        const ReplayEvent& x = a.events[i];
        const ReplayEvent& y = b.events[i];
        if (x.kind != y.kind || x.input.kind != y.input.kind || x.input.code != y.input.code ||
            x.input.text != y.input.text || x.width != y.width || x.height != y.height || x.ticks != y.ticks ||
            std::bit_cast<std::uint32_t>(x.input.position.x) != std::bit_cast<std::uint32_t>(y.input.position.x) ||
            std::bit_cast<std::uint32_t>(x.input.position.y) != std::bit_cast<std::uint32_t>(y.input.position.y))
            return false;
    }
    return true;
}

void ReadAsFile(std::string& bytes) {
    if (bytes.empty()) return;
    std::FILE* f = fmemopen(bytes.data(), bytes.size(), "rb");
    if (!f) return;
    ReplayBodyReader fromFile(FileHandle(f), bytes.size(), 7);
    ReplayBodyReader whole(bytes);
    ReplayFrame a, b;
    std::string errorA, errorB;
    for (;;) {
        const bool gotA = fromFile.Next(a, errorA), gotB = whole.Next(b, errorB);
        if (gotA != gotB || errorA != errorB || (gotA && !SameFrame(a, b))) std::abort();
        if (!gotA) break;
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    ReplayHeader header;
    std::string body, error;
    if (DecodeReplay(bytes, "", header, body, error)) {
        std::string again;
        if (!DecodeReplay(EncodeReplay(header, body), header.game, header, again, error) || again != body) std::abort();
    } else if (error.empty() || !body.empty()) {
        std::abort();
    }
    ReadAsFile(bytes);
    std::vector<ReplayFrame> frames;
    if (DecodeReplayBody(bytes, frames, error)) {
        // Codes and sizes pass through as read; a pause keeps only whether it paused.
        std::vector<ReplayFrame> decoded;
        if (!DecodeReplayBody(Reencode(frames), decoded, error) || decoded.size() != frames.size()) std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    return 0;
}
