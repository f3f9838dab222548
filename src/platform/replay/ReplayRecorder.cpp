#include "platform/replay/ReplayRecorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/core/Application.h"
#include "platform/core/Clock.h"

#include "platform/core/FileIO.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/runtime/MainThreadQueue.h"

namespace zorvik {

namespace {
// A spool write for every this many bytes of body: a few minutes of play.
constexpr std::size_t kSpoolBytes = 64 * 1024;

std::int64_t SystemUtcTicks() {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    return DateTime::kUnixEpochTicks +
           std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count();
}
}  // namespace

ReplayRecorder::ReplayRecorder(ReplayHeader header, const std::string& spoolFolder)
    : header_(std::move(header)), width_(header_.screenWidth), height_(header_.screenHeight) {
    if (!spoolFolder.empty()) OpenSpool(spoolFolder);
    // Spooled, the body in memory never passes a spool write; else an hour at 60
    // frames a second, most frames one byte.
    body_.Reserve(spool_ >= 0 ? 2 * kSpoolBytes : 256 * 1024);
    Input::SetObserver(this);
    MainThreadQueue::SetDeliveryObserver([this](WorkSource s) { body_.AddDelivery(s); });
}

ReplayRecorder::~ReplayRecorder() {
    if (Input::observer() == this) Input::SetObserver(nullptr);
    MainThreadQueue::SetDeliveryObserver({});
    if (spool_ >= 0) ::close(spool_);
}

void ReplayRecorder::OpenSpool(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Named like an interrupted write, so nothing takes it for a file of the game's;
    // unlinked at once, so not even a killed launch leaves it behind.
    std::string name = (std::filesystem::path(folder) / "recording-XXXXXX.tmp").string();
    spool_ = ::mkostemps(name.data(), 4, O_CLOEXEC);
    if (spool_ < 0) {
        std::fprintf(stderr, "zorvik: the recording stays in memory: cannot make a scratch file in %s: %s\n",
                     folder.c_str(), std::strerror(errno));
        return;
    }
    ::unlink(name.c_str());
}

void ReplayRecorder::Spool() {
    if (spool_ < 0 || spoolFull_ || body_.bytes().empty()) return;
    const std::string& bytes = body_.bytes();
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::pwrite(spool_, bytes.data() + written, bytes.size() - written,
                             static_cast<off_t>(spooled_ + written));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Whatever part did land past `spooled_` is never read: the bytes stay here.
            std::fprintf(stderr, "zorvik: the recording stays in memory from here on: cannot write its scratch file: %s\n",
                         n < 0 ? std::strerror(errno) : "no room");
            spoolFull_ = true;
            return;
        }
        written += static_cast<std::size_t>(n);
    }
    spooledChecksum_.Add(bytes);
    spooled_ += bytes.size();
    body_.DiscardBytes();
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

void ReplayRecorder::EndFrame() {
    body_.EndFrame();
    if (body_.bytes().size() >= kSpoolBytes) Spool();
}

void ReplayRecorder::ApplicationPaused(bool paused) { body_.AddPause(paused); }

void ReplayRecorder::OnInput(const InputEvent& event) { body_.AddInput(event); }

bool ReplayRecorder::Save(const std::string& path, std::string& error) {
    const std::string& rest = body_.bytes();
    ReplayChecksum checksum = spooledChecksum_;
    checksum.Add(rest);
    header_.frames = body_.frames();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return StreamFileAtomically(path, [&](const ByteSink& sink, std::string& why) {
        if (!WriteReplayHeader(header_, spooled_ + rest.size(), checksum.value(), chunk_, sink)) return false;
        chunk_.resize(kSpoolBytes);
        for (std::uint64_t at = 0; at < spooled_;) {
            std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(chunk_.size(), spooled_ - at));
            ssize_t n = ::pread(spool_, chunk_.data(), want, static_cast<off_t>(at));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                why = std::string("cannot read the recording's scratch file: ") +
                      (n < 0 ? std::strerror(errno) : "it is shorter than written");
                return false;
            }
            if (!sink(std::string_view(chunk_.data(), static_cast<std::size_t>(n)))) return false;
            at += static_cast<std::uint64_t>(n);
        }
        return sink(rest);
    }, error);
}

}  // namespace zorvik
