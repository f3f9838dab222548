#include "platform/replay/ReplayFile.h"

#include <sys/stat.h>

#include <fmt/format.h>

namespace zorvik {

namespace {

// The format line and the header line, read a piece at a time up to the header
// line's end (the bytes read past it start the body). False, with `error` filled,
// for a file that cannot be read or a header line too long; a file that is not a
// replay of this format is left to the header reader to name.
bool ReadStart(std::FILE* f, std::string& start, std::size_t& headerEnd, std::string& error) {
    constexpr std::size_t kPiece = 64 * 1024;
    start.clear();
    headerEnd = std::string::npos;
    std::size_t searched = kReplayFormatLine.size();
    for (;;) {
        const std::size_t had = start.size();
        start.resize(had + kPiece);
        const std::size_t got = std::fread(start.data() + had, 1, kPiece, f);
        start.resize(had + got);
        if (got == 0) {
            if (!std::ferror(f)) return true;  // cut off before the header's end
            error = "the replay cannot be read";
            return false;
        }
        if (!start.starts_with(kReplayFormatLine)) return true;
        headerEnd = start.find('\n', searched);
        if (headerEnd != std::string::npos) return true;
        searched = start.size();
        if (start.size() > ReplayFile::kMaxHeaderBytes) {
            error = fmt::format("the replay's header is longer than {} MiB", ReplayFile::kMaxHeaderBytes >> 20);
            return false;
        }
    }
}

}  // namespace

bool ReplayFile::Open(const std::string& path, std::string_view expectedGame, std::string& error,
                      std::size_t bufferBytes) {
    file_.reset(std::fopen(path.c_str(), "rb"));
    bufferBytes_ = bufferBytes;
    if (!file_) {
        error = "cannot read " + path;
        return false;
    }
    std::string start;
    std::size_t headerEnd = 0;
    if (!ReadStart(file_.get(), start, headerEnd, error)) return false;
    std::string checksum;
    const std::string_view header = headerEnd == std::string::npos ? std::string_view(start)
                                                                   : std::string_view(start).substr(0, headerEnd + 1);
    if (!DecodeReplayStart(header, expectedGame, header_, bodyBytes_, checksum, error)) return false;
    bodyStart_ = headerEnd + 1;

    // The length first: a file with more (or less) after its header is refused
    // without reading it.
    struct stat st {};
    if (fstat(fileno(file_.get()), &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "the replay is not a file that can be read";
        return false;
    }
    const std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
    const std::uint64_t present = size > bodyStart_ ? size - bodyStart_ : 0;
    ReplayChecksum none;
    if (present != bodyBytes_ && !CheckReplayBody(present, none, bodyBytes_, checksum, error)) return false;

    // Then every frame record, with the checksum taken on the way; a damaged body
    // is told as such before a record it makes look wrong.
    if (std::fseek(file_.get(), static_cast<long>(bodyStart_), SEEK_SET) != 0) {
        error = "the replay cannot be read";
        return false;
    }
    ReplayBodyReader check(std::move(file_), bodyBytes_, bufferBytes_);
    ReplayFrame frame;
    std::uint64_t frames = 0;
    std::string recordError;
    while (check.Next(frame, recordError)) ++frames;
    const bool recordsRead = check.atEnd() && recordError.empty();
    if (!check.SkipToEnd()) {
        error = "the replay cannot be read";
        return false;
    }
    const ReplayChecksum sum = check.checksum();
    file_ = std::move(check).Release();
    if (!CheckReplayBody(bodyBytes_, sum, bodyBytes_, checksum, error)) return false;
    if (!recordsRead) {
        error = recordError;
        return false;
    }
    if (frames != header_.frames) {
        error = fmt::format("the replay's body holds {} frames, its header says {}", frames, header_.frames);
        return false;
    }
    return true;
}

ReplayBodyReader ReplayFile::TakeFrames() {
    if (file_ && std::fseek(file_.get(), static_cast<long>(bodyStart_), SEEK_SET) != 0) file_.reset();
    return ReplayBodyReader(std::move(file_), bodyBytes_, bufferBytes_);
}

}  // namespace zorvik
