#pragma once
// The game's side of replays: every launch records itself and keeps the file as
// <data>/replays/last.zvr (and at --record FILE), written again each time a run
// ends and when the game quits; --replay plays a file back on a scratch copy of
// the data folder it started from, then prints its runs in the bot's line format
// and whether they ended as recorded.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "flow/RunLog.h"
#include "platform/replay/ReplayFile.h"
#include "platform/replay/ReplayFormat.h"
#include "platform/replay/ReplayRecorder.h"
#include "platform/runtime/EngineModule.h"

namespace zorvik {

class Engine;

// The files of a data folder a launch starts from, by relative path: everything but
// old replays, leftovers of interrupted writes and files too large to carry.
std::map<std::string, std::string> SnapshotDataFolder(const std::filesystem::path& folder);

// Records the launch and saves the recording to each of `paths` whenever a run ends
// and when the game is done. Each save writes the whole file: once its body passes
// `saveEveryRunUpTo` bytes (hours of a person's play, a thousand of the bot's runs)
// a run's end saves it only when the body has grown by an eighth since the last
// save, so a launch of 10,000 runs writes a few gigabytes, not a hundred times that.
// Add with Engine::AddModule, after the recorder is in.
class LaunchRecording final : public EngineModule {
public:
    static constexpr std::uint64_t kSaveEveryRunUpTo = 4 * 1024 * 1024;
    LaunchRecording(Engine& engine, ReplayHeader header, std::vector<std::string> paths,
                    std::uint64_t saveEveryRunUpTo = kSaveEveryRunUpTo);
    void EndFrame() override;
    // Writes the recording out; false (with the reason printed) when a file could not be written.
    bool Save();
    const ReplayRecorder& recorder() const { return *recorder_; }

private:
    ReplayRecorder* recorder_;
    RunLog runs_;
    std::vector<std::string> paths_;
    std::uint64_t saveEveryRunUpTo_;
    std::size_t saved_ = 0;          // the runs the last save held
    std::uint64_t savedBytes_ = 0;   // and its body's size
};

// A replay ready to run: its header, its frames (read from the file as they play)
// and the scratch data folder holding the files it started from (removed again on
// destruction).
class PreparedReplay {
public:
    ~PreparedReplay();
    // Reads and checks `path`; false with `error` saying why it is refused.
    [[nodiscard]] bool Load(const std::string& path, const std::string& gameVersion, std::string& error);
    const ReplayHeader& header() const { return file_.header(); }
    const std::filesystem::path& scratch() const { return scratch_; }
    ReplayBodyReader TakeFrames() { return file_.TakeFrames(); }

private:
    ReplayFile file_;
    std::filesystem::path scratch_;
};

// Prints the runs a replay played, one line each, then whether they are the ones
// recorded; true when they are.
bool ReportReplay(const ReplayHeader& recorded, const RunLog& played, bool diverged, std::FILE* out);

}  // namespace zorvik
