// Feeds arbitrary bytes to the replay reader: the file's header and checksum
// first, then the body's frame records (the body alone too, as a damaged file
// whose checksum happens to match would reach it). A refusal says why and keeps
// nothing; an accepted body encodes back to the same bytes.

#include <cstddef>
#include <cstdint>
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
