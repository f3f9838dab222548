/*
 * Keeps saved games as files in a local cloud folder, each name with a main file and, at times,
 * numbered conflict copies beside it. File work runs as jobs on the worker, and callbacks return
 * on the main thread. An open settles the conflict copies until one version is left and stores its
 * digest in the handle. A commit compares that digest with the file's current one and, when they
 * differ, keeps the other version as a new copy for the next open. Both move a damaged file aside
 * before another takes its place.
 */
#include "platform/services/SavedGames.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include <fmt/format.h>

#include "platform/core/Application.h"
#include "platform/core/FileIO.h"
#include "platform/core/Log.h"
#include "platform/prefs/SaveFailures.h"
#include "platform/runtime/MainThreadQueue.h"
#include "platform/services/DamagedCloudRecords.h"
#include "platform/services/Reachability.h"

namespace zorvik {
namespace fs = std::filesystem;

namespace {

constexpr const char* kOffline = "Network is not reachable";
constexpr const char* kNotOpen = "Saved game is not open";

std::string MainPath(const std::string& folder, const std::string& name) {
    return (fs::path(folder) / (name + ".save")).string();
}

// Turns content into a revision: 16 hex digits of hash, a colon and the length. No value gives an
// empty text, while an empty file gives a hash ending in :0, so a missing file and an empty one
// never match.
std::string Digest(const std::optional<std::string>& bytes) {
    if (!bytes) return {};
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (char c : *bytes) {
        // Without the cast, bytes above 127 would be sign-extended where char is signed and change
        // the high bits of h, so the digest would differ between platforms.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return fmt::format("{:016x}:{}", h, bytes->size());
}

// Conflict copies of `name`, oldest first.
std::vector<fs::path> ConflictCopies(const std::string& folder, const std::string& name) {
    std::vector<std::pair<long, fs::path>> found;
    const std::string prefix = name + ".conflict-";
    std::error_code ec;
    // With ec, a folder that does not exist gives an empty range instead of an exception.
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        const std::string file = e.path().filename().string();
        // At least one character must stand between prefix and suffix, which also keeps the substr
        // length below from wrapping.
        if (file.size() <= prefix.size() + 5 || file.compare(0, prefix.size(), prefix) != 0 ||
            file.compare(file.size() - 5, 5, ".save") != 0)
            continue;
        const std::string number = file.substr(prefix.size(), file.size() - prefix.size() - 5);
        // Nine digits at most, so the number fits even a 32-bit long: 999,999,999 is below
        // 2,147,483,647.
        if (number.empty() || number.size() > 9 || !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
        found.emplace_back(std::stol(number), e.path());
    }
    // Sorted by number rather than by file name, so that copy 2 comes before copy 10.
    std::sort(found.begin(), found.end());
    std::vector<fs::path> out;
    for (auto& [n, p] : found) out.push_back(std::move(p));
    return out;
}

// Takes one above the highest number in use and leaves gaps unfilled: with copies 2 and 5 the next
// is 6. Filling in 3 would place a new version among older ones, since ConflictCopies reads the
// number as age. Without copies it starts at 1.
fs::path NextConflictPath(const std::string& folder, const std::string& name) {
    auto copies = ConflictCopies(folder, name);
    long next = 1;
    if (!copies.empty()) {
        const std::string file = copies.back().filename().string();
        const std::size_t start = name.size() + std::string(".conflict-").size();
        next = std::stol(file.substr(start, file.size() - start - 5)) + 1;
    }
    return fs::path(folder) / fmt::format("{}.conflict-{}.save", name, next);
}

// What a cloud file holds, judged by the record check.
struct Record {
    // Missing is kept apart from Damaged because a missing file can simply be written, while a
    // damaged one has to be set aside first.
    enum class State { Missing, Good, Damaged };
    State state = State::Missing;
    std::string bytes;  // for Good
    std::string why;    // for Damaged
};

// A file that is too large or unreadable counts as damaged, like one the check refuses, with the
// reason in why. bytes stays empty unless the state is Good. Without a check, whatever can be read
// is Good.
Record LoadRecord(const std::string& path, const SavedGameClient::RecordCheck& check) {
    Record out;
    BoundedRead read = ReadFileUpTo(path, SavedGameClient::kMaxBytes);
    switch (read.status) {
        case BoundedRead::Status::Missing: return out;
        case BoundedRead::Status::TooLarge:
        case BoundedRead::Status::Unreadable:
            out.state = Record::State::Damaged;
            out.why = read.error;
            return out;
        case BoundedRead::Status::Ok: break;
    }
    if (check && !check(read.bytes, out.why)) {
        out.state = Record::State::Damaged;
        return out;
    }
    out.state = Record::State::Good;
    out.bytes = std::move(read.bytes);
    return out;
}

// Log lines are written on the main thread, where the log sink lives.
void LogErrorOnMain(std::string message) {
    MainThreadQueue::Post([message = std::move(message)] { Debug::LogError(message); });
}

// Moves a damaged cloud file out of the way, logged and told to the player; false
// (logged) when it could not be moved.
bool SetAsideDamaged(const std::string& path, const std::string& why) {
    std::string error;
    // An empty result means the move failed, with the reason in error; otherwise it is the new
    // path.
    const std::string aside = SetFileAside(path, error);
    if (aside.empty()) {
        LogErrorOnMain(fmt::format("Cloud saved game {} is damaged ({}) and could not be moved aside: {}", path,
                                   why, error));
        return false;
    }
    MainThreadQueue::Post([message = fmt::format("Cloud saved game {} is damaged ({}); kept as {}", path, why, aside),
                           aside] {
        Debug::LogError(message);
        DamagedCloudRecords::Report(aside);
    });
    return true;
}

// The word damaged has no colon, so it cannot equal a digest. If a good file has taken the damaged
// one's place by the time of a commit, it is therefore seen as someone else's version and kept.
std::string RevisionOf(const Record& r) {
    switch (r.state) {
        case Record::State::Missing: return {};
        case Record::State::Damaged: return "damaged";
        case Record::State::Good: break;
    }
    return Digest(r.bytes);
}

}  // namespace

// Jobs carry their own copy of the check, so those already queued keep the one they were given.
void SavedGameClient::SetRecordCheck(RecordCheck check) { check_ = std::move(check); }

// game must not be null. open_ is set just before done runs, in the same job, so the callback can
// read or commit at once.
void SavedGameClient::PostOpen(const OpenCallback& done, SavedGameHandle game) {
    MainThreadQueue::Post([done, game] {
        game->open_ = true;
        if (done) done({}, game);
    });
}

SavedGameClient& SavedGameClient::Instance() {
    // Never destroyed: background jobs may still be finishing while the process exits.
    static SavedGameClient* client = new SavedGameClient();
    return *client;
}

void SavedGameClient::SetCloudFolder(std::string folder) { folder_ = std::move(folder); }

// Callers take the folder before they queue a job, so a later SetCloudFolder does not redirect
// work already under way.
std::string SavedGameClient::cloudFolder() {
    return folder_.empty() ? (fs::path(Application::persistentDataPath()) / "cloud").string() : folder_;
}

// The name becomes part of a file name here and of a request path in the remote store. Separators
// are not in the allowed set, and refusing a leading dot rules out the names for the current and
// parent folder. 100 characters pass, 101 do not.
bool SavedGameClient::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > 100 || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '.' || c == ' ';
    });
}

void SavedGameClient::OpenWithAutomaticConflictResolution(std::string_view name, OpenCallback done) {
    Open(std::string(name), false, false, nullptr, std::move(done));
}

void SavedGameClient::OpenWithManualConflictResolution(std::string_view name, bool prefetchDataOnConflict,
                                                       ConflictResolver resolver, OpenCallback done) {
    Open(std::string(name), true, prefetchDataOnConflict, std::move(resolver), std::move(done));
}

// Being offline is tested first and so hides a bad name. The folder is fixed here for the whole
// chain of ResolveNext calls.
void SavedGameClient::Open(std::string name, bool manual, bool prefetch, ConflictResolver resolver,
                           OpenCallback done) {
    if (!Reachability::isOnline()) {
        MainThreadQueue::Post([done] { if (done) done(kOffline, nullptr); });
        return;
    }
    if (!IsValidName(name)) {
        MainThreadQueue::Post([done, name] { if (done) done("Invalid saved game name: " + name, nullptr); });
        return;
    }
    auto game = std::make_shared<SavedGameMetadata>(name);
    ResolveNext(std::move(game), cloudFolder(), manual, prefetch, std::move(resolver), std::move(done));
}

// Resolves the oldest conflict copy, then calls itself until none is left, then
// finishes the open. Automatic choices are made on the worker; manual ones go to
// the main thread and come back. Damaged copies are set aside first and never
// reach a choice; a damaged main file is set aside before a copy replaces it.
void SavedGameClient::ResolveNext(SavedGameHandle game, std::string folder, bool manual, bool prefetch,
                                  ConflictResolver resolver, OpenCallback done) {
    // In automatic mode one job goes through all the copies. In manual mode it stops at the first
    // usable copy, and a new pass lists the folder again after the choice.
    worker_.Enqueue([this, game, folder, manual, prefetch, resolver, done, check = check_] {
        std::error_code ec;
        fs::create_directories(folder, ec);
        const std::string main = MainPath(folder, game->name());
        auto fail = [done](std::string error) { MainThreadQueue::Post([done, error] { if (done) done(error, nullptr); }); };
        Record base = LoadRecord(main, check);
        for (const fs::path& copy : ConflictCopies(folder, game->name())) {
            Record candidate = LoadRecord(copy.string(), check);
            if (candidate.state == Record::State::Missing) continue;  // gone since listed
            if (candidate.state == Record::State::Damaged) {
                if (!SetAsideDamaged(copy.string(), candidate.why))
                    return fail("Cannot set aside a damaged saved game: " + copy.string());
                continue;
            }
            if (manual) {
                // Without prefetch the resolver gets empty texts for both versions. The state of
                // base travels as a flag, because a damaged base has no bytes that could show it.
                MainThreadQueue::Post([this, game, folder, prefetch, resolver, done, copy, check,
                                       baseDamaged = base.state == Record::State::Damaged,
                                       baseData = prefetch ? base.bytes : std::string(),
                                       remoteData = prefetch ? candidate.bytes : std::string()] {
                    auto remote = std::make_shared<SavedGameMetadata>(game->name());
                    remote->path_ = copy.string();
                    ConflictChoice choice = resolver ? resolver(game, baseData, remote, remoteData)
                                                     : ConflictChoice::UseBase;
                    // A damaged base is never kept over a copy that is good.
                    if (baseDamaged) choice = ConflictChoice::UseRemote;
                    // Queued before ResolveNext queues the next pass, which has to list the folder
                    // after this choice was carried out; otherwise the same copy would come up
                    // again.
                    worker_.Enqueue([folder, game, copy, choice, check] {
                        std::error_code e;
                        const std::string mainPath = MainPath(folder, game->name());
                        if (choice == ConflictChoice::UseRemote) {
                            // Loaded again because base was judged in an earlier job. The rename
                            // replaces its target, so a damaged main file must be moved away first
                            // or it would be lost.
                            Record current = LoadRecord(mainPath, check);
                            if (current.state == Record::State::Damaged && !SetAsideDamaged(mainPath, current.why))
                                return;  // both stay; the next open tries again
                            fs::rename(copy, mainPath, e);
                            SyncFolder(folder);
                        } else {
                            fs::remove(copy, e);
                        }
                    });
                    ResolveNext(game, folder, true, prefetch, resolver, done);
                });
                return;
            }
            // Automatic: the most recently saved version wins; a tie keeps the base,
            // and a damaged base always loses.
            if (base.state == Record::State::Damaged) {
                if (!SetAsideDamaged(main, base.why)) return fail("Cannot set aside a damaged saved game: " + main);
                // A fresh Record is Missing, which makes the copy win below whatever its time.
                base = Record{};
            }
            // baseMissing has to be worked out before the next call reuses ec. A rename keeps the
            // file's time, so later copies are compared with the winner so far: with main at 10:00
            // and copies at 10:05 and 10:03, the first copy becomes main and the second is
            // removed.
            auto baseTime = fs::last_write_time(main, ec);
            bool baseMissing = base.state == Record::State::Missing || static_cast<bool>(ec);
            auto copyTime = fs::last_write_time(copy, ec);
            if (!ec && (baseMissing || copyTime > baseTime)) {
                fs::rename(copy, main, ec);
                // Changed only when the rename worked, so that revision_ describes the file really
                // in place.
                if (!ec) base = std::move(candidate);
            } else {
                fs::remove(copy, ec);
            }
            SyncFolder(folder);
        }
        // Reached when no copy is left to decide. A damaged main file without a good copy to
        // replace it stays where it is: the open still succeeds, with the revision damaged, and
        // the next commit sets it aside.
        game->revision_ = RevisionOf(base);
        game->path_ = main;
        PostOpen(done, game);
    });
}

// A missing file is answered with no error and no bytes, one that is too large or unreadable with
// an error. The record check is not applied here, so the caller gets the bytes as stored and has
// to judge them itself.
void SavedGameClient::ReadBinaryData(const SavedGameHandle& game, ReadCallback done) {
    if (!Reachability::isOnline() || !game || !game->isOpen()) {
        std::string error = !Reachability::isOnline() ? kOffline : kNotOpen;
        MainThreadQueue::Post([done, error] { if (done) done(error, std::nullopt); });
        return;
    }
    worker_.Enqueue([path = MainPath(cloudFolder(), game->name()), done] {
        BoundedRead read = ReadFileUpTo(path, kMaxBytes);
        if (read.status == BoundedRead::Status::TooLarge || read.status == BoundedRead::Status::Unreadable) {
            // Logged as well as answered: the caller may show only its own short message.
            MainThreadQueue::Post([done, path, why = read.error] {
                Debug::LogError("Cannot read the saved game " + path + ": " + why);
                if (done) done("Cannot read " + path + ": " + why, std::nullopt);
            });
            return;
        }
        std::optional<std::string> bytes;
        if (read.status == BoundedRead::Status::Ok) bytes = std::move(read.bytes);
        MainThreadQueue::Post([done, bytes = std::move(bytes)] { if (done) done({}, bytes); });
    });
}

// Example: two handles are opened on digest A, and the first commit writes B. The second finds B
// where it expected A, keeps B as conflict copy 1 and writes its own data; the next open settles
// the two. A missing main file is no conflict, whatever the revision.
void SavedGameClient::CommitUpdate(const SavedGameHandle& game, SavedGameBytes data, CommitCallback done) {
    if (!Reachability::isOnline() || !game || !game->isOpen()) {
        std::string error = !Reachability::isOnline() ? kOffline : kNotOpen;
        MainThreadQueue::Post([done, error, game] { if (done) done(error, game); });
        return;
    }
    const std::string folder = cloudFolder();
    worker_.Enqueue([folder, game, revision = game->revision_, data = std::move(data), done, check = check_] {
        const std::string main = MainPath(folder, game->name());
        std::string error;
        Record current = LoadRecord(main, check);
        if (current.state == Record::State::Damaged) {
            if (!SetAsideDamaged(main, current.why)) {
                MainThreadQueue::Post([done, game, main] {
                    game->open_ = false;
                    if (done) done("Cannot set aside the damaged saved game " + main, game);
                });
                return;
            }
        } else if (current.state == Record::State::Good && Digest(current.bytes) != revision) {
            // Someone else saved since this handle was opened: keep their version for the next open.
            if (!WriteFileAtomically(NextConflictPath(folder, game->name()).string(), current.bytes, error)) {
                // The main file has not been touched and the handle stays open, so the caller can
                // commit again.
                MainThreadQueue::Post([done, game, error] {
                    SaveFailures::Report("cloud saved game");
                    if (done) done("Cannot keep conflict: " + error, game);
                });
                return;
            }
        }
        // Must come after the other version has been kept, since it replaces the main file. Being
        // written later, main also wins an automatic resolution, where a tie keeps the base.
        bool ok = WriteFileAtomically(main, data, error);
        std::string revisionNow = ok ? Digest(data) : std::string();
        MainThreadQueue::Post([done, game, ok, error, revisionNow] {
            // A commit ends the open session, as on the phone.
            game->open_ = false;
            // A failed write leaves the old revision in a handle that is closed all the same.
            if (ok) game->revision_ = revisionNow;
            if (!ok) SaveFailures::Report("cloud saved game");
            if (done) done(ok ? std::string() : "Cannot write saved game: " + error, game);
        });
    });
}

// Closes the handle at once, while the files go later on the worker. The conflict copies have to
// go too: one left behind would become the main file at the next automatic open and bring the game
// back. A file that is already gone is no error.
void SavedGameClient::Delete(const SavedGameHandle& game) {
    if (!game) return;
    game->open_ = false;
    const std::string folder = cloudFolder();
    worker_.Enqueue([folder, name = game->name()] {
        std::error_code ec;
        fs::remove(MainPath(folder, name), ec);
        for (const auto& copy : ConflictCopies(folder, name)) fs::remove(copy, ec);
        SyncFolder(folder);
    });
}

}  // namespace zorvik
