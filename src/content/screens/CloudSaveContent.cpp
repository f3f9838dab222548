#include "content/screens/CloudSaveContent.h"

#include "content/ScreenBlocks.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIFactory.h"
#include "ui/UIManager.h"
#include "ui/screens/CloudSaveDialogs.h"
#include "ui/screens/MessageBox.h"

namespace zorvik {
namespace {

using namespace palette;

// Above the screens' own dialogs (the store, a map opened), below the pause panel.
constexpr int kDialogSortingOrder = 15;

MessageBox& BuildMessageBox(Transform* root, UIManager& ui) {
    MessageBox& box = ScreenHolder(ui, "MessageBox").AddComponent<MessageBox>();
    Transform* p = nullptr;
    GameObject& panel = Dialog(root, "MsgUI", {880, 600}, p);
    Text& msg = Label(p, "SavedText", "", 46, kCentre, {0, 80}, {800, 300});
    msg.SetSupportRichText(true);
    box.saved_text = msg;
    BacksOut(FirstFocus(Action(p, "OkButton", "OK", kCentre, {0, -180}, {480, 140}, kGo,
                               box, &MessageBox::OnHideSavedGameResultMsbbox)));
    panel.SetActive(false);
    box.msgUI = panel;
    ui.messageBox = box;
    return box;
}

}  // namespace

CloudSaveDialogs& BuildCloudSaveDialogs(Transform* root, UIManager& ui) {
    CloudSaveDialogs& cloud = ScreenHolder(ui, "CloudSaveDialogs").AddComponent<CloudSaveDialogs>();
    cloud.gameManager = ui.gameManager;
    // Between the start button and the characters and daily-reward buttons, under the map selector.
    cloud.savedgameEnable_text = Label(root, "SavedGameEnableText", "Cloud save is available", 38, kBottom, {0, 630},
                                       {900, 60}, Color::Hex(0xB8F5C4));
    Text& display = Label(root, "SavedGameDisplay", "", 38, kBottom, {0, 690}, {900, 60});
    display.gameObject().SetActive(false);
    cloud.savedgamedisplay = display;
    // Start-screen lines: under every dialog built before them, not drawn across it.
    display.transform().SetAsFirstSibling();
    cloud.savedgameEnable_text->transform().SetAsFirstSibling();
    Transform* top = &UIFactory::CreateCanvas("CloudSaveCanvas", kDialogSortingOrder).transform();
    cloud.messageBox = BuildMessageBox(top, ui);

    GameObject& wait = Cover(top, "WaitSaveGameObj", kDim);
    Label(&wait.transform(), "Text", "Please wait...", 56, kCentre, {0, 0}, {800, 100});
    wait.SetActive(false);
    cloud.waitSaveGameObj = wait;
    ui.cloudSave = cloud;
    return cloud;
}

}  // namespace zorvik
