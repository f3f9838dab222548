#pragma once
// ReplayRecorder: writes down what a launch is fed, frame by frame: each frame's
// time step, the input events (from the window, the bot or a script, all through
// Input), application pauses, screen size changes and which service completions
// ran. With the header's seed and starting files that is all a replay needs.
// Add it with Engine::AddModuleFirst. Given a folder to spool into, the body
// goes to an unnamed scratch file there as it grows, so a launch of thousands of
// runs holds no more of it in memory than the last few seconds; without one (or
// when the spool cannot be written) it stays in memory, allocating as it grows.

#include <cstdint>
#include <string>

#include "platform/input/Input.h"
#include "platform/replay/ReplayFormat.h"
#include "platform/runtime/EngineModule.h"

namespace zorvik {

class ReplayRecorder final : public EngineModule, public InputObserver {
public:
    explicit ReplayRecorder(ReplayHeader header, const std::string& spoolFolder = {});
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    void BeginFrame() override;
    void EndFrame() override;
    void ApplicationPaused(bool paused) override;
    void OnInput(const InputEvent& event) override;

    ReplayHeader& header() { return header_; }
    const ReplayHeader& header() const { return header_; }
    std::uint64_t frames() const { return body_.frames(); }
    std::uint64_t bodyBytes() const { return spooled_ + body_.bytes().size(); }
    // The bytes of the body held in memory (the rest is in the spool).
    std::size_t bodyBytesInMemory() const { return body_.bytes().size(); }
    // Writes the file for what was recorded so far, atomically; false with `error`
    // filled when it cannot be written.
    [[nodiscard]] bool Save(const std::string& path, std::string& error);

private:
    void OpenSpool(const std::string& folder);
    // Moves the body's bytes in memory to the spool; on a failed write the spool
    // stops taking more and the body stays in memory from there on.
    void Spool();

    ReplayHeader header_;
    ReplayBodyWriter body_;
    int width_ = 0, height_ = 0;
    int spool_ = -1;                  // the scratch file, already unlinked
    bool spoolFull_ = false;          // a write to it failed: it holds `spooled_` bytes, no more
    std::uint64_t spooled_ = 0;
    ReplayChecksum spooledChecksum_;
    std::string chunk_;               // reused by every save, for the header and to copy the spool
};

}  // namespace zorvik
