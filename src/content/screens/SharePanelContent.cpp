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
    // A strip in the gap the game-over screen leaves between its reward buttons,
    // under the rank card and over the GAME OVER caption: it covers no button or
    // text of the screen, and takes taps on itself only.
    Image& card = UIFactory::CreateImage(root, "ShareUI", kPanel, {480, 146});
    Place(RT(card), kBottom, {0, 795}, {480, 146});
    card.SetCornerRadius(24);
    share.shareUI = card.gameObject();
    OpenMotion(card.gameObject(), 0.9f);
    Transform* p = &card.transform();
    Image& frame = UIFactory::CreateImage(p, "PreviewFrame", kPlain, {72, 126});
    Place(RT(frame), kCentre, {-196, 0}, {72, 126});
    frame.SetCornerRadius(8);
    frame.SetRaycastTarget(false);
    // The picture is fitted into this box with its own shape, portrait or landscape.
    RawImage& preview = UIFactory::CreateUIObject("Preview", &frame.transform()).AddComponent<RawImage>();
    Place(RT(preview), kCentre, {0, 0}, {64, 114});
    preview.SetRaycastTarget(false);
    share.preview = preview;
    share.whereText = Label(p, "Where", "", 22, kCentre, {-48, 0}, {212, 130});
    Button& shareBtn = Action(p, "ShareButton", "SHARE", kCentre, {148, 0}, {172, 130}, kGo, share,
                              &SharePanel::ShowSharing);
    if (Text* caption = shareBtn.GetComponentInChildren<Text>()) caption->SetFontSize(40);
    share.shareBtn = shareBtn.gameObject();
    Button& folder = Action(p, "OpenFolderButton", "OPEN FOLDER", kCentre, {148, 0}, {172, 130}, kAction, share,
                            &SharePanel::OpenFolder);
    if (Text* caption = folder.GetComponentInChildren<Text>()) caption->SetFontSize(28);
    share.openFolderBtn = folder.gameObject();
    share.openFolderBtn->SetActive(false);
    card.gameObject().SetActive(false);
    ui.sharePanel = share;
    return share;
}

}  // namespace zorvik
