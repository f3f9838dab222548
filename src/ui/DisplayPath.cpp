#include "ui/DisplayPath.h"

#include <optional>
#include <vector>

namespace zorvik {
namespace {

constexpr std::string_view kElided = "\u2026";

std::vector<std::string_view> Names(std::string_view path) {
    std::vector<std::string_view> names;
    std::size_t from = 0;
    while (true) {
        const std::size_t slash = path.find('/', from);
        names.push_back(path.substr(from, slash == std::string_view::npos ? std::string_view::npos : slash - from));
        if (slash == std::string_view::npos) return names;
        from = slash + 1;
    }
}

// The first `head` names and the last `tail` ones, with "…" standing for those between.
std::string Joined(const std::vector<std::string_view>& names, std::size_t head, std::size_t tail) {
    std::string out;
    for (std::size_t i = 0; i < head; ++i) {
        out += names[i];
        out += '/';
    }
    out += kElided;
    for (std::size_t i = names.size() - tail; i < names.size(); ++i) {
        out += '/';
        out += names[i];
    }
    return out;
}

// `text` as it fits: on one line, or (with two lines) broken after a slash, the
// first line as long as it can be.
std::optional<std::string> Fitted(const std::string& text, const std::function<bool(std::string_view)>& fits,
                                  int lines) {
    if (fits(text)) return text;
    if (lines < 2) return std::nullopt;
    for (std::size_t slash = text.rfind('/'); slash != std::string::npos && slash > 0; slash = text.rfind('/', slash - 1)) {
        std::string broken = text.substr(0, slash + 1) + "\n" + text.substr(slash + 1);
        if (fits(broken)) return broken;
    }
    return std::nullopt;
}

}  // namespace

std::string ShortenPathForDisplay(std::string_view path, const std::function<bool(std::string_view)>& fits,
                                  int lines) {
    const std::string whole(path);
    if (std::optional<std::string> shown = Fitted(whole, fits, lines)) return *shown;
    std::vector<std::string_view> names = Names(path);
    // A trailing slash names no folder of its own.
    while (names.size() > 1 && names.back().empty()) names.pop_back();
    if (names.size() < 2) return whole;
    // Fewer and fewer names kept, one more given way each time, from the middle out;
    // the end keeps the larger half, since the last names say where the file is.
    for (std::size_t kept = names.size() - 1; kept > 1; --kept) {
        const std::size_t head = kept / 2;
        if (std::optional<std::string> shown = Fitted(Joined(names, head, kept - head), fits, lines)) return *shown;
    }
    return Joined(names, 0, 1);
}

}  // namespace zorvik
