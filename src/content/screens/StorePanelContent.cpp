#include "content/screens/StorePanelContent.h"

#include "content/ScreenBlocks.h"
#include "platform/anim/Animator.h"
#include "ui/UIManager.h"
#include "ui/screens/ShopMessages.h"
#include "ui/screens/StorePanel.h"

namespace zorvik {

using namespace palette;

StorePanel& BuildStorePanel(Transform* root, UIManager& ui) {
    StorePanel& store = ScreenHolder(ui, "StorePanel").AddComponent<StorePanel>();
    ShopMessages& messages = ScreenHolder(ui, "ShopMessages").AddComponent<ShopMessages>();
    Transform* p = nullptr;
    // The store's goods come later; the panel tells the shortage and closes.
    GameObject& panel = Dialog(root, "StoreUI", {880, 640}, p);
    Label(p, "Caption", "STORE", 70, kCentre, {0, 220}, {800, 100});
    Text& line = Label(p, "EnoughMsg", "", 52, kCentre, {0, 60}, {820, 90});
    line.gameObject().AddComponent<Animator>().SetController(PulseController("ErrorMsg", 1.15f, 0.4f));
    messages.enoughMsg = line;
    messages.enoughMsgObj = line.gameObject();
    Action(p, "CloseButton", "CLOSE", kCentre, {0, -190}, {480, 140}, kPlain, store, &StorePanel::Hide);
    panel.SetActive(false);
    store.storeUI = panel;
    ui.store = store;
    ui.shopMessages = messages;
    return store;
}

}  // namespace zorvik
