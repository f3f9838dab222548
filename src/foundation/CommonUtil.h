#pragma once
// Date, time and path helpers, display smoothing and blinking, and a symmetric
// text cipher.
//
// Dates are local wall-clock times (std::chrono::local_seconds), as the device
// shows them. Parsing never throws: text that does not read as a date gives
// nullopt.
//
// Cipher: AES-256 in ECB mode with PKCS#7 padding; the key is the UTF-8 bytes of
// the 32-character cipherKey() setting. Encrypt returns standard Base64 with
// padding. Decrypt returns nullopt when its input is not Base64 (whitespace is
// skipped), is not a whole number of 16-byte blocks, or does not end in valid
// padding, which is also what a wrong key usually gives; bytes that are not
// UTF-8 are decoded as U+FFFD.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace zorvik {

class CommonUtil {
public:
    using LocalDateTime = std::chrono::local_seconds;

    // The one or two largest units: 90061 -> "1D 1H", 3660 -> "1H 1M", 59 -> "59S".
    static std::string SecToString(int second);
    // The time since `Regdate` (read by StringToDateTimeG) as a relative text:
    // "2day 3hoursbefore", "1hour 5minutebefore", "4minute 2secondbefore" or
    // "justbefore"; the empty text when `Regdate` does not read as a date.
    static std::string DateStringChange(std::string_view Regdate);
    static std::string DateStringChange(std::string_view Regdate, LocalDateTime now);
    // "2024-03-05 오후 3:04:05": date, a morning/afternoon marker ("오후" is
    // afternoon), time on a 12-hour clock.
    static std::optional<LocalDateTime> StringToDateTimeG(std::string_view strDate);
    // "20240305" as a date; logs "StringToDateTime " + input + "->" + the date.
    static std::optional<std::chrono::local_days> StringToDateTime(std::string_view strYYYYMMDD);
    // 19:00 to 07:59 local time.
    static bool isNight();
    static bool isNight(int localHour);
    static LocalDateTime LocalNow();

    // `filename` in the folder for the player's documents: on iOS "Documents"
    // beside the app's data folder, on Android the parent of the persistent
    // data folder, on the desktop the persistent data folder itself (everything
    // the game writes stays under it). Throws std::invalid_argument for a
    // filename that is empty, absolute, or climbs out with "..".
    static std::string pathForDocumentsFile(std::string_view filename);

    // `displayValue` moved towards `target` by `speed` per second of frame time,
    // never past it; `target` itself outside play mode.
    static float SmoothDisplayValue(float displayValue, float target, float speed);
    // A square wave of `rate` periods per second, on for the second half of each
    // period; `accum` carries the phase between calls. The first form is
    // steadily on while `val` is above `blinkVal`.
    static bool Blink(float val, float blinkVal, float rate, float& accum);
    static bool Blink(float rate, float& accum);

    static std::string Encrypt(std::string_view toEncrypt);
    [[nodiscard]] static std::optional<std::string> Decrypt(std::string_view toDecrypt);

    static constexpr std::string_view kDefaultCipherKey = "73916428053186729405318672940531";
    static const std::string& cipherKey() { return cipherKey_; }
    // False, and the key unchanged, unless `key` is exactly 32 bytes.
    [[nodiscard]] static bool SetCipherKey(std::string key);

private:
    static inline std::string cipherKey_{kDefaultCipherKey};
};

}  // namespace zorvik
