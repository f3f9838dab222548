#include "platform/replay/ReplayRecorder.h"

#include <chrono>
#include <filesystem>

#include "platform/core/Application.h"
#include "platform/core/Clock.h"

#include "platform/core/FileIO.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/runtime/MainThreadQueue.h"

namespace zorvik {

namespace {
std::int64_t SystemUtcTicks() {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    return DateTime::kUnixEpochTicks +
           std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count();
}
}  // namespace

ReplayRecorder::ReplayRecorder(ReplayHeader header)
    : header_(std::move(header)), width_(header_.screenWidth), height_(header_.screenHeight) {
    // An hour at 60 frames a second, most frames one byte.
    body_.Reserve(256 * 1024);
    Input::SetObserver(this);
    MainThreadQueue::SetDeliveryObserver([this](WorkSource s) { body_.AddDelivery(s); });
}

ReplayRecorder::~ReplayRecorder() {
    if (Input::observer() == this) Input::SetObserver(nullptr);
    MainThreadQueue::SetDeliveryObserver({});
}

void ReplayRecorder::BeginFrame() {
    body_.SetFrameTime(Time::unscaledDeltaTime());
    // The game's clock runs on frame times; while no frames run (a minimised window)
    // it falls behind the real one, and is set on, as the replay will be. It is never
    // pulled back: headless runs outpace the real clock, and their times must come
    // from the frames alone to repeat.
    if (Clock::IsPinned() && !Application::isHeadless()) {
        std::int64_t real = SystemUtcTicks();
        std::int64_t behind = real - Clock::UtcNow().ticks();
        if (behind > DateTime::kTicksPerSecond) {
            Clock::AdvanceTicks(behind);
            body_.AddClockJump(behind);
        }
    }
    if (Screen::width() != width_ || Screen::height() != height_) {
        width_ = Screen::width();
        height_ = Screen::height();
        body_.AddScreenSize(width_, height_);
    }
}

void ReplayRecorder::EndFrame() { body_.EndFrame(); }

void ReplayRecorder::ApplicationPaused(bool paused) { body_.AddPause(paused); }

void ReplayRecorder::OnInput(const InputEvent& event) { body_.AddInput(event); }

std::string ReplayRecorder::File() const {
    ReplayHeader h = header_;
    h.frames = body_.frames();
    return EncodeReplay(std::move(h), body_.bytes());
}

bool ReplayRecorder::Save(const std::string& path, std::string& error) const {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return WriteFileAtomically(path, File(), error);
}

}  // namespace zorvik
