#include "platform/render/ClipRecorder.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/RenderBackend.h"
#include "platform/runtime/Engine.h"

namespace zorvik {

namespace {
constexpr float kInterval = 1.0f / static_cast<float>(ClipRecorder::kFramesPerSecond);
constexpr int kCapacity = ClipRecorder::kFramesPerSecond * ClipRecorder::kSeconds;
}  // namespace

ClipRecorder* ClipRecorder::Current() {
    return Engine::HasCurrent() ? Engine::Current().GetModule<ClipRecorder>() : nullptr;
}

ClipSize ClipRecorder::SizeFor(int screenWidth, int screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) return {};
    const bool portrait = screenHeight >= screenWidth;
    const int longSide = portrait ? screenHeight : screenWidth, shortSide = portrait ? screenWidth : screenHeight;
    const int scaledLong = std::min(kLongSide, longSide) & ~1;
    const double ratio = static_cast<double>(shortSide) / static_cast<double>(longSide);
    const int scaledShort = std::max(2, static_cast<int>(std::lround(scaledLong * ratio / 2.0)) * 2);
    if (scaledLong < 2) return {};
    return portrait ? ClipSize{scaledShort, scaledLong} : ClipSize{scaledLong, scaledShort};
}

void ClipRecorder::Record(bool fresh) {
    if (fresh) {
        // The copy under way belongs to the last recording.
        if (copyUnderway_) backend_.FinishFrameCopy({});
        copyUnderway_ = false;
        const ClipSize size = SizeFor(Screen::width(), Screen::height());
        // Shaped here, at the start of a run, so the first recording's one allocation is not a frame's.
        Shape(size);
    }
    // The first frame of a recording is taken at once.
    sinceCapture_ = kInterval;
    recording_ = true;
}

void ClipRecorder::Stop() {
    if (!recording_) return;
    recording_ = false;
    Collect();
}

void ClipRecorder::Collect() {
    if (!copyUnderway_) return;
    copyUnderway_ = false;
    if (backend_.FinishFrameCopy(picture_)) ring_.Push(picture_);
}

void ClipRecorder::Shape(ClipSize size) {
    ring_.Shape(size.width, size.height, kCapacity);
    picture_.resize(ring_.frameBytes());
}

void ClipRecorder::EndFrame() {
    if (!recording_) return;
    sinceCapture_ += Time::deltaTime();
    if (sinceCapture_ < kInterval) return;
    // A long frame takes one picture, not a burst of the same one.
    sinceCapture_ = std::fmod(sinceCapture_, kInterval);
    const ClipSize size = SizeFor(Screen::width(), Screen::height());
    if (size.width != ring_.width() || size.height != ring_.height()) {
        // The window changed shape: the frames of the old shape cannot go on in one clip.
        if (copyUnderway_) backend_.FinishFrameCopy({});
        copyUnderway_ = false;
        Shape(size);
    }
    Collect();
    copyUnderway_ = backend_.StartFrameCopy(size.width, size.height);
}

}  // namespace zorvik
