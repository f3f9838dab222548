/*
 * Builds the rows that tell what opens a locked map. InItControl first clears the old rows, then
 * stops if the map is unlocked, and otherwise adds a score row and a block of item rows from the
 * map's unlock data. Prefabs or children that are missing just leave their part out.
 */
#include "world/ConditionController.h"

#include <string>

#include "foundation/GameUtils.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "world/AppSettings.h"
#include "world/ItemManager.h"
#include "world/LevelManager.h"

namespace zorvik {
namespace {

// Null when the child is missing or lacks the component, so callers test the result before
// writing.
template <class T>
T* ChildComponent(GameObject& parent, std::string_view name) {
    Transform* t = parent.transform().Find(name);
    return t ? t->gameObject().GetComponent<T>() : nullptr;
}

// Resets the scale after parenting and switches the row on, since the prefab may be stored
// inactive.
GameObject& Row(const GameObject& prefab, Transform& parent) {
    GameObject& row = Instantiate(prefab, &parent);
    row.transform().SetLocalScale(Vector3::one());
    if (!row.activeSelf()) row.SetActive(true);
    return row;
}

}  // namespace

bool ConditionController::InItControl(LevelManager& levelManager, MapType type) {
    for (Transform* child : transform().children()) {
        // Out of the panel's layout at once; the object goes at the frame's end.
        child->gameObject().SetActive(false);
        // The children must outlast this loop, as it walks their list.
        Destroy(child->gameObject());
    }
    // Comes after the clearing, so an open map shows no rows left from another one.
    if (AppSettings* app = AppSettings::Current(); app && app->IsUnLock(type)) return true;
    const MapInfo* map = levelManager.GetMap(type);
    // An unknown map counts as locked, with no rows to explain it.
    if (!map) return false;

    const Need_Map& needMap = map->unlock.need_map;
    // A needed score of zero means there is no score condition.
    if (needMap.score > 0 && mapConditionPrefab) {
        GameObject& row = Row(*mapConditionPrefab, transform());
        if (const MapInfo* required = levelManager.GetMap(needMap.needType))
            if (Text* title = ChildComponent<Text>(row, "MapTitle")) title->SetText(required->title + " : ");
        if (Text* score = ChildComponent<Text>(row, "Score")) score->SetText(GameUtils::CommaText(needMap.score));
    }

    if (!map->unlock.need_item.empty() && itemConditionPrefab) {
        GameObject& block = Row(*itemConditionPrefab, transform());
        const auto* items = block.GetComponent<ItemConditionController>();
        if (items && items->ConditionPrefab) {
            const ItemManager* stock = ItemManager::Instance();
            for (const Need_Item& need : map->unlock.need_item) {
                GameObject& row = Row(*items->ConditionPrefab, block.transform());
                if (Image* image = ChildComponent<Image>(row, "Image"); image && stock) {
                    // Shield and Magnet are the kinds given an icon here; another kind keeps the
                    // prefab's picture. The text shows the count, so a useCount of 3 reads "x 3".
                    if (need.needType == ItemType::Shield) image->SetSprite(stock->sprite_Shield);
                    if (need.needType == ItemType::Magnet) image->SetSprite(stock->sprite_Magnet);
                }
                if (Text* text = ChildComponent<Text>(row, "Text"))
                    text->SetText("x " + std::to_string(need.useCount));
            }
        }
    }
    return false;
}

}  // namespace zorvik
