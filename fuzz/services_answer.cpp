// Feeds arbitrary bytes to the game's services client as the whole answer of the
// server (status line, headers and body), for sign-in, a score, the scores around
// a rank, profiles and a saved game. The first byte picks the request. Each must
// complete, with a result or the offline error, and never crash or hang.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "platform/runtime/MainThreadQueue.h"
#include "platform/services/RemoteGameServices.h"

using namespace zorvik;

namespace {

// Answers every request on 127.0.0.1 with the current bytes, then closes the connection.
class RawServer {
public:
    RawServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 16) != 0) std::abort();
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
        thread_.detach();
    }
    void SetAnswer(std::string bytes) {
        std::lock_guard lock(mutex_);
        answer_ = std::move(bytes);
    }
    int port() const { return port_; }

private:
    void Serve() {
        for (;;) {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            std::string head;
            char buf[4096];
            while (head.find("\r\n\r\n") == std::string::npos) {
                pollfd p{c, POLLIN, 0};
                if (::poll(&p, 1, 1000) <= 0) break;
                const ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                head.append(buf, static_cast<std::size_t>(n));
            }
            std::string answer;
            {
                std::lock_guard lock(mutex_);
                answer = answer_;
            }
            for (std::size_t sent = 0; sent < answer.size();) {
                const ssize_t n = ::send(c, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<std::size_t>(n);
            }
            ::shutdown(c, SHUT_WR);
            ::close(c);
        }
    }
    int fd_ = -1;
    int port_ = 0;
    std::mutex mutex_;
    std::string answer_;
    std::thread thread_;
};

// Runs the main-thread queue until `done`; a request that never completes is a finding.
void PumpUntil(const std::atomic<bool>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done) {
        MainThreadQueue::RunPending();
        if (std::chrono::steady_clock::now() > until) std::abort();
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static RawServer& server = *new RawServer;  // its thread runs until the process ends
    if (size == 0) return 0;
    server.SetAnswer(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    // A fresh client each time, so every request signs in and reads a sign-in answer first.
    RemoteGameServices services("http://127.0.0.1:" + std::to_string(server.port()), "Fuzz", "fuzz-secret-0123456789",
                                ServicesTimeouts{1000, 2000});
    std::atomic<bool> done = false;
    switch (data[0] % 5) {
        case 0: services.SignIn([&](const std::string&, const SignedInPlayer&) { done = true; }); break;
        case 1: services.LoadPlayerScore("ranking", [&](const std::string&, auto) { done = true; }); break;
        case 2: services.LoadScoresAround("ranking", 3, 2, 2, [&](const std::string&, auto) { done = true; }); break;
        case 3: services.LoadProfiles({"1", "2"}, [&](const std::string&, auto) { done = true; }); break;
        case 4:
            services.SavedGames().OpenWithAutomaticConflictResolution("Zorvik", [&](const std::string& error, SavedGameHandle game) {
                if (!error.empty() || !game) {
                    done = true;
                    return;
                }
                services.SavedGames().ReadBinaryData(game, [&](const std::string&, auto) { done = true; });
            });
            break;
    }
    PumpUntil(done);
    services.WaitForIdle();
    MainThreadQueue::RunPending();
    return 0;
}
