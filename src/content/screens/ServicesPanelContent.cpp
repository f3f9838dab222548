/*
 * Builds the dialog where the player names a server and connects to it, or goes back to this
 * device. The two input fields and the status line are handed to the ServicesPanel component,
 * whose methods the CONNECT, THIS DEVICE and CLOSE buttons call. The leaderboard and achievements
 * buttons call UIManager instead, since those screens are not part of this panel.
 */
#include "content/screens/ServicesPanelContent.h"

#include "content/ScreenBlocks.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UIFactory.h"
#include "ui/UIManager.h"
#include "ui/screens/ServicesPanel.h"

namespace zorvik {
namespace {

using namespace palette;

// Here y is the centre of the input box, and the caption sits 95 above it. For y = 250 the box
// spans 185 to 315 and the caption 317 to 373, so the two stay just apart. Changing the box height
// means changing that offset too.
InputField& Field(Transform* panel, const char* name, const char* caption, const char* placeholder, float y,
                  int limit) {
    Label(panel, std::string(name) + "Caption", caption, 40, kCentre, {0, y + 95}, {760, 56}, kGold);
    InputField& field = UIFactory::CreateInputField(panel, name, placeholder, {760, 130});
    Place(RT(field), kCentre, {0, y}, {760, 130});
    field.SetCharacterLimit(limit);
    return field;
}

}  // namespace

ServicesPanel& BuildServicesPanel(Transform* root, UIManager& ui) {
    ServicesPanel& panel = ScreenHolder(ui, "ServicesPanel").AddComponent<ServicesPanel>();
    Transform* p = nullptr;
    panel.servicesUI = Dialog(root, "ServicesUI", {880, 1260}, p);
    Label(p, "Caption", "ONLINE", 70, kCentre, {0, 545}, {800, 100});
    Label(p, "Hint", "Share a leaderboard and a cloud save\nwith friends on a Zorvik server", 34, kCentre,
          {0, 445}, {800, 100});
    // The last two numbers are the height and the character limit: 120 for the address, 32 for the
    // name.
    panel.addressInput = Field(p, "AddressInput", "SERVER", "http://host:8420 (empty: this device)", 250, 120);
    panel.nameInput = Field(p, "NameInput", "YOUR NAME", "Player", 20, 32);
    panel.statusText = Label(p, "Status", "", 34, kCentre, {0, -115}, {820, 100});
    // The buttons below form two columns: at -185 and 185 with a width of 330, they leave 40
    // between them.
    Action(p, "ConnectButton", "CONNECT", kCentre, {-185, -250}, {330, 140}, kGo, panel, &ServicesPanel::Connect);
    Button& local = Action(p, "ThisDeviceButton", "THIS DEVICE", kCentre, {185, -250}, {330, 140}, kPlain, panel,
                           &ServicesPanel::UseThisDevice);
    // The caption is set smaller than the default; without a Text child the button is simply left
    // as it is.
    if (Text* caption = local.GetComponentInChildren<Text>()) caption->SetFontSize(42);
    // The services' own screens, for whichever services are in use.
    Button& board = Action(p, "LeaderboardButton", "LEADERBOARD", kCentre, {-185, -400}, {330, 140}, kAction, ui,
                           &UIManager::ShowLeaderboardUI);
    Button& achievements = Action(p, "AchievementsButton", "ACHIEVEMENTS", kCentre, {185, -400}, {330, 140}, kAction,
                                  ui, &UIManager::ShowAchievementsUI);
    for (Button* b : {&board, &achievements})
        if (Text* caption = b->GetComponentInChildren<Text>()) caption->SetFontSize(38);
    BacksOut(Action(p, "CloseButton", "CLOSE", kCentre, {0, -545}, {480, 130}, kPlain, panel, &ServicesPanel::Hide));
    ui.servicesPanel = panel;
    return panel;
}

}  // namespace zorvik
