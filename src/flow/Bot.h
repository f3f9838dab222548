#pragma once
// Bot: plays the game through its input only, as a player would: it starts a
// run, taps when a jump would land safely on the next row, and retries after a
// game over, pressing the start and retry buttons where they are shown. It
// reads the scene to decide, never to act. Bullets coming down its column are
// hopped over with the jump-up key, and a forward jump waits while one is close. Add it with Engine::AddModuleFirst so
// its taps reach the UI in the same frame. One line per run is
// printed, then a summary; the same seed gives the same output.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "platform/runtime/EngineModule.h"
#include "player/DeathType.h"

namespace zorvik {

class GameManager;
class GameObject;
class PlaneController;
class PlayerController;

struct BotRun {
    int score = 0;
    int rows = 0;
    DeathType death = DeathType::Fall;
    std::uint64_t frames = 0;
};

class Bot final : public EngineModule {
public:
    // With `maxRows` above 0 the bot stops tapping once a run has reached that many
    // rows and lets it end: for tests that only need to know a run gets that far.
    // With `menusScripted` a script drives the menus: the bot only plays the runs.
    explicit Bot(int runs, std::FILE* out = stdout, int maxRows = 0, bool menusScripted = false);
    ~Bot() override;

    void BeginFrame() override;
    bool finished() const { return outOfCoins_ || static_cast<int>(results_.size()) >= runs_; }
    // The runs stopped early because the wallet could not pay another start.
    bool outOfCoins() const { return outOfCoins_; }
    const std::vector<BotRun>& results() const { return results_; }
    // Prints the summary, after any run line still waiting for its save.
    void PrintSummary();

    // Whether a jump started now would land within the middle of a safe plane of the
    // next row, each plane moved ahead by its speed over the flight; a plane with a
    // hazard counts only when `shielded`. Exposed for tests.
    static bool LandingLooksSafe(const GameManager& game, const PlayerController& player, float margin,
                                 bool shielded = false);
    // Seconds until a jump started then would come down on a live warp item of a safe
    // plane of the next row, each plane moved on by its speed; 0 when a jump now would,
    // negative when no warp comes by within `horizon` seconds. Exposed for tests.
    static float SecondsToWarp(const GameManager& game, const PlayerController& player, float horizon);

    // The bullets that will cross the standing player's column: the earliest time
    // (seconds from now) one starts to touch it, +inf for none. A bullet counts when
    // it is ahead of the player and in line with where the player's plane carries it.
    // With `clearBy`, also the time by which every contact that begins within one
    // hop of the first has ended.
    static float NextBulletContact(const GameManager& game, const PlayerController& player, float* clearBy = nullptr);
    // Whether a forward jump started now could meet a bullet in the air, or land so
    // close in front of one that there is no time left to hop over it.
    static bool BulletInFlightPath(const GameManager& game, const PlayerController& player);

private:
    // A live plane of the row one jump ahead of the player, as one frame's decision reads it.
    struct PlaneView {
        const GameObject* plane;
        const PlaneController* controller;
        signed char damage = -1;  // a trap or a hazard on it: not looked for yet
        bool Damaging();
    };
    // The next row's planes, in the order of the row's lists.
    static void ViewNextRow(const GameManager& game, const PlayerController& player, std::vector<PlaneView>& out);
    static bool LandingLooksSafe(std::vector<PlaneView>& planes, const PlayerController& player, float margin,
                                 bool shielded);
    static float SecondsToWarp(std::vector<PlaneView>& planes, const PlayerController& player, float horizon);

    static void OnPlayerDied(DeathType type);
    // The scene's game controller, found once a scene.
    GameManager* FindGame();
    void Tap();
    // Prints the line of the run that ended once its save is on disk; with `wait`,
    // waits for that save.
    void TellRun(bool wait);
    // The jump-up key, pressed and released as a finger would.
    static void UpJump();
    static void TapAt(Vector2 position);
    // Taps the centre of the shown, interactable button called `name`; false when there is none.
    static bool PressButton(std::string_view name);
    static bool PressButton(GameObject* button);

    int runs_;
    int maxRows_;
    bool menusScripted_;
    std::FILE* out_;
    std::vector<BotRun> results_;
    Ref<GameManager> game_;
    std::vector<PlaneView> nextRow_;
    std::uint64_t runStartFrame_ = 0;
    bool inRun_ = false;
    int waitFrames_ = 0;
    bool wasStanding_ = false;
    int lookFrames_ = 0;  // the pause after a landing before the next forward jump
    bool outOfCoins_ = false;
    char line_[160] = {};       // the last run's line, until its save is on disk
    bool lineWaiting_ = false;
    static inline DeathType lastDeath_ = DeathType::Fall;
    static inline int lastScore_ = 0;
};

}  // namespace zorvik
