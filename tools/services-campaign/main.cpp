// zorvik-services-campaign: puts a real zorvik-services process through the
// faults a deployment meets, and says what it lost.
//  - kills: players submit scores and write saved games while the server is
//    killed with SIGKILL at a random moment; after each restart every score and
//    saved game the server acknowledged must be there, and a saved game must
//    hold exactly the bytes that were sent for its version;
//  - malformed: requests broken in every way a hostile or buggy client can
//    break them; each must get a 4xx with a message (or a closed connection),
//    never a 5xx, and the server must go on serving.
//
//   zorvik-services-campaign --server PATH --data-dir DIR [--kills N] [--malformed N] [--seed S]
//
// Prints one summary line per phase; exits 1 when anything was lost or broken.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// ---- The server as a child process ----

class ServerProcess {
public:
    // Starts `binary` on a free loopback port; false (with a line on stderr) when
    // it does not say where it listens within ten seconds.
    bool Start(const std::string& binary, const std::string& dataDir, double rate) {
        // The pipe carries the child's standard output back here, because with port 0 the system
        // picks the port and only the server's own output tells which one it got.
        int out[2];
        if (pipe(out) != 0) return false;
        pid_ = fork();
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            const std::string rateText = std::to_string(rate);
            execl(binary.c_str(), binary.c_str(), "--listen", "127.0.0.1:0", "--data-dir", dataDir.c_str(),
                  "--rate", rateText.c_str(), static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit skips the exit handlers and stdio flushing of
            // the copied parent, so buffered text isn't printed twice. The parent then sees the
            // pipe close with no address in it and reports that the server did not start.
            _exit(127);
        }
        // The parent's copy of the write end has to go before the loop: while it is open, read
        // would not report end of file when the child exits early, and a failed start would use up
        // the full ten seconds.
        close(out[1]);
        std::string line;
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        // The line can arrive in pieces, so they are gathered until a newline shows up. Each poll
        // waits at most 100 ms, so the deadline is looked at again even when the child prints
        // nothing.
        while (line.find('\n') == std::string::npos && Clock::now() < deadline) {
            pollfd p{out[0], POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char buf[256];
            const ssize_t n = read(out[0], buf, sizeof buf);
            if (n <= 0) break;
            line.append(buf, static_cast<std::size_t>(n));
        }
        close(out[0]);
        const auto at = line.find("127.0.0.1:");
        if (at == std::string::npos) {
            std::fprintf(stderr, "the server did not start: \"%s\"\n", line.c_str());
            Kill();
            return false;
        }
        port_ = std::atoi(line.c_str() + at + 10);
        return port_ > 0;
    }
    // SIGKILL cannot be caught, so the server gets no chance to flush or close anything, which is
    // the point of the kill phase. SIGTERM in Stop can be handled, so it is used where the run
    // ends normally.
    void Kill() { End(SIGKILL); }
    void Stop() { End(SIGTERM); }
    // WNOHANG makes this a poll rather than a wait: waitpid returns 0 as long as the child is
    // still running.
    bool Alive() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }
    int port() const { return port_; }
    // Covers the early returns in RunKills and RunMalformed, so a failed phase does not leave a
    // server running.
    ~ServerProcess() { Kill(); }

private:
    // Sends the signal and then blocks until the child is gone, so the next Start on the same data
    // folder does not meet the old process. Setting pid_ to -1 makes a second call do nothing, as
    // when the destructor follows an explicit Kill or Stop.
    void End(int signal) {
        // More than a shortcut: kill with -1 would signal every process this user may signal, and
        // with 0 the whole process group.
        if (pid_ <= 0) return;
        kill(pid_, signal);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    pid_t pid_ = -1;
    int port_ = 0;
};

// The limits keep a hung server from stalling a phase: a request without a reply for five seconds
// comes back as a failed result, which Play takes as the end of its round and Check as a finding.
// Keep-alive lets Play send its many writes over one connection.
httplib::Client Connect(int port) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(2, 0);
    client.set_read_timeout(5, 0);
    client.set_keep_alive(true);
    return client;
}

// Turns each three bytes into four digits and pads the last group with '='. "Hi" is 0x48 0x69, so
// v is 0x486900 and its six-bit groups 18, 6 and 36 give "SGk" plus one '='. Empty text gives an
// empty string. Check encodes the sent text again with this and compares, so the output must match
// the server's stored form digit for digit.
std::string Base64(const std::string& text) {
    static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < text.size(); i += 3) {
        // The casts to unsigned char matter for bytes from 0x80 up: a plain char may be signed
        // there, and its sign bits would overwrite the other bytes of the group.
        const unsigned v = (static_cast<unsigned char>(text[i]) << 16) | (static_cast<unsigned char>(text[i + 1]) << 8) |
                           static_cast<unsigned char>(text[i + 2]);
        for (int k = 18; k >= 0; k -= 6) out += kDigits[(v >> k) & 63];
    }
    if (i < text.size()) {
        unsigned v = static_cast<unsigned char>(text[i]) << 16;
        if (i + 1 < text.size()) v |= static_cast<unsigned char>(text[i + 1]) << 8;
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += i + 1 < text.size() ? kDigits[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// ---- Kills during writes ----

// What one player sent and what the server acknowledged.
struct Player {
    std::string name, token;
    httplib::Headers auth;
    // Both start at -1 because 0 is a real score that Play can send first. Whatever the server
    // stores must lie between them: ackedBest is the least it may show after a restart, lastSent
    // the most.
    long long ackedBest = -1, lastSent = -1;
    // knownVersion is the base for the next write, ackedVersion the least that must survive a
    // kill. They part when a 409 reports a version that no 200 confirmed: only knownVersion moves
    // then.
    long long knownVersion = 0, ackedVersion = 0;
    long long acks = 0;  // writes acknowledged, in all rounds
    std::map<long long, std::string> sentForVersion;  // the saved game sent to become each version
};

constexpr const char* kSecret = "campaign-secret-0123456789";

// Fills in the token and the header that the player's later requests carry. A 200 whose token is
// missing or empty still counts as a failure. RunKills calls this in round 0 only, so the same
// token has to work after every restart.
bool SignIn(int port, Player& p) {
    auto client = Connect(port);
    auto r = client.Post("/v1/signin", json{{"name", p.name}, {"secret", kSecret}}.dump(), "application/json");
    if (!r || r->status != 200) return false;
    p.token = json::parse(r->body, nullptr, false).value("token", std::string());
    p.auth = {{"Authorization", "Bearer " + p.token}};
    return !p.token.empty();
}

// One player's writes until the server stops answering.
void Play(int port, Player& p, std::mt19937& random) {
    // The loop has no stop flag; a request without an answer is its only way out. The caller
    // therefore has to kill the server before it joins the thread running this.
    auto client = Connect(port);
    for (;;) {
        bool answered = false;
        int status = 0;
        if (random() % 2 == 0) {
            // Scores rise strictly, by 1 to 5 each time, so the newest one sent is also the
            // highest. With lastSent at -1 the first score is 0 to 4.
            const long long score = p.lastSent + 1 + static_cast<long long>(random() % 5);
            // Noted before the request goes out. A kill can fall after the server stored the score
            // but before its answer arrived, and Check would otherwise report that score as never
            // sent.
            p.lastSent = score;
            auto r = client.Post("/v1/leaderboards/ranking/scores", p.auth, json{{"score", score}}.dump(),
                                 "application/json");
            answered = static_cast<bool>(r);
            status = r ? r->status : 0;
            // Only a 200 raises the floor. A score that was refused or cut off may be stored or
            // not, and Check accepts either.
            if (status == 200) p.ackedBest = std::max(p.ackedBest, score), ++p.acks;
        } else {
            const long long next = p.knownVersion + 1;
            // Sizes up to a few pages, so some commits span several WAL frames.
            const std::string data = p.name + " v" + std::to_string(next) + " " +
                                     std::string(random() % 9000, static_cast<char>('a' + next % 26));
            // Also noted before sending, for the same reason. If version 5 was cut off and the
            // restarted server is still at 4, the next attempt is 5 again and replaces this entry,
            // so the map holds the latest bytes sent for each version.
            p.sentForVersion[next] = data;
            auto r = client.Put("/v1/savedgames/Zorvik", p.auth,
                                json{{"base_version", p.knownVersion}, {"data", Base64(data)}}.dump(),
                                "application/json");
            answered = static_cast<bool>(r);
            status = r ? r->status : 0;
            // A 409 also names the server's version, and taking it as the new base lets the next
            // write go through. It confirms no write of this player, so ackedVersion and acks stay
            // as they are.
            if (status == 200 || status == 409) {
                const long long version = json::parse(r->body, nullptr, false).value("version", 0LL);
                p.knownVersion = version;
                if (status == 200) p.ackedVersion = version, ++p.acks;
            }
        }
        if (!answered) return;  // killed
        if (status == 429) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// After a restart: what the player was told is stored must be stored. Returns the findings.
std::vector<std::string> Check(int port, Player& p) {
    std::vector<std::string> found;
    auto client = Connect(port);
    auto me = client.Get("/v1/leaderboards/ranking/me", p.auth);
    if (!me) return {p.name + ": no answer after the restart"};
    if (me->status == 401) return {p.name + ": the acknowledged sign-in was lost"};
    if (me->status == 200) {
        const long long score = json::parse(me->body, nullptr, false).value("score", -1LL);
        // A score above ackedBest is no loss: the last one before the kill may have been stored
        // without its answer getting through. With 40 acknowledged and 43 sent last, anything from
        // 40 to 43 passes.
        if (score < p.ackedBest)
            found.push_back(p.name + ": best score " + std::to_string(score) + " below the acknowledged " +
                            std::to_string(p.ackedBest));
        if (score > p.lastSent) found.push_back(p.name + ": a score never sent: " + std::to_string(score));
        // Whatever the restarted server shows becomes the new floor, even if it was never
        // acknowledged, since the next kill must not take it away.
        p.ackedBest = std::max(p.ackedBest, score);
    } else if (me->status == 404 && p.ackedBest >= 0) {
        found.push_back(p.name + ": the acknowledged score " + std::to_string(p.ackedBest) + " is gone");
    }
    auto saved = client.Get("/v1/savedgames/Zorvik", p.auth);
    if (!saved || saved->status != 200) return found.push_back(p.name + ": the saved game cannot be read"), found;
    const json body = json::parse(saved->body, nullptr, false);
    // The default of -1 lies below even the starting ackedVersion of 0, so an answer without a
    // version is reported as a loss. Version 0, with nothing acknowledged, passes without a look
    // at the data.
    const long long version = body.value("version", -1LL);
    if (version < p.ackedVersion) {
        found.push_back(p.name + ": saved game at version " + std::to_string(version) + ", below the acknowledged " +
                        std::to_string(p.ackedVersion));
    } else if (version > 0) {
        auto sent = p.sentForVersion.find(version);
        if (sent == p.sentForVersion.end() || !body["data"].is_string() || body["data"] != Base64(sent->second))
            found.push_back(p.name + ": the saved game's version " + std::to_string(version) +
                            " does not hold what was sent for it");
    }
    // The next round starts from what the server really holds, lower or higher. A lost version is
    // thus reported once instead of after every later kill, and Play's next write builds on a base
    // the server knows.
    p.knownVersion = p.ackedVersion = std::max(version, 0LL);
    return found;
}

// Runs kills + 1 rounds on one data folder. Each round starts the server, and from round 1 on
// checks what the previous kill left behind; the last round only checks and stops. With 5 kills
// the server starts six times and the checks run in rounds 1 to 5. Returns 1 on any finding, or
// when a start or sign-in fails.
int RunKills(const std::string& binary, const std::string& dataDir, int kills, std::mt19937& random) {
    std::vector<Player> players(8);
    for (std::size_t i = 0; i < players.size(); ++i) players[i].name = "campaign" + std::to_string(i);
    int lost = 0, rounds = 0;
    long long acknowledged = 0;
    for (int round = 0; round <= kills; ++round) {
        ServerProcess server;
        if (!server.Start(binary, dataDir, 1000)) {
            std::printf("server kills: the server did not restart after %d kills\n", round);
            return 1;
        }
        for (Player& p : players) {
            if (round == 0 && !SignIn(server.port(), p)) {
                std::printf("server kills: %s could not sign in\n", p.name.c_str());
                return 1;
            }
            if (round == 0) continue;
            for (const std::string& finding : Check(server.port(), p)) {
                std::printf("  after kill %d: %s\n", round, finding.c_str());
                ++lost;
            }
        }
        if (round == kills) {
            server.Stop();
            break;
        }
        std::vector<std::thread> writers;
        std::vector<std::mt19937> streams;
        // Each writer gets its own generator, because a shared one would be a data race. All of
        // them are made before the first thread starts, since growing the vector later would move
        // the generators out from under running threads.
        for (std::size_t i = 0; i < players.size(); ++i) streams.emplace_back(random());
        for (std::size_t i = 0; i < players.size(); ++i)
            writers.emplace_back([&, i] { Play(server.port(), players[i], streams[i]); });
        // Waits 5 to 254 ms, so the kill lands at a different point of the writers' work each
        // round.
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + random() % 250));
        // The kill has to come before the joins, because the writers return only once the server
        // stops answering. After the joins the players are again touched by this thread alone, so
        // the next round can check them without a lock.
        server.Kill();
        for (auto& t : writers) t.join();
        ++rounds;
    }
    for (const Player& p : players) acknowledged += p.acks;
    std::printf("server kills: %d kills during writes, %lld scores and saved games acknowledged, %d lost or wrong\n",
                rounds, acknowledged, lost);
    return lost == 0 ? 0 : 1;
}

// ---- Malformed requests ----

// True once `reply` holds a whole answer: its head and the body its length names.
bool Whole(const std::string& reply) {
    // The blank line ends the head. If it starts at byte 80 and the length is 20, the reply is
    // whole at 80 + 4 + 20 = 104 bytes. Without a length inside the head, the head alone counts as
    // a whole answer.
    const auto head = reply.find("\r\n\r\n");
    if (head == std::string::npos) return false;
    const auto length = reply.find("Content-Length: ");
    if (length == std::string::npos || length > head) return true;
    return reply.size() >= head + 4 + std::strtoul(reply.c_str() + length + 16, nullptr, 10);
}

// Sends raw bytes on a fresh connection and returns what came back (empty:
// the server closed without an answer, which is a fair answer to garbage).
// `endsEarly`: the bytes promise more than they hold, so the sending side is
// closed and the server sees the end at once instead of waiting for the rest.
std::string SendRaw(int port, const std::string& bytes, bool endsEarly) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return {};
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        for (std::size_t sent = 0; sent < bytes.size();) {
            // The server may close the connection while a large request is still being sent.
            // MSG_NOSIGNAL turns that into an error return instead of a SIGPIPE that would end the
            // campaign, and the code still goes on to read, as an answer may already have been
            // sent.
            const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        // Closes only the sending direction, so the answer can still come back on the same socket.
        if (endsEarly) shutdown(fd, SHUT_WR);
        const auto deadline = Clock::now() + std::chrono::seconds(8);
        // Stops at a whole answer, after eight seconds, or once 1 MiB has come in, so neither a
        // silent nor an endless reply holds up the run. The short poll brings the deadline back
        // into view every 200 ms.
        while (Clock::now() < deadline && reply.size() < (1 << 20) && !Whole(reply)) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 200) <= 0) continue;
            char buf[4096];
            const ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            reply.append(buf, static_cast<std::size_t>(n));
        }
    }
    close(fd);
    return reply;
}

struct Target {
    const char* method;
    const char* path;
    json body;  // null: none
};

// The well-formed requests that Request and BrokenBody start from, so that the broken part is met
// by real routes. Built once and kept for the whole run, which lets Request hold a reference into
// the list.
const std::vector<Target>& Targets() {
    static const std::vector<Target> targets = {
        {"POST", "/v1/signin", {{"name", "Mallory"}, {"secret", "a-secret-of-twenty-chars"}}},
        {"POST", "/v1/leaderboards/ranking/scores", {{"score", 12}}},
        {"GET", "/v1/leaderboards/ranking/me", nullptr},
        {"GET", "/v1/leaderboards/ranking/around?rank=1&before=2&after=2", nullptr},
        {"GET", "/v1/profiles?ids=1,2,3", nullptr},
        {"GET", "/v1/achievements", nullptr},
        {"PUT", "/v1/achievements", {{"achievements", json::array({{{"key", "Score100"}, {"progress", 5}}})}}},
        {"GET", "/v1/savedgames/Zorvik", nullptr},
        {"PUT", "/v1/savedgames/Zorvik", {{"base_version", 0}, {"data", "aGVsbG8="}}},
        {"DELETE", "/v1/savedgames/Other", nullptr},
    };
    return targets;
}

// The bytes may include zeros, so the result has to be passed on with its size, as SendRaw does,
// and not as a C string.
std::string RandomBytes(std::mt19937& random, std::size_t n) {
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(random() & 0xFF);
    return s;
}

json RandomValue(std::mt19937& random) {
    switch (random() % 9) {
        case 0: return nullptr;
        case 1: return json::array({1, "x", nullptr});
        case 2: return json::object({{"a", 1}});
        case 3: return -static_cast<long long>(random());
        case 4: return 1e300;
        case 5: return std::numeric_limits<unsigned long long>::max();
        // The explicit length of 7 takes in the literal's closing zero byte after its six
        // characters, so the value holds an embedded NUL as well as control bytes.
        case 6: return std::string("\x01\x7f\x1b[2J", 7);
        case 7: return std::string(random() % 5000, 'z');
        default: return random() % 2 == 0;
    }
}

// A body that is wrong in one way: broken bytes, a wrong type, deep nesting, a lie about its size.
std::string BrokenBody(std::mt19937& random, const Target& target) {
    // The text is never empty, as a target without a body starts from "{}". The modulo by
    // text.size() in the cases below relies on that.
    std::string text = target.body.is_null() ? std::string("{}") : target.body.dump();
    switch (random() % 6) {
        case 0:  // flipped and inserted bytes
            // One to four bytes are overwritten and up to seven inserted. A byte can be replaced
            // by itself and the insert can be empty, so now and then the body stays valid;
            // RunMalformed therefore accepts a success status too.
            for (int k = 1 + static_cast<int>(random() % 4); k > 0; --k)
                text[random() % text.size()] = static_cast<char>(random() & 0xFF);
            text.insert(random() % text.size(), RandomBytes(random, random() % 8));
            return text;
        case 1: return text.substr(0, random() % text.size());  // cut short
        case 2: {  // a wrong type for each field
            json body = target.body.is_object() ? target.body : json::object();
            for (auto& [key, value] : body.items()) value = RandomValue(random);
            body[RandomBytes(random, 3)] = RandomValue(random);
            // The random key and values can hold invalid UTF-8, on which dump throws by default.
            // The replace handler writes a substitute character instead.
            return body.dump(-1, ' ', false, json::error_handler_t::replace);
        }
        case 3: {  // deep nesting
            const std::size_t depth = 1 + random() % 200000;
            // Half the time the brackets are closed, which makes valid but very deep JSON, up to
            // 200000 levels; otherwise the text ends while still open.
            return std::string(depth, '[') + std::string(random() % 2 ? depth : 0, ']');
        }
        case 4: return RandomValue(random).dump(-1, ' ', false, json::error_handler_t::replace);
        default: return RandomBytes(random, random() % 2048);
    }
}

// A broken request; `endsEarly` is set when it promises more than it holds.
std::string Request(std::mt19937& random, const std::string& token, bool& endsEarly) {
    // Starts from a well-formed request to a random target and spoils one aspect of it, so the
    // rest can carry it past the earlier checks. About half of the requests have the valid token,
    // which lets some reach the code behind the sign-in.
    endsEarly = false;
    const Target& t = Targets()[random() % Targets().size()];
    std::string method = t.method, path = t.path;
    std::string headers = "Host: 127.0.0.1\r\n";
    if (random() % 2 == 0) headers += "Authorization: Bearer " + token + "\r\n";
    std::string body = t.body.is_null() ? std::string() : t.body.dump();
    switch (random() % 8) {
        case 0:  // not HTTP at all
            endsEarly = true;
            return RandomBytes(random, random() % 1024);
        case 1:  // a broken request line
            method = std::vector<std::string>{"", "G\x01T", "BREW", std::string(3000, 'P')}[random() % 4];
            path = random() % 2 ? path + RandomBytes(random, 6) : "/" + std::string(random() % 20000, 'a');
            break;
        case 2:  // broken queries and paths
            // The whole list is built before one entry is used, so the random bytes in it are
            // drawn whichever entry is picked. Adding or removing a draw here changes every later
            // request for the same seed.
            path = std::vector<std::string>{
                "/v1/leaderboards/ranking/around?rank=-5&before=99999999999999999999",
                "/v1/leaderboards/ranking/around?rank=%zz&after=%00",
                "/v1/profiles?ids=,,,,-1,0x10,99999999999999999999",
                "/v1/savedgames/..%2F..%2Fetc%2Fpasswd",
                "/v1/savedgames/" + std::string(500, 'n'),
                "/v1/leaderboards/" + RandomBytes(random, 8) + "/scores",
                "/v1/achievements?x=" + std::string(10000, '&'),
            }[random() % 7];
            break;
        case 3:  // a bad token
            // Assigned rather than appended, so the Host line and any good token added above are
            // dropped.
            headers = "Authorization: " +
                      std::vector<std::string>{"Bearer", "Bearer " + RandomBytes(random, 64),
                                               "Basic " + std::string(64, 'f'), "Bearer " + std::string(9000, '0')}
                          [random() % 4] +
                      "\r\n";
            break;
        case 4:  // a size that lies, or two of them
            headers += std::vector<std::string>{"Content-Length: 99999\r\n", "Content-Length: -3\r\n",
                                                "Content-Length: abc\r\n", "Content-Length: 5\r\nContent-Length: 9\r\n",
                                                "Transfer-Encoding: chunked\r\n"}[random() % 5];
            endsEarly = true;
            // Returns here so that the true Content-Length below is not added and the false one
            // stands alone.
            return method + " " + path + " HTTP/1.1\r\n" + headers + "\r\n" + BrokenBody(random, t);
        case 5:  // oversized headers or body
            if (random() % 2) headers += "X-Pad: " + std::string(200000, 'p') + "\r\n";
            else body = std::string(2 * 1024 * 1024, '[');
            break;
        default: body = BrokenBody(random, t);
    }
    // A body on a GET or DELETE gets its true length as well, and a POST or PUT without one states
    // a length of 0, so the server does not have to guess where these requests end.
    if (!body.empty() || method == "POST" || method == "PUT")
        headers += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    return method + " " + path + " HTTP/1.1\r\n" + headers + "Connection: close\r\n\r\n" + body;
}

// Sends the requests one after another to a single server process, so damage done by one can show
// up in those after it. Returns 0 only if no answer was a fault and the server still accepts a
// proper score at the end.
int RunMalformed(const std::string& binary, const std::string& dataDir, int count, std::mt19937& random) {
    ServerProcess server;
    if (!server.Start(binary, dataDir, 1e6)) return 1;
    Player probe{"campaign-probe", {}, {}};
    if (!SignIn(server.port(), probe)) {
        std::printf("malformed requests: could not sign in\n");
        return 1;
    }
    int answered = 0, closed = 0, faults = 0;
    std::map<int, int> statuses;
    for (int i = 0; i < count; ++i) {
        bool endsEarly = false;
        const std::string request = Request(random, probe.token, endsEarly);
        const std::string reply = SendRaw(server.port(), request, endsEarly);
        if (reply.empty()) {
            ++closed;
        } else {
            // "HTTP/1.1 " is nine characters long, so atoi reads the code right after it. A reply
            // that starts any other way gets status 0, which the check below counts as a fault.
            const int status = reply.rfind("HTTP/1.1 ", 0) == 0 ? std::atoi(reply.c_str() + 9) : 0;
            ++statuses[status];
            ++answered;
            // The first answer's body (a request line cut in two gets two answers).
            const auto split = reply.find("\r\n\r\n");
            const auto length = reply.find("Content-Length: ");
            const std::size_t bodyBytes =
                length == std::string::npos ? std::string::npos : std::strtoul(reply.c_str() + length + 16, nullptr, 10);
            const json body = json::parse(split == std::string::npos ? "" : reply.substr(split + 4, bodyBytes),
                                          nullptr, false);
            // A refusal has to say why: a 404 with an "error" field in a JSON object passes, a 404
            // with an empty body does not. Below 400 no reason is asked for.
            const bool explained = status < 400 || (body.is_object() && body.contains("error"));
            if (status >= 500 || status < 100 || !explained) {
                // Every fault is counted, but only the first ten are printed. Dumping the raw
                // bytes as ASCII JSON strings escapes control characters, so they cannot upset the
                // terminal or break the line.
                if (++faults <= 10)
                    std::printf("  answer %d without a reason, or a fault: %.160s\n    to: %.160s\n", status,
                                json(reply).dump(-1, ' ', true, json::error_handler_t::replace).c_str(),
                                json(request).dump(-1, ' ', true, json::error_handler_t::replace).c_str());
            }
        }
        // Looks at the process after every hundredth request, so a crash ends the run early
        // instead of turning the remaining requests into unanswered ones.
        if (i % 100 == 99 && !server.Alive()) {
            std::printf("malformed requests: the server died after %d requests\n", i + 1);
            return 1;
        }
    }
    auto client = Connect(server.port());
    // A correct request with the probe's token shows that the server still does real work; a live
    // process alone would not prove that.
    auto after = client.Post("/v1/leaderboards/ranking/scores", probe.auth, R"({"score":3})", "application/json");
    const bool serving = after && after->status == 200 && server.Alive();
    std::string table;
    for (auto [status, n] : statuses) table += " " + std::to_string(status) + ":" + std::to_string(n);
    std::printf("malformed requests: %d sent, %d answered (status:count%s), %d closed unanswered, %d faults; %s\n",
                count, answered, table.c_str(), closed, faults, serving ? "still serving" : "NOT SERVING");
    server.Stop();
    return serving && faults == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string binary, dataDir;
    int kills = 5, malformed = 200;
    unsigned seed = 1;
    CLI::App app{"zorvik-services-campaign: SIGKILL during writes and malformed requests against zorvik-services."};
    app.add_option("--server", binary, "The zorvik-services program")->required();
    app.add_option("--data-dir", dataDir, "A scratch folder for the server's database (emptied first)")->required();
    app.add_option("--kills", kills, "Kills during writes")->check(CLI::NonNegativeNumber);
    app.add_option("--malformed", malformed, "Malformed requests")->check(CLI::NonNegativeNumber);
    app.add_option("--seed", seed, "Seed of the random moments and requests");
    CLI11_PARSE(app, argc, argv);
    // Deletes everything under the given folder without asking. The players start at version 0
    // with no score, so data from an earlier run would not match what they expect.
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    // One generator feeds both phases. Each kill takes nine draws from it, eight for the writers'
    // seeds and one for the wait, so the same seed with a different --kills value gives different
    // malformed requests.
    std::mt19937 random(seed);
    int failed = 0;
    // The results are combined with |= so that the second phase runs even if the first one failed,
    // and the exit code is 1 if either did.
    if (kills > 0) failed |= RunKills(binary, dataDir + "/kills", kills, random);
    if (malformed > 0) failed |= RunMalformed(binary, dataDir + "/malformed", malformed, random);
    return failed;
}
