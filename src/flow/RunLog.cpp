/*
 * Builds one BotRun per finished run out of two static events. The handlers have no instance of
 * their own, so they reach the log through current_. A death is remembered, entering Playing
 * stores the frame, and entering GameOver combines both with the score and row count.
 */
#include "flow/RunLog.h"

#include <fmt/format.h>

#include "flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/kit/ScoreManager.h"
#include "player/PlayerController.h"

namespace zorvik {

RunLog::RunLog() {
    current_ = this;
    GameManager::GameStateChanged.Add(&RunLog::OnStateChanged);
    PlayerController::PlayerDied.Add(&RunLog::OnPlayerDied);
}

RunLog::~RunLog() {
    GameManager::GameStateChanged.Remove(&RunLog::OnStateChanged);
    PlayerController::PlayerDied.Remove(&RunLog::OnPlayerDied);
    // A log built later may have taken over current_, so it is cleared only by its present owner.
    if (current_ == this) current_ = nullptr;
}

std::string RunLog::Line(std::size_t index, const BotRun& run) {
    return fmt::format("run {}: score={} rows={} death={} frames={}", index + 1, run.score, run.rows,
                       DeathTypeName(run.death), run.frames);
}

void RunLog::OnPlayerDied(DeathType type) {
    if (current_) current_->lastDeath_ = type;
}

void RunLog::OnStateChanged(GameState newState, GameState) {
    RunLog* log = current_;
    if (!log) return;
    if (newState == GameState::Playing) {
        log->startFrame_ = Time::frameCount();
        return;
    }
    if (newState != GameState::GameOver) return;
    BotRun run;
    run.score = ScoreManager::Instance() ? ScoreManager::Instance()->Score() : 0;
    if (GameObject* go = GameObject::FindWithTag("GameManager"))
        if (GameManager* game = go->GetComponent<GameManager>())
            if (PlayerController* player = game->playerController.Get()) run.rows = player->count;
    // PlayerDied has to fire before the change to GameOver for this value to belong to the run
    // being recorded.
    run.death = log->lastDeath_;
    run.frames = Time::frameCount() - log->startFrame_;
    log->runs_.push_back(run);
}

}  // namespace zorvik
