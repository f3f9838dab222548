#include "platform/prefs/PlayerPrefs.h"

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/Application.h"
#include "platform/core/FileIO.h"
#include "platform/core/Log.h"
#include "platform/core/LogText.h"
#include "platform/json/JsonText.h"
#include "platform/json/NumberCast.h"
#include "platform/prefs/PrefsText.h"
#include "platform/prefs/SaveFailures.h"

namespace zorvik {
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

constexpr const char* kFormat = PrefsTextWriter::kFormat;
constexpr int kFormatVersion = PrefsTextWriter::kFormatVersion;

struct Store {
    std::map<std::string, PlayerPrefs::Entry, std::less<>> values;
    std::string folder;        // empty: the application's data folder
    bool loaded = false;
    bool dirty = false;
};

Store& State() {
    static Store store;
    return store;
}

std::string Folder() {
    const Store& s = State();
    return s.folder.empty() ? Application::persistentDataPath() : s.folder;
}

// ---- Text encoding -------------------------------------------------------------

std::optional<std::string> FromHex(std::string_view hex) {
    if (hex.size() % 2) return std::nullopt;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string out;
    out.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int hi = digit(hex[i]), lo = digit(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<char>(hi * 16 + lo));
    }
    return out;
}

// Texts that are not UTF-8 cannot be JSON strings; they are kept byte for byte as hex.
bool GetText(const Json& obj, const char* field, std::string& out) {
    if (auto it = obj.find(field); it != obj.end()) {
        if (!it->is_string()) return false;
        out = it->get<std::string>();
        return true;
    }
    if (auto it = obj.find(std::string(field) + "_hex"); it != obj.end() && it->is_string()) {
        auto bytes = FromHex(it->get_ref<const std::string&>());
        if (!bytes) return false;
        out = std::move(*bytes);
        return true;
    }
    return false;
}

std::string Checksum(std::string_view text) {
    char sum[16];
    PrefsTextWriter::Checksum(text, sum);
    return std::string(sum, sizeof sum);
}

// ---- Files -----------------------------------------------------------------------

enum class ReadResult { Missing, Ok, Damaged };

ReadResult ReadFile(const fs::path& path, std::vector<PlayerPrefs::Entry>& out, std::string& error) {
    // The size is checked first: a huge file is refused without being read.
    BoundedRead read = ReadFileUpTo(path.string(), PlayerPrefs::kMaxFileBytes);
    switch (read.status) {
        case BoundedRead::Status::Missing: return ReadResult::Missing;
        case BoundedRead::Status::TooLarge:
        case BoundedRead::Status::Unreadable: error = read.error; return ReadResult::Damaged;
        case BoundedRead::Status::Ok: break;
    }
    return PlayerPrefs::Decode(read.bytes, out, error) ? ReadResult::Ok : ReadResult::Damaged;
}

// Moves a damaged file out of the way, never over an earlier one; where it cannot,
// the log says so and the answer is where the file still stands.
fs::path SetAside(const fs::path& path) {
    std::string error;
    const std::string aside = SetFileAside(path.string(), error);
    if (!aside.empty()) return aside;
    Debug::LogError(fmt::format("Could not move {} aside: {}", path.string(), error));
    return path;
}

void Adopt(std::vector<PlayerPrefs::Entry>& entries) {
    Store& s = State();
    s.values.clear();
    for (auto& e : entries) {
        std::string key = e.key;
        s.values.insert_or_assign(std::move(key), std::move(e));
    }
}

void LoadNow() {
    Store& s = State();
    s.values.clear();
    s.loaded = true;
    s.dirty = false;

    const fs::path main = fs::path(Folder()) / PlayerPrefs::kFileName;
    const fs::path backup = main.string() + ".bak";
    std::vector<PlayerPrefs::Entry> entries;
    std::string error;
    ReadResult r = ReadFile(main, entries, error);
    if (r == ReadResult::Ok) {
        Adopt(entries);
        return;
    }
    if (r == ReadResult::Damaged) {
        fs::path aside = SetAside(main);
        Debug::LogError(fmt::format("Stored preferences {} are damaged ({}); kept as {}, using the previous copy",
                                    main.string(), error, aside.string()));
    }
    entries.clear();
    error.clear();
    ReadResult b = ReadFile(backup, entries, error);
    if (b == ReadResult::Ok) {
        Adopt(entries);
        if (r == ReadResult::Missing)
            Debug::LogWarning(fmt::format("Stored preferences {} were missing; restored from {}", main.string(),
                                          backup.string()));
        // The restored values have no main file yet; the next save writes one.
        s.dirty = true;
        return;
    }
    if (b == ReadResult::Damaged) {
        fs::path aside = SetAside(backup);
        Debug::LogError(fmt::format("Previous stored preferences {} are damaged too ({}); kept as {}; starting empty",
                                    backup.string(), error, aside.string()));
    } else if (r == ReadResult::Damaged) {
        Debug::LogError("No previous copy of the stored preferences; starting empty");
    }
}

Store& Loaded() {
    Store& s = State();
    if (!s.loaded) LoadNow();
    return s;
}

const PlayerPrefs::Entry* Find(std::string_view key) {
    Store& s = Loaded();
    auto it = s.values.find(key);
    return it == s.values.end() ? nullptr : &it->second;
}

// The entry under `key`, made when there is none. An existing entry keeps its key's
// and text's storage, so a value written every frame allocates nothing.
PlayerPrefs::Entry& Slot(std::string_view key, PlayerPrefs::Entry::Type type) {
    Store& s = Loaded();
    s.dirty = true;
    auto it = s.values.find(key);
    if (it == s.values.end()) {
        PlayerPrefs::Entry e;
        e.key = std::string(key);
        e.type = type;
        it = s.values.emplace(std::string(key), std::move(e)).first;
        return it->second;
    }
    PlayerPrefs::Entry& e = it->second;
    if (e.type != type) {
        // Another type replaces the value; a stale text or number must not linger.
        e.intValue = 0;
        e.floatValue = 0;
        e.stringValue.clear();
        e.type = type;
    }
    return e;
}

}  // namespace

// ---- Values ------------------------------------------------------------------------

void PlayerPrefs::SetInt(std::string_view key, int value) { Slot(key, Entry::Type::Int).intValue = value; }

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    const Entry* e = Find(key);
    return e && e->type == Entry::Type::Int ? e->intValue : defaultValue;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) { Slot(key, Entry::Type::Float).floatValue = value; }

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    const Entry* e = Find(key);
    return e && e->type == Entry::Type::Float ? e->floatValue : defaultValue;
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    std::string& text = Slot(key, Entry::Type::String).stringValue;
    // A text that grows (a saved state, set as a run goes) finds room the next times.
    if (value.size() > text.capacity()) text.reserve(2 * value.size());
    text.assign(value);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    const Entry* e = Find(key);
    return e && e->type == Entry::Type::String ? e->stringValue : std::string(defaultValue);
}

bool PlayerPrefs::HasKey(std::string_view key) { return Find(key) != nullptr; }

bool PlayerPrefs::HasKeyOfType(std::string_view key, Entry::Type type) {
    const Entry* e = Find(key);
    return e && e->type == type;
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Store& s = Loaded();
    if (auto it = s.values.find(key); it != s.values.end()) {
        s.values.erase(it);
        s.dirty = true;
    }
}

void PlayerPrefs::DeleteAll() {
    Store& s = Loaded();
    s.values.clear();
    s.dirty = true;
}

// ---- Writing -------------------------------------------------------------------

namespace {

// Writes `text` as the file in `folder`: a temporary file, synced, the previous
// file kept as the backup, then renamed into place. False with `error` filled.
// The writer's lock is held by the caller: one write at a time.
bool WriteNow(const fs::path& folder, const std::string& text, std::string& error) {
    const fs::path main = folder / PlayerPrefs::kFileName;
    const fs::path backup = main.string() + ".bak";
    const fs::path temp = main.string() + ".tmp";
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::string why;
    if (!WriteAndSync(temp.string(), text, why)) {
        error = fmt::format("Could not write stored preferences {}: {}", temp.string(), why);
        fs::remove(temp, ec);
        return false;
    }
    if (fs::exists(main, ec)) {
        // A hard link keeps the previous file as the backup without a moment in
        // which neither name holds a whole copy.
        fs::remove(backup, ec);
        fs::create_hard_link(main, backup, ec);
        if (ec) fs::copy_file(main, backup, fs::copy_options::overwrite_existing, ec);
        // Not a lost save: the new copy still goes into place.
        if (ec) error = fmt::format("Could not keep the previous preferences: {}", ec.message());
    }
    fs::rename(temp, main, ec);
    if (ec) {
        error = fmt::format("Could not replace stored preferences {}: {}", main.string(), ec.message());
        fs::remove(temp, ec);
        return false;
    }
    SyncFolder(folder.string());
    return true;
}

// The background writer of SaveSoon. Texts are numbered as they are captured; a
// text older than the one on disk is never written over it, so a background write
// and a later Save() land in the order they were asked for.
class Writer {
public:
    ~Writer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();  // finishes what was handed over
    }

    std::uint64_t NextNumber() { return ++captured_; }

    // Writes at once, on the calling thread, after any write in flight.
    bool WriteNowInOrder(const fs::path& folder, const std::string& text, std::uint64_t number, std::string& error) {
        std::lock_guard file(fileMutex_);
        {
            std::lock_guard lock(mutex_);
            if (pending_ && pending_->number < number) pending_.reset();  // this text supersedes it
        }
        if (number <= written_) return true;
        if (!WriteNow(folder, text, error)) return false;
        written_ = number;
        return true;
    }

    void HandOver(fs::path folder, std::string text, std::uint64_t number) {
        {
            std::lock_guard lock(mutex_);
            pending_ = Pending{std::move(folder), std::move(text), number};
            if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        }
        wake_.notify_all();
    }

    void Wait() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return !pending_ && !busy_; });
    }

    // What a background write left to tell: a warning, or a write that failed.
    struct Outcome {
        bool lost = false;    // the values did not reach the disk
        std::string message;  // for the log
    };
    // The outcome not yet told, if any (main thread).
    bool TakeOutcome(Outcome& out) {
        if (!untold_.load(std::memory_order_acquire)) return false;
        std::lock_guard lock(mutex_);
        untold_ = false;
        out = std::move(outcome_);
        outcome_ = Outcome{};
        return true;
    }

private:
    struct Pending {
        fs::path folder;
        std::string text;
        std::uint64_t number = 0;
    };

    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return pending_ || stopping_; });
            if (!pending_) return;  // stopping with nothing left
            Pending job = std::move(*pending_);
            pending_.reset();
            busy_ = true;
            lock.unlock();
            std::string error;
            bool ok = true;
            {
                std::lock_guard file(fileMutex_);
                if (job.number > written_) {
                    ok = WriteNow(job.folder, job.text, error);
                    if (ok) written_ = job.number;
                }
            }
            lock.lock();
            busy_ = false;
            if (!ok || !error.empty()) {
                // A loss is never hidden behind a later warning.
                if (!outcome_.lost) outcome_ = Outcome{!ok, std::move(error)};
                untold_.store(true, std::memory_order_release);
            }
            idle_.notify_all();
        }
    }

    std::mutex fileMutex_;  // one write of the file at a time; guards written_
    std::uint64_t written_ = 0;
    std::mutex mutex_;      // guards what follows
    std::condition_variable wake_, idle_;
    std::optional<Pending> pending_;  // only the newest text waits
    bool busy_ = false;
    bool stopping_ = false;
    Outcome outcome_;
    std::atomic<bool> untold_{false};
    std::thread thread_;
    std::uint64_t captured_ = 0;  // main thread
};

Writer& BackgroundWriter() {
    static Writer writer;
    return writer;
}

// The file's text for the values in memory, in a buffer kept for the next save (main thread).
const std::string& Snapshot(const Store& s) {
    static PrefsTextWriter writer;
    writer.Begin();
    for (const auto& [key, e] : s.values) writer.Add(e);
    return writer.Finish();
}

// Logs and reports what a background write left behind; true when one failed.
bool DeliverFailure() {
    Writer::Outcome outcome;
    if (!BackgroundWriter().TakeOutcome(outcome)) return false;
    if (!outcome.lost) {
        Debug::LogWarning(outcome.message);
        return false;
    }
    Debug::LogError(outcome.message);
    // The values are still in memory: the next save writes them again.
    State().dirty = true;
    SaveFailures::Report("stored preferences");
    return true;
}

}  // namespace

// The text is written into kept buffers (PrefsText), so encoding allocates nothing once
// they have grown.
// FIXME: the file is still written and synced on the calling thread, as the save-now rule
// asks, and its paths are built as strings each time: the save at a run's end still waits
// for the disk in that frame and allocates a dozen times there.
bool PlayerPrefs::Save() {
    DeliverFailure();
    Store& s = Loaded();
    if (!s.dirty) return true;
    const std::string& text = Snapshot(s);
    std::string error;
    const bool ok = BackgroundWriter().WriteNowInOrder(Folder(), text, BackgroundWriter().NextNumber(), error);
    if (!ok) {
        Debug::LogError(error);
        SaveFailures::Report("stored preferences");
        return false;
    }
    if (!error.empty()) Debug::LogWarning(error);
    s.dirty = false;
    return true;
}

void PlayerPrefs::SaveSoon() {
    DeliverFailure();
    Store& s = Loaded();
    if (!s.dirty) return;
    BackgroundWriter().HandOver(Folder(), Snapshot(s), BackgroundWriter().NextNumber());
    s.dirty = false;
}

bool PlayerPrefs::WaitForWrites() {
    BackgroundWriter().Wait();
    return !DeliverFailure();
}

void PlayerPrefs::DeliverWriteFailures() { DeliverFailure(); }

// ---- Location -------------------------------------------------------------------

void PlayerPrefs::SetFolder(std::string folder) {
    // A write handed over for the old folder lands there before it is let go.
    WaitForWrites();
    Store& s = State();
    s.folder = std::move(folder);
    s.loaded = false;
    s.values.clear();
    s.dirty = false;
}

void PlayerPrefs::Load() {
    WaitForWrites();
    LoadNow();
}

void PlayerPrefs::ResetForTests() { SetFolder({}); }

std::string PlayerPrefs::FilePath() { return (fs::path(Folder()) / kFileName).string(); }

// ---- File text ---------------------------------------------------------------------

std::string PlayerPrefs::Encode(const std::vector<Entry>& entries) {
    PrefsTextWriter writer;
    writer.Begin();
    for (const Entry& e : entries) writer.Add(e);
    return writer.Finish();
}

bool PlayerPrefs::Decode(std::string_view text, std::vector<Entry>& out, std::string& error) {
    out.clear();
    std::vector<Entry> read;
    JsonError jerr;
    auto doc = ParseOrderedJson(text, &jerr);
    if (!doc) {
        error = "not JSON: " + jerr.message;
        return false;
    }
    auto format = doc->is_object() ? doc->find("format") : doc->end();
    if (!doc->is_object() || format == doc->end() || !format->is_string() ||
        format->get_ref<const std::string&>() != kFormat) {
        error = "not a preferences file";
        return false;
    }
    auto version = doc->find("version");
    if (version == doc->end() || !version->is_number_integer() || version->get<int>() != kFormatVersion) {
        error = "unknown format version";
        return false;
    }
    auto entries = doc->find("entries");
    auto checksum = doc->find("checksum");
    if (entries == doc->end() || !entries->is_array() || checksum == doc->end() || !checksum->is_string()) {
        error = "entries or checksum missing";
        return false;
    }
    if (Checksum(entries->dump()) != checksum->get_ref<const std::string&>()) {
        error = "checksum mismatch";
        return false;
    }
    for (const Json& item : *entries) {
        Entry e;
        if (!item.is_object() || !GetText(item, "key", e.key)) {
            error = "entry without a key";
            return false;
        }
        auto typeField = item.find("type");
        const std::string type =
            typeField != item.end() && typeField->is_string() ? typeField->get<std::string>() : std::string();
        auto value = item.find("value");
        bool ok = false;
        if (type == "int") {
            e.type = Entry::Type::Int;
            if (auto v = value != item.end() ? JsonInteger<int>(*value) : std::nullopt) {
                e.intValue = *v;
                ok = true;
            }
        } else if (type == "float") {
            e.type = Entry::Type::Float;
            if (value != item.end() && value->is_number()) {
                e.floatValue = ToFloatSaturated(value->get<double>());
                ok = true;
            } else if (value != item.end() && value->is_string()) {
                const auto& s = value->get_ref<const std::string&>();
                ok = s == "nan" || s == "inf" || s == "-inf";
                e.floatValue = s == "nan" ? NAN : (s == "inf" ? INFINITY : -INFINITY);
            }
        } else if (type == "string") {
            e.type = Entry::Type::String;
            ok = GetText(item, "value", e.stringValue);
        }
        if (!ok) {
            error = "bad value for key \"" + LogText(e.key) + "\"";
            return false;
        }
        read.push_back(std::move(e));
    }
    out = std::move(read);  // all or nothing
    return true;
}

}  // namespace zorvik
