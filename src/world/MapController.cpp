/*
 * Builds the selector's cards and passes carousel events on to the game manager. UpdateInfo
 * creates the cards, with a MapData on each saying what it stands for, mixes the two kinds in
 * mapList, then attaches them in that order and records their positions in mapindexs. Pictures
 * wait in AfterNativeSize for Update to size them over the following frames. Centring or tapping a
 * card leads to GameManager or to a scroll, and locks are refreshed whenever a card settles.
 */
#include "world/MapController.h"

#include "flow/GameManager.h"
#include "foundation/ExtensionMethodClass.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/TextureLibrary.h"
#include "platform/ui/Image.h"
#include "platform/ui/SnapScrollView.h"
#include "platform/ui/Text.h"
#include "world/AppSettings.h"
#include "world/LevelManager.h"
#include "world/MapData.h"

namespace zorvik {

void MapController::Start() { UpdateInfo(); }

void MapController::UpdateInfo() {
    // Start and outside callers may both come here; without this guard a second call would create
    // another set of cards.
    if (init) return;
    AppSettings* app = AppSettings::Current();
    // Dealt from a stream of its own, so the deal leaves the game's own sequence of
    // draws where it was; seeded from the launch and the frame, a seeded launch
    // deals the same and each scene load deals anew.
    RandomStream deal = Random::Stream(0x4D415053ull ^ static_cast<std::uint64_t>(Time::frameCount()));
    std::vector<Ref<GameObject>> extra;
    if (app && app->ShowMoreGame && !app->moreGameInfos.empty() && moreGamePrefab) {
        // With the chance at 0.7, a draw of 0.65 adds the cards and one of 0.8 leaves them out.
        // One draw decides for the whole group.
        if (deal.value() <= moreGameChance) {
            for (std::size_t i = 0; i < app->moreGameInfos.size(); ++i) {
                const MoreGameData& info = app->moreGameInfos[i];
                GameObject& card = Instantiate(*moreGamePrefab, Vector3::zero(), Quaternion::identity());
                card.set_name("MoreGameCard_" + std::to_string(i));
                if (Transform* title = card.transform().Find("Game/Title"))
                    if (Text* text = title->gameObject().GetComponent<Text>()) text->SetText(info.title);
                MapData& data = card.AddComponent<MapData>();
                data.type = MapDataType::MoreGame;
                data.moreGamedata = info;
                extra.emplace_back(card);
            }
            // The shuffle's seed is drawn from `deal` too, so the order of these cards follows the
            // same seeded launch.
            ExtensionMethodClass::Seed(deal.NextUInt());
            ExtensionMethodClass::Shuffle(extra);
        }
    }
    mapList.clear();
    mapindexs.clear();
    LevelManager* levels = gameManager ? gameManager->levelManager.Get() : nullptr;
    if (levels && mapUIPrefabs) {
        for (const MapInfo& info : levels->mapInfos) {
            GameObject& card = Instantiate(*mapUIPrefabs, Vector3::zero(), Quaternion::identity());
            MapData& data = card.AddComponent<MapData>();
            data.type = MapDataType::Map;
            data.mapGameData.type = info.type;
            data.mapGameData.title = info.title;
            data.mapGameData.image = TextureLibrary::Get(info.previewUIImage);
            card.set_name("MapCard_" + std::string(MapTypeName(info.type)));
            if (Transform* title = card.transform().Find("Title"))
                if (Text* text = title->gameObject().GetComponent<Text>()) text->SetText(info.title);
            mapList.emplace_back(card);
        }
    }
    // Upper end excluded: another game's card never comes last.
    for (const Ref<GameObject>& card : extra) {
        // With 8 cards in the list `at` is 0 to 7, and the new card goes in before an existing
        // one, so the last map card keeps its place. The next card then draws from 0 to 8.
        int at = deal.Range(0, static_cast<int>(mapList.size()));
        mapList.insert(mapList.begin() + at, card);
    }
    AfterNativeSize.clear();
    Transform* parent = attachParent ? &attachParent->transform() : nullptr;
    // Positions are handed out only after the mixing, so they count the other games' cards as
    // well.
    for (std::size_t i = 0; i < mapList.size(); ++i) {
        GameObject& card = *mapList[i];
        // Dereferenced without a test: both creation loops above must go on adding a MapData to
        // every card.
        MapData& data = *card.GetComponent<MapData>();
        MapType type = MapType::Max;
        if (data.type == MapDataType::Map) {
            if (Image* image = card.GetComponent<Image>()) {
                image->SetSprite(Sprite::Whole(data.mapGameData.image));
                AfterNativeSize.emplace_back(*image);
            }
            type = data.mapGameData.type;
        } else if (Transform* pivot = card.transform().Find("Game/ImagePivot")) {
            if (Image* image = pivot->gameObject().GetComponent<Image>()) {
                image->SetSprite(Sprite::Whole(data.moreGamedata.image));
                AfterNativeSize.emplace_back(*image);
            }
        }
        // Placed in the content's own frame: a card made at the world's origin would
        // otherwise keep an offset from the canvas that the carousel never lays out.
        card.transform().SetParent(parent, false);
        card.transform().SetLocalScale({1, 1, 1});
        // A card that is not a map keeps Max here, so looking up a real map passes over it.
        mapindexs.push_back({static_cast<std::int32_t>(i), type});
    }
    RefreshLocks();
    // Snapping starts last, once the cards hang under the content and mapindexs can answer for
    // their positions.
    if (rect) rect->StartSnapping();
    init = true;
}

// One picture a frame: sizing every card at once would all land on the first frame.
void MapController::Update() {
    if (AfterNativeSize.empty()) return;
    // The entry is taken off the queue before it is looked at, so a picture that no longer exists
    // uses up one frame and cannot block those behind it.
    Ref<Image> next = AfterNativeSize.front();
    AfterNativeSize.pop_front();
    if (Image* image = next.Get()) {
        image->SetPreserveAspect(false);
        // Native size comes from the sprite, so an image without one keeps the size it has.
        if (image->sprite()) image->SetNativeSize();
    }
}

void MapController::OnLeft() {
    if (rect) rect->Previous();
}

void MapController::OnRight() {
    if (rect) rect->Next();
}

void MapController::OnCardCentered(int, GameObject* card) {
    // Locks are brought up to date before the game manager hears of the card, so it finds them
    // current.
    RefreshLocks();
    if (card && gameManager) gameManager->OnMapChange(*card);
}

void MapController::OnCardTapped(int index, GameObject* card) {
    SnapScrollView* view = rect.Get();
    if (!view || !card) return;
    // Both conditions are needed: a tap on the current card while the carousel is still moving
    // scrolls to it instead of choosing it.
    if (index == view->currentIndex() && view->isSettled()) {
        if (gameManager) gameManager->OnMapClick(*card);
    } else {
        view->ScrollToIndex(index);
    }
}

int MapController::IndexOf(MapType type) const {
    // Max finds the first card of another game, if there is one, so callers should pass a real map
    // type.
    for (const MapItemIndex& entry : mapindexs)
        if (entry.type == type) return entry.index;
    return -1;
}

void MapController::RefreshLocks() {
    AppSettings* app = AppSettings::Current();
    for (const Ref<GameObject>& card : mapList) {
        if (!card) continue;
        const MapData* data = card->GetComponent<MapData>();
        Transform* lock = card->transform().Find("Lock");
        if (!data || data->type != MapDataType::Map || !lock) continue;
        // Without app settings every map counts as locked.
        bool open = app && app->IsUnLock(data->mapGameData.type);
        // The lock should be visible exactly when the map is not open, so equal values mean it is
        // out of step: an open map with its lock showing gets it hidden. Locks already right are
        // left alone.
        if (lock->gameObject().activeSelf() == open) lock->gameObject().SetActive(!open);
    }
}

}  // namespace zorvik
