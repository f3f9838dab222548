/*
 * Plays a recording back by putting its values in place of live ones. One frame is kept decoded
 * ahead: AdjustFrameTime and BeginFrame both use it and EndFrame replaces it with the next, so
 * EndFrame must come last in a frame. The constructor's switches on input, deliveries and pausing
 * hold until the destructor reverses them.
 */
#include "platform/replay/ReplayPlayer.h"

#include <cstdio>

#include "platform/core/Clock.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/MainThreadQueue.h"

namespace zorvik {

ReplayPlayer::ReplayPlayer(const ReplayHeader& header, ReplayBodyReader frames)
    : frames_(std::move(frames)), width_(header.screenWidth), height_(header.screenHeight) {
    ReadNext();
    Input::SetLocked(true);
    MainThreadQueue::SetMode(DeliveryMode::Scripted);
    if (Engine::HasCurrent()) Engine::Current().HoldApplicationPause(true);
    Screen::SetSize(width_, height_);
    Screen::SetDpi(header.dpi);
}

ReplayPlayer::~ReplayPlayer() {
    Input::SetLocked(false);
    MainThreadQueue::SetMode(DeliveryMode::Free);
    if (Engine::HasCurrent()) Engine::Current().HoldApplicationPause(false);
}

void ReplayPlayer::ReadNext() {
    haveFrame_ = frames_.Next(current_, readError_);
    // No error text means the body simply ended, so only a bad record is reported.
    if (!haveFrame_ && !readError_.empty()) std::fprintf(stderr, "zorvik: the replay stops: %s\n", readError_.c_str());
}

void ReplayPlayer::AdjustFrameTime(float& unscaledDelta) {
    if (!finished()) unscaledDelta = current_.deltaTime;
}

void ReplayPlayer::BeginFrame() {
    if (finished()) return;
    const ReplayFrame& f = current_;
    for (const ReplayEvent& e : f.events) {
        switch (e.kind) {
            case ReplayEvent::Kind::Input: Input::Apply(e.input); break;
            case ReplayEvent::Kind::Pause: Engine::Current().ReplayApplicationPause(e.input.code != 0); break;
            case ReplayEvent::Kind::ClockJump: Clock::AdvanceTicks(e.ticks); break;
            case ReplayEvent::Kind::ScreenSize:
                // Kept in members because a size is recorded only when it changes, while the call
                // after the loop applies it every frame.
                width_ = e.width;
                height_ = e.height;
                break;
        }
    }
    // A window keeps telling the screen its own size; the recorded one holds.
    Screen::SetSize(width_, height_);
    MainThreadQueue::ScriptNextDeliveries(f.deliveries);
}

void ReplayPlayer::EndFrame() {
    if (finished()) return;
    if (MainThreadQueue::TakeScriptMismatch()) diverged_ = true;
    ++next_;
    ReadNext();
    // One mismatch is enough to quit, even with frames left to play.
    if (finished() || diverged_) Engine::Current().Quit();
}

}  // namespace zorvik
