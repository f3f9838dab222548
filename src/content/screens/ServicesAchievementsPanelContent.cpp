/*
 * Builds the achievements dialog as a fixed set of reusable row widgets with paging controls below
 * them. Each row is created blank and hidden, and its handles are stored in the panel component,
 * which can then fill rows without creating widgets. The page buttons call the panel, while CLOSE
 * goes through UIManager.
 */
#include "content/screens/ServicesAchievementsPanelContent.h"

#include "content/ScreenBlocks.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIFactory.h"
#include "ui/UIManager.h"
#include "ui/screens/ServicesAchievementsPanel.h"

namespace zorvik {
namespace {

using namespace palette;

// The distance from one row to the next; the band is 10 shorter, which leaves that much space
// between rows.
constexpr float kRowHeight = 104;

// Returns the handles of one row, whose centre is at y. Title and description both start at -380
// from the band's centre; the title ends at 130 and the state text begins at 155, so they share
// the upper line without touching.
ServicesAchievementsPanel::Row BuildRow(Transform* panel, int index, float y) {
    Image& band = UIFactory::CreateImage(panel, "Row" + std::to_string(index), kBand, {800, kRowHeight - 10});
    Place(RT(band), kCentre, {0, y}, {800, kRowHeight - 10});
    band.SetCornerRadius(18);
    band.SetRaycastTarget(false);
    Transform* r = &band.transform();
    ServicesAchievementsPanel::Row row;
    row.root = band.gameObject();
    row.title = Label(r, "Title", "", 36, kCentre, {-125, 18}, {510, 48});
    row.title->SetAlignment(TextAnchor::MiddleLeft);
    row.description = Label(r, "Description", "", 25, kCentre, {0, -24}, {760, 36}, Color::Hex(0xB8C2D6), false);
    row.description->SetAlignment(TextAnchor::MiddleLeft);
    row.state = Label(r, "State", "", 30, kCentre, {270, 18}, {230, 48}, kGold);
    row.state->SetAlignment(TextAnchor::MiddleRight);
    band.gameObject().SetActive(false);
    return row;
}

}  // namespace

ServicesAchievementsPanel& BuildServicesAchievementsPanel(Transform* root, UIManager& ui) {
    ServicesAchievementsPanel& panel =
        ScreenHolder(ui, "ServicesAchievementsPanel").AddComponent<ServicesAchievementsPanel>();
    Transform* p = nullptr;
    panel.achievementsUI = Dialog(root, "ServicesAchievementsUI", {880, 1290}, p);
    Label(p, "Caption", "ACHIEVEMENTS", 62, kCentre, {0, 570}, {800, 90});
    panel.countText = Label(p, "Count", "", 34, kCentre, {0, 495}, {800, 50}, kGold);
    // Rows are stored from top to bottom, so rows[i] is the i-th from the top: y is 405, 301, 197
    // and so on.
    for (int i = 0; i < ServicesAchievementsPanel::kRows; ++i)
        panel.rows.push_back(BuildRow(p, i, 405 - i * kRowHeight));
    panel.statusText = Label(p, "Status", "", 38, kCentre, {0, 150}, {800, 120});
    panel.previousBtn = Action(p, "PreviousButton", "<", kCentre, {-300, -442}, {150, 130}, kPlain, panel,
                               &ServicesAchievementsPanel::PreviousPage).gameObject();
    panel.pageText = Label(p, "Page", "", 36, kCentre, {0, -442}, {300, 60});
    panel.nextBtn = Action(p, "NextButton", ">", kCentre, {300, -442}, {150, 130}, kPlain, panel,
                           &ServicesAchievementsPanel::NextPage).gameObject();
    BacksOut(Action(p, "CloseButton", "CLOSE", kCentre, {0, -575}, {480, 130}, kPlain, ui, &UIManager::HideAchievementsUI));
    ui.servicesAchievementsPanel = panel;
    return panel;
}

}  // namespace zorvik
