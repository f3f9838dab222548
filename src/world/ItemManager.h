#pragma once
// ItemManager: decides whether a plane slot gets an item and which one, places
// it above the slot, keeps the stock of the two usable items (shields and
// magnets) through the saved-game store, counts their uses in the current run,
// and places the decorations of the plane slots. One instance for the app run.

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/SingleInstance.h"
#include "platform/math/Vector.h"
#include "platform/ui/Image.h"
#include "world/DecoType.h"
#include "world/ItemType.h"
#include "world/MapInfo.h"

namespace zorvik {

// What became of a purchase or a gift of items, for the shop's message line.
enum class PurchaseResult : std::int32_t { Success = 0, NotEnoughCoins = 1 };

// How a dangerous decoration shows its warning marker.
enum class HeadUpDisplayType : std::int32_t { UI_2D = 0, Particle = 1, Emoji = 2 };

class ItemManager : public Behaviour {
    ZV_COMPONENT(ItemManager)
public:
    // ---- Set in the scene ----
    std::vector<Ref<GameObject>> items;  // templates, each with an ItemController
    std::vector<Ref<GameObject>> decos;  // templates, each with a Deco
    HeadUpDisplayType type = HeadUpDisplayType::UI_2D;
    Ref<GameObject> uiHeadUpPrefab;
    Ref<GameObject> uiHeadUpParticlePrefab;
    // The screens' layer of 2D markers; the screens' builder sets it when the scene is built.
    Ref<Transform> decoHeadUpDisplayParent;
    std::vector<Ref<GameObject>> BestCoin_Emoji_Prefabs;
    std::vector<Ref<GameObject>> Damage_Emoji_Prefabs;
    // Item icons of the unlock-condition and progress rows.
    Sprite sprite_Magnet;
    Sprite sprite_Shield;
    int initial_MagnetCnt = 0;
    int initial_ShieldCnt = 0;
    // The camera pivot's scale, written when a scene starts: x is -1 when mirrored.
    Vector3 startGameDir = Vector3::one();

    static constexpr std::string_view CNT_ITEM_MAGNET = "ITEM_MAGNET_CNT";
    static constexpr std::string_view CNT_ITEM_SHIELD = "ITEM_SHIELD_CNT";

    static ItemManager* Instance() { return instance_.Get(); }
    // Raised whenever a stock changes, with the new count.
    static inline Event<ItemType, int> ItemUpdated;
    // Raised when a purchase is refused (with the price asked) and when items are
    // added (with the amount); the shop's message line tells the player.
    static inline Event<PurchaseResult, int> OnPurchaseResult;
    // Raised after an item is used and the run's use count has moved on.
    static inline Event<ItemType> OnItemUsed;

    int UseItemCount_Magnet = 0;
    int UseItemCount_Sheild = 0;

    int MagnetCount() const { return _MagnetCnt; }
    void SetMagnetCount(int value) { _MagnetCnt = value; }
    int ShieldCount() const { return _SheidlCnt; }
    void SetShieldCount(int value) { _SheidlCnt = value; }

    // (Re)loads the stock from storage; the first launch stores the initial counts.
    void Restore();
    // Buys one item for `count` coins when the wallet holds them.
    void OnPurchaseItem(ItemType itemType, int count);
    void AddItem(ItemType itemType, int amount);
    void RemoveItem(ItemType itemType, int amount);
    // Clears the run's use counters.
    void Reset();

    // The index picked by weight; the last index when the walk finds none.
    static int Choose(std::span<const float> probs);
    // Maybe places an item on the slot; true also when no template matched.
    bool Spawn(Transform& slot, float itemFrequency, const std::vector<ItemProbability>& probability);

    // Decorations: the main one (its sub-kind, Max when none) and the one on top.
    DecoSubType SpawnDecorators(Transform& parent, const std::vector<DecoSubType>& types, const LevelInfo& info,
                                GameObject* ForceItemCreate);
    void SpawnChildDecorators(Transform& parent, const std::vector<DecoSubType>& types, bool ForceCreate,
                              const LevelInfo& info, float offsetY, GameObject* ForceItemCreate);

    // Hides a decoration of a plane that starts again and keeps it for the next
    // placement of its template anywhere, so that restarted planes make no copies.
    void RecycleDecoration(GameObject& deco);
    void RecycleItem(GameObject& item);
    // The bursts of taken items and broken decorations wait hidden between shows:
    // a hidden one made from `source`, or null.
    GameObject* TakeBurst(const GameObject& source);
    void ReturnBurst(GameObject& burst);
    // Makes hidden bursts of `source` until `copies` wait, so even a kind never shown
    // before makes nothing in play; they wait with the pool holder.
    void KeepBursts(const Ref<GameObject>& source, int copies);
    // When a scene goes and every decoration and item of its field has come back, more of
    // a kind are made, so that a later field which happens to show more of it than this
    // one at its fullest makes nothing in play: half as many again of each decoration,
    // twice as many of each item (every kept plane carries an item again, as a new one
    // would, and the pools keep more planes than the first field had), and two. With
    // `everyKind` (the first scene of a launch) for every kind, else for the kinds whose
    // pool ran short in this scene's play, so the pools stop growing once they suffice.
    void AddMargins(bool everyKind);
    // As a scene goes: enough of each decoration and item wait for a field of `fieldPlanes`
    // planes at any of `levels`, so a run that reaches a level the runs so far did not
    // makes nothing in play. Each decoration gets twice as many as such a field shows of
    // it on average at the level that shows most of it, and two, each item three times as
    // many and three; the copies made for it are taken only once the copies shown before
    // are out.
    void KeepForLevels(const std::vector<LevelInfo>& levels, int fieldPlanes);

    const std::vector<Ref<GameObject>>& DecosOfType(DecoType t) const;
    const std::vector<Ref<GameObject>>& DecosOfSubType(DecoSubType t) const;

protected:
    void Awake() override;
    // The first frame: the copies every kind keeps from the launch on are made.
    void Start() override;
    void OnDestroy() override;

private:
    void BuildDecoLookups();
    // The scene is going: the bursts it shows or keeps hidden are parked with the pool
    // holder (the decorations and items ride with their planes).
    void OnSceneUnloading();
    bool PlaceDecoration(Transform& parent, const std::vector<DecoSubType>& types, bool skipFrequency,
                         const LevelInfo& info, float extraY, GameObject* forced, DecoSubType* placed);

    int _MagnetCnt = 0;
    int _SheidlCnt = 0;
    std::array<std::vector<Ref<GameObject>>, static_cast<std::size_t>(DecoType::Max)> decoOfType;
    std::array<std::vector<Ref<GameObject>>, static_cast<std::size_t>(DecoSubType::Max)> decoOfSubType;
    // Reused so that placing costs no allocation once warm.
    std::vector<ItemProbability> sorted_;
    std::vector<float> weights_;
    std::vector<GameObject*> candidates_;
    std::vector<Ref<GameObject>> freeDecos_;  // hidden, each still under the slot it left
    std::vector<Ref<GameObject>> freeItems_;   // hidden, each still under the slot it left
    std::vector<Ref<GameObject>> freeBursts_;  // hidden, in the scene that showed them or parked
    // The templates of the decorations and items made in play since the last load, their
    // pools having run short.
    std::vector<const GameObject*> ranShort_;
    static constexpr std::size_t kListSpare = 32;
    void NoteShort(const GameObject& source);

    static inline SingleInstance<ItemManager> instance_;
};

}  // namespace zorvik
