// zorvik-services: the game-services server several players share: sign-in,
// the leaderboard with neighbours and avatars, and cloud saved games.
//
//   zorvik-services --listen 127.0.0.1:8420 --data-dir DIR     serve
//   zorvik-services --data-dir DIR --print-leaderboard ranking  print the board

#include <httplib.h>
#include <CLI/CLI.hpp>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "server/ServicesApi.h"
#include "server/Secrets.h"
#include "server/SqliteServicesStore.h"

using namespace zorvik::server;

namespace {

// An empty XDG_DATA_HOME counts as unset. With HOME=/home/u the result is
// /home/u/.local/share/zorvik-services; without either variable it is a folder under the working
// directory.
std::string DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::filesystem::path base = xdg && *xdg ? xdg : (home ? std::filesystem::path(home) / ".local/share" : ".");
    return (base / "zorvik-services").string();
}

// Splits at the last colon, so a bracketed IPv6 host keeps its own: "[::1]:8420" gives host "::1"
// and port 8420. `host` and `port` may already be changed when this returns false.
bool SplitListen(const std::string& listen, std::string& host, int& port) {
    const auto colon = listen.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    host = listen.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    try {
        std::size_t used = 0;
        port = std::stoi(listen.substr(colon + 1), &used);
        // std::stoi stops at the first character that is no digit, so the whole tail must have
        // been used: "84x" uses 2 of 3 characters and is refused. An empty or overflowing number
        // throws and ends in the catch.
        return used == listen.size() - colon - 1 && port >= 0 && port <= 65535;
    } catch (const std::exception&) {
        return false;
    }
}

int PrintLeaderboard(SqliteServicesStore& store, const std::string& board, long long count) {
    const long long total = store.ScoreCount(board);
    // Places count from 1. With 250 scores and a count of 100 this prints places 1 to 100, then
    // "... 150 more".
    for (const RankedScore& s : store.ScoresAt(board, 1, std::min(total, count)))
        std::printf("%lld\t%s\t%lld\n", s.rank, s.name.c_str(), s.score);
    if (total > count) std::printf("... %lld more\n", total - count);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string listen = "127.0.0.1:8420";
    std::string dataDir;
    std::string board;
    long long count = 100;
    ApiOptions options;
    CLI::App app{"zorvik-services: sign-in, leaderboards and cloud saved games for Zorvik players."};
    app.add_option("--listen", listen, "HOST:PORT to serve on (loopback unless told otherwise; port 0 picks one)");
    app.add_option("--data-dir", dataDir, "Folder of the database (default $XDG_DATA_HOME/zorvik-services)");
    app.add_option("--print-leaderboard", board, "Print this leaderboard (rank, name, best score) and exit");
    app.add_option("--count", count, "Places --print-leaderboard prints")->check(CLI::PositiveNumber);
    app.add_option("--rate", options.requestsPerSecond,
                   "Requests a second one account may make on average (bursts of four times as many)")
        ->check(CLI::PositiveNumber);
    // The macro returns from main by itself for --help and for bad options.
    CLI11_PARSE(app, argc, argv);
    if (dataDir.empty()) dataDir = DefaultDataDir();
    // Worked out after parsing so that it follows --rate: 5 requests a second allow a burst of 20.
    options.requestBurst = options.requestsPerSecond * 4;

    // Stop signals are taken by one thread, which stops the server cleanly, so an
    // interrupted server never leaves a half-written commit behind. They are
    // blocked before any thread starts, so every thread inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    if (!Secrets::Init()) {
        std::fprintf(stderr, "zorvik-services: cannot initialise libsodium\n");
        return 1;
    }
    // Declared before the server and the API, which is given a reference to it, so it is destroyed
    // after both.
    std::unique_ptr<SqliteServicesStore> store;
    try {
        store = std::make_unique<SqliteServicesStore>(dataDir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zorvik-services: %s\n", e.what());
        return 1;
    }
    // Printing ends here: no port is bound, and --listen is not even parsed.
    if (!board.empty()) return PrintLeaderboard(*store, board, count);

    std::string host;
    int port = 0;
    if (!SplitListen(listen, host, port)) {
        std::fprintf(stderr, "zorvik-services: --listen wants HOST:PORT, not \"%s\"\n", listen.c_str());
        return 2;
    }
    httplib::Server server;
    ServicesApi api(*store, options);
    api.Register(server);
    // Both ways of binding end in one number: the port really bound, which for port 0 is the one
    // the system picked, or a negative value on failure.
    const int bound = port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
    if (bound < 0) {
        std::fprintf(stderr, "zorvik-services: cannot listen on %s\n", listen.c_str());
        return 1;
    }
    std::atomic<bool> signalled = false;
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        // Set before stop(), so when the main thread comes back from listening because of this
        // stop, it sees the flag and sends no second signal.
        signalled = true;
        server.stop();
    });
    std::printf("zorvik-services: listening on http://%s:%d, data in %s\n", host.c_str(), bound, dataDir.c_str());
    // Output to a pipe or file is buffered in full, so without the flush a process waiting for
    // this line, perhaps to learn the picked port, would not see it while the server runs.
    std::fflush(stdout);
    server.listen_after_bind();
    // Wake the stopper if the server ended on its own.
    if (!signalled) pthread_kill(stopper.native_handle(), SIGTERM);
    // The thread uses `server` and the signal set by reference, and destroying a std::thread that
    // is still joinable ends the program.
    stopper.join();
    std::printf("zorvik-services: stopped\n");
    return 0;
}
