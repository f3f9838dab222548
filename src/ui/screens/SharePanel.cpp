/*
 * A run's end is put on a card and written to files on request. RecordRun and StopRecording drive
 * the shared ClipRecorder; ShowShareUI starts a coroutine that stops it and picks the clip or a
 * still, and Update then moves the clip along. ShowSharing starts the coroutine that writes the
 * files and keeps their paths for OpenFolder and the accessors. The frames stay in the recorder
 * and are unpacked one at a time into clipTexture_, so playback has to end when recording starts
 * again.
 */
#include "ui/screens/SharePanel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/ClipRecorder.h"
#include "platform/render/ScreenCapture.h"
#include "platform/services/OpenUrl.h"
#include "platform/services/Sharing.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/DisplayPath.h"
#include "ui/screens/ScreenToggles.h"

namespace zorvik {

using namespace screens;

namespace {
// The folder as a player reads it: the home folder as "~".
std::string Readable(const std::string& folder) {
    const char* home = std::getenv("HOME");
    const std::string_view prefix = home ? home : "";
    // The prefix must end at a folder boundary: with a home of /u/a, "/u/a/x" becomes "~/x" while
    // "/u/ab" stays whole. The size test leaves out an unset home and a bare "/".
    if (prefix.size() > 1 && folder.starts_with(prefix) && (folder.size() == prefix.size() || folder[prefix.size()] == '/'))
        return "~" + folder.substr(prefix.size());
    return folder;
}

// `before`, the folder and `after` on the card's text, the folder over two lines at
// most and shortened in its middle until the text keeps every line and word in its
// box: a deep data folder would otherwise run past the card.
void WriteWithFolder(Text* where, const std::string& before, const std::string& folder, const std::string& after) {
    if (!where) return;
    const std::string shown = ShortenPathForDisplay(
        Readable(folder),
        [&](std::string_view candidate) {
            where->SetText(before + std::string(candidate) + after);
            // Each candidate is measured by putting it in the real text. The last one tried need
            // not be the one chosen, so the result is written once more afterwards.
            return !where->isCut();
        },
        2);
    where->SetText(before + shown + after);
}
}  // namespace

void SharePanel::ShowShareUI() {
    if (sharingDisabled) return;
    // An opening still waiting for its frame's end is replaced, so two never run side by side.
    StopCoroutine("CRShowShareUI");
    StartCoroutine(CRShowShareUI(), "CRShowShareUI");
}

Routine SharePanel::CRShowShareUI() {
    // Recording stops before the wait, so the clip does not take in the card; Update would also
    // end playback while the recorder is still recording.
    StopRecording();
    // The still is taken from the finished frame, and shareUI is shown only after that, which
    // keeps the card out of its own picture.
    co_await WaitForEndOfFrame();
    playingClip_ = false;
    const ClipRecorder* recorder = ClipRecorder::Current();
    if (RawImage* image = preview.Get()) {
        if (recorder && !recorder->frames().empty()) {
            const FrameRing& clip = recorder->frames();
            // The texture is made anew only when the clip's size differs from the last one's.
            if (!clipTexture_ || clipTexture_->width() != clip.width() || clipTexture_->height() != clip.height())
                clipTexture_ = std::make_shared<Texture2D>(clip.width(), clip.height());
            FitPreview(clip.width(), clip.height());
            image->SetTexture(clipTexture_);
            playingClip_ = true;
            clipTime_ = 0;
            // The first frame is drawn here because Update draws only on a change of index, and
            // clipFrame_ may already be 0.
            ShowClipFrame(0);
        } else {
            Texture2DRef picture = ScreenCapture::CaptureScreenshotAsTexture();
            if (picture) FitPreview(picture->width(), picture->height());
            image->SetTexture(std::move(picture));
        }
    }
    Write(whereText, kMessage);
    Show(shareBtn, true);
    Show(openFolderBtn, false);
    Show(shareUI, true);
}

void SharePanel::FitPreview(int width, int height) {
    RawImage* image = preview.Get();
    if (!image || width <= 0 || height <= 0) return;
    // The picture keeps its shape inside the frame the card gives it, portrait or landscape.
    RectTransform* rt = RectTransform::Of(image->gameObject());
    // The box is read once, before the first resize. Read again later, it would give the size of
    // the previous picture, and the preview could shrink from one fit to the next.
    if (!frameSize_) frameSize_ = rt->sizeDelta();
    // The smaller ratio wins so that both sides fit: 1920 by 1080 in a box of 160 by 160 gives 160
    // by 90.
    const float scale = std::min(frameSize_->x / static_cast<float>(width), frameSize_->y / static_cast<float>(height));
    rt->SetSizeDelta({static_cast<float>(width) * scale, static_cast<float>(height) * scale});
}

void SharePanel::ShowClipFrame(int i) {
    const ClipRecorder* recorder = ClipRecorder::Current();
    if (!recorder || !clipTexture_) return;
    // clipFrame_ moves only after a successful unpack, so Update tries a failed frame again.
    if (!recorder->frames().Unpack(i, clipTexture_->pixels())) return;
    clipTexture_->Apply();
    clipFrame_ = i;
}

void SharePanel::Update() {
    if (!playingClip_ || !Shown(shareUI)) return;
    const ClipRecorder* recorder = ClipRecorder::Current();
    const int count = recorder ? recorder->frames().count() : 0;
    // A missing recorder counts as 0 frames, so the first test also guards the call on the
    // pointer.
    if (count == 0 || recorder->recording()) {
        // A continued run records again; its new frames are the next panel's.
        playingClip_ = false;
        return;
    }
    // Real time: the game-over screen may run at any time scale.
    clipTime_ += Time::unscaledDeltaTime();
    const float interval = 1.0f / static_cast<float>(ClipRecorder::kFramesPerSecond);
    // The hold is extra time after the last frame. At 10 frames a second, 20 frames would last 2.0
    // s and the loop 2.8 s; times from 2.0 on give indexes 20 and up, which the min below brings
    // back to 19.
    const float length = static_cast<float>(count) * interval + kClipHoldSeconds;
    clipTime_ = std::fmod(clipTime_, length);
    const int frame = std::min(static_cast<int>(clipTime_ / interval), count - 1);
    if (frame != clipFrame_) ShowClipFrame(frame);
}

// Playback ends first, since the recorder's frames are about to change under it.
void SharePanel::RecordRun(bool fresh) {
    if (sharingDisabled) return;
    playingClip_ = false;
    if (ClipRecorder* recorder = ClipRecorder::Current()) recorder->Record(fresh);
}

void SharePanel::StopRecording() {
    if (ClipRecorder* recorder = ClipRecorder::Current()) recorder->Stop();
}

void SharePanel::HideShareUI() {
    // A pending opening is cancelled too; otherwise it would show the card again after this call.
    StopCoroutine("CRShowShareUI");
    Show(shareUI, false);
}

bool SharePanel::IsShown() const { return Shown(shareUI); }

void SharePanel::ShowSharing() {
    StopCoroutine("CRSharing");
    StartCoroutine(CRSharing(), "CRSharing");
}

Routine SharePanel::CRSharing() {
    // The frame is drawn without the panel, then taken.
    Show(shareUI, false);
    co_await WaitForEndOfFrame();
    const ShareResult shared = Sharing::ShareScreenshot(kFileName, kMessage, "");
    Show(shareUI, true);
    sharedPath_ = shared.path;
    sharedFolder_ = shared.folder;
    // Cleared so that a share without a clip does not report the path of an earlier one.
    sharedClipPath_.clear();
    std::string clipNote;
    const ClipRecorder* recorder = ClipRecorder::Current();
    // The clip is tried only once the picture is written. Its failure adds a red note, but the
    // share still counts as done and the folder button appears.
    if (shared.error.empty() && recorder && !recorder->frames().empty()) {
        const ShareResult clip = Sharing::ShareClip(kClipFileName, recorder->frames(), ClipRecorder::kFramesPerSecond);
        sharedClipPath_ = clip.path;
        clipNote = clip.error.empty() ? "\npicture and clip" : "\n<color=#FF6B6B>no clip: " + clip.error + "</color>";
    }
    if (shared.error.empty()) {
        WriteWithFolder(whereText.Get(), "Saved in\n", shared.folder, clipNote);
        Show(shareBtn, false);
        Show(openFolderBtn, true);
    } else {
        // An error about the folder names it: shortened like the folder of a success.
        const std::size_t at = shared.folder.empty() ? std::string::npos : shared.error.find(shared.folder);
        // The message is split around the folder so that only the path is shortened: for the
        // folder /u/a, "cannot write /u/a/x.png" gives "cannot write " and "/x.png". A message
        // without the folder is written whole.
        if (at == std::string::npos)
            Write(whereText, "<color=#FF6B6B>Could not share: " + shared.error + "</color>");
        else
            WriteWithFolder(whereText.Get(), "<color=#FF6B6B>Could not share: " + shared.error.substr(0, at),
                            shared.folder, shared.error.substr(at + shared.folder.size()) + "</color>");
        Show(openFolderBtn, false);
    }
}

void SharePanel::OpenFolder() {
    if (!sharedFolder_.empty()) OpenUrl::OpenFolder(sharedFolder_);
}

}  // namespace zorvik
