#include "ui/screens/SharePanel.h"

#include "platform/core/GameObject.h"
#include "platform/render/ScreenCapture.h"
#include "platform/services/OpenUrl.h"
#include "platform/services/Sharing.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "ui/screens/ScreenToggles.h"

namespace zorvik {

using namespace screens;

void SharePanel::ShowShareUI() {
    if (sharingDisabled) return;
    StopCoroutine("CRShowShareUI");
    StartCoroutine(CRShowShareUI(), "CRShowShareUI");
}

Routine SharePanel::CRShowShareUI() {
    co_await WaitForEndOfFrame();
    if (RawImage* image = preview.Get()) image->SetTexture(ScreenCapture::CaptureScreenshotAsTexture());
    // FIXME: the panel is also meant to get the run's recorded clip; nothing records one yet.
    Write(whereText, kMessage);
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
        Write(whereText, "Saved to\n<size=30>" + shared.path + "</size>");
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
