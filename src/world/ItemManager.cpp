/*
 * Keeps the player's stock of magnets and shields, and places items and decorations on plane slots
 * from pools of hidden copies. Each copy remembers its template as source, and that is how a
 * request finds a matching copy; when none waits, a new one is made and the shortage noted, so
 * that AddMargins can top up that kind later. Awake builds the lookups and restores the stock
 * before Start makes the first copies. Recycled objects return to the same lists that Spawn,
 * PlaceDecoration and TakeBurst draw from.
 */
#include "world/ItemManager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/kit/CoinManager.h"
#include "platform/kit/KitStorage.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/ParticleSystem.h"
#include "progression/AchievementKeys.h"
#include "progression/AchievementManager.h"
#include "progression/SavedGameManager.h"
#include "world/AppSettings.h"
#include "world/Burst.h"
#include "world/Deco.h"
#include "world/DecoController.h"
#include "world/ItemController.h"
#include "world/MapInfo.h"
#include "world/PlaneController.h"
#include "world/PoolHolder.h"

namespace zorvik {
namespace {
// A stock never passes the largest stored count, however many a coupon or a pack gives.
int AddCapped(int count, int amount) {
    // Compares with the room left instead of adding first, so the sum cannot overflow. With a
    // count 5 below the limit, an amount of 9 is more than the room and gives the limit, while 3
    // is simply added.
    return amount > KitStorage::kMaxCount - count ? KitStorage::kMaxCount : count + amount;
}
}  // namespace
namespace {

// Takes from `pool` a hidden object whose `C` was made from `source`, or null: the one
// that came back last, so the copies made at the launch wait until they are needed.
// Entries whose objects were destroyed meanwhile are dropped on the way.
template <class C>
GameObject* TakeFromPool(std::vector<Ref<GameObject>>& pool, const GameObject* source) {
    std::erase_if(pool, [](const Ref<GameObject>& r) { return !r; });
    for (auto it = pool.rbegin(); it != pool.rend(); ++it)
        if (const C* c = (*it)->GetComponent<C>(); c && c->source.Get() == source) {
            // Read before the erase, which shifts the entries and would leave the iterator
            // pointing at something else.
            GameObject* found = it->Get();
            // A reverse iterator's base lies one past its element, hence the step: for a match at
            // index 3, it.base() is index 4 and std::next(it).base() is index 3, the entry to
            // erase.
            pool.erase(std::next(it).base());
            return found;
        }
    return nullptr;
}

// Makes hidden copies of `source` with `make` until `copies` whose `C` was made from it
// wait in `pool`; they wait with the pool holder until a slot or a show takes them. With
// `last`, they are taken only once no copy that has been shown before is left: a copy
// shown for the first time starts (and draws its random looks) as a new one would, so
// copies made for a shortfall change nothing of what a seeded run shows.
template <class C, class Make>
void KeepCopies(std::vector<Ref<GameObject>>& pool, const Ref<GameObject>& source, int copies, Make make,
                bool last = false) {
    // A kind without a burst passes an empty template and gets no copies.
    if (!source) return;
    std::erase_if(pool, [](const Ref<GameObject>& r) { return !r; });
    // Copies that already wait count towards the number asked for: 6 asked with 4 waiting makes 2,
    // and with 8 waiting the number falls to -2 and the loop below makes none.
    for (const Ref<GameObject>& r : pool)
        if (const C* c = r->GetComponent<C>(); c && c->source == source) --copies;
    PoolHolder& holder = PoolHolder::Get();
    for (; copies > 0; --copies) {
        GameObject& made = make();
        holder.Park(made);
        // TakeFromPool searches from the back, so an entry at the front is the last of its kind to
        // be found.
        if (last)
            pool.insert(pool.begin(), Ref<GameObject>(made));
        else
            pool.emplace_back(made);
    }
}

// One use of an item is one step of each of its achievements.
template <std::size_t N>
void AdvanceAchievements(const std::array<std::string_view, N>& keys) {
    if (AchievementManager* achievements = AchievementManager::Instance())
        for (std::string_view key : keys) achievements->AddAchievementProgress(key, 1, true, true);
}

}  // namespace

void ItemManager::Awake() {
    // Leaving here also keeps a duplicate from subscribing to the scene event or restoring the
    // stock a second time.
    if (!instance_.Claim(*this)) return;  // a duplicate on its way out
    // These three are scratch lists refilled at each placement; the room reserved here is kept
    // between uses, so usual sizes allocate nothing during a run.
    sorted_.reserve(8);
    weights_.reserve(8);
    candidates_.reserve(16);
    freeDecos_.reserve(512);
    ranShort_.reserve(decos.size() + items.size());
    BuildDecoLookups();
    Restore();
    World::Current().activeSceneUnloading.Add(this, &ItemManager::OnSceneUnloading);
}

void ItemManager::Start() {
    // A duplicate left Awake early and must not fill pools of its own.
    if (!instance_.Is(*this)) return;
    // A few copies of every kind wait from the launch on, so a kind the first run showed
    // seldom or never makes nothing when a later run shows more of it: six of each item
    // (a plane holds its item for as long as it is in play), two of each burst (a pick-up's
    // and a broken decoration's rarely overlap more), one of each decoration (the common
    // ones are kept by the runs themselves).
    for (const Ref<GameObject>& t : items) {
        const auto* item = t ? t->GetComponent<ItemController>() : nullptr;
        if (!item) continue;
        KeepCopies<ItemController>(freeItems_, t, 6, [&t]() -> GameObject& {
            GameObject& made = Instantiate(*t, Vector3::zero(), Quaternion::identity());
            // Without the source, KeepCopies would not count this copy next time and Spawn could
            // not find it.
            made.GetComponent<ItemController>()->source = t;
            return made;
        });
        // Items that share a burst template also share its two copies: the second call finds them
        // waiting and makes none.
        KeepBursts(item->crachParticle, 2);
    }
    for (const Ref<GameObject>& t : decos) {
        const auto* deco = t ? t->GetComponent<Deco>() : nullptr;
        if (!deco) continue;
        KeepCopies<Deco>(freeDecos_, t, 1, [&t]() -> GameObject& {
            GameObject& made = Instantiate(*t, Vector3::zero(), t->transform().localRotation());
            made.GetComponent<Deco>()->source = t;
            return made;
        });
        KeepBursts(deco->crachParticle, 2);
    }
}

void ItemManager::OnDestroy() {
    // Only the manager that claimed the instance subscribed in Awake. The test stands before
    // Release, while the claim still holds.
    if (instance_.Is(*this)) World::Current().activeSceneUnloading.Remove(this, &ItemManager::OnSceneUnloading);
    instance_.Release(*this);
}

void ItemManager::OnSceneUnloading() {
    // The bursts are gathered first and parked afterwards, so the walk over the scene's objects
    // does not depend on what parking does to that list.
    std::vector<GameObject*> bursts;
    for (const auto& o : World::Current().activeScene().objects())
        if (!o->isBeingDestroyed() && o->GetComponent<BurstLife>()) bursts.push_back(o.get());
    std::sort(bursts.begin(), bursts.end(), MadeEarlier{});  // not the scene's order, which any object shuffles
    PoolHolder& holder = PoolHolder::Get();
    for (GameObject* burst : bursts) {
        Ref<GameObject> ref(*burst);
        // A burst that has finished may be in the list already through ReturnBurst. A second entry
        // would let two shows take the same object.
        if (std::find(freeBursts_.begin(), freeBursts_.end(), ref) == freeBursts_.end()) freeBursts_.push_back(ref);
        holder.Park(*burst);
    }
}

void ItemManager::BuildDecoLookups() {
    // Emptied first, so building again gives the same lists instead of longer ones.
    for (auto& list : decoOfType) list.clear();
    for (auto& list : decoOfSubType) list.clear();
    for (const Ref<GameObject>& t : decos) {
        const Deco* deco = t ? t->GetComponent<Deco>() : nullptr;
        if (!deco) continue;
        // A template entered twice in decos is listed once here; otherwise PlaceDecoration would
        // draw it twice as often.
        auto add = [&t](std::vector<Ref<GameObject>>& list) {
            if (std::find(list.begin(), list.end(), t) == list.end()) list.push_back(t);
        };
        // A negative value turns into a huge index in this cast, so the single upper bound test
        // below also keeps it out.
        auto ti = static_cast<std::size_t>(deco->type);
        auto si = static_cast<std::size_t>(deco->subType);
        if (ti < decoOfType.size()) add(decoOfType[ti]);
        if (si < decoOfSubType.size()) add(decoOfSubType[si]);
    }
}

const std::vector<Ref<GameObject>>& ItemManager::DecosOfType(DecoType t) const {
    // Callers get a reference, so the empty list for an out-of-range type has to outlive the call.
    static const std::vector<Ref<GameObject>> none;
    auto i = static_cast<std::size_t>(t);
    return i < decoOfType.size() ? decoOfType[i] : none;
}

const std::vector<Ref<GameObject>>& ItemManager::DecosOfSubType(DecoSubType t) const {
    static const std::vector<Ref<GameObject>> none;
    auto i = static_cast<std::size_t>(t);
    return i < decoOfSubType.size() ? decoOfSubType[i] : none;
}

// ---- Stock ----------------------------------------------------------------------

void ItemManager::Restore() {
    SavedGameManager* store = SavedGameManager::Instance();
    if (!store) {
        _MagnetCnt = initial_MagnetCnt;
        _SheidlCnt = initial_ShieldCnt;
        return;
    }
    // One Save covers both defaults: a missing shield count saves at once, together with any
    // magnet default, and the else branch saves when the magnet count alone was missing.
    bool wrote = false;
    if (!store->HasPlayerPrefs(CNT_ITEM_MAGNET)) {
        store->SavePlayerPrefsInt(CNT_ITEM_MAGNET, initial_MagnetCnt, false);
        wrote = true;
    }
    if (!store->HasPlayerPrefs(CNT_ITEM_SHIELD)) {
        store->SavePlayerPrefsInt(CNT_ITEM_SHIELD, initial_ShieldCnt, false);
        store->Save(false);
    } else if (wrote) {
        store->Save(false);
    }
    _MagnetCnt = store->LoadPlayerPrefsIntInRange(CNT_ITEM_MAGNET, initial_MagnetCnt, 0, KitStorage::kMaxCount);
    _SheidlCnt = store->LoadPlayerPrefsIntInRange(CNT_ITEM_SHIELD, initial_ShieldCnt, 0, KitStorage::kMaxCount);
}

// Here count is the price in coins, and a purchase adds one item. Game master mode skips the
// balance test but still asks the wallet to remove the coins. With neither that mode nor a wallet,
// the answer is NotEnoughCoins.
void ItemManager::OnPurchaseItem(ItemType itemType, int count) {
    CoinManager* wallet = CoinManager::Instance();
    if (AppSettings::GameMasterOn() || (wallet && wallet->Coins() >= count)) {
        if (wallet) wallet->RemoveCoins(count);
        AddItem(itemType, 1);
        if (SavedGameManager* store = SavedGameManager::Instance()) store->Save(false);
    } else {
        OnPurchaseResult.Invoke(PurchaseResult::NotEnoughCoins, count);
    }
}

void ItemManager::AddItem(ItemType itemType, int amount) {
    SavedGameManager* store = SavedGameManager::Instance();
    if (itemType == ItemType::Shield) {
        _SheidlCnt = AddCapped(_SheidlCnt, amount);
        if (store) store->SavePlayerPrefsInt(CNT_ITEM_SHIELD, _SheidlCnt, true);
        ItemUpdated.Invoke(ItemType::Shield, _SheidlCnt);
    } else if (itemType == ItemType::Magnet) {
        _MagnetCnt = AddCapped(_MagnetCnt, amount);
        if (store) store->SavePlayerPrefsInt(CNT_ITEM_MAGNET, _MagnetCnt, true);
        ItemUpdated.Invoke(ItemType::Magnet, _MagnetCnt);
    }
    // The number sent with Success is the amount of items, 1 for a purchase, whereas
    // NotEnoughCoins carries the price.
    OnPurchaseResult.Invoke(PurchaseResult::Success, amount);
}

void ItemManager::RemoveItem(ItemType itemType, int amount) {
    // In game master mode using an item leaves no trace: stock, achievements and use counts stay
    // as they are, and OnItemUsed is not raised.
    if (AppSettings::GameMasterOn()) return;
    SavedGameManager* store = SavedGameManager::Instance();
    if (itemType == ItemType::Shield) {
        _SheidlCnt -= amount;
        if (store) store->SavePlayerPrefsInt(CNT_ITEM_SHIELD, _SheidlCnt, false);
        ItemUpdated.Invoke(ItemType::Shield, _SheidlCnt);
        AdvanceAchievements(AchievementKeys::ShieldItem);
        // Counts uses, not items: each call adds one whatever the amount, just as it advances the
        // achievements by one step.
        UseItemCount_Sheild += 1;
    } else if (itemType == ItemType::Magnet) {
        _MagnetCnt -= amount;
        if (store) store->SavePlayerPrefsInt(CNT_ITEM_MAGNET, _MagnetCnt, false);
        ItemUpdated.Invoke(ItemType::Magnet, _MagnetCnt);
        AdvanceAchievements(AchievementKeys::MagnetItem);
        UseItemCount_Magnet += 1;
    }
    OnItemUsed.Invoke(itemType);
}

void ItemManager::Reset() {
    // Clears the use counts alone; the stock and its stored values are kept.
    UseItemCount_Magnet = 0;
    UseItemCount_Sheild = 0;
}

// ---- Items ----------------------------------------------------------------------

int ItemManager::Choose(std::span<const float> probs) {
    // Draws an index in proportion to its weight by walking along the summed weights. With weights
    // 1, 3 and 6 and a random value of 0.35, the point is 3.5; it is not below 1, so 2.5 remains,
    // which is below 3, and index 1 is chosen.
    float total = 0;
    for (float p : probs) total += p;
    float point = Random::value() * total;
    for (std::size_t i = 0; i < probs.size(); ++i) {
        if (point < probs[i]) return static_cast<int>(i);
        point -= probs[i];
    }
    // Reached when the point is not below the last weight, as when all weights are 0 or the random
    // value is 1. An empty list gives -1, so callers must not index with it.
    return static_cast<int>(probs.size()) - 1;
}

bool ItemManager::Spawn(Transform& slot, float itemFrequency, const std::vector<ItemProbability>& probability) {
    // The result tells whether the roll for an item was won, not whether one was placed: an empty
    // list, a kind without a template or a slot without its marker still returns true below.
    if (Random::value() > itemFrequency) return false;
    // Sorting a copy leaves the level's own list in its order.
    sorted_.assign(probability.begin(), probability.end());
    // Stable, and in place: a stable sort of the library asks for a buffer at every spawn.
    for (std::size_t i = 1; i < sorted_.size(); ++i)
        for (std::size_t j = i; j > 0 && sorted_[j].Probaility < sorted_[j - 1].Probaility; --j)
            std::swap(sorted_[j], sorted_[j - 1]);
    // Kept in the same order as sorted_, so the index drawn from the weights also names the entry.
    weights_.clear();
    for (const ItemProbability& p : sorted_) weights_.push_back(p.Probaility);
    // Must come before the draw, which would return -1 for an empty list.
    if (sorted_.empty()) return true;
    ItemType wanted = sorted_[static_cast<std::size_t>(Choose(weights_))].type;

    GameObject* chosen = nullptr;
    float yOffset = 0;
    // The first template of the wanted kind is used; later ones of the same type are never placed
    // by this method.
    for (const Ref<GameObject>& t : items) {
        const ItemController* ic = t ? t->GetComponent<ItemController>() : nullptr;
        if (ic && ic->type == wanted) {
            chosen = t.Get();
            yOffset = ic->yOffset;
            break;
        }
    }
    Transform* up = slot.Find("Up");
    if (!chosen || !up) return true;
    Vector3 position = slot.TransformPoint({0, up->localPosition().y + yOffset, 0});
    GameObject* item = TakeFromPool<ItemController>(freeItems_, chosen);
    if (item) {
        // A waiting item still has the parent and pose of its last place. Both are replaced before
        // it is shown, so it does not appear at the old place first.
        item->transform().SetParent(&slot, true);
        item->transform().SetPositionAndRotation(position, Quaternion::identity());
        // A landing beside it may have switched its trigger off on an earlier visit.
        if (auto* box = item->GetComponent<BoxCollider>()) box->SetEnabled(true);
        item->SetActive(true);
    } else {
        item = &Instantiate(*chosen, position, Quaternion::identity());
        item->transform().SetParent(&slot, true);
        // Marks the new copy as reusable: ItemController::Remove destroys an item that has no
        // source.
        item->GetComponent<ItemController>()->source = *chosen;
        NoteShort(*chosen);
    }
    // Set at each placement because a reused coin keeps the turn of its last one. The direction's
    // x chooses the side: 1 gives -50 degrees and -1 gives 50.
    if (wanted == ItemType::Coin)
        if (Transform* mesh = item->transform().Find("mesh"))
            mesh->SetLocalRotation(Quaternion::Euler(-90, 0, -50 * startGameDir.x));
    return true;
}

// ---- Decorations ----------------------------------------------------------------

bool ItemManager::PlaceDecoration(Transform& parent, const std::vector<DecoSubType>& types, bool skipFrequency,
                                  const LevelInfo& info, float extraY, GameObject* forced,
                                  DecoSubType* placed) {
    // A forced decoration skips the roll as well, and then no random number is drawn, which
    // matters to the sequence of a seeded run.
    if (!skipFrequency && !forced && Random::value() > info.level.decoFrequency) return false;
    GameObject* chosen = forced;
    if (!chosen) {
        // All templates of all allowed kinds go into one list with equal chances, so a kind with
        // three templates comes up three times as often as a kind with one.
        candidates_.clear();
        for (DecoSubType t : types)
            for (const Ref<GameObject>& d : DecosOfSubType(t))
                if (d) candidates_.push_back(d.Get());
        if (candidates_.empty()) return false;
        chosen = candidates_[static_cast<std::size_t>(Random::Range(0, static_cast<int>(candidates_.size())))];
    }
    const Deco* deco = chosen->GetComponent<Deco>();
    Transform* up = parent.Find("Up");
    if (!deco || !up) return false;
    const PlaneController* plane = PlaneController::Of(parent.gameObject());
    Vector3 planeScale = plane ? plane->transform().localScale() : Vector3::one();
    Vector3 own = chosen->transform().localPosition();
    // The template's own x and z are divided by the plane's scale because TransformPoint
    // multiplies it back in: an offset of 2 on a plane scaled by 4 becomes 0.5 here and 2 again in
    // the world, if the slot adds no scale. A scale of 0 leaves the offset undivided.
    Vector3 local{planeScale.x != 0 ? own.x / planeScale.x : own.x, up->localPosition().y + deco->offsetY + extraY,
                  planeScale.z != 0 ? own.z / planeScale.z : own.z};
    Quaternion rotation = chosen->transform().localRotation();
    if (deco->FlipRotationY > 0 && startGameDir.x <= -1) rotation = Quaternion::Euler(0, deco->FlipRotationY, 0);
    Vector3 position = parent.TransformPoint(local);
    GameObject* made = TakeFromPool<Deco>(freeDecos_, chosen);
    if (made) {
        // As with items, parent and pose are replaced while the copy is still hidden.
        made->transform().SetParent(&parent, true);
        made->transform().SetPositionAndRotation(position, rotation);
        // What the player did not touch on an earlier visit may have been switched off.
        if (auto* box = made->GetComponent<BoxCollider>()) box->SetEnabled(true);
        made->SetActive(true);
    } else {
        made = &Instantiate(*chosen, position, rotation);
        made->transform().SetParent(&parent, true);
        made->GetComponent<Deco>()->source = *chosen;
        NoteShort(*chosen);
    }
    // Written only on success, so the caller's starting value survives each early return.
    if (placed) *placed = deco->subType;
    return true;
}

GameObject* ItemManager::TakeBurst(const GameObject& source) {
    return TakeFromPool<BurstLife>(freeBursts_, &source);
}

// Adds without looking for an earlier entry, so a burst must be handed back once per show.
void ItemManager::ReturnBurst(GameObject& burst) { freeBursts_.emplace_back(burst); }

void ItemManager::NoteShort(const GameObject& source) {
    // The pointers serve as identities and are compared, never followed. Each template is listed
    // once, however often it ran short.
    if (std::find(ranShort_.begin(), ranShort_.end(), &source) == ranShort_.end()) ranShort_.push_back(&source);
}

void ItemManager::AddMargins(bool everyKind) {
    // With everyKind all templates get a margin, otherwise only those noted since the last call.
    auto wanted = [&](const Ref<GameObject>& t) {
        return everyKind || std::find(ranShort_.begin(), ranShort_.end(), t.Get()) != ranShort_.end();
    };
    // The last parameter is a null pointer that only carries the component type to count.
    auto waiting = [](const std::vector<Ref<GameObject>>& pool, const Ref<GameObject>& t, auto* kind) {
        using C = std::remove_pointer_t<decltype(kind)>;
        int n = 0;
        for (const Ref<GameObject>& r : pool)
            if (const C* c = r ? r->GetComponent<C>() : nullptr; c && c->source == t) ++n;
        return n;
    };
    for (const Ref<GameObject>& t : items) {
        if (!t || !t->GetComponent<ItemController>() || !wanted(t)) continue;
        int n = waiting(freeItems_, t, static_cast<ItemController*>(nullptr));
        // The number is a total that includes the waiting copies: with 4 waiting it is 10, so 6
        // are made, and with none it is 2.
        KeepCopies<ItemController>(freeItems_, t, 2 * n + 2, [&t]() -> GameObject& {
            GameObject& made = Instantiate(*t, Vector3::zero(), Quaternion::identity());
            made.GetComponent<ItemController>()->source = t;
            return made;
        }, !everyKind);
    }
    for (const Ref<GameObject>& t : decos) {
        if (!t || !t->GetComponent<Deco>() || !wanted(t)) continue;
        int n = waiting(freeDecos_, t, static_cast<Deco*>(nullptr));
        // Decorations get a smaller margin, about half instead of double: with 5 waiting the total
        // is 5 + 2 + 2 = 9, so 4 are made.
        KeepCopies<Deco>(freeDecos_, t, n + n / 2 + 2, [&t]() -> GameObject& {
            GameObject& made = Instantiate(*t, Vector3::zero(), t->transform().localRotation());
            made.GetComponent<Deco>()->source = t;
            return made;
        }, !everyKind);
    }
    ranShort_.clear();
    // Every copy is back in its list now, and a list never holds more in play: with this
    // room, handing them back in a run allocates nothing.
    freeDecos_.reserve(freeDecos_.size() + kListSpare);
    freeItems_.reserve(freeItems_.size() + kListSpare);
    freeBursts_.reserve(freeBursts_.size() + kListSpare);
}

namespace {

// The slots of a plane template: on its root and on the descendants shown with it.
void TemplateSlots(const GameObject& go, bool root, std::vector<const DecoController*>& out) {
    // The root is exempt because a template may itself be inactive. Any other hidden object drops
    // out with everything below it.
    if (!root && !go.activeSelf()) return;
    if (const DecoController* slot = go.GetComponent<DecoController>()) out.push_back(slot);
    for (const Transform* child : go.transform().children()) TemplateSlots(child->gameObject(), false, out);
}

}  // namespace

// Estimates how many copies of each template a field of fieldPlanes planes shows on average in
// each level, keeps the highest figure over the levels, and fills the pools to that figure plus a
// margin. The estimate follows the same choices as Spawn and PlaceDecoration, so a change to their
// odds belongs here too.
void ItemManager::KeepForLevels(const std::vector<LevelInfo>& levels, int fieldPlanes) {
    if (fieldPlanes <= 0) return;
    auto indexOf = [](const std::vector<Ref<GameObject>>& list, const GameObject* t) {
        auto it = std::find_if(list.begin(), list.end(), [t](const Ref<GameObject>& r) { return r.Get() == t; });
        return it == list.end() ? -1 : static_cast<int>(it - list.begin());
    };
    // Adds `weight`, shared out among the decorations a slot of `kinds` may get, to `shown`.
    auto share = [&](const std::vector<DecoSubType>& kinds, const GameObject* forced, float weight,
                     std::vector<float>& shown, std::vector<float>* onGround) {
        std::vector<const GameObject*> candidates;
        if (forced) {
            candidates.push_back(forced);
        } else {
            for (DecoSubType kind : kinds)
                for (const Ref<GameObject>& d : DecosOfSubType(kind))
                    if (d) candidates.push_back(d.Get());
        }
        for (const GameObject* c : candidates) {
            const float w = weight / static_cast<float>(candidates.size());
            // A forced template that is not in decos has no index and is left out of the estimate.
            if (int i = indexOf(decos, c); i >= 0) shown[static_cast<std::size_t>(i)] += w;
            // Each ground-like candidate passes on its own share, as it can carry a second
            // decoration.
            if (const Deco* deco = c->GetComponent<Deco>(); onGround && deco && DecoController::CheckChildDecorator(deco->subType))
                onGround->push_back(w);
        }
    };
    std::vector<float> most(decos.size()), mostItems(items.size());
    std::vector<float> shown(decos.size()), shownItems(items.size());
    std::vector<const DecoController*> slots;
    std::vector<float> grounds;
    for (const LevelInfo& level : levels) {
        if (level.planes.empty()) continue;
        std::fill(shown.begin(), shown.end(), 0.0f);
        std::fill(shownItems.begin(), shownItems.end(), 0.0f);
        // Each plane name gets an equal part of the field: 12 planes over 4 names give 3 of each.
        const float planes = static_cast<float>(fieldPlanes) / static_cast<float>(level.planes.size());
        const float freq = std::clamp(level.level.decoFrequency, 0.0f, 1.0f);
        float itemWeights = 0;
        for (const ItemProbability& p : level.level.itemProbailitys) itemWeights += std::max(p.Probaility, 0.0f);
        for (const std::string& name : level.planes) {
            const GameObject* t = World::Current().FindTemplate(name);
            if (!t) continue;
            slots.clear();
            TemplateSlots(*t, true, slots);
            bool itemSlot = false;
            for (const DecoController* slot : slots) {
                itemSlot = itemSlot || !slot->notCreateItem;
                if (slot->notCreateDeco) continue;
                const GameObject* forced = slot->ForceDecoratorItemObj.Get();
                grounds.clear();
                // With 3 planes, a frequency of 0.5 and two candidates, 1.5 decorations are
                // expected and each candidate gets 0.75. A forced one skips the roll and gets the
                // full 3.
                share(slot->subtype, forced, planes * (forced ? 1.0f : freq), shown, &grounds);
                if (slot->childSubtypeOnGround.empty()) continue;
                const GameObject* forcedChild = slot->ForceSubDecoratorItemObj.Get();
                // The ground's share takes the place of the plane count: 0.75 at a frequency of
                // 0.5 over three candidates adds 0.125 to each.
                for (float ground : grounds)
                    share(slot->childSubtypeOnGround, forcedChild, ground * (forcedChild ? 1.0f : freq), shown, nullptr);
            }
            // One slot of a plane may carry an item instead of its decoration.
            if (!itemSlot || itemWeights <= 0) continue;
            // Items expected per unit of weight: 3 planes at a frequency of 0.4 with weights
            // summing to 6 give 0.2, so a weight of 3 adds 0.6.
            const float itemShare = planes * std::clamp(level.level.itemFrequency, 0.0f, 1.0f) / itemWeights;
            for (const ItemProbability& p : level.level.itemProbailitys)
                for (std::size_t i = 0; i < items.size(); ++i)
                    if (const ItemController* ic = items[i] ? items[i]->GetComponent<ItemController>() : nullptr;
                        ic && ic->type == p.type) {
                        shownItems[i] += itemShare * std::max(p.Probaility, 0.0f);
                        // Stops at the first template of the type, the one Spawn would choose.
                        break;
                    }
        }
        // The highest level counts, not the sum, since the same copies serve one level after
        // another.
        for (std::size_t i = 0; i < most.size(); ++i) most[i] = std::max(most[i], shown[i]);
        for (std::size_t i = 0; i < mostItems.size(); ++i) mostItems[i] = std::max(mostItems[i], shownItems[i]);
    }
    // Twice the average, rounded up, plus 2: an average of 2.3 gives 5 + 2 = 7. Items use three
    // times plus 3, so the same average gives 7 + 3 = 10.
    auto wanted = [](float average) { return static_cast<int>(std::ceil(average * 2.0f)) + 2; };
    // An item stays with its plane while the plane waits in the pool: more of them are out.
    auto wantedItems = [](float average) { return static_cast<int>(std::ceil(average * 3.0f)) + 3; };
    for (std::size_t i = 0; i < decos.size(); ++i) {
        const Ref<GameObject>& t = decos[i];
        // Kinds that no level is expected to show keep just the copies they already have.
        if (!t || !t->GetComponent<Deco>() || most[i] <= 0) continue;
        KeepCopies<Deco>(freeDecos_, t, wanted(most[i]), [&t]() -> GameObject& {
            GameObject& made = Instantiate(*t, Vector3::zero(), t->transform().localRotation());
            made.GetComponent<Deco>()->source = t;
            return made;
        }, true);
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Ref<GameObject>& t = items[i];
        if (!t || !t->GetComponent<ItemController>() || mostItems[i] <= 0) continue;
        KeepCopies<ItemController>(freeItems_, t, wantedItems(mostItems[i]), [&t]() -> GameObject& {
            GameObject& made = Instantiate(*t, Vector3::zero(), Quaternion::identity());
            made.GetComponent<ItemController>()->source = t;
            return made;
        }, true);
    }
    freeDecos_.reserve(freeDecos_.size() + kListSpare);
    freeItems_.reserve(freeItems_.size() + kListSpare);
}

void ItemManager::KeepBursts(const Ref<GameObject>& source, int copies) {
    KeepCopies<BurstLife>(freeBursts_, source, copies, [&source]() -> GameObject& {
        GameObject& burst = Instantiate(*source, Vector3::zero(), Quaternion::Euler(-90, 0, 0));
        // TakeBurst matches on this component's source, and OnSceneUnloading recognises bursts by
        // the component itself.
        burst.AddComponent<BurstLife>().source = source;
        // Its particles' room is made with it: the show in a run allocates nothing.
        std::vector<ParticleSystem*> systems;
        burst.GetComponentsInChildren(systems, true);
        for (ParticleSystem* p : systems) p->Prepare();
        return burst;
    });
}

void ItemManager::RecycleItem(GameObject& item) {
    // The item is hidden but stays under its slot; Spawn gives it a new parent when it is next
    // used.
    item.SetActive(false);
    freeItems_.emplace_back(item);
}

void ItemManager::RecycleDecoration(GameObject& deco) {
    deco.SetActive(false);
    freeDecos_.emplace_back(deco);
}

DecoSubType ItemManager::SpawnDecorators(Transform& parent, const std::vector<DecoSubType>& types,
                                         const LevelInfo& info, GameObject* ForceItemCreate) {
    // Stays Max when nothing is placed, which DecoController::Spawn reads as no ground to
    // decorate.
    DecoSubType placed = DecoSubType::Max;
    PlaceDecoration(parent, types, false, info, 0, ForceItemCreate, &placed);
    return placed;
}

void ItemManager::SpawnChildDecorators(Transform& parent, const std::vector<DecoSubType>& types, bool ForceCreate,
                                       const LevelInfo& info, float offsetY, GameObject* ForceItemCreate) {
    // ForceCreate skips the frequency roll, and offsetY lifts the decoration above the ground
    // patch that shares the slot.
    PlaceDecoration(parent, types, ForceCreate, info, offsetY, ForceItemCreate, nullptr);
}

}  // namespace zorvik
