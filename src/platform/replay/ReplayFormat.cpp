#include "platform/replay/ReplayFormat.h"

#include <openssl/evp.h>

#include <bit>
#include <cstring>
#include <iterator>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/json/JsonText.h"

namespace zorvik {

namespace {

constexpr std::string_view kMagic = "zorvik-replay 1\n";
constexpr std::uint8_t kTimeChanged = 1, kHasEvents = 2, kHasDeliveries = 4;
// Event kinds in the body: input kinds keep their numbers; these follow them.
constexpr std::uint8_t kPauseEvent = 100, kScreenEvent = 101, kClockEvent = 102;
// Nothing a frame holds comes near this; a larger count is a damaged file.
constexpr std::uint64_t kMaxPerFrame = 1 << 16;
constexpr std::size_t kMaxFileBytes = 1 << 20;  // a file's base64, each

std::uint64_t Fnv1a(std::string_view bytes) {
    ReplayChecksum sum;
    sum.Add(bytes);
    return sum.value();
}

void PutVarint(std::string& out, std::uint64_t v) {
    while (v >= 0x80) {
        out += static_cast<char>((v & 0x7F) | 0x80);
        v >>= 7;
    }
    out += static_cast<char>(v);
}

void PutFloat(std::string& out, float f) {
    std::uint32_t bits = std::bit_cast<std::uint32_t>(f);
    for (int i = 0; i < 4; ++i) out += static_cast<char>((bits >> (8 * i)) & 0xFF);
}

std::string Base64(std::string_view bytes) {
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
    if (!text.empty() && text.back() == '=') ++pad;
    if (text.size() > 1 && text[text.size() - 2] == '=') ++pad;
    out.resize(static_cast<std::size_t>(n) - pad);
    return true;
}

// Reads from a body, noting the first fault instead of running past its end.
struct Cursor {
    std::string_view s;
    std::size_t& pos;
    bool ok = true;
    std::uint8_t Byte() {
        if (pos >= s.size()) {
            ok = false;
            return 0;
        }
        return static_cast<std::uint8_t>(s[pos++]);
    }
    std::uint64_t Varint() {
        std::uint64_t v = 0;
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
};

bool HasPosition(InputEventKind k) {
    return k == InputEventKind::PointerMoved || k == InputEventKind::PointerPressed ||
           k == InputEventKind::PointerReleased || k == InputEventKind::TouchBegan || k == InputEventKind::TouchEnded;
}

}  // namespace

void ReplayChecksum::Add(std::string_view bytes) {
    for (unsigned char c : bytes) {
        hash_ ^= c;
        hash_ *= 0x100000001b3ULL;
    }
}

// ---- Body ----------------------------------------------------------------------

void ReplayBodyWriter::SetFrameTime(float deltaTime) { frameBits_ = std::bit_cast<std::uint32_t>(deltaTime); }

void ReplayBodyWriter::Event(std::uint8_t kind) {
    events_ += static_cast<char>(kind);
    ++eventCount_;
}

void ReplayBodyWriter::AddInput(const InputEvent& e) {
    Event(static_cast<std::uint8_t>(e.kind));
    events_ += static_cast<char>(e.code);
    if (HasPosition(e.kind)) {
        PutFloat(events_, e.position.x);
        PutFloat(events_, e.position.y);
    }
    if (e.kind == InputEventKind::TextTyped) {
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
    PutVarint(events_, static_cast<std::uint64_t>(std::max(width, 0)));
    PutVarint(events_, static_cast<std::uint64_t>(std::max(height, 0)));
}

void ReplayBodyWriter::AddClockJump(std::int64_t ticks) {
    Event(kClockEvent);
    PutVarint(events_, (static_cast<std::uint64_t>(ticks) << 1) ^ static_cast<std::uint64_t>(ticks >> 63));
}

void ReplayBodyWriter::AddDelivery(WorkSource source) { deliveries_.push_back(source); }

void ReplayBodyWriter::EndFrame() {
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
    previousBits_ = frameBits_;
    ++frames_;
    events_.clear();
    deliveries_.clear();
    eventCount_ = 0;
}

bool ReplayBodyReader::Next(ReplayFrame& frame, std::string& error) {
    if (atEnd()) return false;
    const std::size_t at = pos_;
    Cursor c{body_, pos_};
    frame.events.clear();
    frame.deliveries.clear();
    std::uint8_t flags = c.Byte();
    if (flags & ~(kTimeChanged | kHasEvents | kHasDeliveries)) c.ok = false;
    if (flags & kTimeChanged) {
        std::uint64_t x = c.Varint();
        if (x > 0xFFFFFFFFu) c.ok = false;
        previousBits_ ^= static_cast<std::uint32_t>(x);
    }
    frame.deltaTime = std::bit_cast<float>(previousBits_);
    if (flags & kHasEvents) {
        std::uint64_t n = c.Varint();
        if (n == 0 || n > kMaxPerFrame) c.ok = false;
        for (std::uint64_t i = 0; c.ok && i < n; ++i) {
            ReplayEvent e;
            std::uint8_t kind = c.Byte();
            if (kind == kPauseEvent) {
                e.kind = ReplayEvent::Kind::Pause;
                e.input.code = c.Byte();
            } else if (kind == kScreenEvent) {
                e.kind = ReplayEvent::Kind::ScreenSize;
                std::uint64_t w = c.Varint(), h = c.Varint();
                if (w > 1 << 16 || h > 1 << 16) c.ok = false;
                e.width = static_cast<int>(w);
                e.height = static_cast<int>(h);
            } else if (kind == kClockEvent) {
                e.kind = ReplayEvent::Kind::ClockJump;
                std::uint64_t z = c.Varint();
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
                    if (!c.ok || len > body_.size() - pos_) c.ok = false;
                    else {
                        e.text.assign(body_.substr(pos_, len));
                        pos_ += len;
                    }
                }
            } else {
                c.ok = false;
            }
            if (c.ok) frame.events.push_back(std::move(e));
        }
    }
    if (flags & kHasDeliveries) {
        std::uint64_t n = c.Varint();
        if (n == 0 || n > kMaxPerFrame) c.ok = false;
        for (std::uint64_t i = 0; c.ok && i < n; ++i) frame.deliveries.push_back(c.Byte());
    }
    if (!c.ok) {
        error = fmt::format("the frame record at byte {} of the body is damaged", at);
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
    doc["bodyChecksum"] = fmt::format("{:016x}", bodyChecksum);
    nlohmann::ordered_json files = nlohmann::ordered_json::object();
    for (const auto& [path, bytes] : header.files) files[path] = Base64(bytes);
    doc["files"] = std::move(files);
    std::string out(kMagic);
    out += doc.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    // The runs are written as text, not as a document: a launch of thousands of runs
    // would build one of many megabytes every time a run ends.
    out.pop_back();
    out += R"(,"runs":[)";
    for (std::size_t i = 0; i < header.runs.size(); ++i) {
        const ReplayRun& r = header.runs[i];
        fmt::format_to(std::back_inserter(out), R"({}{{"score":{},"rows":{},"death":{},"frames":{}}})", i ? "," : "",
                       r.score, r.rows,
                       nlohmann::json(r.death).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                       r.frames);
    }
    out += "]}\n";
    return out;
}

bool DecodeReplay(std::string_view file, std::string_view expectedGame, ReplayHeader& header, std::string& body,
                  std::string& error) {
    header = ReplayHeader{};
    body.clear();
    if (file.substr(0, kMagic.size()) != kMagic) {
        if (file.substr(0, 14) == "zorvik-replay ")
            error = "the replay is of another format version (this game reads \"zorvik-replay 1\")";
        else
            error = "this is not a replay file";
        return false;
    }
    std::size_t headerEnd = file.find('\n', kMagic.size());
    if (headerEnd == std::string_view::npos) {
        error = "the replay's header is cut off";
        return false;
    }
    JsonError jerr;
    std::optional<nlohmann::json> doc = ParseJson(file.substr(kMagic.size(), headerEnd - kMagic.size()), &jerr);
    if (!doc || !doc->is_object()) {
        error = "the replay's header is damaged";
        return false;
    }
    try {
        const nlohmann::json& d = *doc;
        header.game = d.at("game").get<std::string>();
        if (!expectedGame.empty() && header.game != expectedGame) {
            error = fmt::format("the replay was recorded by version {} of the game, this is {}", header.game,
                                expectedGame);
            return false;
        }
        header.seed = d.at("seed").get<std::uint64_t>();
        header.map = d.at("map").get<std::string>();
        header.screenWidth = d.at("screen").at(0).get<int>();
        header.screenHeight = d.at("screen").at(1).get<int>();
        header.dpi = d.at("dpi").get<float>();
        header.online = d.at("online").get<bool>();
        header.clockTicks = d.at("clock").get<std::int64_t>();
        header.frames = d.at("frames").get<std::uint64_t>();
        if (header.screenWidth < 1 || header.screenHeight < 1 || header.screenWidth > 1 << 16 ||
            header.screenHeight > 1 << 16) {
            error = "the replay's screen size is not a size";
            return false;
        }
        for (const auto& [path, text] : d.at("files").items()) {
            std::string bytes;
            const std::string& b64 = text.get_ref<const std::string&>();
            // Only plain relative paths inside the data folder.
            if (path.empty() || path[0] == '/' || path.find("..") != std::string::npos || b64.size() > kMaxFileBytes ||
                !FromBase64(b64, bytes)) {
                error = "the replay's stored file \"" + path + "\" is damaged";
                return false;
            }
            header.files[path] = std::move(bytes);
        }
        for (const nlohmann::json& r : d.at("runs"))
            header.runs.push_back({r.at("score").get<int>(), r.at("rows").get<int>(), r.at("death").get<std::string>(),
                                   r.at("frames").get<std::uint64_t>()});
        std::uint64_t bytes = d.at("bodyBytes").get<std::uint64_t>();
        std::string_view rest = file.substr(headerEnd + 1);
        if (rest.size() != bytes) {
            error = fmt::format("the replay's body is {} bytes, its header says {}: the file is cut off or damaged",
                                rest.size(), bytes);
            return false;
        }
        if (fmt::format("{:016x}", Fnv1a(rest)) != d.at("bodyChecksum").get<std::string>()) {
            error = "the replay's body does not match its checksum: the file is damaged";
            return false;
        }
        body.assign(rest);
    } catch (const nlohmann::json::exception&) {
        error = "the replay's header is missing a field or has one of the wrong kind";
        return false;
    }
    return true;
}

}  // namespace zorvik
