/*
 * Pins down the replay file format by encoding sample data, decoding it again and damaging it in
 * between. A file is a format line, one line of JSON header and then the binary body, whose size
 * and checksum the header carries. SampleHeader and SampleBody feed nearly all the tests, which
 * cut or edit the encoded text and expect a refusal with a telling message. The last test covers
 * the writer that hands the header to a sink in pieces and compares its output with a JSON
 * document built independently.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/replay/ReplayFormat.h"

using namespace zorvik;

namespace {

ReplayHeader SampleHeader() {
    ReplayHeader h;
    h.game = "1.2.3";
    h.seed = 42;
    h.map = "Volcano";
    h.screenWidth = 540;
    h.screenHeight = 960;
    h.clockTicks = 639'000'000'000'000'000LL;
    // Matches the three EndFrame calls in SampleBody.
    h.frames = 3;
    // The explicit length of 10 keeps the null and the 0xff byte: a plain literal would end at the
    // null. Stored files may hold any bytes, though the header is JSON text.
    h.files["prefs.json"] = std::string("{\"a\":1}\n\0\xff", 10);
    h.files["cloud/Zorvik.save"] = "x";
    h.runs.push_back({12, 9, "Fall", 300});
    return h;
}

// Three frames: one with only a time, one with every kind of event plus two deliveries, and one
// that sets the same time again. Tests compare against fresh calls of this function, so it must
// give the same bytes each time.
std::string SampleBody() {
    ReplayBodyWriter w;
    w.SetFrameTime(1.0f / 60.0f);
    w.EndFrame();
    w.SetFrameTime(0.0173f);
    w.AddInput({InputEventKind::PointerPressed, 0, {270.5f, 480}, {}});
    w.AddInput({InputEventKind::PointerReleased, 0, {270.5f, 480}, {}});
    w.AddInput({InputEventKind::KeyPressed, static_cast<std::uint8_t>(KeyCode::UpArrow), {}, {}});
    w.AddInput({InputEventKind::TextTyped, 0, {}, "héllo"});
    w.AddPause(true);
    w.AddScreenSize(960, 540);
    w.AddClockJump(-123456789);
    w.AddDelivery(0);
    w.AddDelivery(2);
    w.EndFrame();
    w.SetFrameTime(0.0173f);
    w.EndFrame();
    return w.bytes();
}

}  // namespace

TEST(ReplayFormat, ABodyReadsBackEveryFrameTimeEventAndDelivery) {
    std::vector<ReplayFrame> frames;
    std::string error;
    ASSERT_TRUE(DecodeReplayBody(SampleBody(), frames, error)) << error;
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].deltaTime, 1.0f / 60.0f);
    EXPECT_TRUE(frames[0].events.empty());
    const ReplayFrame& f = frames[1];
    EXPECT_EQ(f.deltaTime, 0.0173f);
    // Four inputs, a pause, a screen size and a clock jump make seven; deliveries are kept in
    // their own list and do not count here.
    ASSERT_EQ(f.events.size(), 7u);
    EXPECT_EQ(f.events[0].input.kind, InputEventKind::PointerPressed);
    EXPECT_EQ(f.events[0].input.position.x, 270.5f);
    EXPECT_EQ(f.events[2].input.code, static_cast<std::uint8_t>(KeyCode::UpArrow));
    EXPECT_EQ(f.events[3].input.text, "héllo");
    EXPECT_EQ(f.events[4].kind, ReplayEvent::Kind::Pause);
    // A pause has no field of its own: its on or off state comes back as 1 or 0 in the input's
    // code.
    EXPECT_EQ(f.events[4].input.code, 1);
    EXPECT_EQ(f.events[5].kind, ReplayEvent::Kind::ScreenSize);
    EXPECT_EQ(f.events[5].width, 960);
    EXPECT_EQ(f.events[6].ticks, -123456789);
    EXPECT_EQ(f.deliveries, (std::vector<WorkSource>{0, 2}));
    EXPECT_EQ(frames[2].deltaTime, 0.0173f) << "an unchanged frame time costs nothing";
    EXPECT_TRUE(frames[2].events.empty());
}

TEST(ReplayFormat, AFileRoundTripsItsHeaderStoredFilesAndBody) {
    std::string file = EncodeReplay(SampleHeader(), SampleBody());
    ReplayHeader h;
    std::string body, error;
    ASSERT_TRUE(DecodeReplay(file, "1.2.3", h, body, error)) << error;
    EXPECT_EQ(h.seed, 42u);
    EXPECT_EQ(h.map, "Volcano");
    EXPECT_EQ(h.clockTicks, 639'000'000'000'000'000LL);
    EXPECT_EQ(h.files, SampleHeader().files);
    ASSERT_EQ(h.runs.size(), 1u);
    EXPECT_EQ(h.runs[0].death, "Fall");
    EXPECT_EQ(body, SampleBody());
}

TEST(ReplayFormat, RefusesAnotherVersionADamagedBodyOrHeaderWhole) {
    const std::string good = EncodeReplay(SampleHeader(), SampleBody());
    // The body is the tail of the file, so its start follows from the two sizes.
    const std::size_t bodyAt = good.size() - SampleBody().size();
    // The default version matches the sample's, so a refusal without an explicit version comes
    // from the damage alone.
    auto refusal = [](const std::string& file, std::string_view version = "1.2.3") {
        ReplayHeader h;
        std::string body, error;
        EXPECT_FALSE(DecodeReplay(file, version, h, body, error));
        EXPECT_TRUE(body.empty()) << "nothing of a refused file is kept";
        return error;
    };
    EXPECT_NE(refusal(good, "1.2.4").find("recorded by version 1.2.3 of the game, this is 1.2.4"), std::string::npos);
    for (std::size_t i = bodyAt; i < good.size(); ++i) {
        std::string damaged = good;
        // Flipping one bit keeps the length right, so only the checksum can notice. Trying every
        // byte shows that none is left out of it.
        damaged[i] = static_cast<char>(damaged[i] ^ 0x20);
        EXPECT_NE(refusal(damaged).find("does not match its checksum"), std::string::npos) << "byte " << i;
    }
    // One byte short is caught by the size in the header, with a different message from a checksum
    // mismatch.
    EXPECT_NE(refusal(good.substr(0, good.size() - 1)).find("cut off or damaged"), std::string::npos);
    EXPECT_NE(refusal("zorvik-replay 2\n{}\n").find("another format version"), std::string::npos);
    EXPECT_NE(refusal("PNG...").find("not a replay"), std::string::npos);
    std::string header = good;
    // Only the header line changes here, so the body still matches its size and checksum, and the
    // refusal must come from the member's type.
    header.replace(header.find("\"seed\":42"), 9, "\"seed\":\"x\"");
    EXPECT_NE(refusal(header).find("wrong kind"), std::string::npos);
    std::string escape = good;
    // Both names are 17 characters long, so just the stored path changes: it now climbs out of its
    // folder with "..".
    escape.replace(escape.find("cloud/Zorvik.save"), 17, "../../etc/passwdx");
    EXPECT_NE(refusal(escape).find("is damaged"), std::string::npos) << "stored files stay inside the scratch folder";
}

// The library converts 1e300 to an integer or -1 to a count without a word (an
// undefined conversion or a wrapped value); the reader refuses each and names it.
TEST(ReplayFormat, AHeaderNumberOfTheWrongKindOrRangeIsRefusedNamingTheMember) {
    const std::string good = EncodeReplay(SampleHeader(), SampleBody());
    // The JSON lies between the first two newlines. Newlines inside stored text are escaped in
    // JSON, so the second one really ends the header, whatever bytes the body holds.
    const std::size_t headerAt = good.find('\n') + 1, headerEnd = good.find('\n', headerAt);
    // Sets the member at `pointer` to `value` (JSON text; empty: removes it).
    auto with = [&](const char* pointer, const char* value) {
        // The ordered type keeps the members in the order they were written, so the edited header
        // differs from the good one in a single member.
        auto doc = nlohmann::ordered_json::parse(good.substr(headerAt, headerEnd - headerAt));
        const nlohmann::ordered_json::json_pointer at(pointer);
        if (*value)
            doc[at] = nlohmann::ordered_json::parse(value);
        else
            doc[at.parent_pointer()].erase(at.back());
        // The tail from headerEnd carries the newline and the untouched body, so the size and
        // checksum still hold and only the edited member can be at fault.
        return good.substr(0, headerAt) + doc.dump() + good.substr(headerEnd);
    };
    struct Case {
        const char* pointer;
        const char* value;
        const char* named;
    };
    // Several values sit just past a limit: 18446744073709551615 is too large for the signed clock
    // yet valid as a seed, and 2147483648 is one more than a 32-bit score can hold. The last two
    // rows remove their member, so a missing one must be named too.
    const Case refused[] = {
        {"/clock", "1e300", "\"clock\""},
        {"/clock", "18446744073709551615", "\"clock\""},
        {"/clock", "12.5", "\"clock\""},
        {"/seed", "-1", "\"seed\""},
        {"/seed", "1e300", "\"seed\""},
        {"/frames", "-3", "\"frames\""},
        {"/bodyBytes", "-1", "\"bodyBytes\""},
        {"/screen/0", "1e10", "\"screen[0]\""},
        {"/screen/1", "4.5", "\"screen[1]\""},
        {"/screen/1", "0", "\"screen[1]\""},
        {"/dpi", "1e300", "\"dpi\""},
        {"/dpi", "-96", "\"dpi\""},
        {"/online", "1", "\"online\""},
        {"/runs/0/score", "2147483648", "\"runs[0].score\""},
        {"/runs/0/rows", "-1e300", "\"runs[0].rows\""},
        {"/runs/0/frames", "-1", "\"runs[0].frames\""},
        {"/runs/0/death", "7", "\"runs[0].death\""},
        {"/map", "", "\"map\""},
        {"/runs/0/score", "", "\"runs[0].score\""},
    };
    for (const Case& c : refused) {
        ReplayHeader h;
        std::string body, error;
        EXPECT_FALSE(DecodeReplay(with(c.pointer, c.value), "", h, body, error)) << c.pointer << " = " << c.value;
        EXPECT_NE(error.find(c.named), std::string::npos) << c.pointer << " = " << c.value << ": " << error;
        EXPECT_TRUE(body.empty());
    }
    // The ends of each member's own range are values, not faults.
    const std::pair<const char*, const char*> accepted[] = {
        {"/clock", "-9223372036854775808"}, {"/seed", "18446744073709551615"}, {"/frames", "18446744073709551615"},
        {"/runs/0/score", "-2147483648"},   {"/screen/0", "65536"},
    };
    // The huge frame count passes although the body holds three frames: DecodeReplay does not
    // compare the count with the body.
    for (const auto& [pointer, value] : accepted) {
        ReplayHeader h;
        std::string body, error;
        EXPECT_TRUE(DecodeReplay(with(pointer, value), "", h, body, error)) << pointer << ": " << error;
    }
    ReplayHeader h;
    std::string body, error;
    ASSERT_TRUE(DecodeReplay(with("/clock", "-9223372036854775808"), "", h, body, error));
    // Acceptance alone would not show a value changed on the way, so the lowest clock is read back
    // as well.
    EXPECT_EQ(h.clockTicks, std::numeric_limits<std::int64_t>::min());
}

// The version to expect may be the text of the very header being read into, as
// when a file is read back to check it: the reader once compared against freed text.
TEST(ReplayFormat, AFileIsCheckedAgainstTheVersionOfTheHeaderItIsReadInto) {
    ReplayHeader h = SampleHeader();
    // The length matters: common string libraries keep short text inside the object, while this
    // one lives on the heap and can be freed when the header is overwritten.
    h.game = "0.1.0-a-version-longer-than-a-short-string";
    const std::string file = EncodeReplay(h, SampleBody());
    std::string body, error;
    ASSERT_TRUE(DecodeReplay(file, h.game, h, body, error)) << error;
    EXPECT_EQ(h.game, "0.1.0-a-version-longer-than-a-short-string");
    EXPECT_EQ(body, SampleBody());
}

TEST(ReplayFormat, ABodyWithABadRecordIsRefusedNotHalfRead) {
    std::vector<ReplayFrame> frames;
    std::string error;
    std::string body = SampleBody();
    EXPECT_FALSE(DecodeReplayBody(body.substr(0, body.size() - 5), frames, error));
    EXPECT_NE(error.find("damaged"), std::string::npos);
    EXPECT_FALSE(DecodeReplayBody(std::string("\x80", 1), frames, error)) << "unknown flags";
    // The bytes say that the frame has events, that there is one, and that its kind is 0x63, or
    // 99, which no event uses.
    EXPECT_FALSE(DecodeReplayBody(std::string("\x02\x01\x63", 3), frames, error)) << "unknown event kind";
}

// A launch of many runs saves its header again at every run's end: it goes out in
// pieces through one kept buffer, never as one string as long as all the runs, and
// reads as the very line one JSON document of the same header would print.
TEST(ReplayFormat, AHeaderOfManyRunsIsWrittenInBoundedPiecesAsOneDocumentWouldPrintIt) {
    struct Case {
        const char* what;
        std::size_t runs;
        std::string death;
    };
    // The 13 bytes of the last death include a quote, a backslash, a control character, a valid
    // two-byte letter, an invalid 0xff and the literal's closing null.
    for (const Case& c : {Case{"no runs", 0, "Fall"}, Case{"one run", 1, "OutOfView"},
                          Case{"a long launch", 20'000, "Damage"},
                          Case{"a death that needs escaping", 3, std::string("a\"b\\c\x01 h\xc3\xa9 \xff", 13)}}) {
        ReplayHeader h = SampleHeader();
        h.runs.clear();
        for (std::size_t i = 0; i < c.runs; ++i)
            h.runs.push_back({static_cast<int>(i % 997), static_cast<int>(i % 61), c.death, 1000 + i});

        // Starts from the sample's own header so the members keep their order; assigning to an
        // existing member below replaces its value in place.
        nlohmann::ordered_json expected = nlohmann::ordered_json::parse(
            EncodeReplay(SampleHeader(), "").substr(kReplayFormatLine.size()));
        expected["bodyBytes"] = 17;
        // The checksum is printed as 16 hex digits padded with zeros, so 0xab becomes this text.
        expected["bodyChecksum"] = "00000000000000ab";
        expected["frames"] = h.frames;
        nlohmann::ordered_json runs = nlohmann::ordered_json::array();
        for (const ReplayRun& r : h.runs)
            runs.push_back({{"score", r.score}, {"rows", r.rows}, {"death", r.death}, {"frames", r.frames}});
        expected["runs"] = std::move(runs);

        std::string buffer, written;
        std::size_t pieces = 0, largestAfterFirst = 0;
        ASSERT_TRUE(WriteReplayHeader(h, 17, 0xab, buffer, [&](std::string_view piece) {
            // The first piece is not measured; the size bound below holds for the ones after it.
            if (pieces++ > 0) largestAfterFirst = std::max(largestAfterFirst, piece.size());
            written += piece;
            return true;
        })) << c.what;
        // The replace handler is needed for the 0xff byte: by default dump throws on invalid
        // UTF-8.
        EXPECT_EQ(written, std::string(kReplayFormatLine) +
                               expected.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n")
            << c.what;
        EXPECT_EQ(written, EncodeReplayHeader(h, 17, 0xab)) << c.what;
        EXPECT_LE(largestAfterFirst, kHeaderPieceBytes + 128) << c.what;
        // The buffer's capacity shows its largest growth, so this would catch a header gathered
        // whole before being handed out.
        EXPECT_LE(buffer.capacity(), 4 * kHeaderPieceBytes) << c.what;
        // Guards the bounds above from passing merely because the header was short.
        if (c.runs > 10'000) {
            EXPECT_GT(pieces, 10u) << c.what;
        }
    }
    // A sink that cannot take a piece stops the header there.
    ReplayHeader h = SampleHeader();
    // Enough runs that the header needs more than one piece, so there is a second call to refuse.
    h.runs.assign(5'000, ReplayRun{1, 2, "Fall", 3});
    std::string buffer;
    int calls = 0;
    // The sink takes the first piece (1 < 2) and refuses the second (2 < 2 is false). A count
    // still at 2 afterwards shows that nothing more was offered.
    EXPECT_FALSE(WriteReplayHeader(h, 0, 0, buffer, [&](std::string_view) { return ++calls < 2; }));
    EXPECT_EQ(calls, 2);
}
