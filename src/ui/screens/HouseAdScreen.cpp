/*
 * Draws what the Advertising service reports, by asking it each frame instead of listening for
 * events. Update shows or hides the full-screen ad, fills it once per show id and rewrites the
 * countdown when the whole second changes; UpdateBanner then does the same for the strip. Both
 * take their subject from Showcases, which lists unopened maps and unbought characters afresh at
 * each pick, so an unlock counts from the next ad on.
 */
#include "ui/screens/HouseAdScreen.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "content/GameContent.h"
#include "foundation/GameUtils.h"
#include "platform/core/GameObject.h"
#include "platform/services/Advertising.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Model3DImage.h"
#include "platform/ui/Text.h"
#include "progression/Character.h"
#include "progression/CharacterManager.h"
#include "ui/AppInfo.h"
#include "ui/screens/ScreenToggles.h"

namespace zorvik {

using namespace screens;

namespace {

// What one house ad shows: a map not opened yet, or a character not bought yet.
struct Showcase {
    // One of the two pointers is set and the other is null. Neither is owned: they point into the
    // map catalogue and at the character templates.
    const MapInfo* map = nullptr;
    const GameObject* character = nullptr;  // a template carrying a Character
};

// Null means a map showcase: Showcases lists a template only after finding a Character on it, so
// callers may use the map pointer when this returns null.
const Character* CharacterIn(const Showcase& s) { return s.character ? s.character->GetComponent<Character>() : nullptr; }

// A factor on the character's own camera distance: a distance of 10 becomes 5.5.
constexpr float kFigureCloser = 0.55f;

// The maps not opened yet, in catalogue order, taking turns with the characters that
// coins can buy and that are not bought yet, in the catalogue's order; every map
// when there is neither.
std::vector<Showcase> Showcases() {
    std::vector<Showcase> maps, all, characters;
    AppInfo* app = AppInfo::Instance();
    for (const MapInfo& map : GameContent::catalogue()) {
        // Developer maps are kept out of both lists, so even the fallback does not advertise them.
        if (map.type == MapType::Developer) continue;
        all.push_back({&map, nullptr});
        if (app && !app->IsUnLock(map.type)) maps.push_back({&map, nullptr});
    }
    if (const CharacterManager* catalogue = CharacterManager::Instance())
        for (const CharacterData& category : catalogue->chars)
            for (const Ref<GameObject>& t : category.characters) {
                const Character* c = t ? t->GetComponent<Character>() : nullptr;
                if (c && !c->isFree && !c->OnlyInAchievement && c->price > 0 && !c->IsUnlocked())
                    characters.push_back({nullptr, t.Get()});
            }
    // Still empty when the catalogue has no map to offer, which is why callers check before taking
    // a remainder by the size.
    if (maps.empty() && characters.empty()) return all;
    std::vector<Showcase> out;
    out.reserve(maps.size() + characters.size());
    // The longer list runs on alone once the shorter is used up: maps A, B, C and character x give
    // A, x, B, C.
    for (std::size_t i = 0; i < std::max(maps.size(), characters.size()); ++i) {
        if (i < maps.size()) out.push_back(maps[i]);
        if (i < characters.size()) out.push_back(characters[i]);
    }
    return out;
}

const MapLook* LookOf(MapType type) {
    for (const MapLook& look : GameContent::looks())
        if (look.type == type) return &look;
    return nullptr;
}

// The character showcase's colours: the character shop's, whatever map is current.
const Color kShopBackdrop = Color::Hex(0x2B3A67);
const Color kShopCard = Color::Hex(0xE8ECF4);

}  // namespace

// The screen is not closed here; Update hides it once CurrentShow returns null.
void HouseAdScreen::OnSkip() { Advertising::Skip(); }

void HouseAdScreen::Update() {
    const AdShow* show = Advertising::CurrentShow();
    Show(adUI, show != nullptr);
    if (show) {
        // Rounded up, so 4.2 seconds left reads 5 and 0 appears only when no time remains.
        const int left = static_cast<int>(std::ceil(show->Remaining()));
        if (show->id != shownId_) {
            ShowShowcase(show->id);
            // No real countdown is -1, so the text is written for the new ad even if it starts at
            // the second the last one ended on.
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
    // Stored before the empty check, so an empty list is not built again each frame of the same
    // show.
    shownId_ = show;
    const std::vector<Showcase> showcases = Showcases();
    if (showcases.empty()) return;
    // Successive ids walk through the list: with 5 showcases, show 7 takes index 2 and show 8
    // index 3.
    const Showcase& shown = showcases[show % showcases.size()];
    if (const Character* c = CharacterIn(shown)) {
        showsCharacter_ = true;
        Write(kicker, kCharacterKicker);
        Write(headline, c->shownName());
        Write(tagline, fmt::format("Buy it for {} coins", GameUtils::CommaText(c->price)));
        if (Image* b = backdrop.Get()) b->SetColor(kShopBackdrop);
        if (Image* cardImage = card.Get()) cardImage->SetColor(kShopCard);
        if (Model3DImage* figure = characterFigure.Get()) {
            figure->gameObject().SetActive(true);
            // Nearer than the character screen's camera: the figure fills its small stand.
            figure->LoadModel(*shown.character, c->rotation, {c->targetOffsetX, c->targetOffsetY}, c->cameraFOV,
                              c->cameraDisatance * kFigureCloser);
        }
        return;
    }
    showsCharacter_ = false;
    if (Model3DImage* figure = characterFigure.Get()) {
        // A character ad may have come before, so its model is dropped and the stand hidden.
        figure->Clear();
        figure->gameObject().SetActive(false);
    }
    const MapInfo& map = *shown.map;
    Write(kicker, kMapKicker);
    Write(headline, map.title);
    // An opened map gets here through the fallback list, when nothing is left to unlock or buy.
    const bool open = AppInfo::Instance() && AppInfo::Instance()->IsUnLock(map.type);
    std::string how = "Hop its planes again!";
    if (!open) {
        how = "Play to open it!";
        // The condition names a map type, so the catalogue is searched for its title: 50 points on
        // a map titled A reads "Score 50 on A to open it". With no score to reach, the general
        // line stays.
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
    // The strip gives way to a full-screen ad. That also clears bannerUp_, so the banner returns
    // with the next showcase.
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
    const std::vector<Showcase> showcases = Showcases();
    if (showcases.empty()) return;
    // Counted up once per appearance: with 3 showcases the strips show 0, 1, 2 and then 0 again.
    const Showcase& pick = showcases[(bannerShows_++) % showcases.size()];
    const Character* c = CharacterIn(pick);
    const std::string line = c ? fmt::format("ZORVIK  \u2022  In the character shop: {}", c->shownName())
                               : fmt::format("ZORVIK  \u2022  Next up: {}", pick.map->title);
    // Both strips get the line although one at most is visible, so the position can change while
    // the banner is up without a new text.
    Write(bannerTopText, line);
    Write(bannerBottomText, line);
}

}  // namespace zorvik
