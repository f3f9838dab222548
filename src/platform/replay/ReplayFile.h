#pragma once
// ReplayFile: a replay on disk, opened to be played without reading its body into
// memory. Open reads the format and header lines, then walks the body once to
// check its length, its checksum and every frame record, so a damaged file is still
// refused whole before anything plays; TakeFrames then hands the body on as a
// reader that reads it again from the same open file, a buffer at a time. A
// launch of thousands of runs plays in the memory of one buffer and one frame.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/replay/ReplayFormat.h"

namespace zorvik {

class ReplayFile {
public:
    // The most a header line may take: the starting files (4 MiB at most, as base64)
    // and a record for each run of a launch of a million runs.
    static constexpr std::size_t kMaxHeaderBytes = 64 * 1024 * 1024;

    // Reads and checks `path`; false with `error` saying why it is refused: another
    // format or version (`expectedGame`, when not empty), a damaged header or body, or
    // a body whose frames are not as many as the header says.
    [[nodiscard]] bool Open(const std::string& path, std::string_view expectedGame, std::string& error,
                            std::size_t bufferBytes = ReplayBodyReader::kBufferBytes);
    const ReplayHeader& header() const { return header_; }
    // The body's frames from the first, read from the file as they are asked for.
    // Once, after a successful Open.
    ReplayBodyReader TakeFrames();

private:
    FileHandle file_;
    ReplayHeader header_;
    std::uint64_t bodyStart_ = 0;
    std::uint64_t bodyBytes_ = 0;
    std::size_t bufferBytes_ = ReplayBodyReader::kBufferBytes;
};

}  // namespace zorvik
