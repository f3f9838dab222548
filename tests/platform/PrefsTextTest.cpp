// The preferences file's text is written without a JSON tree, and must stay the text the
// JSON library printed (files on disk are checked against a checksum of it).

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsText.h"

using namespace zorvik;
using Entry = PlayerPrefs::Entry;

namespace {

// The file's text as the JSON library builds it: the encoder the format was made with.
std::string LibraryText(const std::vector<Entry>& entries) {
    using Json = nlohmann::ordered_json;
    // Two lowercase digits for each byte, high half first: 0xC0 gives "c0".
    auto hex = [](const std::string& s) {
        static constexpr char kDigits[] = "0123456789abcdef";
        std::string out;
        for (char ch : s) {
            // The cast matters where char is signed: a byte such as 0xFF would otherwise be
            // negative and index before the table.
            out.push_back(kDigits[static_cast<unsigned char>(ch) >> 4]);
            out.push_back(kDigits[static_cast<unsigned char>(ch) & 0xF]);
        }
        return out;
    };
    // Text that is not valid UTF-8 goes under "key_hex" or "value_hex" instead, because the
    // library's dump throws on such bytes by default.
    auto put = [&](Json& obj, const std::string& field, const std::string& text) {
        if (PrefsTextWriter::IsValidUtf8(text))
            obj[field] = text;
        else
            obj[field + "_hex"] = hex(text);
    };
    // Made an array explicitly: a default value would print as null, not [], when there are no
    // entries.
    Json list = Json::array();
    for (const Entry& e : entries) {
        // The ordered JSON type keeps insertion order, so the order of these assignments is the
        // order of the fields in the text.
        Json item = Json::object();
        put(item, "key", e.key);
        switch (e.type) {
            case Entry::Type::Int:
                item["type"] = "int";
                item["value"] = e.intValue;
                break;
            case Entry::Type::Float:
                item["type"] = "float";
                // JSON has no number for infinity or NaN and the library would print null, so
                // these are stored as words. Finite values are widened to double first, so the
                // digits are those of the double: 0.1f prints as 0.10000000149011612.
                if (std::isfinite(e.floatValue))
                    item["value"] = static_cast<double>(e.floatValue);
                else
                    item["value"] = std::isnan(e.floatValue) ? "nan" : (e.floatValue > 0 ? "inf" : "-inf");
                break;
            case Entry::Type::String:
                item["type"] = "string";
                put(item, "value", e.stringValue);
                break;
        }
        list.push_back(std::move(item));
    }
    Json doc = Json::object();
    doc["format"] = "zorvik-prefs";
    doc["version"] = 1;
    char sum[16];
    // Taken over the compact print of the list alone, without the indentation of the final text,
    // and before the list is moved into the document below.
    PrefsTextWriter::Checksum(list.dump(), sum);
    // All 16 characters are used and no terminator is counted on, so the length is passed
    // explicitly.
    doc["checksum"] = std::string(sum, sizeof sum);
    doc["entries"] = std::move(list);
    // Indented by one space a level, with a newline at the end; both are part of the text
    // compared.
    return doc.dump(1) + "\n";
}

// These three helpers set the type together with the one value field that the type selects; the
// other value fields keep their defaults.
Entry Int(std::string key, int v) {
    Entry e;
    e.key = std::move(key);
    e.type = Entry::Type::Int;
    e.intValue = v;
    return e;
}
Entry Float(std::string key, float v) {
    Entry e;
    e.key = std::move(key);
    e.type = Entry::Type::Float;
    e.floatValue = v;
    return e;
}
Entry Text(std::string key, std::string v) {
    Entry e;
    e.key = std::move(key);
    e.type = Entry::Type::String;
    e.stringValue = std::move(v);
    return e;
}

}  // namespace

TEST(PrefsText, IsTheTextTheJsonLibraryPrintsForEveryKindOfValue) {
    const std::string controls = std::string("nul\0 soh\x01 us\x1f del\x7f", 20);
    // The length is 15 bytes. 0xFF and 0xFE never occur in UTF-8, and 0xC0 0x80 is an overlong
    // form of nul, which UTF-8 forbids.
    const std::string notUtf8 = std::string("raw \xFF\xFE bytes \xC0\x80", 15);
    struct Case {
        const char* what;
        std::vector<Entry> entries;
    };
    const Case cases[] = {
        {"no entries", {}},
        {"integers at the ends of their range", {Int("zero", 0), Int("min", INT_MIN), Int("max", INT_MAX), Int("neg", -7)}},
        {"floats as the shortest digits that read back",
         {Float("tenth", 0.1f), Float("one", 1.0f), Float("hundred", 100.0f), Float("big", 1e20f),
          Float("largest", FLT_MAX), Float("tiny", 1.0e-45f), Float("small", 1.5e-5f), Float("edge", 1e-4f),
          Float("odd", 123456.789f), Float("minus zero", -0.0f), Float("third", -1.0f / 3.0f),
          Float("sixteen digits", 1e15f), Float("seventeen digits", 1e16f)}},
        {"floats that are not numbers", {Float("nan", NAN), Float("inf", INFINITY), Float("-inf", -INFINITY)}},
        {"texts with escapes and other scripts",
         {Text("", "empty key"), Text("empty", ""), Text("quote \" backslash \\ slash /", "\b\f\n\r\t"),
          Text("controls", controls), Text("코인 \xF0\x9F\x99\x82", "{\"x\":[1]}")}},
        {"texts that are not UTF-8", {Text(notUtf8, "value"), Text("key", notUtf8), Text(notUtf8, notUtf8)}},
        {"a saved state", {Text("Achievement_3", "{\"Progress\":1.25,\"Done\":false}"), Int("coins", 1234)}},
    };
    PrefsTextWriter writer;  // one writer for all: a kept buffer must not leak into the next text
    for (const Case& c : cases) {
        writer.Begin();
        for (const Entry& e : c.entries) writer.Add(e);
        // Read before the next Begin, while the writer still holds this case's text.
        const std::string& text = writer.Finish();
        EXPECT_EQ(text, LibraryText(c.entries)) << c.what;
        // The static encoder must give the same bytes as the reused writer.
        EXPECT_EQ(PlayerPrefs::Encode(c.entries), text) << c.what;
        std::vector<Entry> back;
        std::string error;
        // The decoder must accept the text too, checksum included. Only the number of entries is
        // compared after that, not their values.
        EXPECT_TRUE(PlayerPrefs::Decode(text, back, error)) << c.what << ": " << error;
        EXPECT_EQ(back.size(), c.entries.size()) << c.what;
    }
}
