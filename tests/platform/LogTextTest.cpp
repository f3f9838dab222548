// Outside bytes echoed into a log line are escaped and shortened.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/LogText.h"
#include "platform/json/JsonText.h"

namespace zorvik {
namespace {

TEST(LogText, EscapesWhatALogLineMustNotCarry) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"plain text", "plain text"},
        {"two\nlines\r\tand \"quotes\" \\", "two\\nlines\\r\\tand \\\"quotes\\\" \\\\"},
        {std::string("nul\0bell\x07" "esc\x1b[2J del\x7f", 21), "nul\\x00bell\\x07esc\\x1b[2J del\\x7f"},
        {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},   // UTF-8 stays
        {"bad \xff\xc3 end", "bad \\xff\\xc3 end"},                  // stray and cut-off bytes
        {"\xc0\xaf overlong", "\\xc0\\xaf overlong"},
        {"\xed\xa0\x80 surrogate", "\\xed\\xa0\\x80 surrogate"},
        {"c1 \xc2\x9b control", "c1 \\xc2\\x9b control"},
    };
    for (const Case& c : cases) EXPECT_EQ(LogText(c.in), c.out) << c.in;
}

TEST(LogText, ShortensLongInputBetweenCharacters) {
    EXPECT_EQ(LogText(std::string(1000, 'a'), 10), "aaaaaaaaaa... (1000 bytes)");
    EXPECT_EQ(LogText("exactly", 7), "exactly");
    // A two-byte character that would straddle the limit is left out whole.
    EXPECT_EQ(LogText("abc\xc3\xa9" "def", 4), "abc... (8 bytes)");
    // Escapes count the input bytes, not the longer text they become.
    EXPECT_EQ(LogText("\n\n\n\n", 2), "\\n\\n... (4 bytes)");
    EXPECT_EQ(LogText(""), "");
}

TEST(LogText, AJsonErrorQuotesTheBytesItStoppedAtEscaped) {
    JsonError error;
    // The library quotes the whole string token it gave up in, stray byte and all.
    const std::string garbage = "{\"a\": \"" + std::string(5000, 'x') + "\xff\"}";
    ASSERT_FALSE(ParseJson(garbage, &error));
    EXPECT_EQ(error.message.find('\xff'), std::string::npos) << error.message;
    EXPECT_LT(error.message.size(), 300u);
}

}  // namespace
}  // namespace zorvik
