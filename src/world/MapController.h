#pragma once
// MapController: builds the map selector's carousel once per scene: a card per
// map of the catalogue, now and then cards of the maker's other games mixed in
// (never last), each card's picture, and the index list that tells which map a
// position holds. It sizes one card picture per frame and steps the carousel
// left and right for the arrow buttons, the Left/Right keys and the shoulders.
//
// What a settled or tapped card means is the game controller's
// (GameManager::OnMapChange / OnMapClick); the scene routes the carousel's
// centred and tapped notifications there.

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "world/MapType.h"

namespace zorvik {

class GameManager;
class GameObject;
class Image;
class SnapScrollView;
class Transform;

// A position of the carousel and the map it holds (Max for another game's card).
struct MapItemIndex {
    std::int32_t index = 0;
    MapType type = MapType::Max;
};

class MapController : public Behaviour {
    ZV_COMPONENT(MapController)
public:
    // ---- Set in the scene ----
    Ref<GameManager> gameManager;
    Ref<GameObject> moreGamePrefab;  // template with a child "Game/ImagePivot" carrying an Image
    Ref<GameObject> mapUIPrefabs;    // template with an Image on itself
    Ref<GameObject> attachParent;    // the carousel's content
    Ref<SnapScrollView> rect;
    float moreGameChance = 0.7f;  // how likely a scene load shows the other games' cards at all

    // ---- Built here ----
    std::vector<Ref<GameObject>> mapList;
    std::vector<MapItemIndex> mapindexs;
    std::deque<Ref<Image>> AfterNativeSize;
    bool init = false;

    void UpdateInfo();
    void OnLeft();
    void OnRight();
    // The carousel's notifications: a card came to rest in the centre; a card was
    // tapped. A tap on the settled card is the game controller's to handle; a tap
    // on a card beside it brings that card to the centre first.
    void OnCardCentered(int index, GameObject* card);
    void OnCardTapped(int index, GameObject* card);
    // The carousel position of the first card of `type`, or -1.
    int IndexOf(MapType type) const;
    // Each map card's lock follows its map's unlock flag (a cloud load may change them).
    void RefreshLocks();

protected:
    void Start() override;
    void Update() override;
};

}  // namespace zorvik
