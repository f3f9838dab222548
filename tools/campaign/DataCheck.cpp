/*
 * Walks a data folder and tries each stored file with the reader that its name calls for.
 * CheckDataFolder gathers and sorts the paths, counts set-aside copies and temporary files by name
 * alone, and passes the rest to ReaderFor. The chosen reader returns an empty string for a good
 * file or the reason it failed, which becomes the file's entry in the report. ReadPrefs also
 * stores the best score and coins in the report, so the sorting decides which preferences file
 * supplies them.
 */
#include "DataCheck.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "platform/core/FileIO.h"
#include "platform/json/JsonText.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/replay/ReplayFormat.h"
#include "platform/script/ScriptFile.h"
#include "platform/services/InAppPurchasing.h"
#include "platform/services/LocalProfile.h"
#include "platform/services/SavedGames.h"
#include "progression/SavedGameData.h"

namespace fs = std::filesystem;

namespace zorvik::campaign {

// Counts judged files only; unknown files, set-aside copies and leftover temporaries do not add to
// it.
int DataFolderReport::damaged() const {
    return static_cast<int>(std::count_if(files.begin(), files.end(),
                                          [](const StoredFile& f) { return !f.problem.empty(); }));
}

namespace {

// The largest file any of the game's readers accepts; a larger one fails here as it does there.
constexpr std::size_t kLargestStoredFile = 16u * 1024u * 1024u;

// A reader: empty when the bytes read back, else why not. Null for files no reader claims.
using Reader = std::string (*)(const std::string& bytes, DataFolderReport& report);

std::string ReadPrefs(const std::string& bytes, DataFolderReport& report) {
    std::vector<PlayerPrefs::Entry> entries;
    std::string error;
    if (bytes.size() > PlayerPrefs::kMaxFileBytes) return "larger than the preferences' limit";
    if (!PlayerPrefs::Decode(bytes, entries, error)) return error.empty() ? "does not decode" : error;
    // The first preferences file that decodes wins. As prefs.json sorts ahead of its backup, the
    // backup supplies the values only when the main file is absent or fails to read.
    if (!report.hasPrefs) {
        report.hasPrefs = true;
        for (const PlayerPrefs::Entry& e : entries) {
            // A key stored with another type is passed over, leaving its report field at 0.
            if (e.type != PlayerPrefs::Entry::Type::Int) continue;
            if (e.key == "HIGHSCORE") report.best = e.intValue;
            if (e.key == "VELTA_COINS") report.coins = e.intValue;
        }
    }
    return {};
}

std::string ReadCloudRecord(const std::string& bytes, DataFolderReport&) {
    // The size limit comes before parsing, so an oversized record is reported as such whatever it
    // contains.
    if (bytes.size() > SavedGameClient::kMaxBytes) return "larger than the saved game's limit";
    // A saved game nobody has written yet is an empty file: the game reads it as no data.
    if (bytes.empty()) return {};
    std::string error;
    if (!SavedGameData::FromJson(bytes, &error)) return error.empty() ? "not a saved game" : error;
    return {};
}

std::string ReadProfile(const std::string& bytes, DataFolderReport&) {
    return ParseLocalProfile(bytes) ? std::string() : "not a profile line";
}

std::string ReadReplay(const std::string& bytes, DataFolderReport&) {
    ReplayHeader header;
    std::string body, error;
    if (!DecodeReplay(bytes, "", header, body, error)) return error;
    std::vector<ReplayFrame> frames;
    // A good header is not enough: the body must decode into frames too. The frames are then
    // dropped, as only success matters here.
    if (!DecodeReplayBody(body, frames, error)) return error;
    return {};
}

std::string ReadReceipts(const std::string& bytes, DataFolderReport&) {
    std::string error;
    if (!InAppPurchasing::DecodeReceipts(bytes, &error)) return error.empty() ? "not a receipt list" : error;
    return {};
}

std::string ReadScript(const std::string& bytes, DataFolderReport&) {
    std::vector<ScriptStep> steps;
    ScriptError error;
    return ParseScript(bytes, true, steps, error) ? std::string() : error.Describe();
}

std::string ReadJsonObject(const std::string& bytes, DataFolderReport&) {
    JsonError error;
    std::optional<nlohmann::json> j = ParseJson(bytes, &error);
    if (!j) return error.message;
    if (!j->is_object()) return "not a JSON object";
    return {};
}

// The first match wins, so exact names must stay above the general suffixes: below the ".json"
// test, receipts.json would only be checked for being an object. The folder counts too:
// cloud/a.save gets the cloud reader, while a.save elsewhere gets none.
Reader ReaderFor(const fs::path& relative) {
    const std::string name = relative.filename().string();
    const std::string parent = relative.parent_path().filename().string();
    if (name == PlayerPrefs::kFileName || name == std::string(PlayerPrefs::kFileName) + ".bak") return ReadPrefs;
    if (parent == "cloud" && name.ends_with(".save")) return ReadCloudRecord;
    if (name == "profile.txt") return ReadProfile;
    if (name.ends_with(".zvr")) return ReadReplay;
    if (name == "receipts.json") return ReadReceipts;
    if (name.ends_with(".zs")) return ReadScript;
    if (name.ends_with(".json")) return ReadJsonObject;
    return nullptr;
}

}  // namespace

DataFolderReport CheckDataFolder(const std::string& folder) {
    DataFolderReport report;
    std::vector<fs::path> paths;
    std::error_code ec;
    // The error_code forms keep a failing walk from throwing. A folder that cannot be opened
    // yields no paths, and so an empty report.
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec)) paths.push_back(fs::relative(it->path(), folder, ec));
    // Preferences first, the main file before its backup: the main one holds the values the game uses.
    std::sort(paths.begin(), paths.end(), [](const fs::path& a, const fs::path& b) {
        auto rank = [](const fs::path& p) { return p.filename() == "prefs.json" ? 0 : p.filename() == "prefs.json.bak" ? 1 : 2; };
        // The path breaks ties, so the report's order does not depend on the order in which the
        // directory was listed.
        return std::pair(rank(a), a.string()) < std::pair(rank(b), b.string());
    });
    for (const fs::path& relative : paths) {
        const std::string name = relative.filename().string();
        // Tested before a reader is chosen; otherwise a set-aside copy whose name still ends in
        // ".json" would be judged and counted as damage.
        if (name.find(".corrupt-") != std::string::npos) {
            ++report.setAside;
            continue;
        }
        if (name.ends_with(".tmp")) {
            ++report.leftoverTemps;
            continue;
        }
        Reader reader = ReaderFor(relative);
        if (!reader) {
            report.unknown.push_back(relative.string());
            continue;
        }
        StoredFile file{relative.string(), {}};
        // The cap bounds the memory one file can take: a 100 MiB file is over the 16 MiB limit and
        // ends up as a problem instead of being parsed.
        BoundedRead read = ReadFileUpTo((fs::path(folder) / relative).string(), kLargestStoredFile);
        if (read.status == BoundedRead::Status::Ok)
            file.problem = reader(read.bytes, report);
        else if (read.status != BoundedRead::Status::Missing)  // gone meanwhile is not damage
            file.problem = read.error.empty() ? "unreadable" : read.error;
        else
            continue;
        // Good and damaged files both arrive here, the good ones with an empty problem; a file
        // that vanished after the walk is left out.
        report.files.push_back(std::move(file));
    }
    return report;
}

}  // namespace zorvik::campaign
