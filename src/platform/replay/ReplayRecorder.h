#pragma once
// ReplayRecorder: writes down what a launch is fed, frame by frame: each frame's
// time step, the input events (from the window, the bot or a script, all through
// Input), application pauses, screen size changes and which service completions
// ran. With the header's seed and starting files that is all a replay needs.
// Add it with Engine::AddModuleFirst. Recording allocates only as the body grows.

#include <string>

#include "platform/input/Input.h"
#include "platform/replay/ReplayFormat.h"
#include "platform/runtime/EngineModule.h"

namespace zorvik {

class ReplayRecorder final : public EngineModule, public InputObserver {
public:
    explicit ReplayRecorder(ReplayHeader header);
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
    std::size_t bodyBytes() const { return body_.bytes().size(); }
    // The file for what was recorded so far.
    std::string File() const;
    // Writes it atomically; false with `error` filled when it cannot be written.
    [[nodiscard]] bool Save(const std::string& path, std::string& error) const;

private:
    ReplayHeader header_;
    ReplayBodyWriter body_;
    int width_ = 0, height_ = 0;
};

}  // namespace zorvik
