#pragma once
// The phone's cloud saved games, served from a folder (the on-disk backend). Each saved game is the file
// "<name>.save" in the cloud folder (by default <data folder>/cloud; point it at a
// synced folder and it is a real cloud). Files and conflict copies are handled on a
// background thread; every completion is delivered on the main thread at the start
// of a later frame, never inside the call.
//
// Conflicts: a commit through a handle whose file was changed by someone else since
// it was opened keeps the other version as "<name>.conflict-<n>.save" beside the new
// file. The next open resolves each such copy, automatically (the most recently
// saved version wins) or through a resolver the caller gives.
//
// Damaged records: with a record check installed, a copy that fails it (or any
// file above kMaxBytes) is never chosen. It is moved to "<file>.corrupt-<time>"
// with a logged error, and a damaged main file is moved the same way before
// anything is written over it, so no version is ever destroyed unseen.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/BackgroundWorker.h"

namespace zorvik {

// An opened (or once opened) saved game.
class SavedGameMetadata {
public:
    explicit SavedGameMetadata(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    // Open handles can be read and committed; a commit closes the handle.
    bool isOpen() const { return open_; }

private:
    friend class SavedGameClient;
    friend class RemoteSavedGames;
    std::string name_;
    bool open_ = false;
    std::string revision_;  // the file's digest when opened ("" when it did not exist)
    std::string path_;      // for conflict copies handed to a resolver
};

using SavedGameHandle = std::shared_ptr<SavedGameMetadata>;
using SavedGameBytes = std::string;  // raw bytes

enum class ConflictChoice { UseBase, UseRemote };

// The saved-game operations the game uses, whichever backend keeps the games
// (a folder here, or the services server; see GameServices).
class SavedGameStore {
public:
    // `error` is empty on success.
    using OpenCallback = std::function<void(const std::string& error, SavedGameHandle game)>;
    // `data` is nullopt when the saved game holds no data yet (never committed).
    using ReadCallback = std::function<void(const std::string& error, std::optional<SavedGameBytes> data)>;
    using CommitCallback = std::function<void(const std::string& error, SavedGameHandle game)>;
    // Called on the main thread once per conflict; the data is empty unless prefetched.
    using ConflictResolver = std::function<ConflictChoice(const SavedGameHandle& base, const SavedGameBytes& baseData,
                                                          const SavedGameHandle& remote,
                                                          const SavedGameBytes& remoteData)>;

    virtual ~SavedGameStore() = default;
    virtual void OpenWithAutomaticConflictResolution(std::string_view name, OpenCallback done) = 0;
    virtual void OpenWithManualConflictResolution(std::string_view name, bool prefetchDataOnConflict,
                                                  ConflictResolver resolver, OpenCallback done) = 0;
    virtual void ReadBinaryData(const SavedGameHandle& game, ReadCallback done) = 0;
    virtual void CommitUpdate(const SavedGameHandle& game, SavedGameBytes data, CommitCallback done) = 0;
    virtual void Delete(const SavedGameHandle& game) = 0;
    // Blocks until the background work queued so far is finished; its completions
    // are then waiting for the next frame (tests, benchmarks, exit).
    virtual void WaitForIdle() = 0;
};

// Saved games in the cloud folder.
class SavedGameClient final : public SavedGameStore {
public:
    static SavedGameClient& Instance();

    // The folder saved games live in; empty restores the default.
    static void SetCloudFolder(std::string folder);
    static std::string cloudFolder();

    // A saved game larger than this is damaged; its size is checked before reading.
    static constexpr std::size_t kMaxBytes = 4u * 1024u * 1024u;
    // Says whether bytes are a record of the game's (filling `why` when not).
    // Empty (the default) takes any bytes. Set on the main thread; each job uses
    // the check that was installed when it was queued.
    using RecordCheck = std::function<bool(std::string_view bytes, std::string& why)>;
    static void SetRecordCheck(RecordCheck check);
    // The check installed now, for the other backends to hold their records to it.
    static RecordCheck recordCheck() { return check_; }

    void OpenWithAutomaticConflictResolution(std::string_view name, OpenCallback done) override;
    void OpenWithManualConflictResolution(std::string_view name, bool prefetchDataOnConflict,
                                          ConflictResolver resolver, OpenCallback done) override;
    void ReadBinaryData(const SavedGameHandle& game, ReadCallback done) override;
    void CommitUpdate(const SavedGameHandle& game, SavedGameBytes data, CommitCallback done) override;
    void Delete(const SavedGameHandle& game) override;
    void WaitForIdle() override { worker_.Drain(); }

    // Names are file names in the cloud folder: letters, digits, '_', '-', '.' and
    // spaces, not starting with '.', at most 100 bytes.
    static bool IsValidName(std::string_view name);

private:
    SavedGameClient() = default;
    void Open(std::string name, bool manual, bool prefetch, ConflictResolver resolver, OpenCallback done);
    void ResolveNext(SavedGameHandle game, std::string folder, bool manual, bool prefetch, ConflictResolver resolver,
                     OpenCallback done);
    static void PostOpen(const OpenCallback& done, SavedGameHandle game);

    BackgroundWorker worker_;
    static inline std::string folder_;
    static inline RecordCheck check_;
};

}  // namespace zorvik
