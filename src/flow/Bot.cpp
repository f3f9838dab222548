#include "flow/Bot.h"

#include <algorithm>
#include <cmath>

#include "flow/GameManager.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/kit/ScoreManager.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"
#include "platform/physics/BoxCollider.h"
#include "player/KeyPadController.h"
#include "player/PlayerController.h"
#include "player/WarpController.h"
#include "ui/UIManager.h"
#include "world/PlaneController.h"
#include "world/SpawnerController.h"

namespace zorvik {

Bot::Bot(int runs, std::FILE* out, int maxRows) : runs_(runs), maxRows_(maxRows), out_(out) { PlayerController::PlayerDied.Add(&Bot::OnPlayerDied); }

Bot::~Bot() { PlayerController::PlayerDied.Remove(&Bot::OnPlayerDied); }

void Bot::OnPlayerDied(DeathType type) { lastDeath_ = type; }

void Bot::Tap() {
    // Down and up in the middle of the field, as a finger would.
    TapAt({Screen::width() * 0.5f, Screen::height() * 0.5f});
}

void Bot::TapAt(Vector2 position) {
    Input::PointerPressed(0, position);
    Input::PointerReleased(0, position);
}

bool Bot::PressButton(std::string_view name) {
    GameObject* go = GameObject::Find(name);
    if (!go) return false;
    const Button* button = go->GetComponent<Button>();
    const RectTransform* rt = RectTransform::Of(*go);
    if (!button || !rt || !button->IsInteractable()) return false;
    // A finger waits while a cover (loading, cloud wait) lies over the button.
    static std::vector<RaycastResult> hits;
    Vector2 centre = rt->worldRect().center();
    GraphicRaycaster::RaycastAll(centre, hits);
    if (hits.empty() || !hits.front().gameObject->transform().IsChildOf(go->transform())) return false;
    TapAt(centre);
    return true;
}

bool Bot::LandingLooksSafe(const GameManager& game, const PlayerController& player, float margin, bool shielded) {
    Vector3 p = player.transform().position();
    float flight = player.JumpLength();
    float targetZ = p.z + game.jumpDistance;
    for (const Ref<GameObject>& rowRef : game.SpawnerLists) {
        const GameObject* row = rowRef.Get();
        if (!row || std::abs(row->transform().position().z - targetZ) > game.jumpDistance * 0.5f) continue;
        for (const Transform* child : row->transform().children()) {
            const GameObject& plane = child->gameObject();
            const PlaneController* pc = plane.GetComponent<PlaneController>();
            if (!pc || !plane.activeInHierarchy()) continue;
            // A trap or a hazard on the plane: wait for another one.
            if (!shielded && PlayerController::CheckDamage(plane)) continue;
            float half = plane.transform().lossyScale().x * 0.5f;
            float moved = pc->stopMoving ? 0 : pc->speed * flight;
            float x = plane.transform().position().x + pc->dir.x * moved;
            if (std::abs(p.x - x) <= half * (1 - margin)) return true;
        }
    }
    return false;
}

float Bot::SecondsToWarp(const GameManager& game, const PlayerController& player, float horizon) {
    Vector3 p = player.transform().position();
    float flight = player.JumpLength();
    float targetZ = p.z + game.jumpDistance;
    // The item's trigger and the player's body overlap across this much.
    constexpr float kReach = 0.35f;
    float best = -1;
    for (const Ref<GameObject>& rowRef : game.SpawnerLists) {
        const GameObject* row = rowRef.Get();
        if (!row || std::abs(row->transform().position().z - targetZ) > game.jumpDistance * 0.5f) continue;
        for (const Transform* child : row->transform().children()) {
            const GameObject& plane = child->gameObject();
            const PlaneController* pc = plane.GetComponent<PlaneController>();
            if (!pc || !plane.activeInHierarchy() || PlayerController::CheckDamage(plane)) continue;
            const WarpController* warp = plane.GetComponentInChildren<WarpController>();
            const BoxCollider* box = warp ? warp->GetComponent<BoxCollider>() : nullptr;
            if (!box || !box->enabled()) continue;
            float v = pc->stopMoving ? 0 : pc->speed * pc->dir.x;
            // Where the item will be when a jump started t seconds from now lands.
            float x = warp->transform().position().x + v * flight;
            float gap = p.x - x;
            float t = 0;
            if (std::abs(gap) > kReach) {
                if (v == 0 || gap * v < 0) continue;  // still, or moving away
                t = (std::abs(gap) - kReach) / std::abs(v);
            }
            if (t <= horizon && (best < 0 || t < best)) best = t;
        }
    }
    return best;
}

void Bot::BeginFrame() {
    if (finished()) return;
    GameObject* gmObj = GameObject::FindWithTag("GameManager");
    GameManager* game = gmObj ? gmObj->GetComponent<GameManager>() : nullptr;
    PlayerController* player = game ? game->playerController.Get() : nullptr;
    if (!game || !player) return;
    if (waitFrames_ > 0) {
        --waitFrames_;
        return;
    }

    // A dialog over the screen (a map opened, a message) is read and closed first.
    if (PressButton("OkBtn")) {
        waitFrames_ = 10;
        return;
    }
    switch (game->gameState()) {
        case GameState::Prepare:
            // The store opening instead of a run means the coins ran out: the bot cannot go on.
            if (GameObject* store = GameObject::Find("StoreUI"); store && !inRun_) {
                std::fprintf(out_, "out of coins after %zu runs\n", results_.size());
                outOfCoins_ = true;
                return;
            }
            if (game->IsPrepareGame && PressButton("StartBtn")) {
                inRun_ = true;
                runStartFrame_ = Time::frameCount();
                waitFrames_ = 5;
            } else if (inRun_) {
                inRun_ = false;  // the press opened something other than a run
            }
            return;
        case GameState::GameOver:
            if (inRun_) {
                inRun_ = false;
                BotRun run{ScoreManager::Instance() ? ScoreManager::Instance()->Score() : 0, player->count, lastDeath_, Time::frameCount() - runStartFrame_};
                results_.push_back(run);
                std::fprintf(out_, "run %zu: score=%d rows=%d death=%s frames=%llu\n", results_.size(), run.score,
                             run.rows, DeathTypeName(run.death), static_cast<unsigned long long>(run.frames));
                waitFrames_ = 100;  // past the retry guard, like a player reading the result
                return;
            }
            if (!finished() && PressButton("RetryBtn")) waitFrames_ = 30;
            return;
        case GameState::Playing: {
            if (maxRows_ > 0 && player->count >= maxRows_) return;
            bool canJump = !player->touchDisable && !player->isTouched && !player->IsDead && !player->IsWarp();
            if (!canJump) {
                wasStanding_ = false;
                return;
            }
            // A person looks before the next hop: a quarter of a second after each landing.
            if (!wasStanding_) {
                wasStanding_ = true;
                waitFrames_ = 15;
                return;
            }
            float margin = 0.2f;
            // Standing too long carries the player off the screen; accept a closer call then.
            if (Camera* cam = Camera::main()) {
                float sx = cam->WorldToScreenPoint(player->transform().position()).x / std::max(1, Screen::width());
                if (sx < 0.1f || sx > 0.9f) margin = 0.0f;
            }
            // A jump that comes down on a warp is taken even when the landing would be a
            // closer call than the bot likes: the warp itself carries the player on to a
            // safe plane. Standing to wait for one coming by lost more rows than the warps
            // won in the bot's runs, so it does not wait.
            if (SecondsToWarp(*game, *player, 0) == 0 ||
                LandingLooksSafe(*game, *player, margin, player->HasBuff(BuffType::Shield))) {
                Tap();
                return;
            }
            // Only a hazard stands in the way: a stocked shield, from the pad, breaks it.
            const KeyPadController* pad = game->uiManager ? game->uiManager->keyPadControl.Get() : nullptr;
            if (pad && pad->shieldCount() > 0 && !player->HasBuff(BuffType::Shield) &&
                LandingLooksSafe(*game, *player, margin, true) && PressButton("ShieldBtn"))
                waitFrames_ = 2;
            return;
        }
        default: return;
    }
}

void Bot::PrintSummary() const {
    if (results_.empty()) {
        std::fprintf(out_, "summary: runs=0\n");
        return;
    }
    std::vector<int> rows;
    long long scoreSum = 0;
    int deaths[3] = {};
    for (const BotRun& r : results_) {
        rows.push_back(r.rows);
        scoreSum += r.score;
        ++deaths[static_cast<int>(r.death)];
    }
    std::sort(rows.begin(), rows.end());
    double median = rows.size() % 2 ? rows[rows.size() / 2]
                                     : (rows[rows.size() / 2 - 1] + rows[rows.size() / 2]) / 2.0;
    std::fprintf(out_,
                 "summary: runs=%zu median_rows=%.1f max_rows=%d mean_score=%.1f deaths Damage=%d Fall=%d "
                 "OutOfView=%d\n",
                 results_.size(), median, rows.back(), static_cast<double>(scoreSum) / static_cast<double>(results_.size()),
                 deaths[0], deaths[1], deaths[2]);
}

}  // namespace zorvik
