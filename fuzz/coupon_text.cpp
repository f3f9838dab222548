// Feeds arbitrary bytes as a typed coupon code: the code as compared has no
// surrounding white space, no upper-case ASCII, is never longer than what was
// typed, and comparing it again changes nothing.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "progression/CouponManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view typed(reinterpret_cast<const char*>(data), size);
    const std::string code = zorvik::CouponManager::Normalise(typed);
    if (code.size() > typed.size() || zorvik::CouponManager::Normalise(code) != code) std::abort();
    for (char c : code)
        if (c >= 'A' && c <= 'Z') std::abort();
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    if (!code.empty() && (space(code.front()) || space(code.back()))) std::abort();
    return 0;
}
