#pragma once
// Opening an address in the user's browser or store. The address goes to
// xdg-open as one argument, never through a shell; only a few schemes are
// passed on. Headless runs only record what would have been opened.

#include <string>
#include <string_view>
#include <vector>

namespace zorvik {

class OpenUrl {
public:
    // True when the address was handed on (or recorded, headless).
    static bool Open(std::string_view url);
    // Opens one of our own folders (an existing one) in the file manager, as a file:// address.
    static bool OpenFolder(const std::string& folder);
    // The schemes that are passed on: http, https, mailto and the stores' market.
    static bool IsAllowed(std::string_view url);
    static const std::vector<std::string>& opened() { return opened_; }
    static void ClearRecord() { opened_.clear(); }

private:
    static bool Launch(const std::string& target);
    static inline std::vector<std::string> opened_;
};

}  // namespace zorvik
