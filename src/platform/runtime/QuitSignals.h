#pragma once
// QuitSignals: SIGINT and SIGTERM ask the main loop to end through the same
// quit path as closing the window, so a stopped game still saves. The handler
// only sets a flag; the loops read it between frames on the main thread.

namespace zorvik {

class QuitSignals {
public:
    // Installs the handlers once; later calls do nothing.
    static void Install();
    // Whether a quit signal has arrived since the start.
    static bool Received();
};

}  // namespace zorvik
