// UIManager: the in-run pad, the buff icons and the rows that tell what the
// current map still needs before the next one opens.

#include "ui/UIManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "flow/GameManager.h"
#include "foundation/GameUtils.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/CountdownTimer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/Buff.h"
#include "player/KeyPadController.h"
#include "ui/AppInfo.h"
#include "ui/ScreenToggles.h"
#include "world/ConditionController.h"
#include "world/ItemManager.h"
#include "world/LevelManager.h"

namespace zorvik {
namespace {

using namespace screens;

// BuffSpawn and BuffDeSpawn both reach these names through IconName, so an icon can be found again
// by the text it was given. A name changed here changes on both sides at once.
std::string_view BuffTypeName(BuffType type) {
    switch (type) {
        case BuffType::Shield: return "Shield";
        case BuffType::Magnet: return "Magnet";
        case BuffType::None: break;
    }
    return "None";
}

// The name of a buff kind's HUD icon. The engine keeps a template's name on its
// copies, so the HUD gives each icon the name it later looks for.
std::string IconName(BuffType type) { return fmt::format("{}(Clone)", BuffTypeName(type)); }

// The first entry of the kind decides; a second one for the same item is not added to it. A kind
// the condition does not name needs 0.
int NeededCount(const UnlockCondition& condition, ItemType type) {
    for (const Need_Item& need : condition.need_item)
        if (need.needType == type) return need.useCount;
    return 0;
}

// Any kind other than Shield reads the magnet count, so callers filter to Shield and Magnet first.
// Without an item manager nothing counts as used.
int UsedCount(const ItemManager* items, ItemType type) {
    if (!items) return 0;
    return type == ItemType::Shield ? items->UseItemCount_Sheild : items->UseItemCount_Magnet;
}

}  // namespace

// ---- Key pad ------------------------------------------------------------------------

void UIManager::ShowKeyPad(bool show, bool upJump) {
    KeyPadController* pad = keyPadControl.Get();
    if (!pad) return;
    if (!show) {
        pad->Hide();
        return;
    }
    ItemManager* items = ItemManager::Instance();
    // Both counts fall back to 0 without an item manager, so the pad still appears.
    pad->Show(items ? items->MagnetCount() : 0, items ? items->ShieldCount() : 0, upJump);
}

// ---- Buff icons -----------------------------------------------------------------------

void UIManager::BuffSpawn(Buff& buff) {
    Transform* list = buffList.Get();
    if (!list || !buff.iconTemplate) return;
    GameObject& icon = Instantiate(*buff.iconTemplate, list);
    // BuffDeSpawn searches by this name, so a Shield buff's icon must become "Shield(Clone)"
    // whatever its template is called.
    icon.set_name(IconName(buff.type));
    icon.transform().SetLocalScale(Vector3::one());
    if (auto* countdown = icon.GetComponentInChildren<CountdownTimer>(true)) countdown->SetInputTime(buff.Delay);
}

void UIManager::BuffDeSpawn(Buff& buff) {
    Transform* list = buffList.Get();
    if (!list) return;
    std::string name = IconName(buff.type);
    // Takes out one icon per call, the first live match; a second icon of the same kind stays for
    // a call of its own. An icon destroyed earlier in this frame can still be among the children,
    // and skipping it keeps this call from being spent on it.
    for (Transform* child : list->children()) {
        GameObject& icon = child->gameObject();
        if (icon.name() != name || icon.isBeingDestroyed()) continue;
        icon.SetActive(false);  // out of the row at once; the object goes at the frame's end
        Destroy(icon);
        return;
    }
}

// ---- Unlock panel ---------------------------------------------------------------------

void UIManager::ShowUnlockConditions(MapType map) {
    LevelManager* levels = gameManager ? gameManager->levelManager.Get() : nullptr;
    ConditionController* conditions = conditionController.Get();
    if (!levels || !conditions) return;
    // The result settles the whole panel: a locked map gets its reward text and the panel, an open
    // one hides the panel and leaves the old text alone.
    bool unlocked = conditions->InItControl(*levels, map);
    if (!unlocked)
        if (const MapInfo* info = levels->GetMap(map); info && unlockRewardCntText)
            unlockRewardCntText->SetText("x " + GameUtils::CommaText(info->reward_quarn));
    Show(unlockObj, !unlocked);
}

// ---- Next-map progress ------------------------------------------------------------------

void UIManager::InitNextLevelInfo() {
    LevelManager* levels = gameManager ? gameManager->levelManager.Get() : nullptr;
    if (!levels) return;
    AppInfo* app = AppInfo::Instance();
    // The next map is the one whose enum value follows the current one, so reordering MapType
    // changes which map this row of progress is about.
    auto next = static_cast<MapType>(static_cast<int>(levels->currentMapType) + 1);
    // The best score and the next-map progress take turns: one is shown exactly when the other is
    // hidden. Without an AppInfo the next map counts as locked.
    if (app && app->IsUnLock(next)) {
        Show(BestScoreObj, true);
        Show(NextLevelInfoObj, false);
        return;
    }
    Show(BestScoreObj, false);
    Show(NextLevelInfoObj, true);
    const UnlockCondition* condition = levels->GetUnlockCondition(levels->currentMapType);
    if (condition) {
        if (Text* t = Maptitle.Get()) t->SetText("Need Score :");
        if (Text* t = ConditionScore.Get()) t->SetText(GameUtils::CommaText(condition->need_map.score));
    }
    if (Transform* parent = ItemConditionParent.Get())
        for (Transform* child : parent->children()) {
            child->gameObject().SetActive(false);
            Destroy(child->gameObject());
        }
    // The old rows are on their way out, so their text references go before the early return
    // below. Otherwise UpdateNextLevelInfo would keep walking the entries of the previous build.
    nextLevelInfos.clear();
    if (!condition || !conditionPrefab || !ItemConditionParent) return;
    ItemManager* items = ItemManager::Instance();
    for (const Need_Item& need : condition->need_item) {
        GameObject& row = Instantiate(*conditionPrefab, ItemConditionParent.Get());
        row.transform().SetLocalScale(Vector3::one());
        if (!row.activeSelf()) row.SetActive(true);
        Transform* textObj = row.transform().Find("Text");
        Transform* imageObj = row.transform().Find("Image");
        Text* text = textObj ? textObj->gameObject().GetComponent<Text>() : nullptr;
        Image* image = imageObj ? imageObj->gameObject().GetComponent<Image>() : nullptr;
        if (need.needType == ItemType::Shield || need.needType == ItemType::Magnet) {
            // Extra uses are cut to the need: 7 uses of 5 show "5 / 5". The inner max keeps the
            // upper bound from falling below 0, which clamp does not allow.
            int used = std::clamp(UsedCount(items, need.needType), 0, std::max(need.useCount, 0));
            if (text) text->SetText(fmt::format("{} / {}", used, need.useCount));
            if (image && items)
                image->SetSprite(need.needType == ItemType::Shield ? items->sprite_Shield : items->sprite_Magnet);
        }
        // Every need gets an entry, even one whose row has no text; its reference is then empty,
        // and the readers check for that.
        nextLevelInfos.emplace_back(need.needType, text ? Ref<Text>(*text) : Ref<Text>());
    }
}

// Rewrites the texts of the rows that InitNextLevelInfo built and creates none, so it does nothing
// until that has run for the current map.
void UIManager::UpdateNextLevelInfo() {
    LevelManager* levels = gameManager ? gameManager->levelManager.Get() : nullptr;
    const UnlockCondition* condition = levels ? levels->GetUnlockCondition(levels->currentMapType) : nullptr;
    ItemManager* items = ItemManager::Instance();
    for (auto& [type, text] : nextLevelInfos) {
        if (type != ItemType::Shield && type != ItemType::Magnet) continue;
        int needed = condition ? NeededCount(*condition, type) : 0;
        int used = UsedCount(items, type);
        // More uses than needed leave the row at its last text: "5 / 5", not "7 / 5".
        if (needed >= used && text) text->SetText(fmt::format("{} / {}", used, needed));
    }
}

// Null means either that no row has this kind or that its row has no text.
Text* UIManager::NextLevelInfoText(ItemType type) const {
    for (const auto& [t, text] : nextLevelInfos)
        if (t == type) return text.Get();
    return nullptr;
}

}  // namespace zorvik
