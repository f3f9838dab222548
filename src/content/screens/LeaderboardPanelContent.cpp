/*
 * Builds the leaderboard dialog and hands its widgets to a LeaderboardPanel component, which sits
 * on its own screen holder, apart from the visible dialog. Rows are created once, blank and
 * inactive, and stored from top to bottom with the player's own row last. The close button calls
 * UIManager directly, not the panel.
 */
#include "content/screens/LeaderboardPanelContent.h"

#include "content/ScreenBlocks.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/UIFactory.h"
#include "ui/UIManager.h"
#include "ui/screens/LeaderboardPanel.h"

namespace zorvik {
namespace {

using namespace palette;

// Step between row centres, not a band's height: bands are 84 - 8 = 76 high, which leaves 8 units
// between neighbours.
constexpr float kRowHeight = 84;

LeaderboardPanel::Row BuildRow(Transform* panel, int index, float y, bool own) {
    Image& band = UIFactory::CreateImage(panel, "Row" + std::to_string(index), own ? Color::Hex(0x2E3D5C) : kBand,
                                         {800, kRowHeight - 8});
    Place(RT(band), kCentre, {0, y}, {800, kRowHeight - 8});
    band.SetCornerRadius(18);
    band.SetRaycastTarget(false);
    Transform* r = &band.transform();
    LeaderboardPanel::Row row;
    row.root = band.gameObject();
    row.rank = Label(r, "Rank", "", 38, kCentre, {-340, 0}, {110, 70}, kGold);
    RawImage& avatar = UIFactory::CreateUIObject("Avatar", r).AddComponent<RawImage>();
    Place(RT(avatar), kCentre, {-240, 0}, {64, 64});
    avatar.SetRaycastTarget(false);
    row.avatar = avatar;
    // The box starts at 20 - 420 / 2 = -190, clear of the avatar's right edge at -240 + 64 / 2 =
    // -208.
    row.name = Label(r, "Name", "", 36, kCentre, {20, 0}, {420, 70});
    row.name->SetAlignment(TextAnchor::MiddleLeft);
    row.score = Label(r, "Score", "", 38, kCentre, {310, 0}, {170, 70});
    row.score->SetAlignment(TextAnchor::MiddleRight);
    band.gameObject().SetActive(false);
    return row;
}

}  // namespace

LeaderboardPanel& BuildLeaderboardPanel(Transform* root, UIManager& ui) {
    LeaderboardPanel& board = ScreenHolder(ui, "LeaderboardPanel").AddComponent<LeaderboardPanel>();
    Transform* p = nullptr;
    board.leaderboardUI = Dialog(root, "LeaderboardUI", {880, 1260}, p);
    Label(p, "Caption", "LEADERBOARD", 66, kCentre, {0, 550}, {800, 90});
    for (int i = 0; i < LeaderboardPanel::kRows; ++i)
        board.rows.push_back(BuildRow(p, i, 450 - i * kRowHeight, false));
    // Stored after the kRows list rows, so its index is kRows; the extra 16 units set it apart
    // from them.
    board.rows.push_back(BuildRow(p, LeaderboardPanel::kRows, 450 - LeaderboardPanel::kRows * kRowHeight - 16, true));
    board.statusText = Label(p, "Status", "", 38, kCentre, {0, 100}, {800, 120});
    BacksOut(Action(p, "CloseButton", "CLOSE", kCentre, {0, -530}, {480, 130}, kPlain,
                    ui, &UIManager::HideLeaderboardUI));
    ui.leaderboardPanel = board;
    return board;
}

}  // namespace zorvik
