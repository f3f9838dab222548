// Feeds arbitrary bytes to the services server as request bodies, query values and
// saved-game names, through the API's own routes and handlers over its real SQLite
// store. The first byte picks the request. Every answer must be a success or a
// refusal with {"error": why} (4xx), never a server error or a fault.
//
// Requests are handed to the routes in this process, as the HTTP library hands them
// after reading them off a connection: a round trip through the socket and the
// server's threads per input held the target to a few hundred inputs a second.
// Reading requests off the wire (lengths, headers, slow and malformed requests) is
// the library's, and tests/services/ServerApiTest.cpp and the services campaign put
// the running server against it. Secrets are hashed at the least cost (see
// SecretCost): the hash's cost does not depend on the bytes, and at the server's
// own it took a tenth of a second per sign-in.

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "server/Secrets.h"
#include "server/ServicesApi.h"
#include "server/SqliteServicesStore.h"

#include "driver/ScratchFolder.h"

using namespace zorvik::server;

namespace {

namespace fs = std::filesystem;

// Where the database goes: the test run's folder, else memory (a commit's flush
// costs nothing there), else the temporary folder. Removed when the process ends.
fs::path DatabaseFolder() {
    std::error_code ec;
    if (!std::getenv("ZORVIK_TEST_TMP") && fs::is_directory("/dev/shm", ec))
        return zorvik::fuzz::ScratchFolder("server", "/dev/shm");
    return zorvik::fuzz::ScratchFolder("server");
}

struct Route {
    std::string method;
    std::regex path;
    std::function<void(const httplib::Request&, httplib::Response&)> handle;
};

struct Served {
    fs::path folder = DatabaseFolder();
    std::unique_ptr<SqliteServicesStore> store;
    std::unique_ptr<ServicesApi> api;
    std::vector<Route> routes;
    std::string token;

    Served() {
        if (!Secrets::Init()) std::abort();
        store = std::make_unique<SqliteServicesStore>(folder.string());
        ApiOptions options;
        options.requestsPerSecond = options.requestBurst = 1e9;  // the fuzzer is one very busy player
        options.signInsPerSecond = options.signInBurst = 1e9;
        options.secretCost = SecretCost::Least;
        api = std::make_unique<ServicesApi>(*store, options);
        for (ServicesRoute& r : api->Routes()) routes.push_back({r.method, std::regex(r.path), std::move(r.handle)});
        const httplib::Response signedIn =
            Send("POST", "/v1/signin", R"({"name":"Fuzz","secret":"fuzz-secret-0123456789"})", {}, false);
        if (signedIn.status != 200) std::abort();
        token = nlohmann::json::parse(signedIn.body).at("token").get<std::string>();
    }

    // The answer of the first route that takes the request, as the server matches them;
    // none takes it: the server's own 404.
    httplib::Response Send(const std::string& method, const std::string& path, const std::string& body,
                           httplib::Params params, bool signedIn) {
        httplib::Request req;
        req.method = method;
        req.path = path;
        req.body = body;
        req.params = std::move(params);
        if (signedIn) req.headers.emplace("Authorization", "Bearer " + token);
        httplib::Response res;
        for (const Route& r : routes) {
            if (r.method != method || !std::regex_match(req.path, req.matches, r.path)) continue;
            try {
                r.handle(req, res);
            } catch (...) {
                std::abort();  // the server would answer 500
            }
            return res;
        }
        res.status = 404;
        res.body = R"({"error":"no such request"})";
        return res;
    }
};

// A refusal says why; nothing the caller sends is the server's fault.
void CheckAnswer(const httplib::Response& r) {
    if (r.status < 200 || r.status >= 500) std::abort();
    if (r.status >= 400) {
        auto j = nlohmann::json::parse(r.body, nullptr, false);
        if (!j.is_object() || !j.contains("error") || !j["error"].is_string()) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Never destroyed: the store's threads run until the process ends, and the
    // database goes with it.
    static Served& served = *new Served;
    if (size == 0) return 0;
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    Served& s = served;
    switch (data[0] % 6) {
        case 0: CheckAnswer(s.Send("POST", "/v1/signin", body, {}, false)); break;
        case 1: CheckAnswer(s.Send("POST", "/v1/leaderboards/ranking/scores", body, {}, true)); break;
        case 2: CheckAnswer(s.Send("PUT", "/v1/savedgames/Zorvik", body, {}, true)); break;
        case 3: CheckAnswer(s.Send("GET", "/v1/profiles", "", {{"ids", body}}, true)); break;
        case 4:
            CheckAnswer(s.Send("GET", "/v1/leaderboards/ranking/around", "",
                               {{"rank", body}, {"before", "2"}, {"after", "2"}}, true));
            break;
        case 5: CheckAnswer(s.Send("GET", "/v1/savedgames/" + body, "", {}, true)); break;
    }
    return 0;
}
