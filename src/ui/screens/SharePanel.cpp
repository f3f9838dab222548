#include "ui/screens/SharePanel.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/render/ScreenCapture.h"
#include "platform/services/OpenUrl.h"
#include "platform/services/Sharing.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/screens/ScreenToggles.h"

namespace zorvik {

using namespace screens;

namespace {
// The folder as a player reads it: the home folder as "~".
std::string Readable(const std::string& folder) {
    const char* home = std::getenv("HOME");
    const std::string_view prefix = home ? home : "";
    if (prefix.size() > 1 && folder.starts_with(prefix) && (folder.size() == prefix.size() || folder[prefix.size()] == '/'))
        return "~" + folder.substr(prefix.size());
    return folder;
}
}  // namespace

void SharePanel::ShowShareUI() {
    if (sharingDisabled) return;
    StopCoroutine("CRShowShareUI");
    StartCoroutine(CRShowShareUI(), "CRShowShareUI");
}

Routine SharePanel::CRShowShareUI() {
    co_await WaitForEndOfFrame();
    if (RawImage* image = preview.Get()) {
        Texture2DRef picture = ScreenCapture::CaptureScreenshotAsTexture();
        // The picture keeps its shape inside the frame the card gives it, portrait or landscape.
        RectTransform* rt = RectTransform::Of(image->gameObject());
        if (!frameSize_) frameSize_ = rt->sizeDelta();
        if (picture && picture->width() > 0 && picture->height() > 0) {
            const float scale = std::min(frameSize_->x / static_cast<float>(picture->width()),
                                         frameSize_->y / static_cast<float>(picture->height()));
            rt->SetSizeDelta({picture->width() * scale, picture->height() * scale});
        }
        image->SetTexture(std::move(picture));
    }
    // FIXME: the panel is also meant to get the run's recorded clip. Keeping frames of
    // the run needs a copy of each frame made on the GPU (reading frames back to
    // memory during play would cost frame time), which the render backend lacks.
    Write(whereText, kMessage);
    Show(shareBtn, true);
    Show(openFolderBtn, false);
    Show(shareUI, true);
}

void SharePanel::HideShareUI() {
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
    if (shared.error.empty()) {
        Write(whereText, "Saved in\n" + Readable(shared.folder));
        Show(shareBtn, false);
        Show(openFolderBtn, true);
    } else {
        Write(whereText, "<color=#FF6B6B>Could not share: " + shared.error + "</color>");
        Show(openFolderBtn, false);
    }
}

void SharePanel::OpenFolder() {
    if (!sharedFolder_.empty()) OpenUrl::OpenFolder(sharedFolder_);
}

}  // namespace zorvik
