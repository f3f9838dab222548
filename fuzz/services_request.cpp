// Feeds arbitrary bytes to the services server as request bodies and query texts,
// through its real HTTP routes on 127.0.0.1. The first byte picks the route. Every
// answer must be a success or a refusal with {"error": why} (4xx), never a server
// error, and the server must go on answering.

#include <unistd.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "server/Secrets.h"
#include "server/ServicesApi.h"
#include "server/SqliteServicesStore.h"

using namespace zorvik::server;

namespace {

struct Served {
    std::unique_ptr<SqliteServicesStore> store;
    std::unique_ptr<ServicesApi> api;
    httplib::Server http;
    std::thread thread;
    std::unique_ptr<httplib::Client> client;
    std::string token;

    Served() {
        const auto folder = std::filesystem::temp_directory_path() / ("zorvik-fuzz-server-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        if (!Secrets::Init()) std::abort();
        store = std::make_unique<SqliteServicesStore>(folder.string());
        ApiOptions options;
        options.requestsPerSecond = options.requestBurst = 1e9;  // the fuzzer is one very busy player
        options.signInsPerSecond = options.signInBurst = 1e9;
        api = std::make_unique<ServicesApi>(*store, options);
        api->Register(http);
        http.set_tcp_nodelay(true);
        const int port = http.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { http.listen_after_bind(); });
        while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        client = std::make_unique<httplib::Client>("127.0.0.1", port);
        client->set_keep_alive(true);
        client->set_tcp_nodelay(true);  // else every request waits for a delayed ACK
        auto signedIn = client->Post("/v1/signin", R"({"name":"Fuzz","secret":"fuzz-secret-0123456789"})",
                                     "application/json");
        if (!signedIn || signedIn->status != 200) std::abort();
        token = nlohmann::json::parse(signedIn->body).at("token").get<std::string>();
    }
};

// A refusal says why; nothing the caller sends is the server's fault.
void CheckAnswer(const httplib::Result& r) {
    if (!r) std::abort();  // the server stopped answering
    if (r->status >= 500) std::abort();
    if (r->status >= 400) {
        auto j = nlohmann::json::parse(r->body, nullptr, false);
        if (!j.is_object() || !j.contains("error") || !j["error"].is_string()) std::abort();
    }
}

std::string Query(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Never destroyed: the server thread runs until the process ends.
    static Served& served = *new Served;
    if (size == 0) return 0;
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    const httplib::Headers auth{{"Authorization", "Bearer " + served.token}};
    httplib::Client& c = *served.client;
    switch (data[0] % 6) {
        case 0: CheckAnswer(c.Post("/v1/signin", body, "application/json")); break;
        case 1: CheckAnswer(c.Post("/v1/leaderboards/ranking/scores", auth, body, "application/json")); break;
        case 2: CheckAnswer(c.Put("/v1/savedgames/Zorvik", auth, body, "application/json")); break;
        case 3: CheckAnswer(c.Get(("/v1/profiles?ids=" + Query(body)).c_str(), auth)); break;
        case 4: CheckAnswer(c.Get(("/v1/leaderboards/ranking/around?rank=" + Query(body) + "&before=2&after=2").c_str(), auth)); break;
        case 5: CheckAnswer(c.Get(("/v1/savedgames/" + Query(body)).c_str(), auth)); break;
    }
    return 0;
}
