/*
 * Carries a launch into a replay file and back. The data folder's files are read into a map for
 * the recording's header, a recorder module holds the body, and the results of finished runs join
 * the header at each save. For playback the header's files are laid out in a scratch folder, and
 * the runs played are then compared with the recorded ones. Save notes the run count and body size
 * it saw, and EndFrame decides from them whether another save is due.
 */
#include "app/Replays.h"

#include <cstdlib>
#include <system_error>

#include "platform/core/FileIO.h"
#include "platform/runtime/Engine.h"

namespace zorvik {

namespace fs = std::filesystem;

namespace {
constexpr std::uintmax_t kMaxSnapshotFile = 256 * 1024;
constexpr std::size_t kMaxSnapshotTotal = 4 * 1024 * 1024;

bool Leftover(const std::string& name) {
    return name.ends_with(".tmp") || name.find(".corrupt-") != std::string::npos;
}
}  // namespace

std::map<std::string, std::string> SnapshotDataFolder(const fs::path& folder) {
    std::map<std::string, std::string> files;
    std::size_t total = 0;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path rel = it->path().lexically_relative(folder);
        if (it->is_directory(ec)) {
            // Recordings of their own, and the driver's shader binaries: neither plays a part in a run.
            if (rel == "replays" || rel == "cache") it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file(ec) || Leftover(rel.filename().string())) continue;
        std::uintmax_t size = it->file_size(ec);
        // A file that would pass the total is skipped without ending the walk: with 4,100,000 of
        // the 4,194,304 bytes used, a file of 100,000 is left out and a later one of 50,000 still
        // goes in.
        if (ec || size > kMaxSnapshotFile || total + size > kMaxSnapshotTotal) continue;
        if (std::optional<std::string> bytes = ReadWholeFile(it->path().string())) {
            total += bytes->size();
            files[rel.generic_string()] = std::move(*bytes);
        }
    }
    return files;
}

// ---- Recording ---------------------------------------------------------------------

namespace {
// The recording spools beside the file it is saved to.
std::string SpoolFolder(const std::vector<std::string>& paths) {
    return paths.empty() ? std::string() : fs::path(paths.front()).parent_path().string();
}
}  // namespace

// The spool folder is read from paths before paths is moved from: members are initialised in the
// order the class declares them, so recorder_ must stay declared ahead of paths_.
LaunchRecording::LaunchRecording(Engine& engine, ReplayHeader header, std::vector<std::string> paths,
                                 std::uint64_t saveEveryRunUpTo)
    : recorder_(&engine.AddModuleFirst(std::make_unique<ReplayRecorder>(std::move(header), SpoolFolder(paths)))),
      paths_(std::move(paths)), saveEveryRunUpTo_(saveEveryRunUpTo) {}

void LaunchRecording::EndFrame() {
    if (runs_.runs().size() == saved_) return;
    const std::uint64_t bytes = recorder_->bodyBytes();
    // The first save has savedBytes_ at 0, so this cannot hold it back; after a save at 8 MiB the
    // next waits for 9 MiB. Returning here leaves saved_ behind, so the test repeats each frame
    // and the save may come in the middle of a later run.
    if (bytes > saveEveryRunUpTo_ && bytes - savedBytes_ < savedBytes_ / 8) return;
    Save();
}

bool LaunchRecording::Save() {
    // Both marks move before the writing, so a failed write is not tried again on the next frame
    // but when another save falls due.
    saved_ = runs_.runs().size();
    savedBytes_ = recorder_->bodyBytes();
    // Only the runs that ended since the last save: the ones before are there already.
    std::vector<ReplayRun>& recorded = recorder_->header().runs;
    // The header holds one entry per run in the same order, so its size is the index of the first
    // run still to add.
    for (std::size_t i = recorded.size(); i < saved_; ++i) {
        const BotRun& r = runs_.runs()[i];
        recorded.push_back({r.score, r.rows, DeathTypeName(r.death), r.frames});
    }
    bool ok = true;
    for (const std::string& path : paths_) {
        std::string error;
        if (!recorder_->Save(path, error)) {
            std::fprintf(stderr, "zorvik: cannot write the replay %s: %s\n", path.c_str(), error.c_str());
            ok = false;
        }
    }
    return ok;
}

// ---- Replaying ---------------------------------------------------------------------

PreparedReplay::~PreparedReplay() {
    std::error_code ec;
    if (!scratch_.empty()) fs::remove_all(scratch_, ec);
}

bool PreparedReplay::Load(const std::string& path, const std::string& gameVersion, std::string& error) {
    if (!file_.Open(path, gameVersion, error)) return false;
    // The player's own data is never touched: the replay plays on a copy made here.
    std::string templ = (fs::temp_directory_path() / "zorvik-replay-XXXXXX").string();
    if (!mkdtemp(templ.data())) {
        error = "cannot make a scratch folder for the replay";
        return false;
    }
    // Kept before the files are laid out, so the destructor removes the folder even when a write
    // below fails.
    scratch_ = templ;
    for (const auto& [rel, bytes] : header().files) {
        fs::path target = scratch_ / fs::path(rel).lexically_normal();
        std::error_code ec;
        fs::create_directories(target.parent_path(), ec);
        std::string why;
        if (!WriteAndSync(target.string(), bytes, why)) {
            error = "cannot lay out the replay's files: " + why;
            return false;
        }
    }
    return true;
}

bool ReportReplay(const ReplayHeader& recorded, const RunLog& played, bool diverged, std::FILE* out) {
    const std::vector<BotRun>& runs = played.runs();
    for (std::size_t i = 0; i < runs.size(); ++i) std::fprintf(out, "%s\n", RunLog::Line(i, runs[i]).c_str());
    // Equal counts are required first, because the loop below indexes recorded.runs by the played
    // runs' positions.
    bool same = !diverged && runs.size() == recorded.runs.size();
    for (std::size_t i = 0; same && i < runs.size(); ++i) {
        const ReplayRun& r = recorded.runs[i];
        same = runs[i].score == r.score && runs[i].rows == r.rows && DeathTypeName(runs[i].death) == r.death &&
               runs[i].frames == r.frames;
    }
    if (same) std::fprintf(out, "replay: %zu runs, as recorded\n", runs.size());
    else if (diverged) std::fprintf(out, "replay: went another way than recorded (a service answer never came)\n");
    else std::fprintf(out, "replay: %zu runs, but %zu were recorded or they ended otherwise\n", runs.size(),
                      recorded.runs.size());
    return same;
}

}  // namespace zorvik
