/*
 * Turns SIGINT and SIGTERM into a flag that Received reads and nothing clears.
 */
#include "platform/runtime/QuitSignals.h"

#include <csignal>

namespace zorvik {
namespace {

// A volatile sig_atomic_t is a type that a signal handler may write.
volatile std::sig_atomic_t quitSignalled = 0;
bool installed = false;

extern "C" void OnQuitSignal(int) { quitSignalled = 1; }

}  // namespace

void QuitSignals::Install() {
    if (installed) return;
    installed = true;
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool QuitSignals::Received() { return quitSignalled != 0; }

}  // namespace zorvik
