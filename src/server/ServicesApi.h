#pragma once
// The game-services server's JSON API over HTTP, on top of a ServicesStore.
//
//   POST   /v1/signin                            {"name","secret"} -> {"token","player_id","name"}
//          (a name not seen before is registered with that secret)
//   POST   /v1/leaderboards/B/scores             {"score"}         -> {"rank","score"}
//   GET    /v1/leaderboards/B/me                                   -> {"rank","score"}, 404 without one
//   GET    /v1/leaderboards/B/around?rank=R&before=N&after=N       -> {"scores":[{"rank","player_id","name","score"}]}
//   GET    /v1/profiles?ids=1,2,3                                  -> {"profiles":[{"player_id","name","avatar"}]}
//   GET    /v1/achievements                                        -> {"achievements":[{"key","progress","achieved"}]}
//   PUT    /v1/achievements                      {"achievements":[...]} -> the merged list, as GET
//          (progress only rises and an achievement stays achieved)
//   GET    /v1/savedgames/NAME                                     -> {"version","data"} (data Base64 or null)
//   PUT    /v1/savedgames/NAME                   {"base_version","data"} -> {"version"}, 409 {"version"} when stale
//   DELETE /v1/savedgames/NAME                                     -> {}
//
// Everything but sign-in needs "Authorization: Bearer TOKEN"; a token reaches
// only its own account's saved games. Every refusal is a 4xx with {"error": why}.

#include <functional>
#include <string>
#include <vector>

#include "server/RateLimiter.h"
#include "server/Secrets.h"
#include "server/ServicesStore.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}

namespace zorvik::server {

struct ApiOptions {
    std::vector<std::string> boards{"ranking"};  // leaderboards that exist
    long long sessionSeconds = 30LL * 24 * 3600;
    double requestsPerSecond = 10;  // per account, on average
    double requestBurst = 40;
    double signInsPerSecond = 0.5;  // per name, so secrets cannot be guessed quickly
    double signInBurst = 5;
    SecretCost secretCost = SecretCost::Interactive;  // of the hash a new player's secret is kept as
};

// One request the API answers: its method, its path as a regular expression over the
// decoded path (groups go to the request's matches), and what answers it.
struct ServicesRoute {
    std::string method;  // GET, POST, PUT or DELETE
    std::string path;
    std::function<void(const httplib::Request&, httplib::Response&)> handle;
};

class ServicesApi {
public:
    ServicesApi(ServicesStore& store, ApiOptions options = {});
    // Adds the routes, the size and time limits and the error answers to `server`.
    void Register(httplib::Server& server);
    // The routes Register adds, in the order they are matched.
    std::vector<ServicesRoute> Routes();

private:
    struct Handlers;
    ServicesStore& store_;
    ApiOptions options_;
    RateLimiter accountRate_;
    RateLimiter signInRate_;
};

}  // namespace zorvik::server
