#pragma once
// An HTTP server on 127.0.0.1 for the duration of a test, answering GET on given paths.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <string>
#include <chrono>
#include <thread>

namespace zorvik::test {

class LocalHttpServer {
public:
    LocalHttpServer() { port_ = server_.bind_to_any_port("127.0.0.1"); }
    ~LocalHttpServer() { Stop(); }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // Register every path before Start.
    void Serve(const std::string& path, std::string body, int status = 200,
               std::string type = "application/json") {
        server_.Get(path, [body, status, type](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            res.set_content(body, type);
        });
    }
    // Answers POST on `path` the same way.
    void ServePost(const std::string& path, std::string body, int status = 200,
                   std::string type = "application/json") {
        server_.Post(path, [body, status, type](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            res.set_content(body, type);
        });
    }
    void Start() {
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void Stop() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    int port() const { return port_; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

// An address on which nothing listens: a port that was just bound and released.
inline std::string RefusingUrl() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    const int port = ntohs(addr.sin_port);
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(port) + "/versions.json";
}

}  // namespace zorvik::test
