/*
 * Runs a small loopback server that misbehaves in one chosen way, to show how a client copes.
 * ServeHostile binds, prints its port and then takes one of two paths: it either clogs its own
 * accept queue and sleeps, or accepts clients until time runs out. Each accepted client gets a
 * detached thread running Serve, which reads the request and then stalls, drips, floods, sends
 * noise or redirects. The shared end time limits the stalling and dripping modes.
 */
#include "HostileServer.h"

#include <arpa/inet.h>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <netinet/in.h>
#include <poll.h>
#include <random>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace zorvik::campaign {

namespace {

constexpr std::array<std::pair<Hostility, std::string_view>, 7> kNames{{
    {Hostility::NoAccept, "no-accept"},
    {Hostility::Silent, "silent"},
    {Hostility::Trickle, "trickle"},
    {Hostility::Flood, "flood"},
    {Hostility::Garbage, "garbage"},
    {Hostility::RedirectFile, "redirect-file"},
    {Hostility::RedirectScheme, "redirect-scheme"},
}};

constexpr std::size_t kFloodBytes = 50u * 1024u * 1024u;

// send may take only part of the data, so the view shrinks by what was accepted until nothing is
// left. MSG_NOSIGNAL turns a closed peer into a plain false.
bool SendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Reads until the client goes away or `until` passes; true while it is still there.
bool Drain(int fd, std::chrono::steady_clock::time_point until) {
    char buf[4096];
    while (std::chrono::steady_clock::now() < until) {
        // Polling in 100 ms slices lets the deadline be noticed while the client stays quiet, at
        // most about one slice late.
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) > 0) {
            // Received bytes are thrown away; 0 means the client closed its side and a negative
            // result is an error.
            if (::recv(fd, buf, sizeof buf, 0) <= 0) return false;
        }
    }
    return true;
}

// Waits for the end of the request's header, so the client is past sending.
void ReadRequestHead(int fd) {
    // Collected across reads, because the blank line that ends the header may be split between two
    // of them.
    std::string head;
    char buf[4096];
    // After two seconds the misbehaviour starts anyway, even if the client never finished its
    // header.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (head.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < until) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return;
        head.append(buf, static_cast<std::size_t>(n));
    }
}

// Owns fd: the breaks in the switch all lead to the close at the end.
void Serve(int fd, Hostility how, std::chrono::steady_clock::time_point end) {
    ReadRequestHead(fd);
    switch (how) {
        // ServeHostile returns before accepting anyone in this mode, so the label only completes
        // the switch.
        case Hostility::NoAccept:
        case Hostility::Silent: Drain(fd, end); break;
        case Hostility::Trickle:
            // Promises 4096 bytes but sends about one a second, which would take over an hour. A
            // client that only times out on silence keeps seeing progress; it needs a limit on the
            // whole transfer.
            if (!SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 4096\r\n\r\n")) break;
            while (std::chrono::steady_clock::now() < end && SendAll(fd, "{")) {
                // Serves as both the one-second pause and the check that the client is still
                // connected.
                if (!Drain(fd, std::chrono::steady_clock::now() + std::chrono::seconds(1))) break;
            }
            break;
        case Hostility::Flood: {
            // Gives no Content-Length, so the client cannot refuse by size beforehand and has to
            // count what arrives. The loop sends up to 800 blocks of 64 KiB.
            if (!SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n")) break;
            const std::string block(64 * 1024, ' ');
            for (std::size_t sent = 0; sent < kFloodBytes && SendAll(fd, block); sent += block.size()) {
            }
            break;
        }
        case Hostility::Garbage: {
            std::mt19937 random(static_cast<unsigned>(fd));
            std::string bytes(8192, '\0');
            for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
            SendAll(fd, bytes);
            break;
        }
        case Hostility::RedirectFile:
            SendAll(fd, "HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\nContent-Length: 0\r\n\r\n");
            break;
        case Hostility::RedirectScheme:
            SendAll(fd, "HTTP/1.1 302 Found\r\nLocation: gopher://127.0.0.1:70/versions\r\nContent-Length: 0\r\n\r\n");
            break;
    }
    ::close(fd);
}

}  // namespace

std::optional<Hostility> HostilityByName(std::string_view name) {
    for (const auto& [h, n] : kNames)
        if (n == name) return h;
    return std::nullopt;
}

std::string_view HostilityName(Hostility h) {
    for (const auto& [k, n] : kNames)
        if (k == h) return n;
    return "?";
}

int ServeHostile(Hostility how, int port, int seconds) {
    std::signal(SIGPIPE, SIG_IGN);
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // Port 0 lets the system choose a free one; getsockname below then puts the real port into
    // addr, for the printed line and the filler connections.
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A backlog of 0 keeps the NoAccept queue as short as the system allows, so a few connections
    // fill it.
    if (::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listener, how == Hostility::NoAccept ? 0 : 16) != 0) {
        std::perror("zorvik-campaign: cannot listen");
        return 1;
    }
    socklen_t len = sizeof addr;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    std::printf("listening on %d\n", ntohs(addr.sin_port));
    // Output to a pipe is buffered, so without the flush a parent process waiting for the port
    // would not see it yet.
    std::fflush(stdout);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);

    if (how == Hostility::NoAccept) {
        // Fill the queue ourselves; later connections wait for a handshake that never comes.
        std::vector<int> fillers;
        for (int i = 0; i < 4; ++i) {
            // Non-blocking, because connect would otherwise hang here once the queue is full.
            int c = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(c, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
            fillers.push_back(c);
        }
        // The fillers must stay open for the whole period, as they are what occupies the queue.
        std::this_thread::sleep_until(end);
        for (int c : fillers) ::close(c);
        ::close(listener);
        return 0;
    }
    while (std::chrono::steady_clock::now() < end) {
        pollfd p{listener, POLLIN, 0};
        // The 200 ms timeout brings the loop back to check the end time when nobody connects.
        if (::poll(&p, 1, 200) <= 0) continue;
        const int fd = ::accept(listener, nullptr, nullptr);
        if (fd < 0) continue;
        // One thread per client, so a stalled or dripping connection does not hold up the next.
        // The arguments are copied into the thread, which may outlast this loop.
        std::thread(Serve, fd, how, end).detach();
    }
    ::close(listener);
    return 0;
}

}  // namespace zorvik::campaign
