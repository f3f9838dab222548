#include "content/screens/SharePanelContent.h"

#include "content/ScreenBlocks.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/UIFactory.h"
#include "ui/UIManager.h"
#include "ui/screens/SharePanel.h"

namespace zorvik {

using namespace palette;

SharePanel& BuildSharePanel(Transform* root, UIManager& ui) {
    SharePanel& share = ScreenHolder(ui, "SharePanel").AddComponent<SharePanel>();
    Transform* p = nullptr;
    share.shareUI = Dialog(root, "ShareUI", {880, 1260}, p);
    Label(p, "Caption", "SHARE", 70, kCentre, {0, 530}, {800, 100});
    // The picture keeps the screen's portrait shape: 9 by 16.
    Image& frame = UIFactory::CreateImage(p, "PreviewFrame", kPlain, {333, 578});
    Place(RT(frame), kCentre, {0, 170}, {333, 578});
    frame.SetCornerRadius(16);
    frame.SetRaycastTarget(false);
    RawImage& preview = UIFactory::CreateUIObject("Preview", &frame.transform()).AddComponent<RawImage>();
    Place(RT(preview), kCentre, {0, 0}, {315, 560});
    preview.SetRaycastTarget(false);
    share.preview = preview;
    share.whereText = Label(p, "Where", "", 36, kCentre, {0, -215}, {840, 130});
    Action(p, "ShareButton", "SHARE", kCentre, {-185, -370}, {330, 140}, kGo, share, &SharePanel::ShowSharing);
    share.openFolderBtn = Action(p, "OpenFolderButton", "OPEN FOLDER", kCentre, {185, -370}, {330, 140}, kAction, share,
                                 &SharePanel::OpenFolder).gameObject();
    share.openFolderBtn->SetActive(false);
    BacksOut(Action(p, "CloseButton", "CLOSE", kCentre, {0, -525}, {480, 130}, kPlain,
                    share, &SharePanel::HideShareUI));
    ui.sharePanel = share;
    return share;
}

}  // namespace zorvik
