#pragma once
// The replay file (".zvr"): one line naming the format, one line of JSON header,
// then the body, one record a frame.
//
//   zorvik-replay 1
//   {"game":"0.1.0","seed":1,"map":"Volcano","screen":[540,960],"dpi":96,
//    "online":true,"clock":<UTC ticks at the start>,"frames":N,
//    "bodyBytes":B,"bodyChecksum":"<FNV-1a 64, hex>","files":{path: base64},
//    "runs":[{"score":S,"rows":R,"death":"Fall","frames":F}, ...]}
//   <B bytes of body>
//
// Each frame record starts with a flags byte: the frame time changed (then the
// XOR of its float bits with the previous frame's, as a varint), input events
// (a count, then each event), completions delivered (a count, then each source).
// An event is a kind byte and its payload: a button or key code byte, float
// positions as 4 little-endian bytes each, text as a varint length and its bytes,
// a screen size as two varints, a clock jump as a zigzag varint of ticks. A file of another format or game version, or
// whose body does not match its length and checksum, is refused whole.

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/FileIO.h"
#include "platform/input/Input.h"
#include "platform/runtime/MainThreadQueue.h"

namespace zorvik {

// A replay file's first line.
inline constexpr std::string_view kReplayFormatLine = "zorvik-replay 1\n";

struct ReplayRun {
    int score = 0;
    int rows = 0;
    std::string death;
    std::uint64_t frames = 0;
};

struct ReplayHeader {
    std::string game;                             // the game's version
    std::uint64_t seed = 0;
    std::string map;                              // "" for the stored start map
    int screenWidth = 540, screenHeight = 960;
    float dpi = 96;
    bool online = true;
    std::int64_t clockTicks = 0;                  // the wall clock at the start, UTC ticks
    std::uint64_t frames = 0;
    std::map<std::string, std::string> files;     // the data folder at the start, by relative path
    std::vector<ReplayRun> runs;                  // as the recording saw them end
};

// Input and pauses as the recording saw them, plus the screen's size when it changed.
struct ReplayEvent {
    enum class Kind : std::uint8_t {
        Input,          // `input` holds it
        Pause,          // the application was paused (code 1) or resumed (code 0)
        ScreenSize,     // width, height
        ClockJump,      // the wall clock was set on by `ticks` to catch up with the real one
    };
    Kind kind = Kind::Input;
    InputEvent input;
    std::string text;   // owns an input event's text
    int width = 0, height = 0;
    std::int64_t ticks = 0;
};

struct ReplayFrame {
    float deltaTime = 0;
    std::vector<ReplayEvent> events;
    std::vector<WorkSource> deliveries;
};

// Appends frame records to a body; allocates only when the body grows. Events
// and deliveries given at any time go into the frame EndFrame closes.
class ReplayBodyWriter {
public:
    void SetFrameTime(float deltaTime);
    void AddInput(const InputEvent& e);
    void AddPause(bool paused);
    void AddScreenSize(int width, int height);
    void AddClockJump(std::int64_t ticks);
    void AddDelivery(WorkSource source);
    // Closes the frame's record.
    void EndFrame();

    const std::string& bytes() const { return body_; }
    std::uint64_t frames() const { return frames_; }
    // Forgets the bytes so far, once they are kept elsewhere; the frames that follow
    // go on the same body (their time steps are coded against the last one here).
    void DiscardBytes() { body_.clear(); }
    void Reserve(std::size_t bytes) { body_.reserve(bytes); events_.reserve(bytes / 16); }

private:
    void Event(std::uint8_t kind);
    std::string body_;
    std::string events_;            // this frame's events, encoded
    std::vector<WorkSource> deliveries_;
    std::uint32_t eventCount_ = 0;
    std::uint32_t previousBits_ = 0;
    std::uint32_t frameBits_ = 0;
    std::uint64_t frames_ = 0;
};

// The body's checksum, taken piece by piece as a body is written out.
class ReplayChecksum {
public:
    void Add(std::string_view bytes);
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;  // FNV-1a 64
};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Reads frame records back one at a time, from a body in memory or from a file a
// buffer at a time: a recording of thousands of runs is played with no more of it
// in memory than one buffer and the frame at hand.
class ReplayBodyReader {
public:
    static constexpr std::size_t kBufferBytes = 64 * 1024;
    // The longest text one input event may carry: a script types a line, a keyboard a few letters.
    static constexpr std::uint64_t kMaxText = 1 << 20;

    explicit ReplayBodyReader(std::string_view body) : window_(body), length_(body.size()) {}
    // `length` bytes of body from the file's current position, `bufferBytes` read at a time.
    ReplayBodyReader(FileHandle file, std::uint64_t length, std::size_t bufferBytes = kBufferBytes);

    // The next frame; false at the end or, with `error` filled, on a bad record.
    [[nodiscard]] bool Next(ReplayFrame& frame, std::string& error);
    bool atEnd() const { return windowStart_ + pos_ >= length_; }
    // The bytes of a file's body held at once (0 for a body given in memory).
    std::size_t bufferBytes() const { return buffer_.size(); }
    // Of the bytes read from the file so far.
    const ReplayChecksum& checksum() const { return checksum_; }
    // Reads the rest of the file's body without decoding it (to finish the checksum);
    // false when it cannot be read.
    bool SkipToEnd();
    // Gives the file back, to read it again.
    FileHandle Release() && { return std::move(file_); }

private:
    struct Cursor;
    // Reads the file's next piece into the buffer; false at the body's end or when it cannot be read.
    bool Fill();

    std::string_view window_;           // the body's bytes at hand
    std::size_t pos_ = 0;               // in `window_`
    std::uint64_t windowStart_ = 0;     // where `window_` starts in the body
    std::uint64_t length_ = 0;
    FileHandle file_;                   // none for a body in memory
    std::vector<char> buffer_;
    bool readFailed_ = false;
    ReplayChecksum checksum_;
    std::uint32_t previousBits_ = 0;
};


// The whole file for a header and a body (the body's length and checksum are filled in).
std::string EncodeReplay(const ReplayHeader& header, std::string_view body);
// The file up to its body (the format line and the header line), for a body of
// `bodyBytes` bytes with that checksum written after it.
std::string EncodeReplayHeader(const ReplayHeader& header, std::uint64_t bodyBytes, std::uint64_t bodyChecksum);
// The same, handed to `sink` a piece at a time through `buffer`, which the caller
// keeps from one save to the next: past the first piece (the fields and the files)
// none grows much beyond kHeaderPieceBytes, however many runs the header holds.
// False when the sink refused a piece.
inline constexpr std::size_t kHeaderPieceBytes = 64 * 1024;
[[nodiscard]] bool WriteReplayHeader(const ReplayHeader& header, std::uint64_t bodyBytes, std::uint64_t bodyChecksum,
                                     std::string& buffer, const ByteSink& sink);
// Reads the start of a file (its format line and header line; what follows is not
// looked at): the header, and the body's length and checksum as the header gives
// them. False, with `error` saying why, for a file of another format or version
// (`expectedGame`, when not empty) or a damaged header.
[[nodiscard]] bool DecodeReplayStart(std::string_view start, std::string_view expectedGame, ReplayHeader& header,
                                     std::uint64_t& bodyBytes, std::string& bodyChecksum, std::string& error);
// Whether a body of `bytes` bytes with that checksum is the one the header names.
[[nodiscard]] bool CheckReplayBody(std::uint64_t bytes, const ReplayChecksum& sum, std::uint64_t headerBytes,
                                   std::string_view headerChecksum, std::string& error);
// Splits and checks a file. False, with `error` saying why, for a file of another
// format or version (`expectedGame`, when not empty), a damaged header or body.
[[nodiscard]] bool DecodeReplay(std::string_view file, std::string_view expectedGame, ReplayHeader& header,
                                std::string& body, std::string& error);
// Decodes every frame of a body; false with `error` on the first bad record.
[[nodiscard]] bool DecodeReplayBody(std::string_view body, std::vector<ReplayFrame>& frames, std::string& error);

}  // namespace zorvik
