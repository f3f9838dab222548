#pragma once
// RunLog: the runs of a launch as they end, whoever plays them (a person, the
// bot, a script, a replay). A run lasts from the frame its state became Playing
// to the frame it became GameOver; its line is the bot's per-run format,
// "run N: score=S rows=R death=D frames=F". A recording keeps these so its
// replay can show it ended the same way.

#include <cstdint>
#include <string>
#include <vector>

#include "flow/Bot.h"
#include "flow/GameState.h"
#include "player/DeathType.h"

namespace zorvik {

class RunLog {
public:
    RunLog();
    ~RunLog();
    RunLog(const RunLog&) = delete;
    RunLog& operator=(const RunLog&) = delete;

    const std::vector<BotRun>& runs() const { return runs_; }
    // "run N: ..." for the run at `index` (0-based).
    static std::string Line(std::size_t index, const BotRun& run);

private:
    static void OnStateChanged(GameState newState, GameState oldState);
    static void OnPlayerDied(DeathType type);

    std::vector<BotRun> runs_;
    std::uint64_t startFrame_ = 0;
    DeathType lastDeath_ = DeathType::Fall;
    static inline RunLog* current_ = nullptr;  // the log the events feed; one at a time
};

}  // namespace zorvik
