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
    // The top-left corner of the game-over screen holds nothing else (the pause
    // button there belongs to the run), so the card covers no button; it takes
    // taps on itself only.
    Image& card = UIFactory::CreateImage(root, "ShareUI", kPanel, {360, 270});
    Place(RT(card), {0, 1}, {16, -16}, {360, 270}, {0, 1});
    card.SetCornerRadius(28);
    share.shareUI = card.gameObject();
    OpenMotion(card.gameObject(), 0.9f);
    Transform* p = &card.transform();
    // The picture keeps the screen's portrait shape: 9 by 16.
    Image& frame = UIFactory::CreateImage(p, "PreviewFrame", kPlain, {136, 242});
    Place(RT(frame), kCentre, {-102, 0}, {136, 242});
    frame.SetCornerRadius(12);
    frame.SetRaycastTarget(false);
    RawImage& preview = UIFactory::CreateUIObject("Preview", &frame.transform()).AddComponent<RawImage>();
    Place(RT(preview), kCentre, {0, 0}, {126, 224});
    preview.SetRaycastTarget(false);
    share.preview = preview;
    share.whereText = Label(p, "Where", "", 22, kCentre, {78, 62}, {196, 120});
    share.shareBtn = Action(p, "ShareButton", "SHARE", kCentre, {78, -62}, {196, 130}, kGo, share,
                            &SharePanel::ShowSharing).gameObject();
    Button& folder = Action(p, "OpenFolderButton", "OPEN FOLDER", kCentre, {78, -62}, {196, 130}, kAction, share,
                            &SharePanel::OpenFolder);
    if (Text* caption = folder.GetComponentInChildren<Text>()) caption->SetFontSize(30);
    share.openFolderBtn = folder.gameObject();
    share.openFolderBtn->SetActive(false);
    card.gameObject().SetActive(false);
    ui.sharePanel = share;
    return share;
}

}  // namespace zorvik
