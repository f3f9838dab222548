// Rich-text markup comes from authored and remote texts: any byte string must
// parse without fault, and parsing must only ever drop whole recognised tags.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/ui/RichText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view src(reinterpret_cast<const char*>(data), size);
    std::vector<zorvik::TextSpan> spans;
    zorvik::ParseRichText(src, true, spans);
    std::size_t total = 0;
    for (const zorvik::TextSpan& s : spans) {
        if (s.text.empty()) std::abort();  // empty spans are never emitted
        total += s.text.size();
    }
    if (total > size) std::abort();
    zorvik::ParseRichText(src, false, spans);
    if (size > 0 && (spans.size() != 1 || spans[0].text != src)) std::abort();
    return 0;
}
