/*
 * Picks the default data folder from the environment, passing over an XDG_DATA_HOME that is not
 * absolute and an empty HOME.
 */
#include "platform/core/Application.h"

#include <cstdlib>

namespace zorvik {

std::string Application::DefaultPersistentDataPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/zorvik";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/zorvik";
    return "./zorvik-data";
}

}  // namespace zorvik
