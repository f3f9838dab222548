#pragma once
// ReplayPlayer: plays a recording back. Each frame gets the recorded time step,
// input events, pauses and screen size, and runs exactly the service completions
// the recording saw run; live input and window pauses are held back meanwhile,
// so what the window does cannot steer the replay. Add it with
// Engine::AddModuleFirst before the first frame; the game ends after the last
// recorded frame.

#include <cstdint>
#include <vector>

#include "platform/replay/ReplayFormat.h"
#include "platform/runtime/EngineModule.h"

namespace zorvik {

class ReplayPlayer final : public EngineModule {
public:
    ReplayPlayer(const ReplayHeader& header, std::vector<ReplayFrame> frames);
    ~ReplayPlayer() override;
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    void AdjustFrameTime(float& unscaledDelta) override;
    void BeginFrame() override;
    void EndFrame() override;

    bool finished() const { return next_ >= frames_.size(); }
    // A recorded completion that never came: the game went another way than recorded.
    bool diverged() const { return diverged_; }
    std::uint64_t frame() const { return next_; }

private:
    std::vector<ReplayFrame> frames_;
    std::size_t next_ = 0;
    int width_, height_;
    bool diverged_ = false;
};

}  // namespace zorvik
