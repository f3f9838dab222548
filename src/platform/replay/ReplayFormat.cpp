/*
 * Encodes and decodes replays: a format line, a header of one JSON line, then a binary body of
 * frame records. The writer gathers a frame's events and deliveries until EndFrame turns them into
 * a record, and the reader undoes this through a window that Fill moves along the file. Frame
 * times are stored as differences from the frame before, so records can be read only in order from
 * the first. The header carries the body's length and checksum, so both must be known before it is
 * written; DecodeReplay reads the header first and then holds the body against it.
 */
#include "platform/replay/ReplayFormat.h"

#include <openssl/evp.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/json/JsonText.h"
#include "platform/json/NumberCast.h"

namespace zorvik {

namespace {

constexpr std::string_view kMagic = kReplayFormatLine;
// Bits of the byte that opens each frame record; they say which parts follow, in this order. Next
// refuses a record with any other bit set.
constexpr std::uint8_t kTimeChanged = 1, kHasEvents = 2, kHasDeliveries = 4;
// Event kinds in the body: input kinds keep their numbers; these follow them.
constexpr std::uint8_t kPauseEvent = 100, kScreenEvent = 101, kClockEvent = 102;
// Nothing a frame holds comes near this; a larger count is a damaged file.
constexpr std::uint64_t kMaxPerFrame = 1 << 16;
// Compared with the encoded text, so a stored file may hold at most 786,432 bytes of content.
constexpr std::size_t kMaxFileBytes = 1 << 20;  // a file's base64, each
constexpr double kMaxDpi = 100000;

std::uint64_t Fnv1a(std::string_view bytes) {
    ReplayChecksum sum;
    sum.Add(bytes);
    return sum.value();
}

// Seven bits a byte, the lowest first, with the top bit set while more follow: 300 becomes AC 02.
// Values below 128 take one byte.
void PutVarint(std::string& out, std::uint64_t v) {
    while (v >= 0x80) {
        out += static_cast<char>((v & 0x7F) | 0x80);
        v >>= 7;
    }
    out += static_cast<char>(v);
}

// The exact bits, lowest byte first on every machine, so a float comes back unchanged: 1.0 is
// written 00 00 80 3F.
void PutFloat(std::string& out, float f) {
    std::uint32_t bits = std::bit_cast<std::uint32_t>(f);
    for (int i = 0; i < 4; ++i) out += static_cast<char>((bits >> (8 * i)) & 0xFF);
}

std::string Base64(std::string_view bytes) {
    // Four characters for every three bytes begun, so 5 bytes need 8. EVP_EncodeBlock also writes
    // a closing zero, which lands on the string's own terminator.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

bool FromBase64(std::string_view text, std::string& out) {
    if (text.size() % 4 != 0) return false;
    out.assign(3 * (text.size() / 4), '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return false;
    // EVP_DecodeBlock counts the padding as zero bytes.
    std::size_t pad = 0;
    // Each '=' stands for one byte that is not content: "QQ==" decodes to three bytes, and taking
    // off two leaves "A".
    if (!text.empty() && text.back() == '=') ++pad;
    if (text.size() > 1 && text[text.size() - 2] == '=') ++pad;
    out.resize(static_cast<std::size_t>(n) - pad);
    return true;
}

// Reads the header's members, naming the first one that is missing or of the
// wrong kind or range: a number the library would convert out of range (1e300
// for an int, -1 for a count) is refused here instead of read as garbage.
struct HeaderReader {
    std::string& error;

    // The pointer leads into `obj`, which has to outlive it. `at` is the path in front of the name
    // in messages, as in "runs[2]." before "score".
    const nlohmann::json* Member(const nlohmann::json& obj, std::string_view name, std::string_view at = {}) {
        auto it = obj.find(name);
        if (it != obj.end()) return &*it;
        error = fmt::format("the replay's header is missing the member \"{}{}\"", at, name);
        return nullptr;
    }
    // Always false, so a caller can fill the error and leave in one return statement.
    bool Fail(std::string_view at, std::string_view name, std::string_view what) {
        error = fmt::format("the replay's header member \"{}{}\" has the wrong kind or range: it must be {}", at,
                            name, what);
        return false;
    }
    // `out` is written only when the value fits, and the message names the bounds that were asked
    // for.
    template <class Int>
    bool IntegerValue(const nlohmann::json& j, std::string_view name, Int& out, Int low, Int high,
                      std::string_view at = {}) {
        if (auto v = JsonInteger<Int>(j, low, high)) {
            out = *v;
            return true;
        }
        return Fail(at, name, fmt::format("an integer from {} to {}", low, high));
    }
    // A member of `obj` that may take any value of its type.
    template <class Int>
    bool Integer(const nlohmann::json& obj, std::string_view name, Int& out, std::string_view at = {}) {
        const nlohmann::json* j = Member(obj, name, at);
        return j &&
               IntegerValue(*j, name, out, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max(), at);
    }
    bool Text(const nlohmann::json& obj, std::string_view name, std::string& out, std::string_view at = {}) {
        const nlohmann::json* j = Member(obj, name, at);
        if (!j) return false;
        if (!j->is_string()) return Fail(at, name, "text");
        out = j->get<std::string>();
        return true;
    }
    bool Flag(const nlohmann::json& obj, std::string_view name, bool& out) {
        const nlohmann::json* j = Member(obj, name);
        if (!j) return false;
        if (!j->is_boolean()) return Fail({}, name, "true or false");
        out = j->get<bool>();
        return true;
    }
    // Screens are a few hundred dots an inch; beyond a float's range the value would not even convert.
    bool Dpi(const nlohmann::json& obj, float& out) {
        const nlohmann::json* j = Member(obj, "dpi");
        if (!j) return false;
        // Anything but a number becomes 0, which the range test then refuses. That test is written
        // as a negation so that a NaN fails it too.
        const double v = j->is_number() ? j->get<double>() : 0.0;
        if (!(v > 0 && v <= kMaxDpi)) return Fail({}, "dpi", fmt::format("a number above 0 and up to {}", kMaxDpi));
        out = static_cast<float>(v);
        return true;
    }
};

// Writer and reader both ask this whether two floats follow an event's code, so changing the set
// changes the body format and old replays would be misread.
bool HasPosition(InputEventKind k) {
    return k == InputEventKind::PointerMoved || k == InputEventKind::PointerPressed ||
           k == InputEventKind::PointerReleased || k == InputEventKind::TouchBegan || k == InputEventKind::TouchEnded;
}

}  // namespace

// The state after each byte is all that carries over, so a body added in pieces gives the same sum
// as one added whole. The unsigned loop variable keeps bytes above 127 from being sign-extended
// into the upper bits.
void ReplayChecksum::Add(std::string_view bytes) {
    for (unsigned char c : bytes) {
        hash_ ^= c;
        hash_ *= 0x100000001b3ULL;
    }
}

// ---- Body ----------------------------------------------------------------------

void ReplayBodyWriter::SetFrameTime(float deltaTime) { frameBits_ = std::bit_cast<std::uint32_t>(deltaTime); }

// Events wait in their own string because the record puts their count first, and the count is
// known only at the frame's end.
void ReplayBodyWriter::Event(std::uint8_t kind) {
    events_ += static_cast<char>(kind);
    ++eventCount_;
}

// The order kind, code, position, text is the one Next reads back; the two have to change
// together.
void ReplayBodyWriter::AddInput(const InputEvent& e) {
    Event(static_cast<std::uint8_t>(e.kind));
    events_ += static_cast<char>(e.code);
    if (HasPosition(e.kind)) {
        PutFloat(events_, e.position.x);
        PutFloat(events_, e.position.y);
    }
    if (e.kind == InputEventKind::TextTyped) {
        // The length counts bytes, not characters.
        PutVarint(events_, e.text.size());
        events_ += e.text;
    }
}

void ReplayBodyWriter::AddPause(bool paused) {
    Event(kPauseEvent);
    events_ += static_cast<char>(paused ? 1 : 0);
}

void ReplayBodyWriter::AddScreenSize(int width, int height) {
    Event(kScreenEvent);
    // A negative size is stored as 0: converted to unsigned it would become a huge number, which
    // Next refuses as damage.
    PutVarint(events_, static_cast<std::uint64_t>(std::max(width, 0)));
    PutVarint(events_, static_cast<std::uint64_t>(std::max(height, 0)));
}

void ReplayBodyWriter::AddClockJump(std::int64_t ticks) {
    Event(kClockEvent);
    // Folds the sign into the lowest bit so that small jumps either way stay short: 0, -1, 1, -2
    // become 0, 1, 2, 3.
    PutVarint(events_, (static_cast<std::uint64_t>(ticks) << 1) ^ static_cast<std::uint64_t>(ticks >> 63));
}

void ReplayBodyWriter::AddDelivery(WorkSource source) { deliveries_.push_back(source); }

// Closes the record and empties the gathered lists. The frame time stays, so a frame without a new
// SetFrameTime repeats the last one.
void ReplayBodyWriter::EndFrame() {
    // Equal times give 0 and are left out, so a frame with the same time, no events and no
    // deliveries is a single zero byte.
    std::uint32_t changed = frameBits_ ^ previousBits_;
    std::uint8_t flags = (changed ? kTimeChanged : 0) | (eventCount_ ? kHasEvents : 0) |
                         (deliveries_.empty() ? 0 : kHasDeliveries);
    body_ += static_cast<char>(flags);
    if (changed) PutVarint(body_, changed);
    if (eventCount_) {
        PutVarint(body_, eventCount_);
        body_ += events_;
    }
    if (!deliveries_.empty()) {
        PutVarint(body_, deliveries_.size());
        for (WorkSource s : deliveries_) body_ += static_cast<char>(s);
    }
    // Only after the difference is taken; the reader moves its own copy along in the same step,
    // and the two have to agree at every record.
    previousBits_ = frameBits_;
    ++frames_;
    events_.clear();
    deliveries_.clear();
    eventCount_ = 0;
}

// The buffer holds at least one byte, since a read of zero bytes would look to Fill like a failed
// one.
ReplayBodyReader::ReplayBodyReader(FileHandle file, std::uint64_t length, std::size_t bufferBytes)
    : length_(length), file_(std::move(file)), buffer_(std::max<std::size_t>(bufferBytes, 1)) {}

// Moves the window to the next piece of the body. windowStart_ plus pos_ is the place in the body,
// so the old window's length is added before the window is replaced. False at the body's end, and
// also on a failed read, which readFailed_ tells apart.
bool ReplayBodyReader::Fill() {
    windowStart_ += window_.size();
    pos_ = 0;
    window_ = {};
    if (windowStart_ >= length_) return false;
    if (!file_) {
        readFailed_ = true;  // a file reader whose file could not be wound back
        return false;
    }
    // Never asks beyond the body's length, so bytes after it in the file reach neither the window
    // nor the checksum.
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(buffer_.size(), length_ - windowStart_));
    const std::size_t got = std::fread(buffer_.data(), 1, want, file_.get());
    // The body's length is not reached yet, so getting nothing means an error or a file that ends
    // too soon.
    if (got == 0) {
        readFailed_ = true;
        return false;
    }
    window_ = std::string_view(buffer_.data(), got);
    // Whole pieces are added as they are read, not as they are decoded, so the sum covers the body
    // only once everything has been read.
    checksum_.Add(window_);
    return true;
}

// Drops what is left of the window, which the checksum already has, and reads the rest for its
// sake. ReplayFile::Open relies on this to get a full sum even after a damaged record stopped the
// decoding.
bool ReplayBodyReader::SkipToEnd() {
    while (Fill()) {
    }
    return !readFailed_;
}

// Reads from the body, the next piece of the file when the one at hand runs out,
// noting the first fault instead of running past the end.
struct ReplayBodyReader::Cursor {
    ReplayBodyReader& r;
    // Once false it stays false for this record. Reads after a fault may still return values, so
    // Next looks here before it accepts anything.
    bool ok = true;
    // Counts to the end of the body, not just of the window.
    std::uint64_t Left() const { return r.length_ - (r.windowStart_ + r.pos_); }
    std::uint8_t Byte() {
        if (r.pos_ >= r.window_.size() && !r.Fill()) {
            ok = false;
            return 0;
        }
        return static_cast<std::uint8_t>(r.window_[r.pos_++]);
    }
    std::uint64_t Varint() {
        std::uint64_t v = 0;
        // Shifts 0 to 63 allow ten bytes, enough for 64 bits; a tenth byte that still announces
        // another is a fault.
        for (int shift = 0; shift < 64; shift += 7) {
            std::uint8_t b = Byte();
            if (!ok) return 0;
            v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        ok = false;
        return 0;
    }
    float Float() {
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(Byte()) << (8 * i);
        return std::bit_cast<float>(bits);
    }
    void Text(std::uint64_t length, std::string& out) {
        out.clear();
        // Tested before anything is copied, so a damaged length cannot make the string grow to
        // match it.
        if (length > Left() || length > kMaxText) {
            ok = false;
            return;
        }
        // A text may lie across pieces: with 4 of its 10 bytes left in the window, 4 are appended,
        // the window is refilled and the other 6 follow.
        while (ok && length > 0) {
            if (r.pos_ >= r.window_.size() && !r.Fill()) {
                ok = false;
                return;
            }
            const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(length, r.window_.size() - r.pos_));
            out.append(r.window_.substr(r.pos_, n));
            r.pos_ += n;
            length -= n;
        }
    }
};

// Reads one record into `frame`, whose lists are emptied first so it can be reused. False without
// touching `error` at the body's end, false with `error` filled on a fault; callers have to tell
// the two apart.
bool ReplayBodyReader::Next(ReplayFrame& frame, std::string& error) {
    if (atEnd()) return false;
    // Kept from before the first read, so the message names where the record starts and not where
    // the fault showed.
    const std::uint64_t at = windowStart_ + pos_;
    Cursor c{*this};
    frame.events.clear();
    frame.deliveries.clear();
    std::uint8_t flags = c.Byte();
    if (flags & ~(kTimeChanged | kHasEvents | kHasDeliveries)) c.ok = false;
    if (flags & kTimeChanged) {
        std::uint64_t x = c.Varint();
        // The difference is between two 32-bit patterns, so anything wider cannot have come from
        // the writer.
        if (x > 0xFFFFFFFFu) c.ok = false;
        previousBits_ ^= static_cast<std::uint32_t>(x);
    }
    frame.deltaTime = std::bit_cast<float>(previousBits_);
    if (flags & kHasEvents) {
        std::uint64_t n = c.Varint();
        // The writer leaves the flag off for an empty list, so a count of 0 behind a set flag is
        // damage. The same holds for deliveries.
        if (n == 0 || n > kMaxPerFrame) c.ok = false;
        for (std::uint64_t i = 0; c.ok && i < n; ++i) {
            ReplayEvent e;
            std::uint8_t kind = c.Byte();
            // The three special kinds are tested before the input kinds, so InputEventKind has to
            // stay below 100 or its events would be taken for these.
            if (kind == kPauseEvent) {
                e.kind = ReplayEvent::Kind::Pause;
                e.input.code = c.Byte();
            } else if (kind == kScreenEvent) {
                e.kind = ReplayEvent::Kind::ScreenSize;
                // Declarators are evaluated from left to right, so the width is read first, as it
                // was written.
                std::uint64_t w = c.Varint(), h = c.Varint();
                if (w > 1 << 16 || h > 1 << 16) c.ok = false;
                e.width = static_cast<int>(w);
                e.height = static_cast<int>(h);
            } else if (kind == kClockEvent) {
                e.kind = ReplayEvent::Kind::ClockJump;
                std::uint64_t z = c.Varint();
                // Undoes the fold of AddClockJump: 3 gives 1 XOR -1, which is -2, and 2 gives 1
                // XOR 0, which is 1.
                e.ticks = static_cast<std::int64_t>(z >> 1) ^ -static_cast<std::int64_t>(z & 1);
            } else if (kind < static_cast<std::uint8_t>(InputEventKind::Count)) {
                e.input.kind = static_cast<InputEventKind>(kind);
                e.input.code = c.Byte();
                if (HasPosition(e.input.kind)) {
                    e.input.position.x = c.Float();
                    e.input.position.y = c.Float();
                }
                if (e.input.kind == InputEventKind::TextTyped) {
                    std::uint64_t len = c.Varint();
                    if (c.ok) c.Text(len, e.text);
                }
            } else {
                c.ok = false;
            }
            // An event cut short by a fault is not added, and the loop then ends.
            if (c.ok) frame.events.push_back(std::move(e));
        }
    }
    if (flags & kHasDeliveries) {
        std::uint64_t n = c.Varint();
        if (n == 0 || n > kMaxPerFrame) c.ok = false;
        for (std::uint64_t i = 0; c.ok && i < n; ++i) frame.deliveries.push_back(c.Byte());
    }
    if (!c.ok) {
        // A file that failed to deliver is reported apart from bytes that arrived but make no
        // sense.
        error = readFailed_ ? fmt::format("the replay's body cannot be read past byte {}", windowStart_ + pos_)
                            : fmt::format("the frame record at byte {} of the body is damaged", at);
        return false;
    }
    // Text views point into each event's own copy, made once the list stops moving.
    for (ReplayEvent& e : frame.events) e.input.text = e.text;
    return true;
}

bool DecodeReplayBody(std::string_view body, std::vector<ReplayFrame>& frames, std::string& error) {
    frames.clear();
    ReplayBodyReader reader(body);
    ReplayFrame f;
    while (!reader.atEnd()) {
        if (!reader.Next(f, error)) return false;
        frames.push_back(f);
        // The copy's text views still point into `f`, whose events the next call to Next clears,
        // so they are aimed at the copy's own strings.
        for (ReplayEvent& e : frames.back().events) e.input.text = e.text;
    }
    return true;
}

// ---- File ----------------------------------------------------------------------

std::string EncodeReplay(const ReplayHeader& header, std::string_view body) {
    std::string out = EncodeReplayHeader(header, body.size(), Fnv1a(body));
    out += body;
    return out;
}

std::string EncodeReplayHeader(const ReplayHeader& header, std::uint64_t bodyBytes, std::uint64_t bodyChecksum) {
    std::string out, piece;
    (void)WriteReplayHeader(header, bodyBytes, bodyChecksum, piece, [&out](std::string_view bytes) {
        // The buffer is reused between pieces, so the bytes are copied at once. This sink accepts
        // everything, which is why the result above is ignored.
        out += bytes;
        return true;
    });
    return out;
}

namespace {
// A run's death is one of the game's own names; anything else (a header read from a
// file and written again) goes through the JSON writer to be escaped.
void AppendJsonString(std::string& out, std::string_view text) {
    // Printable ASCII without a quote or backslash needs no escaping, so it is written directly
    // and no JSON value is built for it.
    if (std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; })) {
        out += '"';
        out += text;
        out += '"';
        return;
    }
    // Invalid UTF-8 is replaced here; with the library's default handling the dump would throw.
    out += nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
}  // namespace

bool WriteReplayHeader(const ReplayHeader& header, std::uint64_t bodyBytes, std::uint64_t bodyChecksum,
                       std::string& buffer, const ByteSink& sink) {
    // The ordered kind keeps the members in the order they are set, so equal headers give equal
    // bytes.
    nlohmann::ordered_json doc;
    doc["game"] = header.game;
    doc["seed"] = header.seed;
    doc["map"] = header.map;
    doc["screen"] = {header.screenWidth, header.screenHeight};
    doc["dpi"] = header.dpi;
    doc["online"] = header.online;
    doc["clock"] = header.clockTicks;
    doc["frames"] = header.frames;
    doc["bodyBytes"] = bodyBytes;
    // Sixteen lower-case hex digits with leading zeros; CheckReplayBody formats its own sum the
    // same way and compares the texts.
    doc["bodyChecksum"] = fmt::format("{:016x}", bodyChecksum);
    nlohmann::ordered_json files = nlohmann::ordered_json::object();
    // A stored file may hold any bytes, while a JSON string holds text only.
    for (const auto& [path, bytes] : header.files) files[path] = Base64(bytes);
    doc["files"] = std::move(files);
    buffer.assign(kMagic);
    // Dumped without indentation, and a line break inside a string is escaped, so the first one
    // after the format line ends the header.
    buffer += doc.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    // The runs are written as text, not as a document, and handed on a piece at a
    // time: a launch of thousands of runs would otherwise build a string of a
    // megabyte each time a run ends, and leave the heap scattered with its copies.
    buffer.pop_back();
    // The document's closing brace has just been taken off, so the runs join it as its last
    // member; the text after the loop puts the brace back.
    buffer += R"(,"runs":[)";
    for (std::size_t i = 0; i < header.runs.size(); ++i) {
        // Looked at before a run is added, so a piece may pass the limit by the run that crossed
        // it. When the sink refuses one, earlier pieces have already gone out.
        if (buffer.size() >= kHeaderPieceBytes) {
            if (!sink(buffer)) return false;
            buffer.clear();
        }
        const ReplayRun& r = header.runs[i];
        fmt::format_to(std::back_inserter(buffer), R"({}{{"score":{},"rows":{},"death":)", i ? "," : "", r.score,
                       r.rows);
        AppendJsonString(buffer, r.death);
        fmt::format_to(std::back_inserter(buffer), R"(,"frames":{}}})", r.frames);
    }
    buffer += "]}\n";
    // With no runs the list closes at once as [], and the whole header goes out in this one piece.
    return sink(buffer);
}

bool DecodeReplayStart(std::string_view start, std::string_view expectedGameView, ReplayHeader& header,
                       std::uint64_t& bodyBytes, std::string& bodyChecksum, std::string& error) {
    // Copied before the header is cleared: a caller checking a file against the
    // header it came from passes a view of that header's own text.
    const std::string expectedGame(expectedGameView);
    // Cleared first and filled member by member, so after a failure it may hold part of the file's
    // values.
    header = ReplayHeader{};
    if (start.substr(0, kMagic.size()) != kMagic) {
        if (start.substr(0, 14) == "zorvik-replay ")
            error = "the replay is of another format version (this game reads \"zorvik-replay 1\")";
        else
            error = "this is not a replay file";
        return false;
    }
    std::size_t headerEnd = start.find('\n', kMagic.size());
    if (headerEnd == std::string_view::npos) {
        error = "the replay's header is cut off";
        return false;
    }
    JsonError jerr;
    std::optional<nlohmann::json> doc = ParseJson(start.substr(kMagic.size(), headerEnd - kMagic.size()), &jerr);
    if (!doc || !doc->is_object()) {
        error = "the replay's header is damaged";
        return false;
    }
    const nlohmann::json& d = *doc;
    HeaderReader read{error};
    // The game's version is compared before the other members are read, so a replay from another
    // version is named as that and not as one with a missing member.
    if (!read.Text(d, "game", header.game)) return false;
    if (!expectedGame.empty() && header.game != expectedGame) {
        error = fmt::format("the replay was recorded by version {} of the game, this is {}", header.game, expectedGame);
        return false;
    }
    const nlohmann::json* screen = read.Member(d, "screen");
    if (!screen) return false;
    if (!screen->is_array() || screen->size() != 2) {
        error = "the replay's header member \"screen\" is not a width and a height";
        return false;
    }
    // Stops at the first member that fails, so the error names that one and later reads do not
    // overwrite it.
    if (!read.Integer(d, "seed", header.seed) || !read.Text(d, "map", header.map) ||
        !read.IntegerValue((*screen)[0], "screen[0]", header.screenWidth, 1, 1 << 16) ||
        !read.IntegerValue((*screen)[1], "screen[1]", header.screenHeight, 1, 1 << 16) || !read.Dpi(d, header.dpi) ||
        !read.Flag(d, "online", header.online) || !read.Integer(d, "clock", header.clockTicks) ||
        !read.Integer(d, "frames", header.frames) || !read.Integer(d, "bodyBytes", bodyBytes) ||
        !read.Text(d, "bodyChecksum", bodyChecksum))
        return false;
    const nlohmann::json* files = read.Member(d, "files");
    // "runs" is looked up only when "files" was found, which keeps the error about the first one
    // missing.
    const nlohmann::json* runs = files ? read.Member(d, "runs") : nullptr;
    if (!runs) return false;
    if (!files->is_object()) {
        error = "the replay's header member \"files\" is not a set of files";
        return false;
    }
    for (const auto& [path, text] : files->items()) {
        // The order of the tests below matters: the empty path is ruled out before path[0] is
        // read, and the kind is checked before get_ref, which throws for anything but text.
        std::string content;
        // Only plain relative paths inside the data folder.
        if (path.empty() || path[0] == '/' || path.find("..") != std::string::npos || !text.is_string() ||
            text.get_ref<const std::string&>().size() > kMaxFileBytes ||
            !FromBase64(text.get_ref<const std::string&>(), content)) {
            error = "the replay's stored file \"" + path + "\" is damaged";
            return false;
        }
        header.files[path] = std::move(content);
    }
    if (!runs->is_array()) {
        error = "the replay's header member \"runs\" is not a list";
        return false;
    }
    for (std::size_t i = 0; i < runs->size(); ++i) {
        const nlohmann::json& r = (*runs)[i];
        const std::string at = fmt::format("runs[{}].", i);
        ReplayRun run;
        if (!r.is_object()) {
            error = fmt::format("the replay's header member \"runs[{}]\" is not a run", i);
            return false;
        }
        if (!read.Integer(r, "score", run.score, at) || !read.Integer(r, "rows", run.rows, at) ||
            !read.Text(r, "death", run.death, at) || !read.Integer(r, "frames", run.frames, at))
            return false;
        header.runs.push_back(std::move(run));
    }
    return true;
}

// The length comes first, and the sum does not matter when it differs: ReplayFile::Open passes an
// empty one to get this message without reading the body.
bool CheckReplayBody(std::uint64_t bytes, const ReplayChecksum& sum, std::uint64_t headerBytes,
                     std::string_view headerChecksum, std::string& error) {
    if (bytes != headerBytes) {
        error = fmt::format("the replay's body is {} bytes, its header says {}: the file is cut off or damaged", bytes,
                            headerBytes);
        return false;
    }
    if (fmt::format("{:016x}", sum.value()) != headerChecksum) {
        error = "the replay's body does not match its checksum: the file is damaged";
        return false;
    }
    return true;
}

// `body` is emptied at the start and set only after both checks pass, so a failure leaves it
// empty. `file` must not be a view of `body`.
bool DecodeReplay(std::string_view file, std::string_view expectedGame, ReplayHeader& header, std::string& body,
                  std::string& error) {
    body.clear();
    const std::size_t headerEnd = file.substr(0, kMagic.size()) == kMagic ? file.find('\n', kMagic.size())
                                                                          : std::string_view::npos;
    // Without a recognised or complete header line the whole file is passed on, and
    // DecodeReplayStart names what is wrong with it.
    const std::string_view start = headerEnd == std::string_view::npos ? file : file.substr(0, headerEnd + 1);
    std::uint64_t bytes = 0;
    std::string checksum;
    if (!DecodeReplayStart(start, expectedGame, header, bytes, checksum, error)) return false;
    // After a successful start the header line is whole, its line break included, so the rest is
    // exactly the body.
    std::string_view rest = file.substr(start.size());
    ReplayChecksum sum;
    sum.Add(rest);
    if (!CheckReplayBody(rest.size(), sum, bytes, checksum, error)) return false;
    body.assign(rest);
    return true;
}

}  // namespace zorvik
