#include "ui/screens/HouseAdScreen.h"

#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "content/GameContent.h"
#include "platform/core/GameObject.h"
#include "platform/services/Advertising.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/AppInfo.h"
#include "ui/screens/ScreenToggles.h"

namespace zorvik {

using namespace screens;

namespace {

// The maps not opened yet, in catalogue order; all of them when every map is open.
std::vector<const MapInfo*> Showcases() {
    std::vector<const MapInfo*> locked, all;
    AppInfo* app = AppInfo::Instance();
    for (const MapInfo& map : GameContent::catalogue()) {
        if (map.type == MapType::Developer) continue;
        all.push_back(&map);
        if (app && !app->IsUnLock(map.type)) locked.push_back(&map);
    }
    // FIXME: characters not bought yet belong among the showcases once the character shop is on main.
    return locked.empty() ? all : locked;
}

const MapLook* LookOf(MapType type) {
    for (const MapLook& look : GameContent::looks())
        if (look.type == type) return &look;
    return nullptr;
}

}  // namespace

void HouseAdScreen::OnSkip() { Advertising::Skip(); }

void HouseAdScreen::Update() {
    const AdShow* show = Advertising::CurrentShow();
    Show(adUI, show != nullptr);
    if (show) {
        const int left = static_cast<int>(std::ceil(show->Remaining()));
        if (show->id != shownId_) {
            ShowShowcase(show->id);
            shownLeft_ = -1;
        }
        if (left != shownLeft_) {
            shownLeft_ = left;
            Write(countdown, show->kind == AdKind::Rewarded ? fmt::format("Reward in {}", left)
                                                            : fmt::format("Closes in {}", left));
        }
        if (Button* skip = skipBtn.Get()) skip->gameObject().SetActive(show->CanSkip());
    }
    UpdateBanner();
}

void HouseAdScreen::ShowShowcase(std::uint32_t show) {
    shownId_ = show;
    const std::vector<const MapInfo*> maps = Showcases();
    if (maps.empty()) return;
    const MapInfo& map = *maps[show % maps.size()];
    Write(headline, map.title);
    const bool open = AppInfo::Instance() && AppInfo::Instance()->IsUnLock(map.type);
    std::string how = "Hop its planes again!";
    if (!open) {
        how = "Play to open it!";
        for (const MapInfo& other : GameContent::catalogue())
            if (other.type == map.unlock.need_map.needType && map.unlock.need_map.score > 0)
                how = fmt::format("Score {} on {} to open it", map.unlock.need_map.score, other.title);
    }
    Write(tagline, how);
    if (const MapLook* look = LookOf(map.type)) {
        if (Image* b = backdrop.Get()) b->SetColor(look->skyBottom);
        if (Image* c = card.Get()) c->SetColor(look->planeLarge);
    }
}

void HouseAdScreen::UpdateBanner() {
    const bool shown = Advertising::IsBannerShown() && !Advertising::CurrentShow();
    const bool top = Advertising::bannerPosition() == BannerAdPosition::Top;
    Show(bannerTop, shown && top);
    Show(bannerBottom, shown && !top);
    // The banner's showcase is chosen when it comes up, not every frame it stays.
    if (!shown || bannerUp_) {
        bannerUp_ = shown;
        return;
    }
    bannerUp_ = true;
    const std::vector<const MapInfo*> maps = Showcases();
    if (maps.empty()) return;
    const std::size_t pick = (bannerShows_++) % maps.size();
    const std::string line = fmt::format("ZORVIK  \u2022  Next up: {}", maps[pick]->title);
    Write(bannerTopText, line);
    Write(bannerBottomText, line);
}

}  // namespace zorvik
