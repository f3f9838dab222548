/*
 * Pins down the exact results of the GameUtils helpers, mostly at their edges: number, byte and
 * time formatting, text splitting, tokenizing, chunking, calling methods by name and finding
 * objects. The text and number tests are plain calls with literal expectations, but they read a
 * number culture shared by the whole process, so a test that changes it must put it back. The
 * call-by-name tests share a fixture that builds an engine, then a Tally component, and registers
 * Tally's methods before each test. There a failed lookup is an empty optional, while bad
 * arguments to the call itself throw.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <climits>

#include <fmt/format.h>

#include "foundation/GameUtils.h"
#include "platform/runtime/Engine.h"

using namespace zorvik;
using Lines = std::vector<std::string>;

// Values below 1000 in size get no separator, with or without a sign. INT_MIN is included because
// its magnitude does not fit an int, so simply negating it would overflow.
TEST(GameUtils, CommaTextGroupsThousands) {
    struct Case { int value; const char* text; };
    const Case cases[] = {
        {0, "0"}, {5, "5"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {-5, "-5"},
        {-999, "-999"}, {-1000, "-1,000"}, {-1234567, "-1,234,567"},
        {INT_MAX, "2,147,483,647"}, {INT_MIN, "-2,147,483,648"},
    };
    for (const Case& c : cases) EXPECT_EQ(GameUtils::CommaText(c.value), c.text) << c.value;
}

// The first string separates groups and the second is the decimal mark. The saved culture is
// restored at the end, or later tests would see swapped separators; the EXPECT checks do not stop
// the test, so a mismatch still reaches the restore.
TEST(GameUtils, SeparatorsComeFromTheCulture) {
    const NumberCulture saved = GameUtils::culture();
    GameUtils::SetCulture({".", ","});
    EXPECT_EQ(GameUtils::CommaText(1234567), "1.234.567");
    EXPECT_EQ(GameUtils::FormatBytes(1536), "1,5 KB");
    GameUtils::SetCulture(saved);
    EXPECT_EQ(GameUtils::CommaText(1234567), "1,234,567");
}

// The short form starts strictly above 10,000 and cuts off the remainder: 25000 / 10000 gives 2.
// Negative numbers keep the comma form whatever their size.
TEST(GameUtils, MilionText) {
    EXPECT_EQ(GameUtils::MilionText(0), "0명");
    EXPECT_EQ(GameUtils::MilionText(10000), "10,000명");
    EXPECT_EQ(GameUtils::MilionText(10001), "1만명");
    EXPECT_EQ(GameUtils::MilionText(25000), "2만명");
    EXPECT_EQ(GameUtils::MilionText(-20000), "-20,000명");
}

// A unit is used only when the value exceeds its divisor, so 1024 stays in bytes and 1 is not even
// above the divisor of 1, giving "0 Bytes". Results have at most two decimals: 1126 / 1024 =
// 1.0996 shows as 1.1.
TEST(GameUtils, FormatBytesNeedsADivisorStrictlyBelowTheValue) {
    struct Case { std::int64_t bytes; const char* text; };
    const Case cases[] = {
        {-3, "0 Bytes"}, {0, "0 Bytes"}, {1, "0 Bytes"}, {2, "2 Bytes"}, {1024, "1024 Bytes"},
        {1025, "1 KB"}, {1126, "1.1 KB"}, {1536, "1.5 KB"}, {1048576, "1024 KB"}, {1048577, "1 MB"},
        {5LL * 1024 * 1024 * 1024, "5 GB"}, {2684354560LL, "2.5 GB"},
        {1152LL, "1.13 KB"},  // 1.125: the half goes away from zero
    };
    for (const Case& c : cases) EXPECT_EQ(GameUtils::FormatBytes(c.bytes), c.text) << c.bytes;
}

// 3723.456 s is 1 h, 2 min, 3 s and 456 ms. Negative times carry the sign in each part, and
// placeholder 3 is the milliseconds, so 0.0005 s is half a millisecond and rounds up to 1. Unknown
// format specs and indexes throw, as does a time too large to represent.
TEST(GameUtils, FormattedTimes) {
    EXPECT_EQ(GameUtils::GetFormattedTimeHoursMinutesSecondsMs(3723.456), "01:02:03.456");
    EXPECT_EQ(GameUtils::GetFormattedTimeHoursMinutesSecondsMsSmall(3723.456), "01:02:03.456");  // D1 is a minimum
    EXPECT_EQ(GameUtils::GetFormattedTimeMinutesSecondsMs(65.007), "01:05.007");
    EXPECT_EQ(GameUtils::GetFormattedTimeMinutesSecondsMsSmall(65.007), "01:05.7");
    EXPECT_EQ(GameUtils::GetFormattedTimeHoursMinutesSecondsMs(90061.5), "01:01:01.500");  // the day is dropped
    EXPECT_EQ(GameUtils::GetFormattedTimeMinutesSecondsMs(-65.5), "-01:-05.-500");
    EXPECT_EQ(GameUtils::GetFormattedTime(0.0005, "{3}"), "1");  // rounded to the millisecond
    EXPECT_THROW(GameUtils::GetFormattedTime(1, "{1:x}"), fmt::format_error);
    EXPECT_THROW(GameUtils::GetFormattedTime(1, "{7}"), fmt::format_error);
    EXPECT_THROW(GameUtils::GetFormattedTime(1e300, "{0}"), std::out_of_range);
}

TEST(GameUtils, TimestampOriginIsEightHoursAfterTheUnixEpoch) {
    using namespace std::chrono;
    EXPECT_DOUBLE_EQ(GameUtils::TimestampAt(system_clock::time_point(seconds(28800))), 0.0);
    EXPECT_DOUBLE_EQ(GameUtils::TimestampAt(system_clock::time_point(milliseconds(28801500))), 1.5);
    EXPECT_DOUBLE_EQ(GameUtils::TimestampAt(system_clock::time_point{}), -28800.0);
    const double unixNow = duration<double>(system_clock::now().time_since_epoch()).count();
    // The two clock reads happen at different moments, hence the wide tolerance of a minute.
    EXPECT_NEAR(GameUtils::GetCurrentTimestamp(), unixNow - 28800, 60.0);
}

// The trailing space counts towards a line's length, and a word that would bring the line up to
// the limit starts a new one: "aaa " is 4 long and "bb" would make 6, so it moves down.
TEST(GameUtils, SplitStringAcrossLines) {
    EXPECT_EQ(GameUtils::SplitStringAcrossLines("aaa bb cccc d", 6), (Lines{"aaa ", "bb ", "cccc ", "d "}));
    EXPECT_EQ(GameUtils::SplitStringAcrossLines("one two", 100), (Lines{"one two "}));
    // A first word that alone reaches the limit closes an empty first line.
    EXPECT_EQ(GameUtils::SplitStringAcrossLines("abcdef gh", 5), (Lines{"", "abcdef ", "gh "}));
    // Characters, not bytes: each of these words is 2 long.
    EXPECT_EQ(GameUtils::SplitStringAcrossLines("코인 코인 코인", 7), (Lines{"코인 코인 ", "코인 "}));
}

// The exact form counts characters and adds the dots on top of the limit, so its result can be
// longer than asked. The other form keeps the first line of the word split, trailing space
// included: "hello " plus "big" is 9, over the limit of 8.
TEST(GameUtils, Trimming) {
    EXPECT_EQ(GameUtils::GetStringTrimmedExact("abcdef", 3), "abc...");
    EXPECT_EQ(GameUtils::GetStringTrimmedExact("abc", 3), "abc");
    EXPECT_EQ(GameUtils::GetStringTrimmedExact("코인코인", 2), "코인...");
    EXPECT_EQ(GameUtils::GetStringTrimmed("", 5), "");
    EXPECT_EQ(GameUtils::GetStringTrimmed("hello big world", 8), "hello ");
    EXPECT_EQ(GameUtils::GetStringTrimmed("hello big world", 20), "hello big world ");
    // A first word at or over the limit leaves only the empty first line.
    EXPECT_EQ(GameUtils::GetStringTrimmed("abcdefghij k", 5), "");
    EXPECT_EQ(GameUtils::GetStringTrimmedWithBreaks("aaa bb cccc d", 6), "aaa \nbb \ncccc \nd \n");
    EXPECT_EQ(GameUtils::GetStringTrimmedWithBreaks("", 6), "");
}

// Empty pieces are dropped and an empty delimiter is ignored. Without delimiters the whole text is
// one token, but empty text gives none.
TEST(GameUtils, TokenToStringArray) {
    EXPECT_EQ(GameUtils::TokenToStringArray("a,,b;c;", {",", ";"}), (Lines{"a", "b", "c"}));
    EXPECT_EQ(GameUtils::TokenToStringArray("a<>b<>><c", {"<>", ""}), (Lines{"a", "b", "><c"}));
    EXPECT_EQ(GameUtils::TokenToStringArray("a::b", {":", "::"}), (Lines{"a", "b"}));
    EXPECT_EQ(GameUtils::TokenToStringArray("", {","}), Lines{});
    EXPECT_EQ(GameUtils::TokenToStringArray("abc", {}), (Lines{"abc"}));
}

// Keys are lower-cased while values keep their case, so NAME overwrites Name and the later value
// wins. A piece without a key separator, such as "lonely", is left out.
TEST(GameUtils, TokenToDictionary) {
    const auto d = GameUtils::TokenToDictionary("Name=Zed;Level:3;;lonely;NAME=Zorvik", ";", "=:");
    const std::map<std::string, std::string> expected{{"name", "Zorvik"}, {"level", "3"}};
    EXPECT_EQ(d, expected);
}

// A size of 0 means one chunk with everything, while a negative size acts as 1. Empty input gives
// no chunks at all, not one empty chunk.
TEST(GameUtils, Chunkify) {
    const std::vector<int> five{1, 2, 3, 4, 5};
    using Chunks = std::vector<std::vector<int>>;
    EXPECT_EQ(GameUtils::Chunkify(five, 2), (Chunks{{1, 2}, {3, 4}, {5}}));
    EXPECT_EQ(GameUtils::Chunkify(five, 0), (Chunks{five}));
    EXPECT_EQ(GameUtils::Chunkify(five, -1), (Chunks{{1}, {2}, {3}, {4}, {5}}));
    EXPECT_EQ(GameUtils::Chunkify(five, 9), (Chunks{five}));
    EXPECT_TRUE(GameUtils::Chunkify(std::vector<int>{}, 3).empty());
}

namespace {
// Each method has a different shape for the call by name: no result, a result, reference outputs,
// an overload pair and mixed argument types. Reset is only exposed in the constructor and not
// registered, so it exercises the other lookup path.
class Tally : public Behaviour {
    ZV_COMPONENT(Tally)
public:
    Tally() { Expose("Reset", &Tally::Reset); }
    int total = 0;
    std::string label;

    void Add(int n) { total += n; }
    int Sum(int a, int b) { return a + b; }
    void Split(float value, int& whole, float& rest) {
        whole = static_cast<int>(value);
        rest = value - static_cast<float>(whole);
    }
    void Set(int n) { total = n; }
    void Set(const std::string& text) { label = text; }
    std::string Greet(std::string name, bool loud) { return loud ? "HI " + name : "hi " + name; }
    void Reset() { total = -1; }

    static void RegisterMembers() {
        MemberMethods::Register("Add", &Tally::Add);
        MemberMethods::Register("Sum", &Tally::Sum);
        MemberMethods::Register("Split", &Tally::Split);
        // Set is overloaded, so its bare address would be ambiguous; the cast picks the signature
        // to register.
        MemberMethods::Register("Set", static_cast<void (Tally::*)(int)>(&Tally::Set));
        MemberMethods::Register("Set", static_cast<void (Tally::*)(const std::string&)>(&Tally::Set));
        MemberMethods::Register("Greet", &Tally::Greet);
    }
};

class InvokeMemberMethodTest : public ::testing::Test {
protected:
    InvokeMemberMethodTest() : tally(GameObject::Create("t").AddComponent<Tally>()) { Tally::RegisterMembers(); }
    // Must stay declared before tally: members are built in declaration order, and tally's
    // initializer already creates a game object.
    Engine engine;
    Tally& tally;
};
}  // namespace

TEST_F(InvokeMemberMethodTest, CallsWithArgumentsAndReturnsTheResult) {
    MemberValue five = 5, two = 2;
    // A void method returns an optional that holds an empty MemberValue, which differs from the
    // nullopt of a failed lookup.
    EXPECT_EQ(GameUtils::InvokeMemberMethod(&tally, "Add", 1, &five), MemberValue{});
    EXPECT_EQ(tally.total, 5);
    EXPECT_EQ(GameUtils::InvokeMemberMethod(&tally, "Sum", 2, &five, false, &two), MemberValue{7});
    MemberValue name = std::string("zed"), loud = true;
    EXPECT_EQ(GameUtils::InvokeMemberMethod(&tally, "Greet", 2, &name, false, &loud), MemberValue{std::string("HI zed")});
}

TEST_F(InvokeMemberMethodTest, OverloadIsChosenByTheArgumentsRunTimeTypes) {
    MemberValue number = 42, text = std::string("label");
    ASSERT_TRUE(GameUtils::InvokeMemberMethod(&tally, "Set", 1, &number));
    ASSERT_TRUE(GameUtils::InvokeMemberMethod(&tally, "Set", 1, &text));
    EXPECT_EQ(tally.total, 42);
    EXPECT_EQ(tally.label, "label");
    // A double matches neither the int nor the string overload, and it is not converted to fit.
    MemberValue wrong = 1.5;
    EXPECT_EQ(GameUtils::InvokeMemberMethod(&tally, "Set", 1, &wrong), std::nullopt);
    EXPECT_EQ(GameUtils::InvokeMemberMethod(&tally, "Set", 0), std::nullopt);
}

// Split turns 3.25 into 3 and 0.25, both exact in binary, so equality is sound. An output argument
// may start empty, like whole, or hold a value that gets overwritten, like rest.
TEST_F(InvokeMemberMethodTest, OutputArgumentsAreCopiedBack) {
    MemberValue value = 3.25f, whole, rest = 9.0f;
    ASSERT_TRUE(GameUtils::InvokeMemberMethod(&tally, "Split", 3, &value, false, &whole, true, &rest, true));
    EXPECT_EQ(whole, MemberValue{3});
    EXPECT_EQ(rest, MemberValue{0.25f});
    EXPECT_EQ(value, MemberValue{3.25f});
    // The output flags must match the method's reference parameters.
    MemberValue again = 1.0f, w = 0, r = 0.0f;
    EXPECT_EQ(GameUtils::InvokeMemberMethod(&tally, "Split", 3, &again, false, &w, false, &r, true), std::nullopt);
}

TEST_F(InvokeMemberMethodTest, WithoutArgumentsAnExposedMethodAnswers) {
    EXPECT_TRUE(GameUtils::InvokeMemberMethod(&tally, "Reset", 0));
    EXPECT_EQ(tally.total, -1);
    EXPECT_EQ(GameUtils::InvokeMemberMethod(&tally, "Nothing", 0), std::nullopt);
}

TEST_F(InvokeMemberMethodTest, AbsentObjectOrNameIsAnArgumentError) {
    // Returns the exception's text, or "no error" when nothing was thrown, which then fails the
    // prefix checks. Searching with rfind from position 0 matches only at the start, so each
    // message must begin with the name of the offending parameter.
    auto messageOf = [](auto&& call) {
        try {
            call();
        } catch (const std::invalid_argument& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(messageOf([&] { GameUtils::InvokeMemberMethod(&tally, "", 0); }).rfind("methodName", 0), 0u);
    EXPECT_EQ(messageOf([&] { GameUtils::InvokeMemberMethod(nullptr, "Add", 0); }).rfind("currentObject", 0), 0u);
    EXPECT_EQ(messageOf([&] { GameUtils::InvokeMemberMethod(&tally, "Add", 7); }).rfind("argCount", 0), 0u);
    EXPECT_EQ(messageOf([&] { GameUtils::InvokeMemberMethod(&tally, "Add", 1); }).rfind("arg1", 0), 0u);
}

TEST(GameUtils, FindObjectAllIncludesInactiveObjects) {
    Engine engine;
    GameObject& on = GameObject::Create("on");
    on.AddComponent<Tally>();
    GameObject& off = GameObject::Create("off");
    off.AddComponent<Tally>();
    // The deactivated object drops out of the ordinary search, which finds one Tally, but still
    // counts in the second, which finds two.
    off.SetActive(false);
    EXPECT_EQ(FindObjectsOfType<Tally>().size(), 1u);
    EXPECT_EQ(GameUtils::FindObjectAll<Tally>().size(), 2u);
}
