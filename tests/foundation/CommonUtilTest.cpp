/*
 * Tests the helpers in CommonUtil: text encryption, date and duration texts, file paths and two
 * display effects. The cipher tests compare Encrypt and Decrypt with fixed Base64 texts and with
 * blocks encrypted directly through OpenSSL by the local helpers, which can produce input that
 * Encrypt itself would not. The cipher key and the data path are settings shared by the whole
 * process, so a test that changes one puts it back before it ends. The display effects depend on
 * frame time and need an Engine that has run a frame.
 */
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "foundation/CommonUtil.h"
#include "platform/core/Application.h"
#include "platform/runtime/Engine.h"

using namespace zorvik;
using namespace std::chrono;

namespace {
std::vector<unsigned char> FromHex(std::string_view hex) {
    std::vector<unsigned char> out;
    // Takes two digits at a time. The test i + 1 < size drops a single last digit and also holds
    // for an empty string, where size - 1 would wrap around.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<unsigned char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// One pass of AES-256-ECB without padding, straight through EVP.
std::vector<unsigned char> RawEcb(const std::vector<unsigned char>& key, const std::vector<unsigned char>& block) {
    // The deleter frees the context on every way out of the function.
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, key.data(), nullptr);
    // Padding is on by default and would append a whole extra block to a 16-byte input. With it
    // off the input must be a multiple of 16 bytes, and the caller decides what the last bytes
    // are.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    // EVP may need up to one block more than the input, so the buffer is made larger and cut to
    // the written length at the end.
    std::vector<unsigned char> out(block.size() + 16);
    int n = 0, tail = 0;
    EVP_EncryptUpdate(ctx.get(), out.data(), &n, block.data(), static_cast<int>(block.size()));
    EVP_EncryptFinal_ex(ctx.get(), out.data() + n, &tail);
    out.resize(static_cast<std::size_t>(n + tail));
    return out;
}

std::string Base64(const std::vector<unsigned char>& bytes) {
    // Four characters for every started group of three bytes, plus one for the zero byte that
    // EVP_EncodeBlock writes at the end. 16 bytes need 24 + 1, and the returned length of 24
    // leaves the zero out.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::vector<unsigned char> DefaultKey() {
    return std::vector<unsigned char>(CommonUtil::kDefaultCipherKey.begin(), CommonUtil::kDefaultCipherKey.end());
}
}  // namespace

// Proves the local RawEcb helper, not CommonUtil; the tests that build their own blocks rely on
// it.
TEST(Cipher, PublishedAes256EcbVector) {
    EXPECT_EQ(RawEcb(FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4"),
                     FromHex("6bc1bee22e409f96e93d7e117393172a")),
              FromHex("f3eed1bdb5d2a03c064b5a7e3db181f8"));
}

TEST(Cipher, KnownBase64WithTheDefaultKey) {
    // The expected texts hold for this key alone, so the test stops here if another one is set.
    ASSERT_EQ(CommonUtil::cipherKey(), "73916428053186729405318672940531");
    struct Case { const char* plain; const char* base64; };
    // Length counts in UTF-8 bytes. The last text has 15 characters but 19 bytes, so it takes two
    // blocks, which is 44 Base64 characters.
    const Case cases[] = {
        {"", "wKBCfnzCEC4AjMoT/M07sw=="},
        {"hello", "3rEVfjCyI84U6vp5/Ow+Uw=="},
        {"Zorvik 1,234 코인", "4pgXHmHBi6knJW+m3yPdWfwKCEKTC/2TFz5C7V4G6aM="},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommonUtil::Encrypt(c.plain), c.base64) << c.plain;
        EXPECT_EQ(CommonUtil::Decrypt(c.base64), std::string(c.plain)) << c.base64;
    }
}

TEST(Cipher, RoundTrips) {
    std::string longText;
    for (int i = 0; i < 300; ++i) longText += "코인 " + std::to_string(i);
    // 15, 16 and 17 bytes surround the block size: 15 fits in one block with its padding, while 16
    // already needs a second. The text with a zero byte is given its length, or it would end after
    // three characters.
    for (const std::string& text : {std::string(), std::string("a"), std::string(15, 'x'), std::string(16, 'y'),
                                    std::string(17, 'z'), std::string("nul\0inside", 10), longText}) {
        const std::string sealed = CommonUtil::Encrypt(text);
        EXPECT_EQ(sealed.size() % 4, 0u);
        EXPECT_EQ(CommonUtil::Decrypt(sealed), text);
    }
    EXPECT_EQ(CommonUtil::Encrypt("").size(), 24u);  // one padding block
}

TEST(Cipher, MalformedInputIsAFailureValue) {
    // A whole block whose decryption ends in a zero byte: never valid padding.
    const std::string zeroPadded = Base64(RawEcb(DefaultKey(), std::vector<unsigned char>(16, 0)));
    // 15 bytes encode to 20 characters without any padding, so the Base64 itself is valid and only
    // the check for whole blocks can refuse it.
    const std::string fifteenBytes = Base64(std::vector<unsigned char>(15, 7));
    const std::string cases[] = {
        "",                          // no blocks at all
        "abc",                       // not whole quads
        "wKBCfnzCEC4AjMoT/M07sw=",   // a quad short of its padding
        "wKBCfnzCEC4AjMoT/M07s===",  // too much padding
        "wKBCfnzCEC4AjMoT/M07sw==wKBC",  // something after the padding
        "wKBCfnzC!C4AjMoT/M07sw==",  // not in the alphabet
        "wKBCfnzCEC4AjMoT/M07sx==",  // padding drops bits that are set
        fifteenBytes,                // not whole blocks
        zeroPadded,                  // bad padding
    };
    // Failure is nullopt and not an empty string, since an empty string is a valid result: it is
    // what one block of pure padding decrypts to.
    for (const std::string& text : cases) EXPECT_EQ(CommonUtil::Decrypt(text), std::nullopt) << text;
}

TEST(Cipher, WhitespaceInBase64IsSkipped) {
    // Spaces and line breaks are dropped before the characters are counted in fours, so a wrapped
    // text still decrypts.
    EXPECT_EQ(CommonUtil::Decrypt(" wKBCfnzC\nEC4AjMoT/M07sw==\r\n"), std::string());
}

TEST(Cipher, TheKeyIsASetting) {
    // A key must be 32 bytes long. One that is too short or too long is refused, and the current
    // key stays in use.
    EXPECT_FALSE(CommonUtil::SetCipherKey("short"));
    EXPECT_FALSE(CommonUtil::SetCipherKey(std::string(33, 'k')));
    EXPECT_EQ(CommonUtil::cipherKey(), CommonUtil::kDefaultCipherKey);

    ASSERT_TRUE(CommonUtil::SetCipherKey(std::string(32, 'k')));
    const std::string sealed = CommonUtil::Encrypt("hello");
    EXPECT_NE(sealed, "3rEVfjCyI84U6vp5/Ow+Uw==");
    EXPECT_EQ(CommonUtil::Decrypt(sealed), std::string("hello"));
    // Puts the default key back for the other cipher tests. Decrypting with the wrong key may fail
    // or yield other text, and the check after it accepts either.
    ASSERT_TRUE(CommonUtil::SetCipherKey(std::string(CommonUtil::kDefaultCipherKey)));
    EXPECT_NE(CommonUtil::Decrypt(sealed), std::string("hello"));
}

TEST(CommonUtil, DecryptedBytesThatAreNotUtf8BecomeReplacements) {
    // Three bytes of text and 13 bytes of value 13 make a correctly padded block. 0xff cannot
    // occur in UTF-8, so it comes out as the three bytes of U+FFFD, and the valid letters after it
    // are kept.
    const std::vector<unsigned char> block{0xff, 'o', 'k', 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13};
    EXPECT_EQ(CommonUtil::Decrypt(Base64(RawEcb(DefaultKey(), block))), std::string("\xEF\xBF\xBDok"));
}

// Shows the two largest units and drops the rest without rounding: 90061 s is 1 day, 1 hour and 61
// s, written "1D 1H". Below a minute there is one unit only.
TEST(CommonUtil, SecToString) {
    struct Case { int seconds; const char* text; };
    const Case cases[] = {{0, "0S"}, {59, "59S"}, {60, "1M 0S"}, {61, "1M 1S"}, {3600, "1H 0M"},
                          {3661, "1H 1M"}, {86399, "23H 59M"}, {86400, "1D 0H"}, {90061, "1D 1H"}};
    for (const Case& c : cases) EXPECT_EQ(CommonUtil::SecToString(c.seconds), c.text) << c.seconds;
}

TEST(CommonUtil, StringToDateTimeGReadsTheTwelveHourClock) {
    auto at = [](int y, unsigned m, unsigned d, int h, int mi, int s) {
        return local_days{year{y} / month{m} / day{d}} + hours{h} + minutes{mi} + seconds{s};
    };
    // The Korean mark before the time means morning (오전) or afternoon (오후). Afternoon adds 12
    // hours except at 12, and 12 in the morning is hour 0.
    EXPECT_EQ(CommonUtil::StringToDateTimeG("2024-03-05 오후 3:04:05"), at(2024, 3, 5, 15, 4, 5));
    EXPECT_EQ(CommonUtil::StringToDateTimeG("2024-03-05 오전 3:04:05"), at(2024, 3, 5, 3, 4, 5));
    EXPECT_EQ(CommonUtil::StringToDateTimeG("2024-03-05 오전 12:00:00"), at(2024, 3, 5, 0, 0, 0));
    EXPECT_EQ(CommonUtil::StringToDateTimeG("2024-03-05 오후 12:30:00"), at(2024, 3, 5, 12, 30, 0));
    for (const char* bad : {"", "2024-03-05", "2024-02-30 오전 1:00:00", "2024-03-05 오전 1:60:00",
                            "2024-3 오전 1:00:00", "x-y-z 오전 1:2:3", "2024-03-05 오전 1:00"})
        EXPECT_EQ(CommonUtil::StringToDateTimeG(bad), std::nullopt) << bad;
}

TEST(CommonUtil, DateStringChange) {
    // A fixed local time of 16:00 is passed in, so the expected texts do not depend on when the
    // test runs. 13:00 on the day before is 27 hours back, hence 1 day and 3 hours.
    const auto now = local_days{year{2024} / 3 / 6} + hours{16};
    struct Case { const char* regdate; const char* text; };
    const Case cases[] = {
        {"2024-03-05 오후 1:00:00", "1day 3hoursbefore"},
        {"2024-03-06 오후 2:55:00", "1hour 5minutebefore"},
        {"2024-03-06 오후 3:55:58", "4minute 2secondbefore"},
        {"2024-03-06 오후 3:59:30", "justbefore"},
        {"2024-03-07 오전 9:00:00", "justbefore"},  // in the future
        {"garbage", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CommonUtil::DateStringChange(c.regdate, now), c.text) << c.regdate;
}

TEST(CommonUtil, StringToDateTimeLogsWhatItRead) {
    zorvik::testing::LogCapture log;
    EXPECT_EQ(CommonUtil::StringToDateTime("20240305"), local_days{year{2024} / 3 / 5});
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].message, "StringToDateTime 20240305->2024-03-05");
    // Exactly eight digits and a real calendar date are needed: 7 or 9 digits, dashes, month 13
    // and 30 February are all refused.
    for (const char* bad : {"2024035", "2024-3-5", "20241305", "20240230", "202403051"})
        EXPECT_EQ(CommonUtil::StringToDateTime(bad), std::nullopt) << bad;
}

TEST(CommonUtil, NightIsFromSevenInTheEveningToBeforeEight) {
    // Both ends count as night: hour 19 and hour 7 are in, hour 8 is out.
    for (int hour = 0; hour < 24; ++hour) EXPECT_EQ(CommonUtil::isNight(hour), hour >= 19 || hour <= 7) << hour;
}

TEST(CommonUtil, DocumentsPathStaysInTheDataFolder) {
    const std::string saved = Application::persistentDataPath();
    Application::SetPersistentDataPath("/tmp/zorvik-data/");
    // The slash at the end of the folder is not doubled when the name is joined on.
    EXPECT_EQ(CommonUtil::pathForDocumentsFile("save.txt"), "/tmp/zorvik-data/save.txt");
    EXPECT_EQ(CommonUtil::pathForDocumentsFile("Saves/level.json"), "/tmp/zorvik-data/Saves/level.json");
    // Even "a/..", which leads back to the folder itself, is refused along with absolute and empty
    // names.
    for (const char* bad : {"", "/etc/passwd", "../outside", "a/../../b", "a/.."})
        EXPECT_THROW(CommonUtil::pathForDocumentsFile(bad), std::invalid_argument) << bad;
    Application::SetPersistentDataPath(saved);
}

TEST(CommonUtil, SmoothDisplayValueNeverOvershoots) {
    Engine engine;
    engine.Frame(0.25f);
    // The step is speed times frame time, 4 * 0.25 = 1. From 9.5 a full step would reach 10.5, so
    // it stops at the target, and downwards the same step gives 9.
    EXPECT_FLOAT_EQ(CommonUtil::SmoothDisplayValue(0, 10, 4), 1);
    EXPECT_FLOAT_EQ(CommonUtil::SmoothDisplayValue(9.5f, 10, 4), 10);
    EXPECT_FLOAT_EQ(CommonUtil::SmoothDisplayValue(10, 0, 4), 9);
}

TEST(CommonUtil, BlinkIsOnForTheSecondHalfOfEachPeriod) {
    Engine engine;
    engine.Frame(0.25f);
    float accum = 0;
    std::vector<bool> seen;
    // Each call adds the frame's 0.25 s to accum, which the caller keeps between calls. The light
    // is off at 0.25, on at 0.5 and 0.75, and off again when 1.0 wraps to 0.
    for (int i = 0; i < 8; ++i) seen.push_back(CommonUtil::Blink(1.0f, accum));
    EXPECT_EQ(seen, (std::vector<bool>{false, true, true, false, false, true, true, false}));

    float held = 0;
    EXPECT_TRUE(CommonUtil::Blink(5, 3, 1.0f, held));  // above the threshold: steadily on
    EXPECT_FLOAT_EQ(held, 0);
    // At 2, below the threshold of 3, the blinking starts. The steady call before left `held` at
    // 0, so this one begins in the dark half of the period.
    EXPECT_FALSE(CommonUtil::Blink(2, 3, 1.0f, held));
    EXPECT_FLOAT_EQ(held, 0.25f);
}
