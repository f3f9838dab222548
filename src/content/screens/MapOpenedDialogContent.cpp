/*
 * Builds the new-map dialog as two objects: the behaviour on a screen holder and the panel it
 * shows and hides. Both texts start blank, and OK calls the behaviour's own HideOpenMapUI.
 */
#include "content/screens/MapOpenedDialogContent.h"

#include "content/ScreenBlocks.h"
#include "ui/UIManager.h"
#include "ui/screens/MapOpenedDialog.h"

namespace zorvik {

using namespace palette;

MapOpenedDialog& BuildMapOpenedDialog(Transform* root, UIManager& ui) {
    MapOpenedDialog& dialog = ScreenHolder(ui, "MapOpenedDialog").AddComponent<MapOpenedDialog>();
    Transform* p = nullptr;
    GameObject& panel = Dialog(root, "OpenMapUI", {880, 640}, p);
    dialog.openMapText = Label(p, "OpenMapText", "", 54, kCentre, {0, 180}, {820, 90});
    dialog.rewardCntText = Label(p, "RewardCntText", "", 60, kCentre, {0, 40}, {820, 90}, kGold);
    BacksOut(FirstFocus(Action(p, "OkButton", "OK", kCentre, {0, -190}, {480, 140}, kGo,
                               dialog, &MapOpenedDialog::HideOpenMapUI)));
    // Only the panel is switched off; the MapOpenedDialog component is on the holder, not on this
    // object.
    panel.SetActive(false);
    dialog.openMapUI = panel;
    ui.mapOpened = dialog;
    return dialog;
}

}  // namespace zorvik
