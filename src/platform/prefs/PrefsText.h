#pragma once
// PrefsTextWriter: the text of the stored preferences file, written straight into
// buffers that are kept from one save to the next, so a save (the one at a run's end
// among them) allocates nothing once they have grown to the file's size.
//
// The text is the one the JSON library printed when the file format was made, byte for
// byte: the checksum is taken over the compact entry list, and files already on disk,
// older builds and the fuzz corpus all read it.
//   {
//    "format": "zorvik-prefs",
//    "version": 1,
//    "checksum": "<FNV-1a of the compact entry list, 16 hex digits>",
//    "entries": [
//     {
//      "key": "coins",
//      "type": "int",
//      "value": 100
//     }
//    ]
//   }
// A key or text that is not UTF-8 is written as "key_hex" or "value_hex"; a float that
// is not finite as the text "nan", "inf" or "-inf".

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/prefs/PlayerPrefs.h"

namespace zorvik {

class PrefsTextWriter {
public:
    // Starts a new text, forgetting the entries added before.
    void Begin();
    // Adds the next entry, in file order.
    void Add(const PlayerPrefs::Entry& entry);
    // The whole file's text for the entries added since Begin; valid until the next Begin.
    const std::string& Finish();

    static constexpr const char* kFormat = "zorvik-prefs";
    static constexpr int kFormatVersion = 1;

    // Whether `text` can be a JSON string as it stands.
    static bool IsValidUtf8(std::string_view text);
    // FNV-1a of `text`, as 16 lowercase hex digits into `out`.
    static void Checksum(std::string_view text, char (&out)[16]);

private:
    std::string compact_;  // [{"key":...},...]: what the checksum covers
    std::string entries_;  // the same entries as the file lays them out
    std::string text_;
    int count_ = 0;
};

}  // namespace zorvik
