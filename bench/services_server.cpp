// The game-services server on loopback with a million stored scores:
//  - rank around the player (the player's rank, then the places around it),
//    as the game-over screen asks; target: under 1 ms median;
//  - score submissions from 16 concurrent clients, each on its own
//    connection; target: 2,000 a second, every one committed before it is answered.
// Bounded: a fixed number of requests, and a time cap on each phase. Prints the
// figures and the database's size. The database lives in a temporary folder.
//
//   bench_services_server [scores]   (default 1000000)

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <thread>
#include <vector>

#include "server/Secrets.h"
#include "server/ServicesApi.h"
#include "server/SqliteServicesStore.h"

using namespace zorvik::server;
using Clock = std::chrono::steady_clock;
using json = nlohmann::json;

namespace {

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The machine's one-minute load against its cores: the figures of a shared, busy
// machine are not those of an idle one, so each run says which it had.
void PrintLoad(const char* when) {
    double load = -1;
    if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1) load = -1;
        std::fclose(f);
    }
    const unsigned cores = std::thread::hardware_concurrency();
    if (load < 0) {
        std::printf("machine load %s: unknown (%u cores)\n", when, cores);
        return;
    }
    std::printf("machine load %s: %.1f on %u cores (%s)\n", when, load, cores,
                load < 0.5 * cores ? "quiet" : load < cores ? "busy" : "overloaded");
}

struct Figures {
    double median = 0, p99 = 0;
};

Figures Summarise(std::vector<double> ms) {
    if (ms.empty()) return {};
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 99 / 100)]};
}

// A session for `account` without the slow secret check, which is not what is measured here.
std::string Token(SqliteServicesStore& store, AccountId account) {
    const std::string token = Secrets::NewToken();
    store.AddSession(Secrets::TokenDigest(token), account, std::time(nullptr) + 3600);
    return token;
}

}  // namespace

int main(int argc, char** argv) {
    const int scores = argc > 1 ? std::max(1000, std::atoi(argv[1])) : 1'000'000;
    if (!Secrets::Init()) return 1;
    const auto dir = std::filesystem::temp_directory_path() / ("zorvik-bench-services-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    PrintLoad("at the start");

    {
        SqliteServicesStore store(dir.string());
        const auto t0 = Clock::now();
        const std::vector<AccountId> ids = store.BulkCreateAccounts("player", scores, Secrets::HashSecret("bench-secret-0123456789"));
        std::mt19937_64 random(7);
        // Scores the way this game's board looks: most runs end under a hundred
        // points, a long tail goes higher; so tens of thousands of players share
        // each low score, and a rank must not walk its run of ties.
        std::exponential_distribution<double> spread(1.0 / 40.0);
        std::vector<SqliteServicesStore::BulkScore> rows;
        rows.reserve(ids.size());
        for (AccountId id : ids)
            rows.push_back({id, std::min<long long>(RankIndex::kMaxScore / 2, static_cast<long long>(spread(random)))});
        store.BulkInsertScores("ranking", rows);
        std::map<long long, int> ties;
        for (const auto& row : rows) ++ties[row.score];
        int longest = 0;
        for (const auto& [score, n] : ties) longest = std::max(longest, n);
        std::printf("stored %d accounts and scores in %.1f s (%zu distinct scores, up to %d players on one)\n", scores,
                    Ms(Clock::now() - t0) / 1000, ties.size(), longest);
    }

    // A fresh open, as a restarted server would: the rank index is rebuilt from the database.
    const auto open0 = Clock::now();
    SqliteServicesStore store(dir.string());
    std::printf("server start with %lld scores: %.0f ms\n", store.ScoreCount("ranking"), Ms(Clock::now() - open0));

    httplib::Server http;
    ApiOptions options;
    ServicesApi api(store, options);
    api.Register(http);
    const int port = http.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { http.listen_after_bind(); });
    while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    // ---- Rank around the player ----
    {
        std::mt19937 random(3);
        constexpr int kPlayers = 40, kRounds = 10;  // 400 lookups, under each account's request rate
        std::vector<std::pair<std::string, httplib::Headers>> players;
        for (int i = 0; i < kPlayers; ++i) {
            const AccountId id = 1 + static_cast<AccountId>(random() % static_cast<unsigned>(scores));
            players.push_back({std::to_string(id), {{"Authorization", "Bearer " + Token(store, id)}}});
        }
        httplib::Client client("127.0.0.1", port);
        client.set_keep_alive(true);
        client.set_tcp_nodelay(true);
        std::vector<double> me, around, both;
        const auto cap = Clock::now() + std::chrono::seconds(60);
        for (int round = 0; round < kRounds && Clock::now() < cap; ++round) {
            for (auto& [id, auth] : players) {
                const auto a = Clock::now();
                auto mine = client.Get("/v1/leaderboards/ranking/me", auth);
                const auto b = Clock::now();
                if (!mine || mine->status != 200) {
                    std::printf("rank lookup failed\n");
                    return 1;
                }
                const long long rank = json::parse(mine->body)["rank"];
                auto window = client.Get(("/v1/leaderboards/ranking/around?rank=" + std::to_string(rank)).c_str(), auth);
                const auto c = Clock::now();
                if (!window || window->status != 200) {
                    std::printf("window lookup failed\n");
                    return 1;
                }
                me.push_back(Ms(b - a));
                around.push_back(Ms(c - b));
                both.push_back(Ms(c - a));
            }
        }
        const Figures f1 = Summarise(me), f2 = Summarise(around), f3 = Summarise(both);
        std::printf("rank of the player      (%zu requests): median %.3f ms, p99 %.3f ms\n", me.size(), f1.median, f1.p99);
        std::printf("places around the rank  (%zu requests): median %.3f ms, p99 %.3f ms\n", around.size(), f2.median, f2.p99);
        std::printf("rank-around-player, both calls: median %.3f ms, p99 %.3f ms  (target: median under 1 ms)\n",
                    f3.median, f3.p99);
    }

    // ---- One client alone: what one synchronous commit costs on this disk ----
    {
        const httplib::Headers auth{{"Authorization", "Bearer " + Token(store, 1000)}};
        httplib::Client client("127.0.0.1", port);
        client.set_keep_alive(true);
        client.set_tcp_nodelay(true);
        std::vector<double> lone;
        const auto cap = Clock::now() + std::chrono::seconds(20);
        for (int i = 0; i < 30 && Clock::now() < cap; ++i) {  // under the account's request rate
            const std::string body = json{{"score", RankIndex::kMaxScore / 4 + i}}.dump();
            const auto t = Clock::now();
            auto r = client.Post("/v1/leaderboards/ranking/scores", auth, body, "application/json");
            if (r && r->status == 200) lone.push_back(Ms(Clock::now() - t));
        }
        const Figures f = Summarise(lone);
        std::printf("one client alone (%zu submissions): median %.2f ms, p99 %.2f ms; with at most 16 waiting "
                    "per commit, 16 clients can reach about %.0f per second on this disk\n",
                    lone.size(), f.median, f.p99, f.median > 0 ? 16 * 1000 / f.median : 0.0);
    }

    // ---- Submissions from 16 clients ----
    PrintLoad("before the submissions");
    {
        constexpr int kClients = 16, kAccountsPerClient = 16, kPerClient = 750;  // 12,000 submissions
        std::vector<std::vector<httplib::Headers>> auth(kClients);
        for (int c = 0; c < kClients; ++c)
            for (int a = 0; a < kAccountsPerClient; ++a)
                auth[c].push_back({{"Authorization", "Bearer " + Token(store, 1 + c * kAccountsPerClient + a)}});
        std::atomic<int> failed = 0, sent = 0;
        std::vector<std::vector<double>> latency(kClients);
        const auto start = Clock::now();
        const auto cap = start + std::chrono::seconds(30);
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c) {
            clients.emplace_back([&, c] {
                httplib::Client client("127.0.0.1", port);
                client.set_keep_alive(true);
                client.set_tcp_nodelay(true);
                for (int i = 0; i < kPerClient && Clock::now() < cap; ++i) {
                    // Rising scores, so every submission is a new best and a real write.
                    const std::string body = json{{"score", RankIndex::kMaxScore / 2 + i}}.dump();
                    const auto t = Clock::now();
                    auto r = client.Post("/v1/leaderboards/ranking/scores", auth[c][i % kAccountsPerClient], body,
                                         "application/json");
                    latency[c].push_back(Ms(Clock::now() - t));
                    ++sent;
                    if (!r || r->status != 200) ++failed;
                }
            });
        }
        for (auto& t : clients) t.join();
        const double seconds = Ms(Clock::now() - start) / 1000;
        std::vector<double> all;
        for (auto& l : latency) all.insert(all.end(), l.begin(), l.end());
        const Figures f = Summarise(all);
        std::printf("submissions: %d from %d clients in %.2f s = %.0f per second (target: 2,000), %d refused; "
                    "latency median %.2f ms, p99 %.2f ms\n",
                    sent.load(), kClients, seconds, sent / seconds, failed.load(), f.median, f.p99);
    }

    http.stop();
    serving.join();
    PrintLoad("at the end");
    std::printf("database size: %.1f MiB for %lld scores\n", static_cast<double>(store.SizeOnDisk()) / (1 << 20),
                store.ScoreCount("ranking"));
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}
