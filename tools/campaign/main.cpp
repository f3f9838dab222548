// zorvik-campaign: the reliability campaign's helper, driven by the tools/campaign-*
// scripts. Each command does one thing and prints figures a script can read:
//
//   zorvik-campaign check DIR                 every stored file read back; "summary: ..." last
//   zorvik-campaign damage KIND IN OUT [SEED]  writes IN damaged as KIND to OUT
//   zorvik-campaign kinds                      the kinds of damage, one a line
//   zorvik-campaign serve HOW [PORT [SECONDS]] a misbehaving HTTP server on 127.0.0.1
//   zorvik-campaign fetch URL                  the game's HTTP GET of URL, timed

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "DataCheck.h"
#include "Damage.h"
#include "HostileServer.h"
#include "platform/core/FileIO.h"
#include "platform/net/HttpGet.h"

using namespace zorvik;
using namespace zorvik::campaign;

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: zorvik-campaign check DIR | damage KIND IN OUT [SEED] | kinds | serve HOW [PORT [SECONDS]] | "
                 "fetch URL\n");
    return 2;
}

int Check(const std::string& folder) {
    const DataFolderReport r = CheckDataFolder(folder);
    for (const StoredFile& f : r.files)
        std::printf("%s %s%s%s\n", f.problem.empty() ? "ok" : "damaged", f.path.c_str(), f.problem.empty() ? "" : ": ",
                    f.problem.c_str());
    for (const std::string& u : r.unknown) std::printf("unchecked %s\n", u.c_str());
    std::printf("summary: files=%zu damaged=%d set_aside=%d temps=%d prefs=%d best=%d coins=%d\n", r.files.size(),
                r.damaged(), r.setAside, r.leftoverTemps, r.hasPrefs ? 1 : 0, r.best, r.coins);
    return r.damaged() == 0 ? 0 : 1;
}

int DamageFile(const char* kindName, const std::string& in, const std::string& out, std::uint64_t seed) {
    const auto kind = DamageByName(kindName);
    if (!kind) {
        std::fprintf(stderr, "zorvik-campaign: no damage called %s\n", kindName);
        return 2;
    }
    const std::string original = ReadWholeFile(in).value_or(std::string());
    std::string error;
    if (!WriteDamaged(*kind, original, out, seed, error)) {
        std::fprintf(stderr, "zorvik-campaign: cannot write %s: %s\n", out.c_str(), error.c_str());
        return 1;
    }
    return 0;
}

int Fetch(const std::string& url) {
    const auto start = std::chrono::steady_clock::now();
    const HttpResponse r = HttpGet::Fetch(url, HttpOptions());
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    std::printf("fetch: elapsed_ms=%lld bytes=%zu network_error=%d status=%ld error=\"%s\"\n",
                static_cast<long long>(ms), r.body.size(), r.networkError ? 1 : 0, r.status, r.error.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string_view command = argv[1];
    if (command == "check" && argc == 3) return Check(argv[2]);
    if (command == "damage" && (argc == 5 || argc == 6))
        return DamageFile(argv[2], argv[3], argv[4], argc == 6 ? std::strtoull(argv[5], nullptr, 10) : 1);
    if (command == "kinds" && argc == 2) {
        for (DamageKind k : AllDamageKinds()) std::printf("%.*s\n", static_cast<int>(DamageName(k).size()), DamageName(k).data());
        return 0;
    }
    if (command == "serve" && argc >= 3 && argc <= 5) {
        const auto how = HostilityByName(argv[2]);
        if (!how) return Usage();
        return ServeHostile(*how, argc >= 4 ? std::atoi(argv[3]) : 0, argc >= 5 ? std::atoi(argv[4]) : 60);
    }
    if (command == "fetch" && argc == 3) return Fetch(argv[2]);
    return Usage();
}
