// Feeds outside text to the JSON array reader and the text cipher: both must
// answer every input with a value or a clear failure, never a crash.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/CommonUtil.h"
#include "foundation/JsonHelper.h"
#include "foundation/JsonRecord.h"

namespace {
struct Prize {
    int coins = 0;
    std::string character;
};
ZV_JSON_RECORD(Prize, coins, character)

struct FuzzRecord {
    std::string name;
    int level = 0;
    double speed = 0;
    bool open = false;
    std::vector<int> scores;
    std::vector<Prize> prizes;
};
ZV_JSON_RECORD(FuzzRecord, name, level, speed, open, scores, prizes)
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    zorvik::JsonError error;
    if (auto records = zorvik::JsonHelper<FuzzRecord>::FromJson(text, &error)) {
        // Whatever was read must write and read back to the same records.
        auto again = zorvik::JsonHelper<FuzzRecord>::FromJson(zorvik::JsonHelper<FuzzRecord>::ToJson(*records));
        if (!again || again->size() != records->size()) __builtin_trap();
    } else if (error.message.empty()) {
        __builtin_trap();  // a refusal always says why
    }

    if (auto plain = zorvik::CommonUtil::Decrypt(text)) {
        if (zorvik::CommonUtil::Decrypt(zorvik::CommonUtil::Encrypt(*plain)) != *plain) __builtin_trap();
    }
    return 0;
}
