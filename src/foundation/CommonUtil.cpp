/*
 * Static helpers that turn seconds and dates into text, read dates back, build file paths, smooth
 * or blink display values, and encrypt text. Date text is cut by Split, its numbers are read by
 * ToInt and the day is checked by MakeDate, so malformed input ends as nullopt. Encrypt runs
 * RunCipher and then Base64Encode; Decrypt undoes the two in reverse order. The cipher key is
 * shared static state, while the blink phase lives in the caller's variable.
 */
#include "foundation/CommonUtil.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>
#include <openssl/evp.h>

#include "foundation/Utf8.h"
#include "platform/core/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"

namespace zorvik {
namespace {

using namespace std::chrono;

// Empty pieces are kept: "a--b" cut at '-' gives "a", "" and "b", and an empty text gives one
// empty piece. The views point into `text`, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

std::optional<int> ToInt(std::string_view text) {
    int value = 0;
    if (text.empty()) return std::nullopt;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is not part of the number, so "12x" is refused
    // only by the comparison with the end of the text. Overflow arrives through ec.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<local_days> MakeDate(int y, int m, int d) {
    year_month_day date{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
    // The ranges are tested on the original ints because the chrono fields are too small to hold
    // every int. date.ok() then refuses days the month lacks, such as 30 February.
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31 || !date.ok()) return std::nullopt;
    return local_days{date};
}

// ---- Base64 ----
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    // Covers '=' too, so the decoder has to deal with padding before it calls this.
    return -1;
}

std::string Base64Encode(const unsigned char* data, std::size_t size) {
    std::string out;
    // Each started group of three bytes becomes four characters: 4 bytes reserve (4 + 2) / 3 * 4 =
    // 8.
    out.reserve((size + 2) / 3 * 4);
    for (std::size_t i = 0; i < size; i += 3) {
        // Bytes past the end count as zero. The single byte 'M' (77) gives indexes 19 and 16, then
        // two padding signs: "TQ==".
        const unsigned b0 = data[i], b1 = i + 1 < size ? data[i + 1] : 0u, b2 = i + 2 < size ? data[i + 2] : 0u;
        out += kBase64[b0 >> 2];
        out += kBase64[((b0 & 3u) << 4) | (b1 >> 4)];
        out += i + 1 < size ? kBase64[((b1 & 15u) << 2) | (b2 >> 6)] : '=';
        out += i + 2 < size ? kBase64[b2 & 63u] : '=';
    }
    return out;
}

// Standard alphabet, padded to whole quads; whitespace is skipped. Nothing may
// follow the padding, and the bits the padding drops must be zero.
std::optional<std::string> Base64Decode(std::string_view text) {
    std::string chars;
    chars.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') chars += c;
    if (chars.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(chars.size() / 4 * 3);
    for (std::size_t i = 0; i < chars.size(); i += 4) {
        const bool last = i + 4 == chars.size();
        int v[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = chars[i + static_cast<std::size_t>(k)];
            if (c == '=') {
                // Padding may only be the third or fourth symbol of the final quad, since one
                // symbol carries 6 bits and cannot make a byte. "A===" fails here at k = 1.
                if (!last || k < 2) return std::nullopt;
                ++padding;
                v[k] = 0;
                continue;
            }
            if (padding > 0) return std::nullopt;  // a symbol after '='
            v[k] = Base64Value(c);
            if (v[k] < 0) return std::nullopt;
        }
        const unsigned bits = (static_cast<unsigned>(v[0]) << 18) | (static_cast<unsigned>(v[1]) << 12) |
                              (static_cast<unsigned>(v[2]) << 6) | static_cast<unsigned>(v[3]);
        // Refusing leftover bits gives each byte string a single spelling, whitespace aside:
        // "TQ==" decodes to 'M', while "TR==" leaves 0x1000 in the low 16 bits and fails.
        if ((padding == 1 && (bits & 0xFFu) != 0) || (padding == 2 && (bits & 0xFFFFu) != 0)) return std::nullopt;
        out += static_cast<char>((bits >> 16) & 0xFFu);
        if (padding < 2) out += static_cast<char>((bits >> 8) & 0xFFu);
        if (padding < 1) out += static_cast<char>(bits & 0xFFu);
    }
    return out;
}

// ---- AES-256-ECB with PKCS#7 ----
struct CipherContextFree {
    // Lets the smart pointer free the context on each way out of RunCipher, the throws included.
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// The cipher run over `input` in one pass; nullopt when the cipher refuses it
// (on decryption: not whole blocks, or bad padding).
std::optional<std::string> RunCipher(std::string_view input, const std::string& key, bool encrypt) {
    // OpenSSL takes the length as an int; the margin of 32 keeps the size with its padding block
    // within that range too.
    if (input.size() > static_cast<std::size_t>(INT_MAX) - 32) throw std::length_error("cipher: text too long");
    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx) throw std::runtime_error("cipher: out of memory");
    // AES-256 reads 32 bytes from this pointer without being told a length, which is why
    // SetCipherKey insists on that size.
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, keyBytes, nullptr, encrypt ? 1 : 0) != 1)
        throw std::runtime_error("cipher: AES-256-ECB is not available");
    // PKCS#7 adds 1 to 16 bytes, so 16 extra are enough: a 16-byte text encrypts to 32.
    std::string out(input.size() + 16, '\0');
    int written = 0, tail = 0;
    auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), outBytes, &written, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1)
        return std::nullopt;
    // When encrypting, this writes the padded last block; when decrypting, it checks and strips
    // the padding. It must continue after the bytes already written, and the two counts together
    // give the real length.
    if (EVP_CipherFinal_ex(ctx.get(), outBytes + written, &tail) != 1) return std::nullopt;
    out.resize(static_cast<std::size_t>(written + tail));
    return out;
}

}  // namespace

// ---- Time ---------------------------------------------------------------------------

std::string CommonUtil::SecToString(int second) {
    // The remainder is cut, not rounded, and a zero second unit is still printed: 86400 gives "1D
    // 0H". Negative values fall through to the last line, so -5 gives "-5S".
    if (second >= 86400) return fmt::format("{}D {}H", second / 86400, second % 86400 / 3600);
    if (second >= 3600) return fmt::format("{}H {}M", second / 3600, second % 3600 / 60);
    if (second >= 60) return fmt::format("{}M {}S", second / 60, second % 60);
    return fmt::format("{}S", second);
}

std::string CommonUtil::DateStringChange(std::string_view Regdate) { return DateStringChange(Regdate, LocalNow()); }

std::string CommonUtil::DateStringChange(std::string_view Regdate, LocalDateTime now) {
    std::optional<LocalDateTime> date = StringToDateTimeG(Regdate);
    if (!date) return {};
    // Both times are local wall-clock values subtracted as they stand. A date later than `now`
    // gives a negative span and ends as "justbefore".
    const long long span = (now - *date).count();
    if (span >= 86400) return fmt::format("{}day {}hoursbefore", span / 86400, span % 86400 / 3600);
    if (span >= 3600) return fmt::format("{}hour {}minutebefore", span / 3600, span % 3600 / 60);
    if (span >= 60) return fmt::format("{}minute {}secondbefore", span / 60, span % 60);
    return "justbefore";
}

std::optional<CommonUtil::LocalDateTime> CommonUtil::StringToDateTimeG(std::string_view strDate) {
    std::vector<std::string_view> parts = Split(strDate, ' ');
    // Pieces after the third are ignored. A doubled space adds an empty piece, which puts the
    // marker where the time is expected, and the text is refused.
    if (parts.size() < 3) return std::nullopt;
    std::vector<std::string_view> ymd = Split(parts[0], '-');
    std::vector<std::string_view> hms = Split(parts[2], ':');
    if (ymd.size() != 3 || hms.size() != 3) return std::nullopt;
    auto y = ToInt(ymd[0]), mo = ToInt(ymd[1]), d = ToInt(ymd[2]);
    auto h = ToInt(hms[0]), mi = ToInt(hms[1]), s = ToInt(hms[2]);
    if (!y || !mo || !d || !h || !mi || !s) return std::nullopt;
    if (*h < 0 || *mi < 0 || *mi > 59 || *s < 0 || *s > 59) return std::nullopt;
    std::optional<local_days> date = MakeDate(*y, *mo, *d);
    if (!date) return std::nullopt;
    // Taking 12 as 0 before the afternoon adds its 12 hours makes "오후 12" noon and "오후 3" 15. Any
    // other marker counts as morning, where 12 becomes midnight.
    int hour = *h % 12;
    if (parts[1] == "오후") hour += 12;
    if (hour == 24) hour -= 24;
    return LocalDateTime{*date} + hours{hour} + minutes{*mi} + seconds{*s};
}

std::optional<local_days> CommonUtil::StringToDateTime(std::string_view strYYYYMMDD) {
    if (strYYYYMMDD.size() != 8) return std::nullopt;
    for (char c : strYYYYMMDD)
        if (c < '0' || c > '9') return std::nullopt;
    // The digit check above means ToInt cannot fail here, so its results are dereferenced
    // directly. MakeDate can still refuse the day, as for "20240230".
    std::optional<local_days> date =
        MakeDate(*ToInt(strYYYYMMDD.substr(0, 4)), *ToInt(strYYYYMMDD.substr(4, 2)), *ToInt(strYYYYMMDD.substr(6, 2)));
    if (!date) return std::nullopt;
    const year_month_day ymd{*date};
    Debug::Log(fmt::format("StringToDateTime {}->{:04}-{:02}-{:02}", strYYYYMMDD, static_cast<int>(ymd.year()),
                           static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day())));
    return date;
}

// The span wraps past midnight, hence the "or": 19 and 7 are night, 18 and 8 are not.
bool CommonUtil::isNight(int localHour) { return localHour >= 19 || localHour < 8; }

bool CommonUtil::isNight() {
    const LocalDateTime now = LocalNow();
    // Rounding down to whole days gives local midnight, and the cast below drops the minutes, so
    // 07:59 counts as hour 7.
    const auto sinceMidnight = now - floor<days>(now);
    return isNight(static_cast<int>(duration_cast<hours>(sinceMidnight).count()));
}

CommonUtil::LocalDateTime CommonUtil::LocalNow() {
    const auto t = static_cast<std::time_t>(std::floor(Clock::UtcNow().ToUnixSeconds()));
    std::tm parts{};
    localtime_r(&t, &parts);
    // std::tm counts years from 1900 and months from 0. If MakeDate refuses the result, the day
    // falls back to 1970-01-01.
    std::optional<local_days> date = MakeDate(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
    return LocalDateTime{date.value_or(local_days{})} + hours{parts.tm_hour} + minutes{parts.tm_min} +
           seconds{parts.tm_sec};
}

// ---- Paths --------------------------------------------------------------------------

namespace {
// Trailing slashes go first, so "/a/b/" gives "/a" and not "/a/b". A bare name gives "." and "/a"
// gives "/".
std::string ParentFolder(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The ".." test compares whole path pieces: "a/../b" is refused, while "a..b" passes.
void CheckRelativeName(std::string_view filename) {
    if (filename.empty()) throw std::invalid_argument("filename: empty");
    if (filename.front() == '/') throw std::invalid_argument("filename: must be relative");
    if (filename.find('\0') != std::string_view::npos) throw std::invalid_argument("filename: contains NUL");
    for (std::string_view part : Split(filename, '/'))
        if (part == "..") throw std::invalid_argument("filename: must not climb out with ..");
}

std::string Join(const std::string& folder, std::string_view name) {
    // Adding a slash to an empty folder would turn the relative name into an absolute path.
    if (folder.empty()) return std::string(name);
    return folder.back() == '/' ? folder + std::string(name) : folder + "/" + std::string(name);
}
}  // namespace

std::string CommonUtil::pathForDocumentsFile(std::string_view filename) {
    CheckRelativeName(filename);
    switch (Application::platform()) {
        case RuntimePlatform::IPhonePlayer: return Join(Join(ParentFolder(Application::dataPath()), "Documents"), filename);
        case RuntimePlatform::Android: return Join(ParentFolder(Application::persistentDataPath()), filename);
        case RuntimePlatform::LinuxPlayer: break;
    }
    return Join(Application::persistentDataPath(), filename);
}

// ---- Display ------------------------------------------------------------------------

float CommonUtil::SmoothDisplayValue(float displayValue, float target, float speed) {
    if (!Application::isPlaying()) return target;
    // With a speed of 10 and a frame of 0.02 seconds, the value moves by at most 0.2.
    return Mathf::MoveTowards(displayValue, target, speed * Time::deltaTime());
}

bool CommonUtil::Blink(float val, float blinkVal, float rate, float& accum) {
    // accum does not advance while steadily on, so blinking later resumes from the phase it had.
    if (val > blinkVal) return true;
    return Blink(rate, accum);
}

bool CommonUtil::Blink(float rate, float& accum) {
    const float period = 1.0f / rate;
    // fmod carries the overshoot into the next period: at rate 2 the period is 0.5, so 0.45 plus a
    // frame of 0.1 leaves 0.05, in the off half.
    accum = std::fmod(accum + Time::deltaTime(), period);
    if (!std::isfinite(accum)) accum = 0;  // a rate of 0 has no period
    return accum >= period * 0.5f;
}

// ---- Cipher -------------------------------------------------------------------------

bool CommonUtil::SetCipherKey(std::string key) {
    if (key.size() != 32) return false;
    // Encrypt and Decrypt read the key at each call, so text encrypted earlier needs its old key
    // set again.
    cipherKey_ = std::move(key);
    return true;
}

std::string CommonUtil::Encrypt(std::string_view toEncrypt) {
    std::optional<std::string> bytes = RunCipher(toEncrypt, cipherKey_, true);
    if (!bytes) throw std::runtime_error("cipher: encryption failed");
    // Cipher output is arbitrary bytes, and Base64 makes it plain text. Even an empty input yields
    // 24 characters, from one block of padding.
    return Base64Encode(reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size());
}

std::optional<std::string> CommonUtil::Decrypt(std::string_view toDecrypt) {
    std::optional<std::string> bytes = Base64Decode(toDecrypt);
    // Encrypt produces at least one block, so zero bytes cannot be its output and are refused
    // before the cipher runs.
    if (!bytes || bytes->empty() || bytes->size() % 16 != 0) return std::nullopt;
    std::optional<std::string> plain = RunCipher(*bytes, cipherKey_, false);
    if (!plain) return std::nullopt;
    // A wrong key can pass the padding check by chance, so the bytes may not be text at all.
    return utf8::Sanitize(*plain);
}

}  // namespace zorvik
