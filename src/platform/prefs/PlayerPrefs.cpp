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
#include <memory>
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

const std::string& Folder() {
    const Store& s = State();
    return s.folder.empty() ? Application::persistentDataPath() : s.folder;
}

// The names of one folder's files, made when the folder is first written: a save
// builds no path. Shared with the background writer, which may still be writing
// for a folder the store has left.
struct FilePaths {
    fs::path folder, main, backup, temp;
};

const std::shared_ptr<const FilePaths>& Paths() {
    static std::shared_ptr<const FilePaths> paths;
    const std::string& folder = Folder();
    if (!paths || paths->folder.native() != folder) {
        auto made = std::make_shared<FilePaths>();
        made->folder = folder;
        made->main = made->folder / PlayerPrefs::kFileName;
        made->backup = made->main.native() + ".bak";
        made->temp = made->main.native() + ".tmp";
        paths = std::move(made);
    }
    return paths;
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

    const std::shared_ptr<const FilePaths> paths = Paths();
    const fs::path& main = paths->main;
    const fs::path& backup = paths->backup;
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

// Writes `text` as the file: a temporary file, synced, the previous file kept as
// the backup, then renamed into place. False with `error` filled. The writer's
// file lock is held by the caller: one write at a time.
bool WriteNow(const FilePaths& paths, const std::string& text, std::string& error) {
    std::error_code ec;
    fs::create_directories(paths.folder, ec);
    std::string why;
    if (!WriteAndSync(paths.temp.native(), text, why)) {
        error = fmt::format("Could not write stored preferences {}: {}", paths.temp.native(), why);
        fs::remove(paths.temp, ec);
        return false;
    }
    if (fs::exists(paths.main, ec)) {
        // A hard link keeps the previous file as the backup without a moment in
        // which neither name holds a whole copy.
        fs::remove(paths.backup, ec);
        fs::create_hard_link(paths.main, paths.backup, ec);
        if (ec) fs::copy_file(paths.main, paths.backup, fs::copy_options::overwrite_existing, ec);
        // Not a lost save: the new copy still goes into place.
        if (ec) error = fmt::format("Could not keep the previous preferences: {}", ec.message());
    }
    fs::rename(paths.temp, paths.main, ec);
    if (ec) {
        error = fmt::format("Could not replace stored preferences {}: {}", paths.main.native(), ec.message());
        fs::remove(paths.temp, ec);
        return false;
    }
    SyncFolder(paths.folder.native());
    return true;
}

// The background writer of SaveSoon. Texts are numbered as they are captured; a
// text older than the one on disk is never written over it, so a background write
// and a later Save() land in the order they were asked for. One text waits at a
// time: a newer one takes its place. The text waiting and the one being written
// are kept buffers that trade places, so a save copies into room it already has.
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
    bool WriteNowInOrder(const FilePaths& paths, const std::string& text, std::uint64_t number, std::string& error) {
        std::lock_guard file(fileMutex_);
        {
            std::lock_guard lock(mutex_);
            if (queued_ && queuedNumber_ < number) queued_ = false;  // this text supersedes it
        }
        idle_.notify_all();
        if (number <= written_) return true;
        if (!WriteNow(paths, text, error)) return false;
        written_ = number;
        std::lock_guard lock(mutex_);
        ForgetLossesBefore(number);
        return true;
    }

    void HandOver(std::shared_ptr<const FilePaths> paths, const std::string& text, std::uint64_t number) {
        {
            std::lock_guard lock(mutex_);
            queuedPaths_ = std::move(paths);
            // A text that grows (the values gain a digit) finds room the next times.
            if (text.size() > queuedText_.capacity()) queuedText_.reserve(2 * text.size());
            queuedText_.assign(text);
            queuedNumber_ = number;
            queued_ = true;
            if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        }
        wake_.notify_all();
    }

    bool Busy() {
        std::lock_guard lock(mutex_);
        return queued_ || writing_;
    }

    void Wait() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return !queued_ && !writing_; });
    }

    // What a background write left to tell: a warning, or a write that failed.
    struct Outcome {
        bool lost = false;        // the values did not reach the disk
        std::uint64_t number = 0;  // the text that was written or lost
        std::string message;      // for the log
    };
    // The outcome not yet told, if any (main thread).
    bool TakeOutcome(Outcome& out) {
        if (!untold_.load(std::memory_order_acquire)) return false;
        std::lock_guard lock(mutex_);
        if (!untold_) return false;
        untold_ = false;
        out = std::move(outcome_);
        outcome_ = Outcome{};
        return true;
    }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return queued_ || stopping_; });
            if (!queued_) return;  // stopping with nothing left
            flightText_.swap(queuedText_);
            flightPaths_ = queuedPaths_;
            const std::uint64_t number = queuedNumber_;
            queued_ = false;
            writing_ = true;
            lock.unlock();
            std::string error;
            bool ok = true;
            {
                std::lock_guard file(fileMutex_);
                if (number > written_) {
                    ok = WriteNow(*flightPaths_, flightText_, error);
                    if (ok) written_ = number;
                }
            }
            lock.lock();
            writing_ = false;
            if (ok) ForgetLossesBefore(number);
            if (!ok || !error.empty()) {
                // A loss is never hidden behind a later warning.
                if (!outcome_.lost) outcome_ = Outcome{!ok, number, std::move(error)};
                untold_.store(true, std::memory_order_release);
            }
            idle_.notify_all();
        }
    }

    // A text that reached the disk holds everything an older one held: that one's
    // failure is no longer the player's loss, only the log's warning (mutex_ held).
    void ForgetLossesBefore(std::uint64_t number) {
        if (outcome_.lost && outcome_.number < number) outcome_.lost = false;
    }

    std::mutex fileMutex_;  // one write of the file at a time; guards written_
    std::uint64_t written_ = 0;
    std::mutex mutex_;      // guards what follows
    std::condition_variable wake_, idle_;
    bool queued_ = false;   // queuedText_ waits to be written
    std::string queuedText_;
    std::shared_ptr<const FilePaths> queuedPaths_;
    std::uint64_t queuedNumber_ = 0;
    std::string flightText_;  // the writer thread's, between the swap and the next
    std::shared_ptr<const FilePaths> flightPaths_;
    bool writing_ = false;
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

// Logs and reports what a background write left behind; true when one failed. With
// `tell` false the caller writes the values again at once, and tells the player
// only if that write fails too.
bool DeliverFailure(bool tell = true) {
    Writer::Outcome outcome;
    if (!BackgroundWriter().TakeOutcome(outcome)) return false;
    if (!outcome.lost) {
        Debug::LogWarning(outcome.message);
        return false;
    }
    Debug::LogError(outcome.message);
    // The values are still in memory: the next save writes them again.
    State().dirty = true;
    if (tell) SaveFailures::Report("stored preferences");
    return true;
}

}  // namespace

// The text is written into kept buffers (PrefsText) and the paths are made once per
// folder, so a save allocates nothing once they have grown. This one writes on the
// calling thread; SaveSoon is the save of a frame in play.
bool PlayerPrefs::Save() {
    Store& s = Loaded();
    // Nothing changed since the last save, but that one may still be on its way:
    // this save is done when it is (a quit or a pause relies on it).
    if (!s.dirty) BackgroundWriter().Wait();
    // A background write that failed leaves its values to be written now.
    DeliverFailure(false);
    if (!s.dirty) return true;
    const std::string& text = Snapshot(s);
    std::string error;
    const bool ok = BackgroundWriter().WriteNowInOrder(*Paths(), text, BackgroundWriter().NextNumber(), error);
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
    BackgroundWriter().HandOver(Paths(), Snapshot(s), BackgroundWriter().NextNumber());
    s.dirty = false;
}

bool PlayerPrefs::WaitForWrites() {
    BackgroundWriter().Wait();
    return !DeliverFailure();
}

bool PlayerPrefs::WritesPending() { return BackgroundWriter().Busy(); }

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

std::string PlayerPrefs::FilePath() { return Paths()->main.native(); }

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
