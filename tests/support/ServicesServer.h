/*
 * Puts the services API over a SQLite store and serves it from a thread of its own, so a test can
 * talk to it over HTTP and also reach the store directly. The constructor returns once the server
 * is running, so requests can follow at once.
 */
#pragma once
// A zorvik-services server inside the test: its own database folder, a free
// port on 127.0.0.1, stopped with the test.

#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "server/Secrets.h"
#include "server/ServicesApi.h"
#include "server/SqliteServicesStore.h"

namespace zorvik::test {

class ServicesServer {
public:
    explicit ServicesServer(const std::string& folder, server::ApiOptions options = {})
        : store_(std::make_unique<server::SqliteServicesStore>(folder)), api_(*store_, std::move(options)) {
        if (!server::Secrets::Init()) throw std::runtime_error("libsodium");
        api_.Register(http_);
        // Binding before the thread starts makes the port known by the time the constructor
        // returns.
        port_ = http_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http_.listen_after_bind(); });
        while (!http_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ServicesServer() {
        http_.stop();
        // The thread uses http_, so it has to end before the members are destroyed.
        if (thread_.joinable()) thread_.join();
    }
    ServicesServer(const ServicesServer&) = delete;
    ServicesServer& operator=(const ServicesServer&) = delete;

    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    server::SqliteServicesStore& store() { return *store_; }

private:
    // Declared before api_, whose constructor takes the store by reference.
    std::unique_ptr<server::SqliteServicesStore> store_;
    server::ServicesApi api_;
    httplib::Server http_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace zorvik::test
