#include "flow/Bot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "flow/GameManager.h"
#include "platform/core/World.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/kit/ScoreManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"
#include "platform/physics/BoxCollider.h"
#include "player/BulletController.h"
#include "player/BulletManager.h"
#include "player/PlayerController.h"
#include "player/WarpController.h"
#include "world/AppSettings.h"
#include "world/ItemManager.h"
#include "world/PlaneController.h"
#include "world/SpawnerController.h"

namespace zorvik {

Bot::Bot(int runs, std::FILE* out, int maxRows, bool menusScripted)
    : runs_(runs), maxRows_(maxRows), menusScripted_(menusScripted), out_(out) {
    PlayerController::PlayerDied.Add(&Bot::OnPlayerDied);
    nextRow_.reserve(16);
}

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
    if (PressButton(go)) return true;
    // Two dialogs open at once (a map opened and an achievement's reward) each have
    // such a button, and the one found first may lie under the other: a finger
    // presses the one on top.
    for (GameObject* o : World::Current().ObjectsNamed(name))
        if (o != go && o->activeInHierarchy() && PressButton(o)) return true;
    return false;
}

bool Bot::PressButton(GameObject* go) {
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

void Bot::ViewNextRow(const GameManager& game, const PlayerController& player, std::vector<PlaneView>& out) {
    out.clear();
    float targetZ = player.transform().position().z + game.jumpDistance;
    for (const Ref<GameObject>& rowRef : game.SpawnerLists) {
        const GameObject* row = rowRef.Get();
        if (!row || std::abs(row->transform().position().z - targetZ) > game.jumpDistance * 0.5f) continue;
        for (const Transform* child : row->transform().children()) {
            const GameObject& plane = child->gameObject();
            const PlaneController* pc = plane.GetComponent<PlaneController>();
            if (pc && plane.activeInHierarchy()) out.push_back({&plane, pc});
        }
    }
}

bool Bot::PlaneView::Damaging() {
    if (damage < 0) damage = PlayerController::CheckDamage(*plane) ? 1 : 0;
    return damage > 0;
}

bool Bot::LandingLooksSafe(const GameManager& game, const PlayerController& player, float margin, bool shielded) {
    std::vector<PlaneView> planes;
    ViewNextRow(game, player, planes);
    return LandingLooksSafe(planes, player, margin, shielded);
}

float Bot::SecondsToWarp(const GameManager& game, const PlayerController& player, float horizon) {
    std::vector<PlaneView> planes;
    ViewNextRow(game, player, planes);
    return SecondsToWarp(planes, player, horizon);
}

bool Bot::LandingLooksSafe(std::vector<PlaneView>& planes, const PlayerController& player, float margin, bool shielded) {
    Vector3 p = player.transform().position();
    float flight = player.JumpLength();
    for (PlaneView& view : planes) {
        const GameObject& plane = *view.plane;
        const PlaneController& pc = *view.controller;
        // A trap or a hazard on the plane: wait for another one.
        if (!shielded && view.Damaging()) continue;
        float half = plane.transform().lossyScale().x * 0.5f;
        float moved = pc.stopMoving ? 0 : pc.speed * flight;
        float x = plane.transform().position().x + pc.dir.x * moved;
        if (std::abs(p.x - x) <= half * (1 - margin)) return true;
    }
    return false;
}

float Bot::SecondsToWarp(std::vector<PlaneView>& planes, const PlayerController& player, float horizon) {
    Vector3 p = player.transform().position();
    float flight = player.JumpLength();
    // The item's trigger and the player's body overlap across this much.
    constexpr float kReach = 0.35f;
    float best = -1;
    for (PlaneView& view : planes) {
        const GameObject& plane = *view.plane;
        const PlaneController& pc = *view.controller;
        if (view.Damaging()) continue;
        const WarpController* warp = plane.GetComponentInChildren<WarpController>();
        const BoxCollider* box = warp ? warp->GetComponent<BoxCollider>() : nullptr;
        if (!box || !box->enabled()) continue;
        float v = pc.stopMoving ? 0 : pc.speed * pc.dir.x;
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
    return best;
}

namespace {
// Bullet and character sizes along z and x as the contact sees them (half the
// bullet's box plus half the character's), with a little room for a plane's
// sideways drift.
constexpr float kBulletReachZ = 0.45f;
constexpr float kBulletReachX = 0.55f;
// A hop clears a bullet's height from about 0.03 s to 0.77 s after the key (a
// frame later than the key, and less on a plane dipping under a landing).
constexpr float kHopClearFrom = 0.12f;
constexpr float kHopClearUntil = 0.70f;
// The hop is made when the next bullet is this many seconds off: its 0.18 s of
// contact then falls well inside the time the hop clears.
constexpr float kHopAt = 0.33f;

// The x speed of whatever the player stands on.
float CarrierSpeedX(const GameManager& game, const PlayerController& player) {
    if (game.freezeAllMovement) return 0;
    for (const Transform* t = player.transform().parent(); t; t = t->parent())
        if (const PlaneController* pc = t->gameObject().GetComponent<PlaneController>())
            return pc->stopMoving ? 0 : pc->dir.x * pc->speed;
    return 0;
}

// Calls `f(x, z, speed)` for every bullet in play.
template <class F>
void ForEachBullet(const GameManager& game, F&& f) {
    const BulletManager* manager = game.bulletManager.Get();
    if (!manager) return;
    for (const Transform* child : manager->transform().children()) {
        const GameObject& go = child->gameObject();
        // Most of the manager's children are bullets waiting hidden for a volley.
        if (!go.activeSelf()) continue;
        const BulletController* b = go.GetComponent<BulletController>();
        if (!b || b->retired()) continue;
        float speed = (b->stopMoving || game.freezeAllMovement) ? 0 : b->speed;
        Vector3 p = child->position();
        f(p.x, p.z, speed);
    }
}
}  // namespace

float Bot::NextBulletContact(const GameManager& game, const PlayerController& player, float* clearBy) {
    Vector3 p = player.transform().position();
    float vx = CarrierSpeedX(game, player);
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // Contact windows (from, until) of the next two seconds: a handful at most.
    constexpr float kHorizon = 2.0f;
    std::array<std::pair<float, float>, 16> windows;
    std::size_t n = 0;
    ForEachBullet(game, [&](float x, float z, float speed) {
        // The times at which the bullet overlaps the player along z...
        float ahead = z - p.z;
        float zFrom = 0, zUntil = kInf;
        if (speed > 0) {
            zFrom = (ahead - kBulletReachZ) / speed;
            zUntil = (ahead + kBulletReachZ) / speed;
        } else if (std::abs(ahead) > kBulletReachZ) {
            return;
        }
        // ... and along x, while the plane carries the player sideways.
        float dx = x - p.x;
        float xFrom = -kInf, xUntil = kInf;
        if (vx != 0) {
            float a = (dx - kBulletReachX) / vx, b = (dx + kBulletReachX) / vx;
            xFrom = std::min(a, b);
            xUntil = std::max(a, b);
        } else if (std::abs(dx) > kBulletReachX) {
            return;
        }
        float from = std::max({0.0f, zFrom, xFrom}), until = std::min(zUntil, xUntil);
        if (from <= until && from < kHorizon && n < windows.size()) windows[n++] = {from, until};
    });
    float earliest = kInf;
    for (std::size_t i = 0; i < n; ++i) earliest = std::min(earliest, windows[i].first);
    if (clearBy) {
        // The end of every contact that begins within one hop of the first.
        *clearBy = earliest;
        for (std::size_t i = 0; i < n; ++i)
            if (windows[i].first < earliest + kHopClearUntil) *clearBy = std::max(*clearBy, windows[i].second);
    }
    return earliest;
}

bool Bot::BulletInFlightPath(const GameManager& game, const PlayerController& player) {
    Vector3 p = player.transform().position();
    float flight = player.JumpLength();
    bool blocked = false;
    ForEachBullet(game, [&](float x, float z, float speed) {
        if (std::abs(x - p.x) > kBulletReachX) return;
        float ahead = z - p.z;
        // Closing at forward + speed during the flight, then at speed: after the landing
        // the bullet must still be far enough ahead for a hop to clear it.
        float afterLanding = ahead - game.jumpDistance - speed * flight;
        float hopFrom = kBulletReachZ + speed * kHopClearFrom + 0.3f;
        if (ahead >= -kBulletReachZ && afterLanding < hopFrom) blocked = true;
    });
    return blocked;
}

GameManager* Bot::FindGame() {
    // The game controller lives as long as its scene: a search by tag walks the scene,
    // so it is made again only once the one found last is gone (a reload) or hidden.
    if (GameManager* kept = game_.Get(); kept && kept->gameObject().activeInHierarchy() && kept->CompareTag("GameManager"))
        return kept;
    GameObject* gmObj = GameObject::FindWithTag("GameManager");
    GameManager* game = gmObj ? gmObj->GetComponent<GameManager>() : nullptr;
    game_ = game;
    return game;
}

void Bot::UpJump() {
    Input::KeyPressed(KeyCode::UpArrow);
    Input::KeyReleased(KeyCode::UpArrow);
}

// A run's line says that its save is on disk (a launch killed right after one keeps
// that run). The run's end hands the save to the background writer, so the line
// waits for it without holding a frame: only what is printed waits, never the bot's
// course. The launch's last line, and any line before a later one, waits at once.
void Bot::TellRun(bool wait) {
    if (!lineWaiting_) return;
    if (PlayerPrefs::WritesPending()) {
        if (!wait) return;
        PlayerPrefs::WaitForWrites();
    }
    std::fputs(line_, out_);
    // Each line reaches a pipe at once: a launch stopped later keeps what it printed.
    std::fflush(out_);
    lineWaiting_ = false;
}

void Bot::BeginFrame() {
    TellRun(finished());
    if (finished()) return;
    GameManager* game = FindGame();
    PlayerController* player = game ? game->playerController.Get() : nullptr;
    if (!game || !player) return;
    if (waitFrames_ > 0) {
        --waitFrames_;
        return;
    }

    // A dialog over the screen (a map opened, a message) is read and closed first. In
    // play the bot glances for one a few times a second: a search by name walks the
    // whole scene, and dialogs open between runs.
    bool glance = game->gameState() != GameState::Playing || Time::frameCount() % 8 == 0;
    if (menusScripted_ && game->gameState() != GameState::Playing) glance = false;
    if (glance && PressButton("OkButton")) {
        waitFrames_ = 10;
        return;
    }
    switch (game->gameState()) {
        case GameState::Prepare:
            if (menusScripted_) return;
            // The store opening instead of a run means the coins ran out: the bot cannot go on.
            if (GameObject* store = GameObject::Find("StoreUI"); store && !inRun_) {
                TellRun(true);
                std::fprintf(out_, "out of coins after %zu runs\n", results_.size());
                outOfCoins_ = true;
                return;
            }
            if (game->IsPrepareGame && PressButton("StartButton")) {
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
                TellRun(true);
                std::snprintf(line_, sizeof line_, "run %zu: score=%d rows=%d death=%s frames=%llu\n", results_.size(),
                              run.score, run.rows, DeathTypeName(run.death), static_cast<unsigned long long>(run.frames));
                lineWaiting_ = true;
                TellRun(finished());
                waitFrames_ = 100;  // past the retry guard, like a player reading the result
                return;
            }
            if (menusScripted_) return;
            // An ad is skipped as soon as it lets itself be, and the share offer is declined.
            if (PressButton("SkipButton")) {
                waitFrames_ = 10;
                return;
            }
            if (GameObject* share = GameObject::Find("ShareUI"))
                if (Transform* close = share->transform().Find("Panel/CloseButton"); close && PressButton(&close->gameObject())) {
                    waitFrames_ = 10;
                    return;
                }
            if (!finished() && PressButton("RetryButton")) waitFrames_ = 30;
            return;
        case GameState::Playing: {
            if (!inRun_ && menusScripted_) {
                // The script started this run.
                inRun_ = true;
                runStartFrame_ = Time::frameCount();
            }
            if (!player->CanTap()) {
                wasStanding_ = false;
                return;
            }
            // Bullets cannot hurt a shielded player (nor anyone under the developer flag).
            const bool shielded = player->HasBuff(BuffType::Shield);
            bool bulletsHarmless = shielded || AppSettings::GameMasterOn();
            // A bullet about to arrive is hopped over at once, the look after a landing or not.
            if (player->IsJumpReady() && !bulletsHarmless) {
                float clearBy = 0;
                float contact = NextBulletContact(*game, *player, &clearBy);
                // Bullets close behind one another are cleared by one hop made as late as it
                // can be. Later than kHopClearFrom a hop may come too late, but standing
                // still is sure to be hit.
                if (contact <= kHopAt && (clearBy <= kHopClearUntil || contact <= kHopClearFrom)) {
                    UpJump();
                    return;
                }
            }
            if (maxRows_ > 0 && player->count >= maxRows_) return;
            // A person looks before the next hop: a quarter of a second after each landing.
            if (!wasStanding_) {
                wasStanding_ = true;
                lookFrames_ = 15;
            }
            if (lookFrames_ > 0) {
                --lookFrames_;
                return;
            }
            if (!bulletsHarmless && BulletInFlightPath(*game, *player)) return;
            float margin = 0.2f;
            bool lastChance = false;
            // Standing too long carries the player off the screen; accept a closer call then,
            // and at the very edge jump at all: a hop into the unknown may land, standing
            // is sure to be lost.
            if (Camera* cam = Camera::main()) {
                float sx = cam->WorldToScreenPoint(player->transform().position()).x / std::max(1, Screen::width());
                if (sx < 0.1f || sx > 0.9f) margin = 0.0f;
                lastChance = sx < -0.12f || sx > 1.12f;
            }
            // The next row is read once for every question below; each plane is walked
            // for traps and hazards at most once.
            ViewNextRow(*game, *player, nextRow_);
            if (lastChance && LandingLooksSafe(nextRow_, *player, -0.1f, true)) {
                Tap();
                return;
            }
            // A jump that comes down on a warp is taken even when the landing would be a
            // closer call than the bot likes: the warp itself carries the player on to a
            // safe plane. Standing to wait for one coming by lost more rows than the warps
            // won in the bot's runs, so it does not wait.
            if (SecondsToWarp(nextRow_, *player, 0) == 0 || LandingLooksSafe(nextRow_, *player, margin, shielded)) {
                Tap();
                return;
            }
            // Only a hazard stands in the way: a stocked shield, from the pad, breaks it.
            const ItemManager* items = ItemManager::Instance();
            if (items && items->ShieldCount() > 0 && !shielded && LandingLooksSafe(nextRow_, *player, margin, true) &&
                PressButton("ShieldButton"))
                waitFrames_ = 2;
            return;
        }
        default: return;
    }
}

void Bot::PrintSummary() {
    TellRun(true);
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
