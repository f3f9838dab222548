#include "ui/screens/MapOpenedDialog.h"

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "ui/screens/ScreenToggles.h"
#include "world/LevelManager.h"
#include "world/MapInfo.h"

namespace zorvik {

void MapOpenedDialog::OnEnable() { LevelManager::OnOpenMap.Add(this, &MapOpenedDialog::OnOpenMap); }

void MapOpenedDialog::OnDisable() { LevelManager::OnOpenMap.Remove(this, &MapOpenedDialog::OnOpenMap); }

void MapOpenedDialog::OnOpenMap(const MapInfo& info) {
    screens::Write(openMapText, fmt::format("Open <color=yellow>{}</color> Map", info.title));
    screens::Write(rewardCntText, fmt::format("x {}", info.reward_quarn));
    // The news of the game over: it comes up over what the run's end already showed
    // (the achievement popup, the share offer), which would otherwise bury it.
    if (GameObject* dialog = openMapUI.Get()) dialog->transform().SetAsLastSibling();
    screens::Show(openMapUI, true);  // the reward was paid with the map, at the run's end
}

void MapOpenedDialog::HideOpenMapUI() { screens::Show(openMapUI, false); }

}  // namespace zorvik
