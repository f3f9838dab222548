#pragma once
// ReplayPlayer: plays a recording back, reading its frames as it reaches them.
// Each frame gets the recorded time step, input events, pauses and screen size,
// and runs exactly the service completions the recording saw run; live input and
// window pauses are held back meanwhile, so what the window does cannot steer the
// replay. Add it with Engine::AddModuleFirst before the first frame; the game ends
// after the last recorded frame.

#include <cstdint>
#include <string>

#include "platform/replay/ReplayFormat.h"
#include "platform/runtime/EngineModule.h"

namespace zorvik {

class ReplayPlayer final : public EngineModule {
public:
    ReplayPlayer(const ReplayHeader& header, ReplayBodyReader frames);
    ~ReplayPlayer() override;
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    void AdjustFrameTime(float& unscaledDelta) override;
    void BeginFrame() override;
    void EndFrame() override;

    // Every recorded frame played (or the rest could not be read: see damaged()).
    bool finished() const { return !haveFrame_; }
    // A recorded completion that never came: the game went another way than recorded.
    bool diverged() const { return diverged_; }
    // The body could not be read on (the file changed under the replay); the reason is printed.
    bool damaged() const { return !readError_.empty(); }
    std::uint64_t frame() const { return next_; }

private:
    void ReadNext();

    ReplayBodyReader frames_;
    ReplayFrame current_;             // the frame about to play, read ahead
    bool haveFrame_ = false;
    std::string readError_;
    std::uint64_t next_ = 0;
    int width_, height_;
    bool diverged_ = false;
};

}  // namespace zorvik
